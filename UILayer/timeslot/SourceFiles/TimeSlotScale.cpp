/*
 * Finds a power axis range for the time-slot diagram from its values and the trigger level.
 * ComputeAutoScaleRange collects the finite extremes, widens them to include the trigger, rounds
 * them with RoundRangeToDecade unless the unit is watt, and divides the span into equal steps.
 */
#include "TimeSlotScale.h"

#include "ScaleRange.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double TINY = 1e-32;

double DecadeOf(double value)
{
    return value == 0.0 ? 0.0 : std::pow(10.0, std::floor(std::log10(std::fabs(value))));
}
} // namespace

double RoundRangeToDecade(double* low, double* high)
{
    if (!low || !high)
        return 1.0;
    if (std::fabs(*low) < TINY)
        *low = 0.0;
    if (std::fabs(*high) < TINY)
        *high = 0.0;
    if (std::fabs(*low - *high) < TINY)
        return 1.0;
    if (*low > *high)
        std::swap(*low, *high);
    // The larger decade of the two ends sets the rounding. For -73 and 12 it is 10, giving -80 and
    // 20 and a returned tenth of 10. Adding 0.999 instead of 1 keeps exact multiples in place.
    const double d = std::max(DecadeOf(*high), DecadeOf(*low));
    if (*low >= 0.0)
        *low = d * std::floor(*low / d);
    else
        *low = -d * std::floor(std::fabs(*low) / d + 0.999);
    if (*high >= 0.0)
        *high = d * std::floor(*high / d + 0.999);
    else
        *high = -d * std::floor(std::fabs(*high) / d);
    return std::fabs(*high - *low) * 0.1;
}

bool ComputeAutoScaleRange(const STimeSlotAutoScaleInput& input, double& low, double& high)
{
    if (input.Values.empty() || input.Divisions <= 0)
        return false;
    double maximum = -9.9e30;
    double upper = -9.9e30;
    double minimum = 9.9e30;
    for (double value : input.Values)
    {
        if (!std::isfinite(value))
            continue;
        minimum = std::min(minimum, value);
        if (value > maximum)
            maximum = upper = value;
    }
    // No finite value was found; low and high stay untouched.
    if (maximum < minimum)
        return false;
    double span = 0.0;
    double lo = 0.0;
    double hi = 0.0;
    if (input.WattUnit)
    {
        lo = 0.0;
        // A watt axis starts at 0 and reaches the trigger or the maximum, whichever is higher.
        span = std::max(input.TriggerWatt, maximum);
    }
    else
    {
        if (input.Relative)
        {
            lo = minimum;
            hi = upper;
        }
        else
        {
            const double t = input.TriggerInAbsoluteUnit;
            // A trigger outside the values extends the range 0.1 beyond itself, so its line does
            // not lie on the edge before rounding.
            lo = minimum > t ? t - 0.1 : minimum;
            hi = t > maximum ? t + 0.1 : upper;
        }
        RoundRangeToDecade(&lo, &hi);
        span = hi - lo;
    }
    const double step = RoundUpToNiceNumber(std::fabs(span) / input.Divisions);
    hi = lo + input.Divisions * step;
    if (lo > hi)
        std::swap(lo, hi);
    low = lo;
    high = hi;
    return true;
}
