/*
 * Keeps running minimum, maximum, mean and deviation without storing samples. Each value updates
 * the mean first, because the deviation is computed from that mean, the count and the sum of
 * squares.
 */
#include "NumericStatistics.h"

#include <algorithm>
#include <cmath>

void SNumericStatistics::Add(double v, bool logarithmic)
{
    if (Count >= MAX_COUNT)
        Count = 0;
    const int n = ++Count;
    if (v <= Minimum)
        Minimum = v;
    if (v >= Maximum)
        Maximum = v;
    Mean = ((n - 1) * Mean + v) / n;
    UpdateDeviation(v, logarithmic);
}

void SNumericStatistics::Restart(bool hasValue, double v, bool logarithmic)
{
    Reset();
    if (!hasValue)
        return;
    Count = 1;
    Minimum = Maximum = Mean = v;
    UpdateDeviation(v, logarithmic);
}

void SNumericStatistics::UpdateDeviation(double v, bool logarithmic)
{
    const int n = Count;
    if (n <= 1)
    {
        SumOfSquares = v * v;
        Deviation = 0.0;
    }
    else
    {
        SumOfSquares += v * v;
        const double variance = (SumOfSquares - (Mean * n) * (Mean * n) / n) / (n - 1);
        // Rounding can push the variance of nearly equal values slightly below zero.
        Deviation = std::sqrt(std::max(0.0, variance));
    }
    DeviationValid = true;
    if (!logarithmic)
        return;
    const double q = Mean != 0.0 ? Deviation / std::fabs(Mean) : 1.0;
    // At q = 0.226 the formula gives about 0.999, so the fixed 1.0 continues it almost without a
    // jump.
    if (q < 0.226)
    {
        Deviation = 5.0 * std::log10((1.0 + q) / (1.0 - q));
    }
    else
    {
        Deviation = 1.0;
        DeviationValid = false;
    }
}
