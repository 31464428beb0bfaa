/*
 * Checks the per-channel settings record: initial values, copying, the choice between common and
 * own frequency, and the offset and gamma corrections. A correction takes its value from a fixed
 * number, from loaded file data or from a fallback, depending on its flags, and keeps the result
 * as its current value. File data arrives through a manager registered with
 * SetCorrectionFileManager; the fixture registers a fake one that logs calls and removes it again
 * afterwards. The records share ownership of loaded data, so unloading a file in the manager does
 * not take it away from them.
 */
#include "ChannelSettings.h"
#include "ChannelSettingIds.h"
#include "GlobalFrequencyGuard.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// File data whose offset and gamma follow the frequency in GHz.
class FakeFileData : public ICorrectionFileData
{
public:
    explicit FakeFileData(double scale) : m_scale(scale) {}
    // With scale 2.0 a frequency of 2e9 gives 2.0 * 2e9 / 1e9 = 4.0, which lets a test tell a file
    // value from a fixed one.
    double InterpolateAt(double frequency) const override { return m_scale * frequency / 1e9; }
    void InterpolatePairAt(double frequency, double& magnitude, double& phase) const override
    {
        // The magnitude depends on the scale alone and the phase on the frequency alone, so
        // swapped out-arguments would show: scale 2.0 at 3e9 gives 0.2 and 3.0.
        magnitude = m_scale * 0.1;
        phase = frequency / 1e9;
    }

private:
    double m_scale;
};

// Stands in for the real manager: answers from a map that the test fills, and logs the requests so
// that a test can also prove that no request was made.
class FakeFileManager : public ICorrectionFileManager
{
public:
    std::shared_ptr<const ICorrectionFileData> LoadFile(const wxString& path, int kind) override
    {
        // Logged before the lookup, so a load that ends in null counts as a request too.
        loads.push_back({path, kind});
        auto found = files.find(path);
        return found == files.end() ? nullptr : found->second;
    }
    bool UnloadFile(const wxString& path) override
    {
        unloads.push_back(path);
        // Erasing drops only the map's own reference; data that a record still holds through its
        // shared_ptr stays alive. The result is false when the path was not in the map.
        return files.erase(path) > 0;
    }

    std::map<wxString, std::shared_ptr<const ICorrectionFileData>> files;
    std::vector<std::pair<wxString, int>> loads;
    std::vector<wxString> unloads;
};

// Registers a fake manager and provides two correction files that exist on
// disk (the records only hand existing files to the manager).
class CorrectionFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_first = wxFileName::CreateTempFileName("hvmeva-first");
        m_second = wxFileName::CreateTempFileName("hvmeva-second");
        // CreateTempFileName returns an empty name when it cannot create the file, and the path
        // checks in the tests would then mean nothing.
        ASSERT_FALSE(m_first.empty());
        ASSERT_FALSE(m_second.empty());
        // Only the first file gets data. The second is left out of the map, so LoadFile returns
        // null for it although it exists on disk.
        m_manager.files[m_first] = std::make_shared<FakeFileData>(2.0);
        SetCorrectionFileManager(&m_manager);
    }
    void TearDown() override
    {
        // The manager is a member of the fixture, so it has to be unregistered before the fixture
        // is destroyed; otherwise a pointer to a dead object would stay registered.
        SetCorrectionFileManager(nullptr);
        wxRemoveFile(m_first);
        wxRemoveFile(m_second);
    }

    FakeFileManager m_manager;
    wxString m_first;  // loads
    wxString m_second; // exists, but the manager cannot load it
};
} // namespace

