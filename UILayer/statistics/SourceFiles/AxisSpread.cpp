/*
 * Steps a scale value up or down a ladder of round numbers: 1, 1.5, 2, 3, 5, 7 and 10 in each
 * decade. Both methods split the value into a mantissa and a power of ten, pick the neighbouring
 * step for the mantissa and put the power back. A value outside the limits is not stepped.
 */
#include "AxisSpread.h"

#include <cmath>

namespace HvZOR
{
namespace
{
constexpr double Epsilon = 2.22045e-15;

// The tolerance is absolute, which suits mantissas from 1 to 10: one that repeated scaling left a
// hair below a step still counts as on it.
bool Equals(double m, double k)
{
    return std::fabs(m - k) <= Epsilon;
}

// a = m x 10^(up - down) with 1 <= m < 10 (m = 0 for a = 0).
double SplitMantissa(double a, int& up, int& down)
{
    // 20 goes to 2, then 0.2, then back to 2, so up is 2 and down is 1; only their difference
    // matters.
    up = 0;
    down = 0;
    while (a >= 1.0)
    {
        a /= 10.0;
        ++up;
    }
    while (a > 0.0 && a < 1.0)
    {
        a *= 10.0;
        ++down;
    }
    return a;
}

double Compose(double step, int up, int down)
{
    return step / std::pow(10.0, down) * std::pow(10.0, up);
}
} // namespace

double CAxisSpread::GetNextSpread(double value, double lower, double upper) const
{
    if (!(value >= lower && value < upper))
    {
        if (value >= upper)
            return upper;
        // A positive value below lower comes back unchanged, zero or less becomes lower.
        return value <= 0.0 ? lower : value;
    }
    int up = 0;
    int down = 0;
    // 0.2 splits into 2 with down = 1; the next step, 3, makes it 0.3.
    const double m = SplitMantissa(value, up, down);
    double step;
    if (std::floor(m + 0.01) >= 10.0)
    {
        // A mantissa of about 10 is 1 in the next decade, so the power goes up by one: 9.995 leads
        // to 10.
        step = 1.0;
        --down;
    }
    else if (m >= 7.0 || Equals(m, 7.0))
        step = 10.0;
    else if (m >= 5.0 || Equals(m, 5.0))
        step = 7.0;
    else if (m >= 3.0 || Equals(m, 3.0))
        step = 5.0;
    else if (m >= 2.0 || Equals(m, 2.0))
        step = 3.0;
    else if (m >= 1.5 || Equals(m, 1.5))
        step = 2.0;
    else if (m >= 1.0 || Equals(m, 1.0))
        step = 1.5;
    else
        step = 0.001;
    return Compose(step, up, down);
}

double CAxisSpread::GetPreviousSpread(double value, double lower, double upper) const
{
    if (!(value > lower && value <= upper))
    {
        if (value > upper)
            return upper;
        return value <= 0.0 ? lower : value;
    }
    int up = 0;
    int down = 0;
    double m = SplitMantissa(value, up, down);
    if (std::floor(m + 0.01) > 9.0)
    {
        m = 1.0;
        --down;
    }
    double step;
    // The value must lie above a step to fall to it, so one already on a step moves on: 5 gives 3,
    // and 10, with mantissa 1, gives 7.
    if (m - 7.0 > Epsilon)
        step = 7.0;
    else if (m - 5.0 > Epsilon)
        step = 5.0;
    else if (m - 3.0 > Epsilon)
        step = 3.0;
    else if (m - 2.0 > Epsilon)
        step = 2.0;
    else if (m - 1.5 > Epsilon)
        step = 1.5;
    else if (m - 1.0 > Epsilon)
        step = 1.0;
    else
        step = m == 0.0 ? 0.00001 : 0.7;
    return Compose(step, up, down);
}
} // namespace HvZOR
