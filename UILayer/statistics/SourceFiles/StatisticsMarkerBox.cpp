#include "StatisticsMarkerBox.h"

#include "StatisticWindowEntities.h"

namespace HvZOR
{
wxRect MarkerBoxRect(int corner, int rows, int graphWidth, int graphHeight)
{
    const int height = rows * MarkerBoxRowHeight + 16;
    const bool left = corner == CUIMarkerEntity::TOP_LEFT || corner == CUIMarkerEntity::BOTTOM_LEFT;
    const bool bottom = corner == CUIMarkerEntity::BOTTOM_LEFT || corner == CUIMarkerEntity::BOTTOM_RIGHT;
    const int x = left ? 5 : graphWidth - (MarkerBoxWidth + 5);
    const int y = bottom ? 5 : graphHeight - height - 5;
    return wxRect(x, y, MarkerBoxWidth, height);
}
} // namespace HvZOR
