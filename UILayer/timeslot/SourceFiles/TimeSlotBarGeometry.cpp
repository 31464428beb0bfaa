/*
 * Converts between pixels and diagram content, slots across the width and values up the height,
 * with SlotIndexAt relying on the Gap and BarWidth that Compute stored.
 */
#include "TimeSlotBarGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void STimeSlotBarGeometry::Compute(int graphWidth, int slotCount)
{
    if (slotCount <= 0)
        return;
    // n bars of 2g and n + 1 gaps of g fill the width: 310 pixels beside the label column and 10
    // slots give Gap 10, BarWidth 20.
    const double g = static_cast<double>(graphWidth - TIMESLOT_LABEL_COLUMN) / (3.0 * slotCount + 1.0);
    Gap = std::max(static_cast<int>(g), 5);
    BarWidth = std::max(static_cast<int>(2.0 * g), 10);
}

int STimeSlotBarGeometry::SlotIndexAt(int x) const
{
    if (BarWidth < 1)
        return -1;
    // Division truncates towards zero, so a point just left of the first bar also gets index 0;
    // the centre distance below rejects it.
    const int index = (x - Gap - TIMESLOT_LABEL_COLUMN) / (Gap + BarWidth);
    const int clamped = std::max(index, 0);
    const int centre = (Gap + BarWidth) * clamped + Gap + TIMESLOT_LABEL_COLUMN + BarWidth / 2;
    return index >= 0 && std::abs(centre - x) * 2 < BarWidth ? index : -1;
}

double STimeSlotValueAxis::ValuePerPixel() const
{
    return Height < 1 ? 0.0 : std::fabs(Maximum - Minimum) / Height;
}

int STimeSlotValueAxis::ValueToY(double value) const
{
    const double perPixel = ValuePerPixel();
    double d = 0.0;
    if (perPixel > 1e-12)
    {
        d = (value - Minimum) / perPixel;
        // Far outside the graph either way; keeps the int conversion defined.
        constexpr double LIMIT = 1e7;
        if (std::isnan(d))
            d = 0.0;
        d = std::min(std::max(d, -LIMIT), LIMIT);
    }
    return Top + Height - static_cast<int>(d);
}

// Undoes ValueToY, up to rounding, when clientHeight - bottomMargin equals Top + Height.
double STimeSlotValueAxis::YToValue(int y, int clientHeight, int bottomMargin) const
{
    return (clientHeight - bottomMargin - y) * ValuePerPixel() + Minimum;
}
