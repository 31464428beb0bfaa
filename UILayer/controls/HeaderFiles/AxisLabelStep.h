// How many divisions lie between two tick labels of a plot axis, so that no
// two labels, and no label and the unit text, overlap however small the
// diagram is drawn.
//
// The labels stand at the divisions 0, step, 2 step ... up to the division
// count, each centred on its division (along the axis) unless that would
// take it past one of the axis's ends (then it is moved inside, see
// SAxisLabelRoom); the unit text is centred between the last two label
// places (count - step and count). A label may be left out (the one at the
// reference marker): its place is then free, but for the marker itself,
// which the texts keep clear of too.
#pragma once

#include <climits>
#include <vector>

namespace HvZOR
{
struct SAxisLabelRoom
{
    // The number of divisions of the axis (at least 1).
    int DivisionCount = 10;
    // Pixels between two divisions along the axis.
    int PixelsPerDivision = 0;
    // The extent along the axis of the label at each division 0..count;
    // 0 for a label that is left out.
    std::vector<int> LabelExtents;
    // The extent along the axis of the unit text; 0 when there is none.
    int UnitExtent = 0;
    // The least free space between two texts.
    int Gap = 4;
    // The reference marker at the axis: its division (-1: none) and its
    // extent along the axis.
    int MarkerDivision = -1;
    int MarkerExtent = 0;
    // The axis's own step: the labels stand at its multiples only.
    int MinimumStep = 1;
    // Where along the axis (pixels from division 0) a label may start at
    // the earliest and end at the latest; a label centred on its division
    // beyond either is moved inside.
    int LowestStart = INT_MIN / 2;
    int HighestEnd = INT_MAX / 2;
};

// The start of a label along the axis: centred on its division, moved
// inside the axis's limits where it would pass them.
int AxisLabelStart(const SAxisLabelRoom& axis, int division, int extent);

// The smallest multiple of the minimum step that keeps every two
// neighbouring texts at least Gap apart: the minimum step itself, or one
// that divides the division count (so that the last division keeps its
// label); the division count (labels at both ends only) when even that is
// too tight.
int ChooseAxisLabelStep(const SAxisLabelRoom& axis);
} // namespace HvZOR