// Other tests build on these values without setting them: the offset starts in fixed-value mode
// (AttenuationAllFreqs) and gamma starts enabled with its local values in force.
TEST(ChannelSettingsTest, NewSettingsHoldTheInitialValues)
{
    const CChannelSettings settings;
    EXPECT_TRUE(settings.ChannelName.IsEmpty());
    EXPECT_EQ(settings.RfPath.FrequencyLocal, 0.0);
    EXPECT_EQ(settings.RfPath.VideoBandwidth, 1);
    EXPECT_TRUE(settings.RfPath.Range.RangingAutoManual);
    EXPECT_EQ(settings.RfPath.Range.RangeManual, 0);
    EXPECT_EQ(settings.RfPath.SParameter.SParamCorr, 0);
    EXPECT_FALSE(settings.RfPath.SParameter.ApplySparam);
    EXPECT_TRUE(settings.RfPath.GammaCorrection.GammaCorrectionEnabled);
    EXPECT_TRUE(settings.RfPath.GammaCorrection.GammaCorrAllFreqs);
    EXPECT_FALSE(settings.RfPath.GammaCorrection.GammaCorrFileData);
    EXPECT_TRUE(settings.RfPath.Attenuation.AttenuationAllFreqs);
    EXPECT_FALSE(settings.RfPath.Attenuation.SensorAttNonZero);
    EXPECT_EQ(settings.Trigger.TriggerSource, 0);
    EXPECT_EQ(settings.Trigger.TriggerMasterPort, 1);
    EXPECT_TRUE(settings.Trigger.TriggerSlope);
    EXPECT_FALSE(settings.Trigger.TriggerMode);
    EXPECT_EQ(settings.Trigger.TriggerLevel, 0.0001);
    EXPECT_EQ(settings.Trigger.TriggerDropout, 2.5e-8);
    EXPECT_EQ(settings.Trigger.TriggerHysteresis, 0.5);
    EXPECT_EQ(settings.ContinuousAverage.SamplingWindowLen, 0.0);
    EXPECT_EQ(settings.ContinuousAverage.MeasTypeChoice, 0);
    EXPECT_EQ(settings.ContinuousAverage.MeasType, 0);
    EXPECT_EQ(settings.ContinuousAverage.AverageRes, 3);
    EXPECT_FALSE(settings.ContinuousAverage.AutoAverage);
    EXPECT_EQ(settings.ContinuousAverage.AverageCount, 4);
    EXPECT_EQ(settings.ContinuousAverage.AverageCountUser, 4);
    EXPECT_EQ(settings.ContinuousAverage.AutoAverageSlot, 1);
    EXPECT_FALSE(settings.AveragingFilter.NormalOrFixed);
    EXPECT_EQ(settings.AveragingFilter.MaxTime, 4.0);
    EXPECT_EQ(settings.AveragingFilter.FixedNoiseContent, 0.01);
    EXPECT_EQ(settings.BurstAverage.TriggerDropout, 0.00001);
    EXPECT_EQ(settings.BurstAverage.ExcludeFromStart, 0.0);
    EXPECT_EQ(settings.Statistics.SampWinLen, 0.0);
    EXPECT_EQ(settings.Statistics.SensorParams.Aquisition.TotalSamples, 1e8);
    EXPECT_TRUE(settings.EquivalentSamplingMode);
}

TEST(ChannelSettingsTest, InitRestoresTimingButKeepsTheMeasurementTypeChoice)
{
    CMeasTimingSettings timing;
    // Both type fields start at 2, so the checks after Init show that it resets MeasType to 0 and
    // leaves MeasTypeChoice alone. The other values differ from the defaults to make the reset
    // visible.
    timing.MeasTypeChoice = 2;
    timing.MeasType = 2;
    timing.AverageCount = 1024;
    timing.SamplingWindowLen = 0.02;
    timing.Init();
    EXPECT_EQ(timing.MeasTypeChoice, 2);
    EXPECT_EQ(timing.MeasType, 0);
    EXPECT_EQ(timing.AverageCount, 4);
    EXPECT_EQ(timing.SamplingWindowLen, 0.0);
}

TEST(ChannelSettingsTest, CommonFrequencyOverridesEveryChannelsOwn)
{
    HvTest::CGlobalFrequencyGuard guard;
    CChannelSettings first;
    CChannelSettings second;
    first.RfPath.FrequencyLocal = 2.4e9;
    second.RfPath.FrequencyLocal = 5.8e9;

    CFrequencySettings::FrequencyIsGlobal = true;
    CFrequencySettings::FrequencyGlobal = 1e9;
    EXPECT_EQ(first.GetFrequency(), 1e9);
    EXPECT_EQ(second.GetFrequency(), 1e9);

    // The records' own frequencies were not overwritten while the common one was in force, so
    // clearing the flag brings them back at once.
    CFrequencySettings::FrequencyIsGlobal = false;
    EXPECT_EQ(first.GetFrequency(), 2.4e9);
    EXPECT_EQ(second.GetFrequency(), 5.8e9);
}

