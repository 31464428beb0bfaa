/*
 * Chooses the limits of a scale from a value and its unit, and keeps two limits a minimum distance
 * apart. Limits for watts, dB and linear values are rounded to 1-2-5 numbers; those for dBm and
 * dBuV lie on tens, and those for percent are fixed steps. The two rounding functions call each
 * other with the sign turned, so a change to one also changes how the other treats negative
 * numbers.
 */
#include "ScaleRange.h"

#include "UnitTexts.h"

#include <cmath>
#include <utility>

namespace
{
// Smallest distance KeepMinimumSeparation keeps between two limits.
constexpr double MINIMUM_SEPARATION = 0.01;

// value rounded to a 1-2-5 number in its own decade, away from zero.
double RoundedScaleLimit(double value)
{
    // Example: 30 has exponent 2 and mantissa 0.3, which rounds to 0.5 and gives 50; -30 gives
    // -50.
    const double exponent = GetDecadeExponent(value);
    const double mantissa = value * std::pow(10.0, -exponent);
    const double rounded = value >= 0.0 ? RoundUpToNiceNumber(mantissa) : RoundDownToNiceNumber(mantissa);
    return std::pow(10.0, exponent) * rounded;
}

void SortAscending(double& minimum, double& maximum)
{
    if (maximum < minimum)
        std::swap(minimum, maximum);
}

void PushApart(double& first, double& second, bool moveFirst, double distance)
{
    const double gap = std::fabs(first - second);
    // Written as a negation so that a gap that is not a number leaves both limits alone.
    if (!(gap < distance))
        return;
    const double shift = distance - gap;
    // Equal limits count the first as the lower one, so they part in a definite direction.
    // Example: 5 and 5.004 with distance 0.01 and the second moving: it is shifted up by 0.006 to
    // 5.01.
    const bool firstIsLower = first <= second;
    double& moving = moveFirst ? first : second;
    const bool movingIsLower = moveFirst ? firstIsLower : !firstIsLower;
    moving += movingIsLower ? -shift : shift;
}

// Scales a positive a into [1, 10) by tens and counts the steps.
int ScaleIntoFirstDecade(double& a)
{
    int steps = 0;
    while (a > 0.0 && a < 1.0)
    {
        a *= 10.0;
        ++steps;
    }
    return steps;
}

// Divides a by ten while it is 1 or more and counts the steps.
int ScaleBelowOne(double& a)
{
    int steps = 0;
    while (a >= 1.0)
    {
        a /= 10.0;
        ++steps;
    }
    return steps;
}
} // namespace

void GetAutoScaleRange(const wxString& unit, int mode, int kind, double value, double& minimum,
                       double& maximum)
{
    // The limits keep the caller's values here, as they do for a unit that matches none below.
    if (!std::isfinite(value))
        return;

    if (unit.IsSameAs(UNIT_WATT, false))
    {
        bool minimumWritten = true;
        if (mode == 0 || (mode == 1 && kind == 0))
            minimum = 0.0;
        else if (kind == 1)
            minimum = value >= 0.0 ? RoundUpToNiceNumber(value) : RoundDownToNiceNumber(value);
        else
            minimumWritten = false;
        // Negative for a negative value: with a minimum of 0, a value of -30 gives -50 here, and
        // sorting makes the range -50 to 0.
        maximum = RoundedScaleLimit(value);
        // A minimum the caller chose is left where it is.
        if (minimumWritten)
            SortAscending(minimum, maximum);
    }
    else if (unit.IsSameAs(UNIT_DBM, false) || unit.IsSameAs(UNIT_DBUV, false))
    {
        // A range of 20 around the nearest ten. Example: -37 rounds to -40, so the range is -50 to
        // -30.
        double tens = value / 10.0;
        tens = std::trunc(value < 0.0 ? tens - 0.5 : tens + 0.5);
        minimum = tens * 10.0 - 10.0;
        maximum = minimum + 20.0;
    }
    else if (unit.IsSameAs(UNIT_DB, false))
    {
        if (value >= -1.0 && value <= 1.0)
        {
            minimum = -1.0;
            maximum = 1.0;
        }
        else
        {
            // Symmetric around zero: 3 gives -5 to 5. For -3 the limit is -5, so the two have to
            // be sorted.
            maximum = RoundedScaleLimit(value);
            minimum = -maximum;
            SortAscending(minimum, maximum);
        }
    }
    else if (unit.IsSameAs(UNIT_PERCENT, false) || unit.IsSameAs(UNIT_DELTA_PERCENT, false))
    {
        const double magnitude = std::fabs(value);
        // 15 gives a limit of 20, 35 gives 50, and anything above 50 gives 100, even a value
        // beyond 100.
        const double limit = magnitude > 50.0 ? 100.0 : magnitude > 20.0 ? 50.0 : 20.0;
        minimum = -limit;
        maximum = limit;
    }
    else if (unit.IsSameAs(UNIT_LINEAR, false))
    {
        minimum = kind == 2 ? 1.0 : 0.0;
        maximum = RoundedScaleLimit(value);
        SortAscending(minimum, maximum);
    }
}

