/*
 * Checks the helpers that turn a measured value into readable scale limits: decade exponents,
 * rounding to steps of 1, 2 and 5, automatic ranges per unit, and the least distance between two
 * limits. Most tests walk a table and compare within a tolerance. The range and distance helpers
 * write through their arguments, so those tests set the limits beforehand and look at what was
 * changed or left alone.
 */
#include "ScaleRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double INF = std::numeric_limits<double>::infinity();
const double NOT_A_NUMBER = std::nan("");

void ExpectClose(double actual, double expected, double input)
{
    // The tolerance grows with the expected value above 1 and stays at 1e-12 below it: an expected
    // 200 allows 2e-10.
    EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << "input " << input;
}
} // namespace

TEST(ScaleRangeTest, GetDecadeExponent)
{
    // The sign is ignored and zero gives 0. From 1 upwards an exact power of ten keeps its
    // exponent, 100 giving 2, but below 1 it gives one more, 0.01 giving -1.
    const double cases[][2] = {
        {0.0, 0},    {1.0, 0}, {-1.0, 0}, {5.0, 1},   {10.0, 1},  {11.0, 2},   {100.0, 2},
        {-250.0, 3}, {0.5, 0}, {0.1, 0},  {0.05, -1}, {0.01, -1}, {0.001, -2}, {-0.05, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDecadeExponent(c[0]), c[1]) << c[0];

    // Far decades end too (rounding may add one step).
    EXPECT_NEAR(GetDecadeExponent(1e300), 300.5, 0.5);
    // Being inclusive, the margin of 0.5 accepts the two whole numbers -300 and -299 here.
    EXPECT_NEAR(GetDecadeExponent(-1e-300), -299.5, 0.5);
    EXPECT_NEAR(GetDecadeExponent(std::numeric_limits<double>::denorm_min()), -323.5, 0.5);
}

TEST(ScaleRangeTest, RoundUpToNiceNumber)
{
    // A value on a step stays there, and a tiny excess is forgiven: 2.0005 gives 2 but 2.01 gives
    // 5. Negative values move towards zero, -3 to -2.
    const double cases[][2] = {
        {2.0005, 2}, {2.01, 5},  {23, 50}, {6, 10},  {1, 1},          {0, 1},   {0.3, 0.5},
        {0.07, 0.1}, {150, 200}, {5, 5},   {10, 10}, {0.0011, 0.002}, {-3, -2}, {-0.3, -0.2},
    };
    for (const auto& c : cases)
        ExpectClose(RoundUpToNiceNumber(c[0]), c[1], c[0]);
}

TEST(ScaleRangeTest, RoundDownToNiceNumber)
{
    // Unlike rounding up, a value already on a step moves on to the next lower one, 5 to 2.
    // Negative values move away from zero, -3 to -5.
    const double cases[][2] = {
        {10, 5},    {6, 5},      {5, 2},     {2, 1},       {1, 0.5}, {0, -1},
        {0.3, 0.2}, {9.9995, 5}, {230, 200}, {0.02, 0.01}, {-3, -5}, {-0.3, -0.5},
    };
    for (const auto& c : cases)
        ExpectClose(RoundDownToNiceNumber(c[0]), c[1], c[0]);
}

TEST(ScaleRangeTest, NonFiniteInputReturnsAtOnce)
{
    for (double x : {INF, -INF, NOT_A_NUMBER})
    {
        EXPECT_EQ(GetDecadeExponent(x), 0.0) << x;
        const double up = RoundUpToNiceNumber(x);
        const double down = RoundDownToNiceNumber(x);
        // NaN compares unequal to itself, so it needs its own check.
        if (std::isnan(x))
        {
            EXPECT_TRUE(std::isnan(up));
            EXPECT_TRUE(std::isnan(down));
        }
        else
        {
            EXPECT_EQ(up, x);
            EXPECT_EQ(down, x);
        }
        for (const char* unit : {"W", "dBm", "dB", "%", "1"})
        {
            double minimum = 3.0;
            double maximum = 4.0;
            GetAutoScaleRange(unit, 0, 0, x, minimum, maximum);
            EXPECT_EQ(minimum, 3.0) << unit << " " << x;
            EXPECT_EQ(maximum, 4.0) << unit << " " << x;
        }
    }
}

TEST(ScaleRangeTest, GetAutoScaleRangePerUnit)
{
    // Percent and dB ranges are symmetric about zero. The dBm and dBuV rows reach 10 either side
    // of the nearest multiple of ten: 17 goes to 20 and gives 10 to 30. Watts start or end at zero
    // in the mode 0, kind 0 rows.
    const struct
    {
        const wchar_t* unit;
        int mode;
        int kind;
        double value;
        double minimum;
        double maximum;
    } cases[] = {
        {L"%", 0, 0, 35, -50, 50},       {L"%", 0, 0, -60, -100, 100},   {L"%", 0, 0, 10, -20, 20},
        {L"\u0394%", 0, 0, 21, -50, 50}, {L"dB", 0, 0, 0.5, -1, 1},      {L"dB", 0, 0, -1, -1, 1},
        {L"dB", 0, 0, 23, -50, 50},      {L"dB", 0, 0, -23, -50, 50},    {L"dBm", 0, 0, 0, -10, 10},
        {L"dBm", 0, 0, -23, -30, -10},   {L"DBM", 0, 0, 17, 10, 30},     {L"dBuV", 0, 0, 97, 90, 110},
        {L"W", 0, 5, 0.023, 0, 0.05},    {L"w", 1, 0, 3, 0, 5},          {L"W", 2, 1, 0.023, 0.05, 0.05},
        {L"W", 0, 0, 0, 0, 1},           {L"W", 0, 0, -0.023, -0.05, 0}, {L"1", 0, 2, 7, 1, 10},
        {L"1", 0, 0, 7, 0, 10},          {L"1", 0, 0, 0.3, 0, 0.5},
    };
    for (const auto& c : cases)
    {
        double minimum = 999.0;
        double maximum = 999.0;
        GetAutoScaleRange(c.unit, c.mode, c.kind, c.value, minimum, maximum);
        EXPECT_NEAR(minimum, c.minimum, 1e-12) << wxString(c.unit) << " " << c.value;
        EXPECT_NEAR(maximum, c.maximum, 1e-12) << wxString(c.unit) << " " << c.value;
    }
}

TEST(ScaleRangeTest, GetAutoScaleRangeLeavesUndecidedLimits)
{
    // "W" with neither mode 0, mode 1 and kind 0, nor kind 1 keeps the caller's minimum.
    double minimum = 0.001;
    double maximum = 999.0;
    GetAutoScaleRange(wxT("W"), 2, 0, 0.023, minimum, maximum);
    EXPECT_EQ(minimum, 0.001);
    EXPECT_NEAR(maximum, 0.05, 1e-15);

    minimum = 5.0;
    maximum = 6.0;
    // These units leave both limits alone even for a finite value.
    GetAutoScaleRange(wxT("V"), 0, 0, 3.0, minimum, maximum);
    GetAutoScaleRange(wxT("SWR"), 0, 0, 3.0, minimum, maximum);
    EXPECT_EQ(minimum, 5.0);
    EXPECT_EQ(maximum, 6.0);
}

TEST(ScaleRangeTest, KeepMinimumSeparationAndSpan)
{
    // Limits closer than 0.01 are pushed apart by moving the chosen one, and their order is kept:
    // 1.004 moved against 1.000 becomes 1.010. The span rows ask for ten steps, so a step of 0.1
    // widens 0 to 0.5 into a span of 1.
    const struct
    {
        double first;
        double second;
        bool moveFirst;
        double step; // 0: KeepMinimumSeparation
        double newFirst;
        double newSecond;
    } cases[] = {
        {1.000, 1.004, true, 0, 0.994, 1.004}, {1.000, 1.004, false, 0, 1.000, 1.010},
        {1.004, 1.000, true, 0, 1.010, 1.000}, {1.004, 1.000, false, 0, 1.004, 0.994},
        {2.0, 2.0, true, 0, 1.99, 2.0},        {2.0, 2.0, false, 0, 2.0, 2.01},
        {1.0, 2.0, true, 0, 1.0, 2.0},         {0.0, 0.5, true, 0.1, -0.5, 0.5},
        {0.0, 0.5, false, 0.1, 0.0, 1.0},      {0.0, 2.0, true, 0.1, 0.0, 2.0},
    };
    for (const auto& c : cases)
    {
        double first = c.first;
        double second = c.second;
        if (c.step == 0)
            KeepMinimumSeparation(first, second, c.moveFirst);
        else
            KeepMinimumSpan(first, second, c.moveFirst, c.step);
        EXPECT_NEAR(first, c.newFirst, 1e-12) << c.first << " " << c.second << " " << c.moveFirst;
        EXPECT_NEAR(second, c.newSecond, 1e-12) << c.first << " " << c.second << " " << c.moveFirst;
    }

    double first = NOT_A_NUMBER;
    double second = 1.0;
    // The second limit is the one allowed to move, and it must not pick up the NaN of the first.
    KeepMinimumSeparation(first, second, false);
    EXPECT_EQ(second, 1.0);
}