TEST(ChannelSettingsTest, OffsetCountsAsNonZeroAbove1e15)
{
    // The limit applies to the magnitude, so -0.5 counts as non-zero, and it is exclusive: 1e-15
    // itself still counts as zero. Values under the limit are stored unchanged; only the flag
    // treats them as zero.
    const struct
    {
        double value;
        bool nonZero;
    } cases[] = {{1e-16, false}, {-1e-16, false}, {1e-15, false}, {2e-15, true}, {-0.5, true}, {0.0, false}};
    for (const auto& c : cases)
    {
        CAttenuationCorrection attenuation;
        // Starts the flag at the opposite of the expected result, so the check fails if SetValue
        // does not write it.
        attenuation.SensorAttNonZero = !c.nonZero;
        EXPECT_EQ(attenuation.SetValue(c.value), c.nonZero) << c.value;
        EXPECT_EQ(attenuation.SensorAttNonZero, c.nonZero) << c.value;
        EXPECT_EQ(attenuation.GetValue(), c.value);
    }
}

TEST(ChannelSettingsTest, OffsetInForceComesFromTheFixedValueTheFileOrNothing)
{
    CAttenuationCorrection attenuation;
    attenuation.GlobalAtt = 3.0;
    // The file would give 4.0 at 2e9 and the fixed value is 3.0, so the result reveals which
    // source was used.
    attenuation.AttFileData = std::make_shared<FakeFileData>(2.0);

    // AttenuationAllFreqs is true by default, and the fixed value then wins even though file data
    // is loaded.
    EXPECT_EQ(attenuation.GetValueAt(2e9), 3.0);
    // GlobalAtt was assigned directly, so it is GetValueAt that brought this flag up to date.
    EXPECT_TRUE(attenuation.SensorAttNonZero);

    attenuation.AttenuationAllFreqs = false;
    EXPECT_EQ(attenuation.GetValueAt(2e9), 4.0);
    // The value found is also kept in the record, so it can be read later without another lookup.
    EXPECT_EQ(attenuation.SensorAtt, 4.0);

    // The record is still in file mode, and without data the result is 0.0; it does not fall back
    // to the fixed 3.0.
    attenuation.AttFileData.reset();
    EXPECT_EQ(attenuation.GetValueAt(2e9), 0.0);
    EXPECT_FALSE(attenuation.SensorAttNonZero);
}

TEST(ChannelSettingsTest, GammaInForceComesFromLocalValuesTheFileOrTheUncorrectedPair)
{
    CGammaCorrection gamma;
    gamma.GammaCorrMagnitudeLocal = 0.3;
    gamma.GammaCorrPhaseLocal = 45.0;
    gamma.GammaCorrFileData = std::make_shared<FakeFileData>(2.0);
    // Neither -1 is a possible result here, so an out-argument left unwritten would be noticed.
    double magnitude = -1;
    double phase = -1;

    gamma.GetValueAt(3e9, &magnitude, &phase);
    EXPECT_EQ(magnitude, 0.3);
    EXPECT_EQ(phase, 45.0);

    gamma.GammaCorrAllFreqs = false;
    gamma.GetValueAt(3e9, &magnitude, &phase);
    EXPECT_DOUBLE_EQ(magnitude, 0.2);
    EXPECT_EQ(phase, 3.0);

    // Disabled: the uncorrected pair, even with a file loaded.
    gamma.GammaCorrectionEnabled = false;
    gamma.GetValueAt(3e9, &magnitude, &phase);
    EXPECT_EQ(magnitude, 0.01);
    EXPECT_EQ(phase, 0.0);

    // Enabled but in file mode with no data gives the same pair as disabled: the local 0.3 and
    // 45.0 are not used as a fallback. Both GetCurrent calls ask for one half of the pair and pass
    // null for the other.
    gamma.GammaCorrectionEnabled = true;
    gamma.GammaCorrFileData.reset();
    gamma.GetValueAt(3e9); // out-arguments are optional
    gamma.GetCurrent(&magnitude, nullptr);
    gamma.GetCurrent(nullptr, &phase);
    EXPECT_EQ(magnitude, 0.01);
    EXPECT_EQ(phase, 0.0);

    gamma.SetCurrent(0.7, -10.0);
    EXPECT_EQ(gamma.GammaCorrMagnitudeCurrent, 0.7);
    EXPECT_EQ(gamma.GammaCorrPhaseCurrent, -10.0);
}

