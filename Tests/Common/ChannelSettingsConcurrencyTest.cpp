/*
 * Runs a second thread against the test's own thread on shared settings and checks that reads
 * yield only values that were really written. In the first test the worker writes while the main
 * thread reads single fields and copies the whole record. In the second the worker calls
 * GetFrequency while the main thread changes the two static frequency values. Both tests set an
 * atomic stop flag and join the worker before the result is checked.
 */
#include "ChannelSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

TEST(ChannelSettingsConcurrencyTest, WorkerWritesWhileTheGuiThreadReadsAndCopies)
{
    // The device-merge and acquisition threads write the channel name, the
    // data set, the trigger level and the averaging count while the GUI
    // thread reads them and copies the whole record.
    CChannelSettings settings;
    const std::string shortName = "Sensor";
    const std::string longName = "KYL-2 power sensor with a much longer name #1234567";
    // A new record has an empty name, which the loop below would count as torn, so a name is set
    // before the worker starts. The default level 1e-4 and count 4 are already among the accepted
    // values.
    settings.ChannelName.Set(shortName.c_str());
    std::atomic<bool> stop{false};

    std::thread worker(
        [&]
        {
            for (int i = 0; !stop; ++i)
            {
                settings.ChannelName.Set((i % 2 ? longName : shortName).c_str());
                settings.RfPath.SParameter.SParamCorr = i % 3;
                settings.Trigger.TriggerLevel = (i % 2) ? 1e-3 : 1e-4;
                settings.ContinuousAverage.AverageCount = (i % 2) ? 16 : 4;
            }
        });

    int torn = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const CChannelSettings copy = settings;
        const std::string name = settings.ChannelName.Get();
        torn += name != shortName && name != longName;
        const std::string copiedName = copy.ChannelName.Get();
        torn += copiedName != shortName && copiedName != longName;
        const double level = copy.Trigger.TriggerLevel;
        torn += level != 1e-3 && level != 1e-4;
        const int count = settings.ContinuousAverage.AverageCount;
        torn += count != 16 && count != 4;
        // The worker writes i % 3, so 0, 1 and 2 are the only legal values.
        torn += settings.RfPath.SParameter.SParamCorr > 2;
    }
    stop = true;
    worker.join();
    EXPECT_EQ(torn, 0);
}

TEST(ChannelSettingsConcurrencyTest, CommonFrequencyIsReadWhileTheGuiThreadChangesIt)
{
    // These statics are shared by all records in the process, so both are saved here and put back
    // after the join for the tests that follow.
    const bool wasGlobal = CFrequencySettings::FrequencyIsGlobal;
    const double previous = CFrequencySettings::FrequencyGlobal;
    CChannelSettings settings;
    settings.RfPath.FrequencyLocal = 2e9;
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};

    std::thread commandBuilder(
        [&]
        {
            while (!stop)
            {
                const double frequency = settings.GetFrequency();
                if (frequency != 1e9 && frequency != 3e9 && frequency != 2e9)
                    ++unexpected;
            }
        });
    for (int i = 0; i < 20000; ++i)
    {
        // The periods 2 and 3 differ, so within six steps both frequencies meet both flag states:
        // i = 0 gives 3e9 with the flag off, i = 3 gives 1e9 with it off.
        CFrequencySettings::FrequencyGlobal = (i % 2) ? 1e9 : 3e9;
        CFrequencySettings::FrequencyIsGlobal = (i % 3) != 0;
    }
    stop = true;
    commandBuilder.join();
    CFrequencySettings::FrequencyIsGlobal = wasGlobal;
    CFrequencySettings::FrequencyGlobal = previous;
    EXPECT_EQ(unexpected, 0);
}
