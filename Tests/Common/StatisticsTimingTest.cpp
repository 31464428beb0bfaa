/*
 * Checks how statistics settings turn into times, sample counts and display texts. The fixture
 * installs its own gate table as the global one, so a gate number set in the container leads
 * through that table to gate and exclusion times, while gate number 0 takes the channel's own
 * sampling window. Averaging counts and sample ranges then follow from a time, the sample period
 * that goes with the video bandwidth, and the limits entered in the channel's Ranges. The fixture
 * has to withdraw its table before its members are destroyed.
 */
#include "StatisticsTiming.h"
#include "GlobalConfig.h"
#include "GlobalGateTimes.h"
#include "MeasConfigDoubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace HvTest;

namespace
{
class StatisticsTimingTest : public ::testing::Test
{
protected:
    StatisticsTimingTest() : node(list.Add("S"))
    {
        config.m_gateParams[1].GateStart = 10e-6;
        config.m_gateParams[1].GateLength = 100e-6;
        config.m_gateParams[1].FenceStart = 20e-6;
        config.m_gateParams[1].FenceLength = 5e-6;
        SetGlobalGateTable(&config);
        node.Settings.Statistics.SampWinLen = 2e-3;
    }
    // The global table was given the address of config. This body runs before the members are
    // destroyed, so no later test meets a dangling address.
    ~StatisticsTimingTest() override { SetGlobalGateTable(nullptr); }

    void SetGate(int gate) { container.GetSensorParams().Aquisition.SetGateNumber(gate); }
    void SetSamples(double samples) { container.GetSensorParams().Aquisition.SetTotalSamples(samples); }

    // Must stay declared before node: members are built in this order, and node refers to a
    // channel that this list creates.
    FakeChannelList list;
    FakeChannel& node;
    CGlobalConfig config;
    CUIStatisticMeasEntityContainer container;
};
} // namespace

TEST(StatisticsSettings, DistributionFunctionNamesAndIndexes)
{
    const wxChar* names[] = {wxS("CCDF(Log)"), wxS("CCDF(Lin)"), wxS("CDF(Log)"), wxS("CDF(Lin)"),
                             wxS("PDF(Lin)")};
    for (int index = 0; index < 5; ++index)
    {
        EXPECT_EQ(DistributionFunctionName(index), names[index]);
        EXPECT_EQ(DistributionFunctionIndex(names[index]), index);
    }
    EXPECT_EQ(DistributionFunctionName(5), wxString());
    EXPECT_EQ(DistributionFunctionName(-1), wxString());
    // The lookup is case-sensitive: "PDF(Lin)" is index 4, but its lower-case form is unknown, and
    // unknown or empty names fall back to 0.
    EXPECT_EQ(DistributionFunctionIndex(wxS("pdf(lin)")), 0);
    EXPECT_EQ(DistributionFunctionIndex(wxString()), 0);
}

TEST(StatisticsSettings, SampleCountTexts)
{
    // The unit changes only above a limit, not at it: 1000000 is still written out, while 1000001
    // becomes 1000.001 and prints as "1000 k". In the same way 1e9 stays in k and 1000001000 goes
    // to M.
    const std::pair<double, const wxChar*> cases[] = {
        {1e8, wxS("100000 k")}, {5e9, wxS("5000 M")}, {1000000, wxS("1000000")}, {1000001, wxS("1000 k")},
        {0, wxS("0")},          {999.6, wxS("1000")}, {1e9, wxS("1000000 k")},   {1000001000, wxS("1000 M")},
    };
    for (const auto& c : cases)
    {
        CStatisticsAquisition acquisition;
        acquisition.SetTotalSamples(c.first);
        EXPECT_EQ(acquisition.FormatSampleCount(), c.second) << c.first;
    }
}

TEST_F(StatisticsTimingTest, TimesFollowTheGateNumber)
{
    double time = 0, offset = 0, exclusionTime = 0, exclusionOffset = 0;
    SetGate(0);
    EXPECT_TRUE(GetStatisticsTimes(node, container, time, offset, exclusionTime, exclusionOffset));
    EXPECT_DOUBLE_EQ(time, 2e-3);
    EXPECT_EQ(offset, 0.0);

    // Gate numbers count from 1, so number 2 reads table index 1. The exclusion offset of 30e-6 is
    // the gate start 10e-6 plus the fence start 20e-6.
    SetGate(2);
    EXPECT_TRUE(GetStatisticsTimes(node, container, time, offset, exclusionTime, exclusionOffset));
    EXPECT_DOUBLE_EQ(time, 100e-6);
    EXPECT_DOUBLE_EQ(offset, 10e-6);
    EXPECT_DOUBLE_EQ(exclusionOffset, 30e-6);
    EXPECT_DOUBLE_EQ(exclusionTime, 5e-6);

    for (int gate : {5, -1})
    {
        SetGate(gate);
        // The marker value 7.0 shows that a refused gate number leaves the time as the caller had
        // it.
        time = offset = exclusionTime = exclusionOffset = 7.0;
        EXPECT_FALSE(GetStatisticsTimes(node, container, time, offset, exclusionTime, exclusionOffset))
            << gate;
        EXPECT_EQ(time, 7.0);
    }
    SetGlobalGateTable(nullptr);
    SetGate(1);
    EXPECT_FALSE(GetStatisticsTimes(node, container, time, offset, exclusionTime, exclusionOffset));
}

