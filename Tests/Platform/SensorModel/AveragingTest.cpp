// Averages over successive capture windows and the phase at which runs
// start: a pulse of 3.5 % duty cycle measured with an aperture of 10.5
// periods. One such window holds 10 or 11 pulses (-14.771 or -14.357 dBm of
// a 1 mW pulse); whole numbers of periods read the true mean, -14.559 dBm.
#include "SensorModelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace HvSim;

namespace
{
constexpr double kTrueMeanDbm = -14.559319556497243; // 3.5 % of 1 mW
constexpr double kTenPulsesDbm = -14.771212547196626;
constexpr double kElevenPulsesDbm = -14.357285695614372;

class AveragingTest : public SensorModelTest
{
protected:
    void SetUp() override { Make(Pulsed(1e-3, 1e-3, 0.035, 1e-12)); }
};
} // namespace

TEST_F(AveragingTest, WholeNumbersOfPeriodsReadTheTrueMean)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> commands;
        std::size_t firstChecked; // a moving average starts with fewer windows
    };
    const Case cases[] = {
        // the chopper measures the aperture twice: 21 periods
        {"chopper, no averaging", {"SENS:AVER:STAT OFF"}, 0},
        {"repeating average of 4 windows",
         {"SENS:POW:AVG:CHOP:STAT OFF", "SENS:AVER:COUN 4", "SENS:AVER:TCON REP"},
         0},
        {"moving average of 2 windows",
         {"SENS:POW:AVG:CHOP:STAT OFF", "SENS:AVER:COUN 2", "SENS:AVER:TCON MOV"},
         1},
    };
    double start = 0.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SendAll({"*RST", "SENS:FUNC \"POW:AVG\"", "SENS:POW:AVG:APER 0.0105"}, start);
        SendAll(c.commands, start);
        SendAll({"INIT:CONT ON"}, start);
        const auto results = RunUntil(start + 1.0);
        ASSERT_GT(results.size(), c.firstChecked + 5);
        for (std::size_t i = c.firstChecked; i < results.size(); ++i)
            EXPECT_NEAR(Dbm(results[i].reals[0]), kTrueMeanDbm, 0.05) << "result " << i;
        start += 2.0;
    }
}

TEST_F(AveragingTest, SingleWindowsStartAtDifferentPhasesAndReadTheTrueMeanOnAverage)
{
    SendAll({"SENS:FUNC \"POW:AVG\"", "SENS:POW:AVG:APER 0.0105", "SENS:POW:AVG:CHOP:STAT OFF",
             "SENS:AVER:STAT OFF"});
    std::vector<double> dbm;
    double sum = 0.0;
    for (int run = 0; run < 400; ++run)
    {
        const double at = 0.1 * run;
        SendAll({"INIT:IMM"}, at);
        const auto results = RunUntil(at + 0.05);
        ASSERT_EQ(results.size(), 1u) << "run " << run;
        dbm.push_back(Dbm(results[0].reals[0]));
        sum += results[0].reals[0];
    }
    // Every window holds 10 or 11 pulses (or a part of one at its ends) ...
    const auto [lowest, highest] = std::minmax_element(dbm.begin(), dbm.end());
    EXPECT_GE(*lowest, kTenPulsesDbm - 0.01);
    EXPECT_LE(*highest, kElevenPulsesDbm + 0.01);
    // ... and runs do not all start at one phase: both occur.
    EXPECT_LT(*lowest, kTenPulsesDbm + 0.05);
    EXPECT_GT(*highest, kElevenPulsesDbm - 0.05);
    // Over many runs the mean is the true one.
    EXPECT_NEAR(Dbm(sum / dbm.size()), kTrueMeanDbm, 0.05);
}

TEST_F(AveragingTest, TraceAverageTakesSuccessiveFreeRunningCaptures)
{
    // Free-running 0.5 ms traces of a 1 ms, 25 % pulse alternate between two
    // phases; two of them together hold one whole period: 0.25 mW on average
    // over their points, whatever the run's phase. One alone does not.
    Make(Pulsed(1e-3, 1e-3, 0.25, 1e-12));
    auto meanOverPoints = [](const SensorAnswer& trace)
    {
        double sum = 0.0;
        for (float value : trace.first)
            sum += value;
        return sum / trace.first.size();
    };
    SendAll({"SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:TIME 0.0005", "SENS:TRAC:POIN 50", "TRIG:SOUR IMM",
             "SENS:TRAC:AVER:STAT ON", "SENS:TRAC:AVER:COUN 2", "SENS:TRAC:AVER:TCON REP", "INIT:CONT ON"});
    auto results = RunUntil(0.02);
    ASSERT_GE(results.size(), 10u);
    for (const SensorAnswer& trace : results)
        EXPECT_NEAR(meanOverPoints(trace), 0.25e-3, 0.0025e-3);

    bool phaseMatters = false;
    for (double at = 1.0; at < 2.0 && !phaseMatters; at += 0.1)
    {
        SendAll({"SENS:TRAC:AVER:STAT OFF"}, at);
        results = RunUntil(at + 0.01);
        ASSERT_FALSE(results.empty());
        phaseMatters = std::fabs(meanOverPoints(results[0]) - 0.25e-3) > 0.05e-3;
    }
    EXPECT_TRUE(phaseMatters);
}
