// Geometry of the time-slot bar diagram, in panel pixels (x right, y down).
// Pure arithmetic, shared by drawing and hit testing.
#pragma once

// Width reserved left of the first bar for the value labels.
constexpr int TIMESLOT_LABEL_COLUMN = 60;

struct STimeSlotBarGeometry
{
    int BarWidth = 35;
    int Gap = 20;

    // Bars and gaps for slotCount bars in a graph graphWidth wide (less the
    // label column): gap at least 5, bar at least 10. With no slots the
    // previous values stay.
    void Compute(int graphWidth, int slotCount);
    // Left edge of the bar at position index of the displayed list.
    int BarX(int index) const { return (BarWidth + Gap) * index + TIMESLOT_LABEL_COLUMN + Gap; }
    // The position whose bar centre lies strictly within half a bar of x
    // (x relative to the graph's left edge); -1 when none.
    int SlotIndexAt(int x) const;
};

// The value axis of the graph: rows top .. top + height - 1.
struct STimeSlotValueAxis
{
    double Minimum = 0.0;
    double Maximum = 0.0;
    int Top = 0;
    int Height = 0;

    // |max - min| / height, 0 for a height below 1.
    double ValuePerPixel() const;
    // Row of a value; values are clamped to a sane range in double first,
    // so that far-off or non-finite values give rows well outside the graph
    // rather than overflowing.
    int ValueToY(double value) const;
    // Value of a row (from the bottom edge of the client area).
    double YToValue(int y, int clientHeight, int bottomMargin) const;
};
