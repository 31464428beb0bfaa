#include "TraceScaleSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct Case
{
    double (*function)(double);
    const char* name;
    double input;
    double expected;
};
} // namespace

TEST(TraceScaleSteps, RoundingSeries)
{
    const Case cases[] = {
        // 1-1.5-2-3-5-7.5-10: strictly the next step, in the value's decade.
        {NextScaleStepUp, "NextScaleStepUp", 1.0, 1.5},
        {NextScaleStepUp, "NextScaleStepUp", 2.0, 3.0},
        {NextScaleStepUp, "NextScaleStepUp", 1.05e-3, 1.5e-3},
        {NextScaleStepUp, "NextScaleStepUp", 1.4e-4, 1.5e-4},
        {NextScaleStepUp, "NextScaleStepUp", 8.0, 10.0},
        {NextScaleStepUp, "NextScaleStepUp", -2.0, -3.0},
        {NextScaleStepUp, "NextScaleStepUp", 9e-16, 0.0},
        {NextScaleStepDown, "NextScaleStepDown", 150.0, 100.0},
        {NextScaleStepDown, "NextScaleStepDown", 100.0, 100.0},
        {NextScaleStepDown, "NextScaleStepDown", 0.3, 0.2},
        {NextScaleStepDown, "NextScaleStepDown", 9.0, 7.5},
        {RoundToScaleStep, "RoundToScaleStep", 1.008e-3, 1.5e-3},
        {RoundToScaleStep, "RoundToScaleStep", 9.9e8, 1e9},
        {RoundToScaleStep, "RoundToScaleStep", 1.232, 1.5},
        {RoundToScaleStep, "RoundToScaleStep", -4.0, -3.0}, // a negative value moves up
        {RoundToScaleStep, "RoundToScaleStep", 0.0, 0.0},
        // 1.5-2-3-5-7-10, with the dB auto scale's examples.
        {RoundUpToScaleStep, "RoundUpToScaleStep", 2.0, 3.0},
        {RoundUpToScaleStep, "RoundUpToScaleStep", 2.3, 3.0},
        {RoundUpToScaleStep, "RoundUpToScaleStep", 0.3, 0.5},
        {RoundUpToScaleStep, "RoundUpToScaleStep", 7.0, 10.0},
        {RoundUpToScaleStep, "RoundUpToScaleStep", 1.0, 1.5},
        {RoundUpToScaleStep, "RoundUpToScaleStep", 9.995, 15.0}, // leading digit 10: next decade
        {RoundUpToScaleStep, "RoundUpToScaleStep", -8.0, -7.0},
        {RoundUpToScaleStep, "RoundUpToScaleStep", 1e-33, 0.0},
        {RoundDownToScaleStep, "RoundDownToScaleStep", 8.0, 7.0},
        {RoundDownToScaleStep, "RoundDownToScaleStep", 1.0, 0.7},
        {RoundDownToScaleStep, "RoundDownToScaleStep", 7.0, 5.0},
        {RoundDownToScaleStep, "RoundDownToScaleStep", 19.0, 15.0},
        {RoundDownToScaleStep, "RoundDownToScaleStep", -2.0, -3.0},
        {TimeStepUp, "TimeStepUp", 5e-14, 1e-12},
        {TimeStepUp, "TimeStepUp", 5e-16, 0.0},
        {TimeStepUp, "TimeStepUp", -2e-3, -1e-3},
        {TimeStepDown, "TimeStepDown", 5e-14, -1e-12},
        {TimeStepDown, "TimeStepDown", 0.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.function(c.input), c.expected, std::fabs(c.expected) * 1e-12)
            << c.name << "(" << c.input << ")";
}

TEST(TraceScaleSteps, TimePerDivisionStepsThroughOneTwoFive)
{
    // Up from 1 ms to 10 ms, then down again to 0.5 ms.
    const double up[] = {1e-3, 2e-3, 5e-3, 10e-3};
    for (int i = 0; i + 1 < 4; ++i)
        EXPECT_NEAR(TimeStepUp(up[i]), up[i + 1], 1e-15) << up[i];
    const double down[] = {10e-3, 5e-3, 2e-3, 1e-3, 0.5e-3};
    for (int i = 0; i + 1 < 5; ++i)
        EXPECT_NEAR(TimeStepDown(down[i]), down[i + 1], 1e-15) << down[i];
}

TEST(TraceScaleSteps, NonFiniteValuesComeBackWithoutLooping)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double (*function)(double) : {NextScaleStepUp, NextScaleStepDown, RoundToScaleStep,
                                       RoundUpToScaleStep, RoundDownToScaleStep, TimeStepUp, TimeStepDown})
    {
        EXPECT_EQ(function(inf), inf);
        EXPECT_EQ(function(-inf), -inf);
        EXPECT_TRUE(std::isnan(function(nan)));
        EXPECT_TRUE(std::isfinite(function(std::numeric_limits<double>::denorm_min())));
        EXPECT_TRUE(std::isfinite(function(1e300)));
    }
}
