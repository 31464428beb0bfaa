// The two readings of a trace's samples: gates and time slots over n
// intervals, markers and pulse edges over n - 1, each snapped to a whole
// sample when a time typed in another unit lands a hair beside it.
#include "TraceSamplePosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(TraceSamplePositionTest, GatesCountNIntervalsMarkersNMinusOne)
{
    // 11 samples over 0..100 us; "50 us" read as 50 x 1e-6 is a hair off 5e-5.
    const double typed = 50 * 1e-6;
    ASSERT_NE(typed, 5e-5);
    const struct
    {
        double time;
        double interval; // gates, time slots
        double point;    // markers, pulse edges
    } rows[] = {
        {0.0, 0.0, 0.0},
        {typed, 5.5, 5.0},
        {100e-6, 11.0, 10.0},
        {25e-6, 2.75, 2.5},
    };
    for (const auto& row : rows)
    {
        EXPECT_DOUBLE_EQ(IntervalSamplePosition(row.time, 0.0, 100e-6, 11), row.interval) << row.time;
        EXPECT_DOUBLE_EQ(PointSamplePosition(row.time, 0.0, 100e-6, 11), row.point) << row.time;
    }
    // Snapped exactly, so that a search that truncates starts on the sample.
    EXPECT_EQ(PointSamplePosition(typed, 0.0, 100e-6, 11), 5.0);
    EXPECT_EQ(IntervalSamplePosition(typed, 0.0, 100e-6, 10), 5.0);
    EXPECT_EQ(std::floor(PointSamplePosition(30 * 1e-6, 0.0, 100e-6, 11)), 3.0);
}

TEST(TraceSamplePositionTest, APointPositionLeadsBackToItsTime)
{
    for (double position : {0.0, 3.0, 7.25, 10.0})
        EXPECT_NEAR(
            PointSamplePosition(TimeOfPointSamplePosition(position, -20e-6, 80e-6, 11), -20e-6, 80e-6, 11),
            position, 1e-9)
            << position;
    EXPECT_DOUBLE_EQ(TimeOfPointSamplePosition(10.0, -20e-6, 80e-6, 11), 80e-6);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(PointSamplePosition(nan, 0.0, 1.0, 11)));
}