TEST_F(CorrectionFilesTest, OffsetFileLoadsThroughTheManagerAndAFailedLoadIsReported)
{
    CAttenuationCorrection attenuation;
    // The loaded data only takes effect with this flag off; with it on, GetValueAt would return
    // the fixed value.
    attenuation.AttenuationAllFreqs = false;
    attenuation.LocalAttFilePath = m_first;
    EXPECT_TRUE(attenuation.LoadFile());
    ASSERT_EQ(m_manager.loads.size(), 1u);
    EXPECT_EQ(m_manager.loads[0].second, CORRECTION_FILE_OFFSET);
    EXPECT_EQ(attenuation.GetValueAt(1e9), 2.0);

    // A file the manager cannot load: the offset data in force stays, but the
    // load is not reported as a success.
    attenuation.LocalAttFilePath = m_second;
    // The path exists, so the manager is asked and answers null. This is the second and last
    // request counted at the end of the test.
    EXPECT_FALSE(attenuation.LoadFile());
    EXPECT_TRUE(attenuation.AttFileData);

    // No manager: nothing can be loaded.
    SetCorrectionFileManager(nullptr);
    attenuation.LocalAttFilePath = m_first;
    EXPECT_FALSE(attenuation.LoadFile());
    // Registered again so that the loop below tests the path check itself and does not pass merely
    // because there is no manager.
    SetCorrectionFileManager(&m_manager);

    for (const wxString& unusable : {wxString(), wxString(m_first + ".missing")})
    {
        // New data for both passes, because the failed load clears it and the second pass would
        // otherwise start with nothing to clear.
        attenuation.AttFileData = std::make_shared<FakeFileData>(1.0);
        attenuation.LocalAttFilePath = unusable;
        EXPECT_FALSE(attenuation.LoadFile());
        EXPECT_FALSE(attenuation.AttFileData) << "an unusable path turns the file correction off";
        EXPECT_EQ(attenuation.GetValueAt(1e9), 0.0);
    }
    // The two requests are m_first and m_second from the start of the test. The attempt without a
    // manager, the empty path and the missing file added none.
    EXPECT_EQ(m_manager.loads.size(), 2u) << "only existing files reach the manager";
}

TEST_F(CorrectionFilesTest, GammaFileTakesTheManagersAnswerEvenWhenItIsNull)
{
    CGammaCorrection gamma;
    gamma.GammaCorrFilePath = m_first;
    EXPECT_TRUE(gamma.LoadFile());
    ASSERT_TRUE(gamma.GammaCorrFileData);
    EXPECT_EQ(m_manager.loads.back().second, CORRECTION_FILE_GAMMA);

    gamma.GammaCorrFilePath = m_second;
    // Here a null answer replaces the data in force, whereas the offset record keeps its old data
    // in the same situation. Code that handles both corrections must not assume the same result
    // after a failed load.
    EXPECT_FALSE(gamma.LoadFile());
    EXPECT_FALSE(gamma.GammaCorrFileData);

    // Puts data back first, so that the check after the load shows an empty path clears it.
    gamma.GammaCorrFileData = std::make_shared<FakeFileData>(1.0);
    gamma.GammaCorrFilePath.clear();
    EXPECT_FALSE(gamma.LoadFile());
    EXPECT_FALSE(gamma.GammaCorrFileData);
}

TEST_F(CorrectionFilesTest, UnloadingAFileLeavesRecordsThatUseItWorking)
{
    CChannelSettings first;
    CChannelSettings second;
    for (CChannelSettings* settings : {&first, &second})
    {
        settings->RfPath.Attenuation.AttenuationAllFreqs = false;
        settings->RfPath.Attenuation.LocalAttFilePath = m_first;
        ASSERT_TRUE(settings->RfPath.Attenuation.LoadFile());
    }

    // Only the first record asks for the unload, yet the file goes from the manager for both, as
    // they loaded the same path.
    EXPECT_TRUE(first.RfPath.UnloadFile(m_first));
    EXPECT_EQ(m_manager.unloads, std::vector<wxString>{m_first});
    EXPECT_TRUE(m_manager.files.empty());
    // Both records still use the data they loaded; nothing points at freed memory.
    EXPECT_EQ(first.RfPath.Attenuation.GetValueAt(1.5e9), 3.0);
    EXPECT_EQ(second.RfPath.Attenuation.GetValueAt(1.5e9), 3.0);

    // An empty path is refused. With no manager registered, a non-empty path still returns true,
    // so true does not prove that a manager did anything; the unload count stays at 1.
    EXPECT_FALSE(first.RfPath.UnloadFile(wxString()));
    SetCorrectionFileManager(nullptr);
    EXPECT_TRUE(first.RfPath.UnloadFile(m_first));
    EXPECT_EQ(m_manager.unloads.size(), 1u);
}

