// A sensor read by polling (the LAN sensor) keeps only its newest result:
// it is the one a reader of every result would have got last, it goes stale
// with a reset or a change of settings, and catching up after a long gap
// costs a bounded amount of work.
#include "SensorModelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace HvSim;

namespace
{
class NewestResultTest : public SensorModelTest
{
protected:
    std::vector<SensorAnswer> Newest() const
    {
        std::vector<SensorAnswer> results;
        model->ProduceNewest(results);
        return results;
    }
};

const std::vector<std::vector<std::string>> kModes = {
    {"SENS:FUNC \"POW:AVG\"", "SENS:POW:AVG:APER 0.001", "SENS:AUX RNDMAX"},
    {"SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:TIME 0.0005", "SENS:TRAC:POIN 300", "TRIG:SOUR INT",
     "TRIG:LEV 1e-4", "SENS:TRAC:AVER:STAT ON", "SENS:TRAC:AVER:COUN 4"},
    {"SENS:FUNC \"POW:TSL:AVG\"", "SENS:POW:TSL:AVG:COUN 4", "SENS:POW:TSL:AVG:WIDT 0.00025", "TRIG:SOUR INT",
     "TRIG:LEV 1e-4", "SENS:AUX MINMAX"},
    {"SENS:FUNC \"XPOW:CCDF\"", "SENS:STAT:TIME 0.0001", "SENS:STAT:SCAL:X:POIN 200",
     "SENS:TRAC:AVER:STAT ON", "SENS:TRAC:AVER:COUN 3"},
};
} // namespace

TEST_F(NewestResultTest, NewestIsTheResultAReaderOfEveryResultGetsLast)
{
    for (const auto& mode : kModes)
    {
        SCOPED_TRACE(mode.front());
        Make(Pulsed(1e-3, 1e-3, 0.25, 1e-7), "KYL-18P", 5);
        SendAll(mode);
        SendAll({"INIT:CONT ON"});
        const auto everyResult = RunUntil(0.04);

        Make(Pulsed(1e-3, 1e-3, 0.25, 1e-7), "KYL-18P", 5);
        SendAll(mode);
        SendAll({"INIT:CONT ON"});
        EXPECT_GT(model->AdvanceToNewest(0.02), 0u);
        EXPECT_GT(model->AdvanceToNewest(0.04), 0u);
        const auto newest = Newest();
        ASSERT_FALSE(newest.empty());
        ASSERT_GE(everyResult.size(), newest.size());
        const std::size_t offset = everyResult.size() - newest.size();
        for (std::size_t i = 0; i < newest.size(); ++i)
        {
            EXPECT_EQ(newest[i].kind, everyResult[offset + i].kind);
            EXPECT_EQ(newest[i].reals[0], everyResult[offset + i].reals[0]);
            EXPECT_EQ(newest[i].first, everyResult[offset + i].first);
            EXPECT_EQ(newest[i].third, everyResult[offset + i].third);
        }
    }
}

TEST_F(NewestResultTest, ResetModeChangeAndNewSettingsMakeItStale)
{
    Make(Pulsed(1e-3, 1e-3, 0.25, 1e-9));
    EXPECT_EQ(model->NewestResultNumber(), 0u);
    SendAll({"SENS:FUNC \"POW:AVG\"", "INIT:CONT ON"});
    model->AdvanceToNewest(1.0);
    EXPECT_NE(model->NewestResultNumber(), 0u);

    struct Case
    {
        const char* command;
        bool stale;
    };
    const Case cases[] = {
        {"TRIG:LEV?", false},
        {"SENS:AVER:COUN?", false},
        {"SYST:RUT 0", false},
        {"SENS:FUNC \"XPOW:CCDF\"", true},
        {"SENS:POW:AVG:APER 0.01", true},
        {"*RST", true},
    };
    double at = 1.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        SendAll({"INIT:CONT ON"}, at);
        model->AdvanceToNewest(at + 0.5);
        ASSERT_NE(model->NewestResultNumber(), 0u);
        const std::uint64_t before = model->NewestResultNumber();
        SendAll({c.command}, at + 0.5);
        EXPECT_EQ(model->NewestResultNumber() == 0, c.stale);
        if (!c.stale)
        {
            EXPECT_EQ(model->NewestResultNumber(), before);
        }
        at += 1.0;
    }

    // A stopped measurement keeps its last result; a new one replaces it.
    SendAll({"SENS:FUNC \"XPOW:CCDF\"", "INIT:CONT ON"}, at);
    model->AdvanceToNewest(at + 0.5);
    SendAll({"INIT:CONT OFF"}, at + 0.5);
    const auto kept = Newest();
    ASSERT_EQ(kept.size(), 2u); // a distribution with its average power
    EXPECT_EQ(kept[0].kind, AnswerKind::FloatTriple);
    EXPECT_NEAR(kept[0].reals[0], 0.25e-3, 0.01e-3);
    EXPECT_EQ(kept[1].kind, AnswerKind::FloatArray);
}

TEST_F(NewestResultTest, CatchingUpAfterALongGapIsBounded)
{
    struct Case
    {
        const char* what;
        SignalSettings signal;
        std::vector<std::string> commands;
        bool hasResult;
    };
    const Case cases[] = {
        // a million captures a second
        {"statistics of 1 us",
         Pulsed(1e-3, 1e-3, 0.25, 1e-9),
         {"SENS:FUNC \"XPOW:CCDF\"", "SENS:STAT:TIME 1e-6"},
         true},
        // a moving average of the largest count, over 0.65 s of 10 us windows
        {"moving average of 65536 windows",
         Pulsed(1e-3, 1e-3, 0.25, 1e-9),
         {"SENS:FUNC \"POW:AVG\"", "SENS:POW:AVG:APER 1e-5", "SENS:POW:AVG:CHOP:STAT OFF",
          "SENS:AVER:COUN 65536"},
         true},
        // a level the noisy pulse reaches once in ages: the search walks the pulses
        {"trigger that almost never comes",
         Pulsed(1e-6, 1e-3, 0.5, 1e-7),
         {"SENS:FUNC \"XTIM:POW\"", "TRIG:SOUR INT", "TRIG:LEV 1e-5"},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Make(c.signal);
        SendAll(c.commands);
        SendAll({"INIT:CONT ON"});
        const double now = 1e6;
        const std::size_t completed = model->AdvanceToNewest(now);
        // No more results than the captures of one result and the budget allow.
        EXPECT_LT(completed, 200000u);
        EXPECT_GE(model->NextEventTime(), now);
        EXPECT_LT(model->NextEventTime(), now + 10.0);
        EXPECT_EQ(model->NewestResultNumber() != 0, c.hasResult);
        if (model->Settings().function == MeasurementFunction::ContinuousAverage)
        {
            // Still averaged over its many windows: one 10 us window alone
            // would read the pulse (1 mW) or its gap (0).
            const auto newest = Newest();
            ASSERT_EQ(newest.size(), 1u);
            EXPECT_NEAR(newest[0].reals[0], 0.25e-3, 0.0025e-3);
        }
    }
}
