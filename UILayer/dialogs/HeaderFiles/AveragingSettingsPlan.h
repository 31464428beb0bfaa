// What the continuous and burst average dialogs compute without a window:
// the value a time field takes when a page is re-read or a field committed,
// and the single-precision rounding of every value they send.
#pragma once

#include "ValueEntry.h"

// A value as the averaging dialogs pass it: narrowed to single precision and
// widened back (0.02 s goes out as the float nearest to 0.02).
double SinglePrecisionValue(double value);

// Re-reading a page: a text that is no number counts as 0, an underflow or
// overflow as the range's minimum or maximum; then limited to the range (to
// the maximum first, then to the minimum).
double RereadTimeValue(const SEntryReading& reading, double minimum, double maximum);
