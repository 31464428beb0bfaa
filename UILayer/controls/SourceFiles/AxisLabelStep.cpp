// The spacing of the tick labels of a plot axis.
#include "AxisLabelStep.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace HvZOR
{
namespace
{
// A division without a stored extent, or with a negative one, counts as 0 and so takes no room in
// Fits.
int ExtentAt(const SAxisLabelRoom& axis, int division)
{
    if (division < 0 || static_cast<size_t>(division) >= axis.LabelExtents.size())
        return 0;
    return std::max(axis.LabelExtents[static_cast<size_t>(division)], 0);
}

// Collects the labels of every step-th division, the unit text and the marker as intervals, sorts
// them by start and compares neighbours only. Sorted order makes that enough to find a pair closer
// than Gap.
bool Fits(const SAxisLabelRoom& axis, int step)
{
    const int count = axis.DivisionCount;
    const long pitch = axis.PixelsPerDivision;
    // Everything placed along the axis, as start and end in half pixels
    // (the unit text may lie halfway between two divisions).
    std::vector<std::pair<long, long>> placed;
    for (int division = 0; division <= count; division += step)
    {
        const int extent = ExtentAt(axis, division);
        if (extent > 0)
        {
            const long start = 2L * AxisLabelStart(axis, division, extent);
            placed.emplace_back(start, start + 2L * extent);
        }
    }
    auto centred = [&placed](long centre, int extent)
    { placed.emplace_back(centre - extent, centre + extent); };
    // The unit text is centred between the last two labels: with 10 divisions, step 2 and 50
    // pixels per division, 18 * 50 = 900 half pixels is pixel 450, division 9.
    if (axis.UnitExtent > 0)
        centred(static_cast<long>(2 * count - step) * pitch, axis.UnitExtent);
    if (axis.MarkerDivision >= 0 && axis.MarkerDivision <= count && axis.MarkerExtent > 0)
        centred(2L * axis.MarkerDivision * pitch, axis.MarkerExtent);
    std::sort(placed.begin(), placed.end());
    for (size_t k = 1; k < placed.size(); ++k)
        if (placed[k].first - placed[k - 1].second < 2L * axis.Gap)
            return false;
    return true;
}
} // namespace

int AxisLabelStart(const SAxisLabelRoom& axis, int division, int extent)
{
    const int start = division * axis.PixelsPerDivision - extent / 2;
    // Shifts a label inward at the axis ends; LowestStart wins if the label is too long for both
    // limits.
    return std::max(axis.LowestStart, std::min(start, axis.HighestEnd - extent));
}

int ChooseAxisLabelStep(const SAxisLabelRoom& axis)
{
    const int count = std::max(axis.DivisionCount, 1);
    const int minimum = std::max(axis.MinimumStep, 1);
    SAxisLabelRoom checked = axis;
    checked.DivisionCount = count;
    if (minimum >= count || Fits(checked, minimum))
        return minimum;
    // Only divisors of the count are tried, so the last division keeps its label: with 10
    // divisions and minimum 1, steps 1, 2 and 5 are tested, then 10 is returned untested.
    for (int step = 2 * minimum; step < count; step += minimum)
        if (count % step == 0 && Fits(checked, step))
            return step;
    return count;
}
} // namespace HvZOR
