// Automatic scale limits from round numbers of the 1-2-5 sequence.
//
// Non-finite input (infinity, NaN) never loops: GetDecadeExponent gives 0,
// the nice-number helpers return the input unchanged, and GetAutoScaleRange
// writes nothing.
#pragma once

#include <wx/string.h>

// Automatic limits for a bar or scale that shows value in unit ("W", "dBm",
// "dBuV", "dB", "1", "%", "Δ%"; letter case ignored). mode and kind are the
// calling display's selectors: for "W" a minimum of 0 (mode 0, or mode 1
// with kind 0) or a rounded minimum (kind 1); for "1" a minimum of 1
// (kind 2) or 0. A limit that the unit does not decide keeps the caller's
// value; other units write nothing. When the unit decides both limits they
// come out in ascending order (a negative value gives a range below zero,
// -23 dB gives -50 .. 50 as 23 dB does).
void GetAutoScaleRange(const wxString& unit, int mode, int kind, double value, double& minimum,
                       double& maximum);

// Pushes one limit away from the other until they are at least 0.01 apart:
// the first when moveFirst, else the second; down when it is the lower of
// the two (the first counts as lower when they are equal), up otherwise.
void KeepMinimumSeparation(double& first, double& second, bool moveFirst);
// The same with a minimum distance of ten times step.
void KeepMinimumSpan(double& first, double& second, bool moveFirst, double step);

// Smallest 1-2-5 value (... 0.1, 0.2, 0.5, 1, 2, 5, 10 ...) not below x; a
// mantissa up to 0.001 above a whole number counts as that number
// (2.0005 gives 2). 0 gives 1; a negative x gives -RoundDownToNiceNumber(-x).
double RoundUpToNiceNumber(double x);
// Largest 1-2-5 value strictly below x (10 gives 5, 1 gives 0.5). 0 gives -1;
// a negative x gives -RoundUpToNiceNumber(-x).
double RoundDownToNiceNumber(double x);

// Power-of-ten exponent that brings x near the range 0.1 to 1, as a whole
// number: 5 and 10 give 1, 11 and 100 give 2, 0.5 gives 0, 0.05 gives -1;
// 0 and +-1 give 0.
double GetDecadeExponent(double x);