TEST_F(StatisticsTimingTest, GlobalGateReaderChecksItsIndex)
{
    double end = 1, start = 1, fenceStart = 1, fenceLength = 1;
    EXPECT_TRUE(GetGlobalGateTimes(1, end, start, fenceStart, fenceLength));
    // The reader returns the gate's end, not its length: 10e-6 + 100e-6.
    EXPECT_DOUBLE_EQ(end, 110e-6);
    EXPECT_DOUBLE_EQ(start, 10e-6);
    // The table's fence start counts from the trigger, like the gate start.
    EXPECT_DOUBLE_EQ(fenceStart, 20e-6);
    EXPECT_DOUBLE_EQ(fenceLength, 5e-6);
    for (int index : {-1, 4, std::numeric_limits<int>::min()})
    {
        end = start = fenceStart = fenceLength = 3.0;
        EXPECT_FALSE(GetGlobalGateTimes(index, end, start, fenceStart, fenceLength)) << index;
        EXPECT_EQ(end, 3.0);
        EXPECT_EQ(fenceLength, 3.0);
    }
}

TEST_F(StatisticsTimingTest, AveragingCountIsTheNextPowerOfTwoOfSamplesPerCapture)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double samples;
        double time;
        int expected;
    };
    // Sample period 1.25e-8 s ("FULL").
    const Case cases[] = {
        {100000, 0.0, 1},       {100000, 1e-21, 1},         {100000, 1e-3, 1},       {100000, 1e-5, 128},
        {100000, 1.25e-5, 128}, {100000, 1.25e-3, 1},       {100000, -1e-5, 1},      {0, 1e-5, 1},
        {100000, 2.5e-5, 64},   {1e300, 1e-19, 1073741824}, {inf, 1e-3, 1073741824}, {nan, 1e-3, 1},
        {1e8, inf, 1},          {100000, nan, 1},
    };
    // At 1e-5 s a capture holds 1e-5 / 1.25e-8 = 800 samples; 100000 / 800 = 125 captures, raised
    // to 128. At 1e-3 s the quotient 1.25 still gives 1. Huge quotients stop at 2^30, the largest
    // power of two an int holds.
    for (const Case& c : cases)
    {
        SetSamples(c.samples);
        EXPECT_EQ(StatisticsAveragingCount(node, container, c.time), c.expected)
            << c.samples << " " << c.time;
    }

    // Inside the sensor's averaging-count range.
    node.Ranges[{3, 1}] = {1, 65536};
    SetSamples(1e300);
    EXPECT_EQ(StatisticsAveragingCount(node, container, 1e-3), 65536);
    node.Ranges[{3, 1}] = {2, 1000};
    SetSamples(100000);
    EXPECT_EQ(StatisticsAveragingCount(node, container, 1e-5), 128);
    // 8 samples per capture need 12500 captures, hence 16384. The limit is applied after the
    // rounding, so the result need not be a power of two.
    EXPECT_EQ(StatisticsAveragingCount(node, container, 1e-7), 1000);

    // Another video bandwidth, another sample period (4e-7 s).
    node.Settings.RfPath.VideoBandwidth = 4;
    EXPECT_EQ(StatisticsAveragingCount(node, container, 1e-5), 1000); // 4000 samples
    node.Ranges.clear();
    EXPECT_EQ(StatisticsAveragingCount(node, container, 1e-5), 4096);
}

TEST_F(StatisticsTimingTest, SampleRangeOverTheCaptureTime)
{
    node.Ranges[{7, 6}] = {2.9, 1000.7};
    CStatisticsSensorParams params;
    double lowest = 0, highest = 0;

    params.Aquisition.SetGateNumber(0); // 2 ms at 12.5 ns
    // 2 ms hold 160000 samples. The limits 2.9 and 1000.7 act as 2 and 1000 captures, which gives
    // 320000 and 160000000.
    StatisticsSampleRange(node, params, lowest, highest);
    // Rounded up and down; the last digit may follow the binary periods.
    EXPECT_NEAR(lowest, 320000, 1);
    EXPECT_NEAR(highest, 160000000, 1);

    params.Aquisition.SetGateNumber(2); // 100 us
    StatisticsSampleRange(node, params, lowest, highest);
    EXPECT_NEAR(lowest, 16000, 1);
    EXPECT_NEAR(highest, 8000000, 1);

    params.Aquisition.SetGateNumber(7); // time -1
    StatisticsSampleRange(node, params, lowest, highest);
    EXPECT_NEAR(lowest, -160000000, 1);
    EXPECT_NEAR(highest, -80000000000, 1);
}
