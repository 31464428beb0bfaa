#include "PulseCrossings.h"
#include "FakeTraceDisplayData.h"
#include "PulseParams.h"
#include "TraceEntities.h"
#include "UnitConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using HvTest::CFakeTraceDisplayData;

TEST(PulseCrossings, SearchesInBothDirections)
{
    // A pulse rising between samples 2 and 3 and falling between 6 and 7.
    const double v[] = {0, 0, 0, 4, 4, 4, 4, 0, 0, 0};
    struct Case
    {
        bool rising;
        int start;
        double level;
        double expected;
    };
    const Case cases[] = {
        {true, 0, 1.0, 2.25},  // below the level: right to the rise
        {true, 5, 1.0, 2.25},  // above it: left to the rise
        {false, 9, 1.0, 6.75}, // falling, below the level: left to the fall
        {false, 4, 1.0, 6.75}, // falling, above it: right to the fall
        {true, 3, 4.0, 3.0},   // the start sample on the level
        {true, 8, 1.0, 0.0},   // runs off the end: position 0
        {false, 1, 1.0, 0.0},  // runs off the start: position 0
    };
    for (const Case& c : cases)
    {
        double position = -1.0;
        const bool found = c.rising ? SearchRisingCrossing(v, 10, c.start, c.level, position)
                                    : SearchFallingCrossing(v, 10, c.start, c.level, position);
        EXPECT_TRUE(found);
        EXPECT_DOUBLE_EQ(position, c.expected) << c.rising << " " << c.start;
    }
    double position = 0.0;
    EXPECT_FALSE(SearchRisingCrossing(v, 10, 10, 1.0, position));
    EXPECT_FALSE(SearchRisingCrossing(v, 10, -1, 1.0, position));
    const double broken[] = {0.0, std::numeric_limits<double>::quiet_NaN(), 4.0};
    EXPECT_FALSE(SearchRisingCrossing(broken, 3, 0, 1.0, position));
}

TEST(PulseCrossings, PulseLevelsOnTheDisplayedTrace)
{
    // 11 samples over 1 ms in dBm: -30 dBm, a pulse of 0 dBm from 0.3 ms to
    // 0.6 ms.
    CFakeTraceDisplayData data;
    data.m_yUnit = wxS("dBm, dB");
    data.SetSpan(0.0, 1e-3);
    data.SetTrace(1, {-30, -30, -30, 0, 0, 0, 0, -30, -30, -30, -30});
    CUITraceConfigDlgEntity record;
    record.IsSelected = true;
    record.Pulse = true;
    CPulseParamEntity pulse;
    pulse.m_values[16 - 1] = 0.35e-3; // pulse start time
    pulse.m_values[9 - 1] = 0.3e-3;   // pulse duration
    const double trigger = 0.05e-3;   // the pulse starts at 0.3 ms

    double first = 0.0;
    double second = 0.0;
    ASSERT_TRUE(FindPulseCrossings(data, 1, record, pulse, trigger, ConvertDbmToWatt(-15.0), first, second));
    EXPECT_NEAR(first, 0.25e-3, 1e-12);
    EXPECT_NEAR(second, 0.65e-3, 1e-12);
    ASSERT_TRUE(
        FindPulseLevelIndices(data, 1, record, pulse, trigger, ConvertDbmToWatt(-15.0), first, second));
    EXPECT_NEAR(first, 0.3e-3, 1e-12);
    EXPECT_NEAR(second, 0.6e-3, 1e-12);
    // No sample at or above the level: sample 0.
    ASSERT_TRUE(
        FindPulseLevelIndices(data, 1, record, pulse, trigger, ConvertDbmToWatt(10.0), first, second));
    EXPECT_EQ(first, 0.0);
    EXPECT_EQ(second, 0.0);

    // A start before the first sample searches from sample 0; an end past the
    // last from the last sample. A pulse start that is not finite counts as 0.
    pulse.m_values[16 - 1] = -5e-3;
    pulse.m_values[9 - 1] = 10e-3;
    ASSERT_TRUE(FindPulseCrossings(data, 1, record, pulse, 0.0, ConvertDbmToWatt(-15.0), first, second));
    EXPECT_NEAR(first, 0.25e-3, 1e-12);
    EXPECT_NEAR(second, 0.65e-3, 1e-12);
    pulse.m_values[16 - 1] = std::numeric_limits<double>::quiet_NaN();
    pulse.m_values[9 - 1] = 0.3e-3;
    ASSERT_TRUE(FindPulseCrossings(data, 1, record, pulse, 0.0, ConvertDbmToWatt(-15.0), first, second));
    EXPECT_NEAR(first, 0.25e-3, 1e-12);

    // Nothing without a selected pulse trace, a time base or a finite end.
    pulse.m_values[16 - 1] = 0.3e-3;
    record.Pulse = false;
    EXPECT_FALSE(FindPulseCrossings(data, 1, record, pulse, 0.0, 1e-3, first, second));
    record.Pulse = true;
    EXPECT_FALSE(FindPulseCrossings(data, 4, record, pulse, 0.0, 1e-3, first, second));
    pulse.m_values[9 - 1] = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(FindPulseCrossings(data, 1, record, pulse, 0.0, 1e-3, first, second));
    pulse.m_values[9 - 1] = 0.3e-3;
    data.SetSpan(1e-3, 1e-3);
    EXPECT_FALSE(FindPulseLevelIndices(data, 1, record, pulse, 0.0, 1e-3, first, second));
    data.SetSpan(0.0, 1e-3);
    data.SetTrace(1, {0.0});
    EXPECT_FALSE(FindPulseCrossings(data, 1, record, pulse, 0.0, 1e-3, first, second));
}
