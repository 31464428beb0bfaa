// Integer helpers for spin controls whose values are powers of two (such as
// averaging counts). Meant for values up to 2^30; the edges below are
// defined for every 32-bit input.
#pragma once

#include <cstdint>

// Smallest power of two strictly greater than n (0 gives 1, 4 gives 8).
// 2^30 and above, and every negative n, give INT32_MIN (the bit pattern of
// 2^31).
int32_t NextPowerOfTwo(int32_t n);

// Largest power of two strictly smaller than n for n >= 2 (4 gives 2).
// 1 and 0 give INT32_MIN (callers clamp to their minimum); a negative n
// gives 2^30.
int32_t PreviousPowerOfTwo(int32_t n);

// Nearest power of two; a tie goes to the larger one (3 gives 4, 6 gives 8).
// n below 1 counts as 1. Values above 2^30 give 2^30, the largest power of
// two that fits.
int32_t RoundToPowerOfTwo(int32_t n);

// True when n is 2^k, with exponent = k. Otherwise false with exponent = the
// k of the smallest power of two above n for n > 0, 0 for n = 0 and -1 for
// n < 0.
bool GetPowerOfTwoExponent(int32_t n, int& exponent);
