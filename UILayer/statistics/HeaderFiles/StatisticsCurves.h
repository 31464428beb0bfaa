// What the statistics display computes on its curves, without a window:
// the conversion of a delivered curve into display units, the AWGN
// reference, and the two marker searches.
//
// Display units: CCDF in percent, CDF as 100 minus the CCDF in percent, PDF
// as delivered; for CCDF(Log) and CDF(Log) the log10 of the percentage.
#pragma once

namespace HvZOR
{
// Distribution functions (the "DistFunc" values).
enum EDistributionFunction
{
    DIST_CCDF_LOG = 0,
    DIST_CCDF_LIN = 1,
    DIST_CDF_LOG = 2,
    DIST_CDF_LIN = 3,
    DIST_PDF_LIN = 4
};

// Points a display keeps of one curve.
constexpr int StatisticsCurveCapacity = 8192;
// What log10 of a value below 1e-25 (or not above 0) reads.
constexpr double StatisticsLogFloor = -99.999;

inline bool IsLogDistribution(int distFunc)
{
    return distFunc == DIST_CCDF_LOG || distFunc == DIST_CDF_LOG;
}
inline bool IsCdfDistribution(int distFunc)
{
    return distFunc == DIST_CDF_LOG || distFunc == DIST_CDF_LIN;
}

// target[i] = log10(source[i]) when source[i] >= 1e-25, else -99.999; may
// work in place.
void Log10Array(double* target, const double* source, int count);
// target[i] = 10^source[i]; may work in place; nothing for a missing target
// or a count below 1.
void Pow10Array(double* target, const double* source, int count);

// The AWGN reference over count points from xStart to xEnd (dB above the
// mean power): v = exp(-10^(x/10)), the probability that white Gaussian
// noise exceeds its mean power by x dB; distribution[i] = 100 v (100 - 100 v
// with cdf set), density[i] = v. A single point lies at xStart; nothing for
// a count below 1.
void ComputeAwgnReference(double* distribution, double* density, int count, double xEnd, double xStart, bool cdf);

// Stores a delivered curve (ratios 0..1, or densities) in display units:
// at most `capacity` points; returns how many it stored.
int StoreStatisticsCurve(const double* values, int count, int distFunc, double* target, int capacity);

// The curve's value at x, the count points spread evenly over xStart..xEnd
// and joined linearly. False (value unchanged) when x lies outside, or for
// fewer than 2 points or an empty span.
bool CurveValueAt(const double* curve, int count, double xStart, double xEnd, double x, double& value);

// Where the curve crosses the level: searched from the left (lowest x) or
// from the right (highest x); a point equal to the level counts. False (x =
// xEnd) when it never reaches the level or has fewer than 2 points.
bool FindCurveCrossing(const double* curve, int count, double xStart, double xEnd, double level, bool fromLeft,
                       double& x);
} // namespace HvZOR
