// What the time-slot dialog computes without a window: the bounds of its
// five time fields. Every comparison is strict: a value equal to a bound
// stays as entered.
#pragma once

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

// The value entered into the field, limited by the other fields' values
// (times in s; the entry of the field itself is not read from values):
// first to the lower bound, then to the upper one; the nominal width is
// tested against its upper limit first, and a value above it skips the
// lower test.
double LimitTimeslotField(ETimeslotTimeField field, double value,
                          const double (&values)[TIMESLOT_TIME_FIELD_COUNT], bool fenceOn);

// The slot count of an entered number: above 16 gives 16, 0 or below 1,
// else the number truncated.
int LimitTimeslotCount(double value);
