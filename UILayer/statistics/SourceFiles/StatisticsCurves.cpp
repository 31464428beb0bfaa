/*
 * Prepares distribution curves for drawing and reads markers off them. StoreStatisticsCurve scales
 * incoming points to the chosen distribution, and ComputeAwgnReference calculates a theoretical
 * curve to set beside them. CurveValueAt and FindCurveCrossing are opposites: one finds the value
 * at an x, the other the x of a level, both with straight lines between evenly spaced points.
 */
#include "StatisticsCurves.h"

#include <algorithm>
#include <cmath>

namespace HvZOR
{
// Target and source may be the same array, as in StoreStatisticsCurve. Zero, negative and other
// values below 1e-25 become the floor instead of an infinity or NaN.
void Log10Array(double* target, const double* source, int count)
{
    if (!target || !source)
        return;
    for (int i = 0; i < count; ++i)
        target[i] = source[i] >= 1e-25 ? std::log10(source[i]) : StatisticsLogFloor;
}

void Pow10Array(double* target, const double* source, int count)
{
    if (!target || !source || count < 1)
        return;
    for (int i = 0; i < count; ++i)
        target[i] = std::pow(10.0, source[i]);
}

// The end comes before the start in the parameters. At x = 0 dB, v is exp(-1) = 0.368, so the
// distribution gets 36.8, or 63.2 for a CDF; the density stays unscaled.
void ComputeAwgnReference(double* distribution, double* density, int count, double xEnd, double xStart, bool cdf)
{
    if (!distribution || !density || count < 1)
        return;
    const double step = count > 1 ? (xEnd - xStart) / (count - 1) : 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double x = xStart + i * step;
        const double v = std::exp(-std::pow(10.0, x / 10.0));
        distribution[i] = cdf ? 100.0 - 100.0 * v : 100.0 * v;
        density[i] = v;
    }
}

int StoreStatisticsCurve(const double* values, int count, int distFunc, double* target, int capacity)
{
    if (!values || !target)
        return 0;
    const int stored = std::clamp(count, 0, std::max(capacity, 0));
    const double scale = distFunc == DIST_PDF_LIN ? 1.0 : 100.0;
    const bool cdf = IsCdfDistribution(distFunc);
    for (int i = 0; i < stored; ++i)
    {
        // The sign is dropped before scaling: -0.25 becomes 25, and 75 for a CDF. The logarithm
        // must come last, since it needs the finished percentage.
        const double point = std::fabs(values[i]) * scale;
        target[i] = cdf ? 100.0 - point : point;
    }
    if (IsLogDistribution(distFunc))
        Log10Array(target, target, stored);
    return stored;
}

bool CurveValueAt(const double* curve, int count, double xStart, double xEnd, double x, double& value)
{
    if (!curve || count < 2 || !(xEnd != xStart))
        return false;
    // Position in units of points: with 5 points from 0 to 8, x = 3 gives 1.5, halfway between
    // points 1 and 2.
    const double p = (x - xStart) * (count - 1) / (xEnd - xStart);
    // Written as a negation so that a NaN position is refused too.
    if (!(p >= 0.0 && p <= count - 1))
        return false;
    const int i = static_cast<int>(std::floor(p));
    const double fraction = p - i;
    if (fraction < 1e-13 || i + 1 >= count)
        value = curve[i];
    else
        value = curve[i] + fraction * (curve[i + 1] - curve[i]);
    return true;
}

bool FindCurveCrossing(const double* curve, int count, double xStart, double xEnd, double level, bool fromLeft,
                       double& x)
{
    // Without a crossing x stays at xEnd, so callers must look at the result.
    x = xEnd;
    if (!curve || count < 2)
        return false;
    const double m = (xEnd - xStart) / (count - 1);
    const int g = fromLeft ? 1 : -1;
    const int first = fromLeft ? 0 : count - 1;
    // From the right the search ends at point 1, whose pair reaches point 0.
    const int last = fromLeft ? count - 1 : 1;
    for (int i = first; fromLeft ? i <= last : i >= last; i += g)
    {
        const double xi = xStart + i * m;
        if (curve[i] == level)
        {
            x = xi;
            return true;
        }
        const int j = i + g;
        if (j < 0 || j >= count)
            continue;
        const double here = curve[i];
        const double next = curve[j];
        if ((here > level && level > next) || (here < level && level < next))
        {
            const double xj = xStart + j * m;
            // With 40 at xi = 2, 20 at xj = 3 and level 25, the share is -5 / -20 = 0.25 and x is
            // 2.75. The formula serves both search directions.
            x = xj - (xj - xi) * (next - level) / (next - here);
            return true;
        }
    }
    return false;
}
} // namespace HvZOR
