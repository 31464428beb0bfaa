/*
 * Holds the limits for timeslot times and counts as plain functions without state.
 * LimitTimeslotField fits one field to the present values of the others; the rest limit the count,
 * test a width against a range and word that range for display.
 */
#include "TimeslotSettingsPlan.h"

#include "UITimeValidation.h"

#include <algorithm>

// With the fence on, the start exclusion ends before the fence starts, and fence plus end
// exclusion fit in the width. For width 100, end exclusion 10 and fence length 30, a fence start
// of 70 becomes 60.
double LimitTimeslotField(ETimeslotTimeField field, double value,
                          const double (&values)[TIMESLOT_TIME_FIELD_COUNT], bool fenceOn,
                          const STimeslotWidthRange& sensor)
{
    const double width = values[TIMESLOT_NOMINAL_WIDTH];
    const double excludeStart = values[TIMESLOT_EXCLUDE_FROM_START];
    const double excludeEnd = values[TIMESLOT_EXCLUDE_FROM_END];
    const double fenceStart = values[TIMESLOT_FENCE_START];
    const double fenceLength = values[TIMESLOT_FENCE_LENGTH];
    double lower = 0.0;
    double upper = 0.0;
    switch (field)
    {
    case TIMESLOT_NOMINAL_WIDTH:
        if (sensor.IsKnown() && value > std::min(sensor.Maximum, TimeslotMaxNominalWidth))
            return std::min(sensor.Maximum, TimeslotMaxNominalWidth);
        // The maximum returns at once, ahead of the lower limits below.
        if (value > TimeslotMaxNominalWidth)
            return TimeslotMaxNominalWidth;
        if (sensor.IsKnown() && value < sensor.Minimum)
            value = sensor.Minimum;
        lower = fenceOn ? fenceStart + fenceLength + excludeEnd : excludeStart + excludeEnd;
        return value < lower ? lower : value;
    case TIMESLOT_EXCLUDE_FROM_START:
        upper = fenceOn ? fenceStart : width - excludeEnd;
        break;
    case TIMESLOT_EXCLUDE_FROM_END:
        upper = width - (fenceOn ? fenceStart + fenceLength : excludeStart);
        break;
    case TIMESLOT_FENCE_START:
        lower = excludeStart;
        upper = width - excludeEnd - fenceLength;
        break;
    case TIMESLOT_FENCE_LENGTH:
        upper = width - excludeEnd - fenceStart;
        break;
    default:
        return value;
    }
    if (value < lower)
        value = lower;
    if (value > upper)
        value = upper;
    return value;
}

int LimitTimeslotCount(double value)
{
    if (value > TimeslotMaxCount)
        return TimeslotMaxCount;
    if (value <= 0.0)
        return 1;
    // The fraction is cut: 2.9 gives 2, and 0.4 gives 0, which is raised to 1. Large values have
    // returned above, before the cast could overflow.
    const int count = static_cast<int>(value);
    return count < 1 ? 1 : count;
}

bool IsNominalWidthInRange(double width, double minimum, double maximum)
{
    constexpr double TOLERANCE = 6.661338147750939e-16;
    return minimum <= width + TOLERANCE && maximum >= width - TOLERANCE;
}

wxString NominalWidthRangeDetail(double minimum, double maximum)
{
    CUITimeValidation times;
    wxString low;
    wxString high;
    times.FormatTime(minimum, low);
    times.FormatTime(maximum, high);
    return wxS(" Range : ") + low + wxS(" - ") + high;
}
