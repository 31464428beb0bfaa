/*
 * Combines traces sample by sample, with each other or with a constant, into ratios, differences
 * or SWR values. The public methods differ only in the operation they pass to CombineTraces or
 * CombineWithConstant; ratio and difference results are then converted in place according to the
 * unit. The caller supplies the output array and gets back the number of values written. Two
 * traces of different length yield at most as many values as the shorter one has, which is the
 * room the output needs.
 */
#include "Maths.h"

#include "UnitConversion.h"

#include <cmath>

namespace
{
constexpr double DivisorFloor = 1e-32;
constexpr double RatioCeiling = 1e9;
constexpr double RatioFloor = 1e-15;
constexpr double SwrCeiling = 100.0;

double RatioValue(double f1, double f2, int unit)
{
    // A divisor of almost zero gives the ceiling whatever the numerator is, which avoids dividing
    // by zero.
    double r = std::fabs(f2) > DivisorFloor ? f1 / f2 : RatioCeiling;
    // Units 1 to 3 are turned into decibels afterwards and a logarithm needs a positive value, so
    // the sign is dropped: -4 / 2 becomes 2. The floor further down does the same job for a ratio
    // of zero.
    if (unit >= 1 && unit <= 3)
        r = std::fabs(r);
    if (r > RatioCeiling)
        r = RatioCeiling;
    if (r < RatioFloor)
        r = RatioFloor;
    return r;
}

double DiffValue(double f1, double f2)
{
    return f1 - f2;
}

// Uses (1 + rho) / (1 - rho), where rho is the root of reflected over forward: 4 forward and 1
// reflected give rho 0.5 and a result of 3. With almost no forward value the result is 1.
double SwrValue(double forward, double reflected)
{
    if (std::fabs(forward) <= DivisorFloor)
        return 1.0;
    const double rho = std::sqrt(std::fabs(reflected / forward));
    // The tolerance is far below the spacing of doubles near 1, so this catches rho equal to 1,
    // where the division below would be by zero.
    if (std::fabs(1.0 - rho) <= 1e-23)
        return SwrCeiling;
    const double swr = std::fabs((1.0 + rho) / (1.0 - rho));
    return swr > SwrCeiling ? SwrCeiling : swr;
}

// Two trace feeds, the longer one thinned; stops as soon as either feed is
// used up, so no sample beyond a feed is read whatever the rounding of the
// steps.
template <typename Operation>
int CombineTraces(const double* feed1, int len1, const double* feed2, int len2, double* out, Operation op)
{
    if (len1 <= 0 || len2 <= 0)
        return 0;
    // The shorter feed advances by 1 and the longer by the length ratio. With lengths 6 and 3,
    // samples 0, 2 and 4 of the first feed meet samples 0, 1 and 2 of the second.
    double step1 = 1.0;
    double step2 = 1.0;
    if (len1 > len2)
        step1 = static_cast<double>(len1) / len2;
    else
        step2 = static_cast<double>(len2) / len1;
    int i1 = 0;
    int i2 = 0;
    double acc1 = 0.0;
    double acc2 = 0.0;
    int k = 0;
    while (i1 < len1 && i2 < len2)
    {
        out[k] = op(feed1[i1], feed2[i2]);
        // The fractional positions are summed separately and only then floored to an index, so a
        // step such as 1.5 visits 0, 1, 3, 4 instead of losing its fraction each time.
        acc1 += step1;
        acc2 += step2;
        i1 = static_cast<int>(std::floor(acc1));
        i2 = static_cast<int>(std::floor(acc2));
        ++k;
    }
    return k;
}

template <typename Operation> int CombineWithConstant(const double* trace, int n, double* out, Operation op)
{
    for (int k = 0; k < n; ++k)
        out[k] = op(trace[k]);
    return n > 0 ? n : 0;
}

int ConvertRatios(double* out, int count, int unit)
{
    if (unit == 1 || unit == 2)
        CMaths::ToDb(out, count);
    else if (unit == 3)
        CMaths::ToDbShifted(out, count);
    return count;
}

// Unit numbers do not mean the same here as in ConvertRatios: unit 2 gives dBm for a difference
// but dB for a ratio. Other units leave the values as they are.
int ConvertDifferences(double* out, int count, int unit)
{
    if (unit == 1)
        CMaths::ToDb(out, count);
    else if (unit == 2 || unit == 3)
        CMaths::ToDbm(out, count);
    return count;
}
} // namespace

