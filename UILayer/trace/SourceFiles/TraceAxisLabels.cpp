// The spacing of the tick labels of the trace diagram's axes.
#include "TraceAxisLabels.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace
{
int ExtentAt(const STraceAxisLabels& axis, int division)
{
    if (division < 0 || static_cast<size_t>(division) >= axis.LabelExtents.size())
        return 0;
    return std::max(axis.LabelExtents[static_cast<size_t>(division)], 0);
}

bool Fits(const STraceAxisLabels& axis, int step)
{
    const int count = axis.DivisionCount;
    const int pitch = axis.PixelsPerDivision;
    // Everything placed along the axis: centre (in half pixels, the unit
    // text may lie halfway between two divisions) and extent.
    std::vector<std::pair<long, int>> placed;
    for (int division = 0; division <= count; division += step)
        if (ExtentAt(axis, division) > 0)
            placed.emplace_back(2L * division * pitch, ExtentAt(axis, division));
    if (axis.UnitExtent > 0)
        placed.emplace_back(static_cast<long>(2 * count - step) * pitch, axis.UnitExtent);
    if (axis.MarkerDivision >= 0 && axis.MarkerDivision <= count && axis.MarkerExtent > 0)
        placed.emplace_back(2L * axis.MarkerDivision * pitch, axis.MarkerExtent);
    std::sort(placed.begin(), placed.end());
    // Neighbours keep the gap (in half pixels: centre distance doubled
    // minus both extents).
    for (size_t k = 1; k < placed.size(); ++k)
        if (placed[k].first - placed[k - 1].first - placed[k].second - placed[k - 1].second < 2L * axis.Gap)
            return false;
    return true;
}
} // namespace

int ChooseTraceAxisLabelStep(const STraceAxisLabels& axis)
{
    const int count = std::max(axis.DivisionCount, 1);
    STraceAxisLabels checked = axis;
    checked.DivisionCount = count;
    for (int step = 1; step < count; ++step)
        if (count % step == 0 && Fits(checked, step))
            return step;
    return count;
}
