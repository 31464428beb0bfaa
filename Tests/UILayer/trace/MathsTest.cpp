/*
 * Checks the sample arithmetic of CMaths, which forms ratios, differences and standing wave ratios
 * from two traces or from a trace and a constant. Each call fills the caller's buffer and returns
 * the number of results. Single reduces a call to one sample, so a table can pin limits and unit
 * codes, while the later tests cover constants, unequal lengths and the helpers for labels and
 * extremes.
 */
#include "Maths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Selects the method that Single calls. SWR takes no unit, so its cases carry an unused 0.
enum EOperation
{
    RATIO,
    DIFF,
    SWR
};

// One result of an operation over two one-sample traces.
double Single(EOperation operation, double f1, double f2, int unit)
{
    const CMaths maths;
    double out = 0.0;
    int count = 0;
    if (operation == RATIO)
        count = maths.Ratio(&f1, 1, &f2, 1, &out, unit);
    else if (operation == DIFF)
        count = maths.Diff(&f1, 1, &f2, 1, &out, unit);
    else
        count = maths.Swr(&f1, 1, &f2, 1, &out);
    EXPECT_EQ(count, 1);
    return out;
}
} // namespace

TEST(Maths, OperationsAndUnitCodes)
{
    struct Case
    {
        EOperation operation;
        double f1;
        double f2;
        int unit;
        double expected;
    };
    // Ratios are limited to 1e9, so 1/0 gives 90 in the logarithmic codes. Equal feeds have a
    // difference of 0, which is floored to give -320 with code 1 and -290 with code 2, the latter
    // adding 30. SWR uses the root of the power ratio: for 1 and 0.25 it is (1 + 0.5) / (1 - 0.5)
    // = 3, and it is capped at 100.
    const Case cases[] = {
        {RATIO, 0.5, 0.5, 0, 1.0},    {RATIO, 0.5, 0.5, 1, 0.0},    {RATIO, 0.5, 0.5, 2, 0.0},
        {RATIO, 0.5, 0.5, 3, 106.99}, {RATIO, 0.5, 0.5, 9, 1.0}, // unknown unit code: linear
        {RATIO, 1.0, 0.0, 0, 1e9},    {RATIO, 1.0, 0.0, 1, 90.0},   {RATIO, 1.0, 0.0, 2, 90.0},
        {RATIO, -1.0, 1.0, 0, 1e-15}, {RATIO, -1.0, 1.0, 2, 0.0},   {RATIO, 1e12, 1.0, 0, 1e9},
        {DIFF, 0.3, 0.3, 2, -290.0},  {DIFF, 0.3, 0.3, 1, -320.0},  {DIFF, 2e-3, 1e-3, 0, 1e-3},
        {DIFF, 2e-3, 1e-3, 3, 0.0},   {DIFF, 1e-3, 2e-3, 1, -30.0}, // magnitude of the difference
        {SWR, 1.0, 0.0, 0, 1.0},      {SWR, 1.0, 1.0, 0, 100.0},    {SWR, 0.0, 1.0, 0, 1.0},
        {SWR, 1.0, 4.0, 0, 3.0},      {SWR, 1.0, 0.25, 0, 3.0},     {SWR, 1.0, 0.9999, 0, 100.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Single(c.operation, c.f1, c.f2, c.unit), c.expected, 1e-9 * (1.0 + std::abs(c.expected)))
            << c.operation << " " << c.f1 << " " << c.f2 << " u=" << c.unit;
}

TEST(Maths, ConstantFeedsTakeEveryTraceSample)
{
    const CMaths maths;
    // The zero at the end reaches the limit for division by zero when the constant is feed 1.
    const double trace[] = {0.5, 2.0, 0.0};
    double out[3] = {};
    EXPECT_EQ(maths.RatioConstFeed1(1.0, trace, 3, out, 0), 3);
    EXPECT_DOUBLE_EQ(out[0], 2.0);
    EXPECT_DOUBLE_EQ(out[1], 0.5);
    EXPECT_DOUBLE_EQ(out[2], 1e9);
    EXPECT_EQ(maths.RatioConstFeed2(trace, 3, 0.5, out, 3), 3);
    EXPECT_NEAR(out[1], 10.0 * std::log10(4.0) + 106.99, 1e-12);
    EXPECT_EQ(maths.DiffConstFeed1(1.0, trace, 3, out, 0), 3);
    // In linear units the sign is kept, 1 - 2 = -1, whereas the logarithmic codes use the
    // magnitude.
    EXPECT_DOUBLE_EQ(out[1], -1.0);
    EXPECT_EQ(maths.DiffConstFeed2(trace, 3, 1e-3, out, 2), 3);
    EXPECT_NEAR(out[0], 10.0 * std::log10(0.499) + 30.0, 1e-12);
    EXPECT_EQ(maths.SwrConstFeed1(1.0, trace, 3, out), 3);
    EXPECT_DOUBLE_EQ(out[2], 1.0);
    EXPECT_EQ(maths.SwrConstFeed2(trace, 3, 0.0, out), 3);
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    // A length of zero or less gives no results.
    EXPECT_EQ(maths.RatioConstFeed1(1.0, trace, 0, out, 0), 0);
    EXPECT_EQ(maths.SwrConstFeed2(trace, -4, 0.0, out), 0);
}

TEST(Maths, TracesOfDifferentLengthsAreThinned)
{
    const CMaths maths;
    std::vector<double> ten(10);
    std::vector<double> five(5);
    for (int i = 0; i < 10; ++i)
        ten[i] = 100.0 + i;
    for (int i = 0; i < 5; ++i)
        five[i] = i;
    // Filled with -1 so that a write beyond the five expected results is visible in out[5].
    std::vector<double> out(10, -1.0);
    ASSERT_EQ(maths.Diff(ten.data(), 10, five.data(), 5, out.data(), 0), 5);
    // Feed-1 samples 0, 2, 4, 6, 8 against feed-2 samples 0 to 4.
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(out[k], (100.0 + 2 * k) - k) << k;
    EXPECT_EQ(out[5], -1.0);
    ASSERT_EQ(maths.Diff(five.data(), 5, ten.data(), 10, out.data(), 0), 5);
    // The longer trace is now feed 2, so the fifth result pairs 4 with its sample 8, which is 108.
    EXPECT_DOUBLE_EQ(out[4], 4.0 - 108.0);

    // Lengths whose quotient does not add up exactly: no sample beyond a feed
    // is read (each feed sits in an allocation of its own length).
    for (int len1 : {7, 333, 8191})
    {
        for (int len2 : {3, 100, 4095, 8192})
        {
            auto feed1 = std::make_unique<double[]>(len1);
            auto feed2 = std::make_unique<double[]>(len2);
            std::vector<double> results(std::max(len1, len2));
            const int count = maths.Swr(feed1.get(), len1, feed2.get(), len2, results.data());
            EXPECT_LE(count, std::min(len1, len2));
            // Rounding of the step may cost one result, but never more.
            EXPECT_GE(count, std::min(len1, len2) - 1);
        }
    }
    EXPECT_EQ(maths.Ratio(ten.data(), 0, five.data(), 5, out.data(), 0), 0);
}

TEST(Maths, LabelPrefixAndExtremes)
{
    EXPECT_EQ(GetTraceLabelPrefix(), wxS("Trace "));
    const double values[] = {3.0, -1.0, 7.0, 7.0, 0.0};
    EXPECT_EQ(MaxOfValues(values, 5), 7.0);
    EXPECT_EQ(MinOfValues(values, 5), -1.0);
    EXPECT_EQ(MaxOfValues(values, 1), 3.0);
    // With a count of 0 the first value is still returned, so the array must hold at least one.
    EXPECT_EQ(MinOfValues(values, 0), 3.0);
}
