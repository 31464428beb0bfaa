// Conversions between a report's millimetres, the hundredths of a
// millimetre its elements keep, and device pixels. Positions may come from a
// report file of any content, so every conversion saturates instead of
// overflowing, and a value that is not a number becomes 0.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace ReportUnits
{
// Millimetres to hundredths, truncated toward zero.
inline int32_t ToHundredths(double millimetres)
{
    const double hundredths = std::trunc(millimetres * 100.0);
    if (std::isnan(hundredths))
        return 0;
    if (hundredths >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (hundredths <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(hundredths);
}

inline double ToMillimetres(int32_t hundredths) { return hundredths / 100.0; }

inline int32_t AddSaturated(int32_t a, int32_t b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// Largest pixel coordinate handed to a device context: far outside any page,
// well inside what the drawing libraries take.
constexpr int MAX_PIXEL = 1000000;

// A pixel value truncated toward zero.
inline int TruncToPixels(double value)
{
    const double truncated = std::trunc(value);
    if (std::isnan(truncated))
        return 0;
    if (truncated >= MAX_PIXEL)
        return MAX_PIXEL;
    if (truncated <= -MAX_PIXEL)
        return -MAX_PIXEL;
    return static_cast<int>(truncated);
}
} // namespace ReportUnits
