// What the time-slot dialog computes without a window: the bounds of its
// five time fields, and whether a nominal width lies in a sensor's range.
// Every comparison of the bounds is strict: a value equal to a bound stays
// as entered.
#pragma once

#include <wx/string.h>

enum ETimeslotTimeField
{
    TIMESLOT_NOMINAL_WIDTH = 0,
    TIMESLOT_EXCLUDE_FROM_START,
    TIMESLOT_EXCLUDE_FROM_END,
    TIMESLOT_FENCE_START,
    TIMESLOT_FENCE_LENGTH,
    TIMESLOT_TIME_FIELD_COUNT
};

// The largest nominal width the dialog admits: 999.999 s in single
// precision.
constexpr double TimeslotMaxNominalWidth = static_cast<double>(999.999f);
constexpr int TimeslotMaxCount = 16;

// The range of nominal widths (s) of the sensor the settings go to; not
// known (the maximum 0) without one.
struct STimeslotWidthRange
{
    double Minimum = 0.0;
    double Maximum = 0.0;
    bool IsKnown() const { return Maximum > 0.0; }
};

// The value entered into the field, limited by the other fields' values
// (times in s; the entry of the field itself is not read from values):
// first to the lower bound, then to the upper one; the nominal width is
// tested against its upper limit first (the dialog's, and the sensor's when
// known), and a value above it skips the lower tests; below the sensor's
// minimum it takes that minimum before the test against the other fields.
double LimitTimeslotField(ETimeslotTimeField field, double value,
                          const double (&values)[TIMESLOT_TIME_FIELD_COUNT], bool fenceOn,
                          const STimeslotWidthRange& sensor = STimeslotWidthRange());

// Whether the nominal slot width lies in the sensor's range, with a
// tolerance of three units in the last place of 1.0.
bool IsNominalWidthInRange(double width, double minimum, double maximum);
// What the box of a width out of the sensor's range adds to its text:
// " Range : 10.000 us - 100.000 ms".
wxString NominalWidthRangeDetail(double minimum, double maximum);

// The slot count of an entered number: above 16 gives 16, 0 or below 1,
// else the number truncated.
int LimitTimeslotCount(double value);