int CMaths::Ratio(const double* feed1, int len1, const double* feed2, int len2, double* out, int unit) const
{
    const int count = CombineTraces(feed1, len1, feed2, len2, out,
                                    [unit](double a, double b) { return RatioValue(a, b, unit); });
    return ConvertRatios(out, count, unit);
}

int CMaths::RatioConstFeed1(double feed1, const double* feed2, int n, double* out, int unit) const
{
    const int count =
        CombineWithConstant(feed2, n, out, [=](double b) { return RatioValue(feed1, b, unit); });
    return ConvertRatios(out, count, unit);
}

int CMaths::RatioConstFeed2(const double* feed1, int n, double feed2, double* out, int unit) const
{
    const int count =
        CombineWithConstant(feed1, n, out, [=](double a) { return RatioValue(a, feed2, unit); });
    return ConvertRatios(out, count, unit);
}

int CMaths::Diff(const double* feed1, int len1, const double* feed2, int len2, double* out, int unit) const
{
    // The inner call fills the output and returns its count before the outer one converts it, so
    // the subtraction works on unconverted values.
    return ConvertDifferences(out, CombineTraces(feed1, len1, feed2, len2, out, DiffValue), unit);
}

int CMaths::DiffConstFeed1(double feed1, const double* feed2, int n, double* out, int unit) const
{
    return ConvertDifferences(out, CombineWithConstant(feed2, n, out, [=](double b) { return feed1 - b; }),
                              unit);
}

int CMaths::DiffConstFeed2(const double* feed1, int n, double feed2, double* out, int unit) const
{
    return ConvertDifferences(out, CombineWithConstant(feed1, n, out, [=](double a) { return a - feed2; }),
                              unit);
}

int CMaths::Swr(const double* forward, int len1, const double* reflected, int len2, double* out) const
{
    return CombineTraces(forward, len1, reflected, len2, out, SwrValue);
}

int CMaths::SwrConstFeed1(double forward, const double* reflected, int n, double* out) const
{
    return CombineWithConstant(reflected, n, out, [=](double b) { return SwrValue(forward, b); });
}

int CMaths::SwrConstFeed2(const double* forward, int n, double reflected, double* out) const
{
    return CombineWithConstant(forward, n, out, [=](double a) { return SwrValue(a, reflected); });
}

void CMaths::ToDb(double* values, int n)
{
    for (int k = 0; k < n; ++k)
        values[k] = ConvertLinearToDb(values[k]);
}

void CMaths::ToDbShifted(double* values, int n)
{
    for (int k = 0; k < n; ++k)
        values[k] = ConvertLinearToDb(values[k]) + DBM_TO_DBUV_OFFSET;
}

void CMaths::ToDbm(double* values, int n)
{
    for (int k = 0; k < n; ++k)
        values[k] = ConvertWattToDbm(values[k]);
}

wxString GetTraceLabelPrefix()
{
    return wxS("Trace ");
}

// Needs at least one value, since the first is read before the loop. A NaN after the first value
// is skipped because comparisons with it are false, but a leading NaN is returned.
double MaxOfValues(const double* values, int n)
{
    double result = values[0];
    for (int k = 1; k < n; ++k)
        if (values[k] > result)
            result = values[k];
    return result;
}

// The same conditions hold as for MaxOfValues: n must be at least 1, and a leading NaN stays the
// result.
double MinOfValues(const double* values, int n)
{
    double result = values[0];
    for (int k = 1; k < n; ++k)
        if (values[k] < result)
            result = values[k];
    return result;
}
