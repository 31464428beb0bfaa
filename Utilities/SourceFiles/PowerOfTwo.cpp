/*
 * Finds powers of two around a 32-bit number: the next above, the next below, the exponent and the
 * nearest. The first two report a missing result as the smallest int32_t.
 */
#include "PowerOfTwo.h"

#include <limits>

namespace
{
constexpr int32_t LARGEST_POWER = int32_t{1} << 30;
} // namespace

int32_t NextPowerOfTwo(int32_t n)
{
    // The result is strictly greater than n, so 8 gives 16, and 2^30 would need 2^31, which does
    // not fit.
    if (n < 0 || n >= LARGEST_POWER)
        return std::numeric_limits<int32_t>::min();
    int32_t power = 1;
    while (power <= n)
        power <<= 1;
    return power;
}

int32_t PreviousPowerOfTwo(int32_t n)
{
    if (n < 0)
        return LARGEST_POWER;
    if (n < 2)
        return std::numeric_limits<int32_t>::min();
    int32_t power = 1;
    // Strictly below n: 9 gives 8, but 8 gives 4. The first condition stops the shift before it
    // overflows.
    while (power < LARGEST_POWER && (power << 1) < n)
        power <<= 1;
    return power;
}

bool GetPowerOfTwoExponent(int32_t n, int& exponent)
{
    if (n < 0)
    {
        exponent = -1;
        return false;
    }
    if (n == 0)
    {
        exponent = 0;
        return false;
    }
    // Smallest k with 2^k >= n; computed in 64 bits so that 2^31 fits.
    int k = 0;
    int64_t power = 1;
    // Example: 5 ends with k = 3 and power 8, so the exponent is 3 and the result false.
    while (power < n)
    {
        power <<= 1;
        ++k;
    }
    exponent = k;
    return power == n;
}

int32_t RoundToPowerOfTwo(int32_t n)
{
    if (n < 1)
        n = 1;
    if (n <= 2)
        return n;
    int k = 0;
    if (GetPowerOfTwoExponent(n, k))
        return n;
    if (n > LARGEST_POWER)
        return LARGEST_POWER;
    const int64_t upper = int64_t{1} << k;
    const int64_t lower = upper >> 1;
    const float toUpper = static_cast<float>(upper - n);
    const float toLower = static_cast<float>(n - lower);
    // A tie goes up: 6 is 2 away from both 4 and 8 and gives 8, while 5 gives 4.
    return static_cast<int32_t>(toUpper > toLower ? lower : upper);
}