TEST(ChannelSettingsTest, CopiesAreMemberWise)
{
    CChannelSettings original;
    original.ChannelName.Set("Sensor 1");
    original.RfPath.VideoBandwidth = 3;
    original.RfPath.Attenuation.LocalAttFilePath = "offsets.txt";
    original.Trigger.TriggerLevel = 0.5;
    original.Statistics.SampWinLen = 0.01;

    CChannelSettings copy = original;
    // The original changes after the copy was made, so any state still shared between the two
    // would show in the checks below.
    original.ChannelName.Set("Sensor 2");
    original.RfPath.VideoBandwidth = 4;
    original.Trigger.TriggerLevel = 0.25;

    EXPECT_EQ(copy.ChannelName.Get(), "Sensor 1");
    EXPECT_EQ(copy.RfPath.VideoBandwidth, 3);
    EXPECT_EQ(copy.RfPath.Attenuation.LocalAttFilePath, "offsets.txt");
    EXPECT_EQ(copy.Trigger.TriggerLevel, 0.5);
    EXPECT_EQ(copy.Statistics.SampWinLen, 0.01);

    // Assignment onto a record that already holds values has to replace them, the name text
    // included.
    copy = original;
    EXPECT_TRUE(copy.ChannelName.Equals("Sensor 2"));
    EXPECT_EQ(copy.Trigger.TriggerLevel, 0.25);
}

TEST(ChannelSettingsTest, ChannelNameKeepsAtMost127Characters)
{
    CChannelNameText name;
    const std::string longName(200, 'x');
    name.Set(longName.c_str());
    // The 200 characters are cut to the first 127 without an error, so two longer names that
    // differ only after that point would be stored as equal.
    EXPECT_EQ(name.Get(), longName.substr(0, 127));
    name.Set(nullptr);
    EXPECT_TRUE(name.IsEmpty());
    // Null does not equal even an empty name, although setting null is what made it empty.
    EXPECT_FALSE(name.Equals(nullptr));
    name.Set("KYL-1 #102030");
    EXPECT_TRUE(name.Equals("KYL-1 #102030"));
    // A leading part of the name is not enough; the whole text must match.
    EXPECT_FALSE(name.Equals("KYL-1 #10203"));
}

TEST(ChannelSettingsTest, StatisticsAcquisitionCopiesIntoSensorParameters)
{
    CStatisticsAquisition acquisition;
    acquisition.Text = "capture";
    acquisition.SetTotalSamples(5e6);
    acquisition.SetGateNumber(3);
    CStatisticsSensorParams sensorParams;
    // Set on the target before the copy, to show that CopyTo replaces the acquisition part and
    // leaves the distribution function at 4.
    sensorParams.SetDistributionFunction(4);
    acquisition.CopyTo(sensorParams);
    EXPECT_EQ(sensorParams.Aquisition.Text, "capture");
    EXPECT_EQ(sensorParams.Aquisition.GetTotalSamples(), 5e6);
    EXPECT_EQ(sensorParams.Aquisition.GetGateNumber(), 3);
    EXPECT_EQ(sensorParams.DistFunc, 4);
}

TEST(ChannelSettingsTest, ParameterIdsCoverTheirRange)
{
    // Pins four ids to their numbers, so that a renumbering by an added or moved id is noticed
    // here.
    EXPECT_EQ(CSID_FrequencyGlobal, 8074);
    EXPECT_EQ(CSID_VideoBandwidth, 8092);
    EXPECT_EQ(CSID_SampWinLen, 8118);
    EXPECT_EQ(CSID_BurstTriggerDropout, 8121);
}
