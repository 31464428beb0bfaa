// The arithmetic of a trace window's math channels: Ratio, Diff and SWR of
// two feeds (traces of linear power in W, or a constant), with the unit
// conversion of the result.
//
// Each operation writes into a caller's array that holds at least as many
// values as the longer trace feed and returns how many results it wrote.
// Two trace feeds of different lengths are resampled: the longer one is
// thinned by taking the sample at or before each position, so about
// min(len1, len2) results come out (equal lengths: the plain element-wise
// operation). A constant variant writes one result per trace sample. A
// length of 0 or less writes nothing.
//
// Unit code u of Ratio and Diff:
//   u | Ratio                       | Diff
//   0 | linear ratio                | difference in W
//   1 | 10*log10 ratio              | 10*log10 |difference|
//   2 | 10*log10 ratio              | 10*log10 |difference| + 30 (dBm)
//   3 | 10*log10 ratio + 106.99     | 10*log10 |difference| + 30 (dBm)
//   other | as 0                    | as 0
// Logarithms take magnitudes below 1e-32 as 1e-32. A ratio whose divisor is
// within 1e-32 of zero is 1e9; ratios are clipped to 1e-15..1e9 (for u 1 to 3
// after taking the magnitude). SWR is 1 for a forward power within 1e-32 of
// zero and at most 100.
#pragma once

#include <wx/string.h>

class CMaths
{
public:
    virtual ~CMaths() = default;

    int Ratio(const double* feed1, int len1, const double* feed2, int len2, double* out, int unit) const;
    int RatioConstFeed1(double feed1, const double* feed2, int n, double* out, int unit) const;
    int RatioConstFeed2(const double* feed1, int n, double feed2, double* out, int unit) const;

    int Diff(const double* feed1, int len1, const double* feed2, int len2, double* out, int unit) const;
    int DiffConstFeed1(double feed1, const double* feed2, int n, double* out, int unit) const;
    int DiffConstFeed2(const double* feed1, int n, double feed2, double* out, int unit) const;

    // Feed 1 is the forward power, feed 2 the reflected power.
    int Swr(const double* forward, int len1, const double* reflected, int len2, double* out) const;
    int SwrConstFeed1(double forward, const double* reflected, int n, double* out) const;
    int SwrConstFeed2(const double* forward, int n, double reflected, double* out) const;

    // In place: 10*log10|x|, the same + 106.99, the same + 30.
    static void ToDb(double* values, int n);
    static void ToDbShifted(double* values, int n);
    static void ToDbm(double* values, int n);
};

// "Trace ": the text before the number of a trace feed ("Trace 1".."Trace 4").
wxString GetTraceLabelPrefix();

// Largest and smallest of n values; for n of 1 or less the first value.
double MaxOfValues(const double* values, int n);
double MinOfValues(const double* values, int n);
