/*
 * Checks the power-of-two helpers against tables of inputs and expected results across the int32_t
 * range. Small values show the plain rule, while values around 2^30 and at both ends of the range
 * show what happens where the wanted power has no positive int32_t. The loops print the input when
 * a row fails.
 */
#include "PowerOfTwo.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr int32_t MOST_NEGATIVE = std::numeric_limits<int32_t>::min();
constexpr int32_t MOST_POSITIVE = std::numeric_limits<int32_t>::max();
constexpr int32_t P30 = int32_t{1} << 30;
constexpr int32_t P29 = int32_t{1} << 29;
} // namespace

TEST(PowerOfTwoTest, NextPowerOfTwoIsStrictlyGreater)
{
    // 2^31 does not fit a positive int32_t, so from P30 upwards the expected result is
    // MOST_NEGATIVE, the same bit pattern. Negative inputs give it too.
    const int32_t cases[][2] = {
        {0, 1},
        {1, 2},
        {2, 4},
        {3, 4},
        {4, 8},
        {5, 8},
        {1023, 1024},
        {1024, 2048},
        {P29, P30},
        {P30 - 1, P30},
        {P30, MOST_NEGATIVE},
        {P30 + 1, MOST_NEGATIVE},
        {MOST_POSITIVE, MOST_NEGATIVE},
        {-1, MOST_NEGATIVE},
        {MOST_NEGATIVE, MOST_NEGATIVE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(PowerOfTwoTest, PreviousPowerOfTwoIsStrictlySmaller)
{
    // An exact power steps down, 4 to 2. No whole power lies below 1, so 1 and 0 expect
    // MOST_NEGATIVE.
    const int32_t cases[][2] = {
        {2, 1},
        {3, 2},
        {4, 2},
        {5, 4},
        {1025, 1024},
        {P30, P29},
        {P30 + 1, P30},
        {MOST_POSITIVE, P30},
        {1, MOST_NEGATIVE},
        {0, MOST_NEGATIVE},
        {-1, P30},
        {MOST_NEGATIVE, P30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviousPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(PowerOfTwoTest, GetPowerOfTwoExponent)
{
    // An inexact n reports the exponent of the next power up: 5 lies below 8 and gives 3.
    const struct
    {
        int32_t n;
        bool exact;
        int exponent;
    } cases[] = {
        {1, true, 0},      {2, true, 1},         {1024, true, 10},
        {P30, true, 30},   {3, false, 2},        {5, false, 3},
        {1000, false, 10}, {P30 + 1, false, 31}, {MOST_POSITIVE, false, 31},
        {0, false, 0},     {-4, false, -1},      {MOST_NEGATIVE, false, -1},
    };
    for (const auto& c : cases)
    {
        int exponent = 99;
        EXPECT_EQ(GetPowerOfTwoExponent(c.n, exponent), c.exact) << c.n;
        EXPECT_EQ(exponent, c.exponent) << c.n;
    }
}

TEST(PowerOfTwoTest, RoundToPowerOfTwoPrefersTheLargerOnATie)
{
    // 6 is midway between 4 and 8 and goes to 8.
    const int32_t cases[][2] = {
        {MOST_NEGATIVE, 1},
        {-5, 1},
        {0, 1},
        {1, 1},
        {2, 2},
        {3, 4},
        {4, 4},
        {5, 4},
        {6, 8},
        {7, 8},
        {11, 8},
        {12, 16},
        {13, 16},
        {1000, 1024},
        {P29 + (P29 >> 1), P30},
        {P30, P30},
        {P30 + 1, P30},
        {MOST_POSITIVE, P30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToPowerOfTwo(c[0]), c[1]) << c[0];
}