void KeepMinimumSeparation(double& first, double& second, bool moveFirst)
{
    PushApart(first, second, moveFirst, MINIMUM_SEPARATION);
}

void KeepMinimumSpan(double& first, double& second, bool moveFirst, double step)
{
    // The limits stay at least ten steps apart: a step of 0.1 keeps them 1 apart.
    PushApart(first, second, moveFirst, 10.0 * step);
}

double RoundUpToNiceNumber(double x)
{
    if (!std::isfinite(x))
        return x;
    double a = x;
    // The number is first brought below 1, then into 1 to 10, and both moves are undone at the
    // end. Example: 30 becomes 0.3 with 2 decades, then 3 with 1 step; 3 rounds to 5, and 5 / 10 *
    // 100 is 50.
    const int decades = ScaleBelowOne(a);

    double rounded;
    if (x < 0.0)
    {
        // Up for a negative number means a smaller magnitude: -30 gives -20. No decades were
        // counted for it, so the factor at the end is 1.
        rounded = -RoundDownToNiceNumber(-x);
    }
    else
    {
        // Zero cannot be scaled and comes out as 1, so a scale for 0 W that starts at 0 ends at 1.
        const int steps = ScaleIntoFirstDecade(a);
        // A mantissa up to 0.001 above a whole number counts as that number.
        const double whole = std::floor(a + 0.999);
        const double digit = whole > 5.0 ? 10.0 : whole > 2.0 ? 5.0 : whole > 1.0 ? 2.0 : 1.0;
        rounded = digit / std::pow(10.0, steps);
    }
    return rounded * std::pow(10.0, decades);
}

double RoundDownToNiceNumber(double x)
{
    if (!std::isfinite(x))
        return x;
    double a = x;
    const int decades = ScaleBelowOne(a);

    double rounded;
    if (x <= 0.0)
    {
        rounded = -RoundUpToNiceNumber(-x);
    }
    else
    {
        int steps = ScaleIntoFirstDecade(a);
        double mantissa;
        if (std::floor(a + 0.001) >= 10.0)
        {
            // Just below ten: the next value down is 5 of this decade.
            mantissa = 0.5;
            --steps;
        }
        else
        {
            // The comparisons are strict, so a 1-2-5 number goes to the one below it: 50 gives 20,
            // while RoundUpToNiceNumber keeps 50.
            mantissa = a > 5.0 ? 5.0 : a > 2.0 ? 2.0 : a > 1.0 ? 1.0 : 0.5;
        }
        rounded = mantissa / std::pow(10.0, steps);
    }
    return rounded * std::pow(10.0, decades);
}

double GetDecadeExponent(double x)
{
    // Neither loop below would end for zero or infinity.
    if (!std::isfinite(x) || x == 0.0)
        return 0.0;
    int exponent = 0;
    // The exponent brings the magnitude into 0.1 to 1, both included: 30 gives 2, 1 gives 0 and
    // 0.05 gives -1.
    if (std::fabs(x) > 1.0)
    {
        while (std::fabs(x) > 1.0)
        {
            x /= 10.0;
            ++exponent;
        }
    }
    else
    {
        while (std::fabs(x) < 0.1)
        {
            x *= 10.0;
            --exponent;
        }
    }
    return exponent;
}
