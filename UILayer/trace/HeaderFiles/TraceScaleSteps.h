// Round steps of the trace window's scales: the 1-1.5-2-3-5-7.5-10 series of
// the power scales and of the automatic scaling, the 1.5-2-3-5-7-10 series of
// the dB auto scale and the signal templates, and the 1-2-5 series of the
// time per division.
//
// The mantissa of a value is its magnitude brought into [1, 10); it is taken
// to twelve significant digits, so that a value that lies on a step (0.3,
// 1e-3) counts as that step despite its binary representation. A mantissa
// whose leading digit rounds to 10 (9.995 and up) counts as 1 of the next
// decade where a rule says so.
//
// Non-finite input (infinity, NaN) is returned unchanged; no function loops.
#pragma once

// The first of 1.5, 2, 3, 5, 7.5, 10 strictly above the mantissa, in the
// value's decade, with the value's sign: 1 gives 1.5, 2 gives 3, 1.05e-3 gives
// 1.5e-3. |x| < 1e-15 gives 0.
double NextScaleStepUp(double x);
// The first of 7.5, 5, 3, 2, 1.5 strictly below the mantissa, else 1, in the
// value's decade, with the value's sign: 150 and 100 give 100. |x| < 1e-15
// gives 0.
double NextScaleStepDown(double x);
// NextScaleStepUp for x > 0, else NextScaleStepDown: a negative value's
// magnitude is rounded down, so the value moves up.
double RoundToScaleStep(double x);

// For x >= 0 the step of 1.5, 2, 3, 5, 7, 10 after the mantissa (2 and 2.3
// give 3, 7 gives 10); a negative x gives -RoundDownToScaleStep(-x).
// |x| < 1e-32 gives 0.
double RoundUpToScaleStep(double x);
// For x > 0 the largest of 7, 5, 3, 2, 1.5, 1 that the mantissa exceeds by
// more than 2^-23, else 0.7 (8 gives 7, 1 gives 0.7); x <= 0 gives
// -RoundUpToScaleStep(-x). |x| < 1e-32 gives 0.
double RoundDownToScaleStep(double x);

// The next time per division of the 1-2-5 series: 1 ms gives 2 ms, 2 ms 5 ms,
// 5 ms 10 ms. |x| < 1e-15 gives 0, |x| < 1e-13 gives 1e-12; a negative x
// gives -TimeStepDown(-x).
double TimeStepUp(double x);
// The time per division before x in the 1-2-5 series: 10 ms gives 5 ms, 1 ms
// 0.5 ms. |x| < 1e-15 gives 0, |x| < 1e-13 gives -1e-12; x <= 0 gives
// -TimeStepUp(-x).
double TimeStepDown(double x);
