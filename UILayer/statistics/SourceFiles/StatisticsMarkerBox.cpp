/*
 * Places the marker value box in a corner of the graph. MarkerBoxRect gives the full box without
 * checking for room, while FitMarkerBox drops marker columns until the box lies within its
 * corner's quarter from MarkerBoxShare.
 */
#include "StatisticsMarkerBox.h"

#include "StatisticWindowEntities.h"

namespace HvZOR
{
namespace
{
// Between the box and the graph's edges, and the header line's height.
constexpr int EdgeGap = 5;
constexpr int HeaderHeight = 16;

bool IsLeft(int corner)
{
    return corner == CUIMarkerEntity::TOP_LEFT || corner == CUIMarkerEntity::BOTTOM_LEFT;
}

bool IsBottom(int corner)
{
    return corner == CUIMarkerEntity::BOTTOM_LEFT || corner == CUIMarkerEntity::BOTTOM_RIGHT;
}

// y counts upwards from the lower edge of the graph, so a bottom corner gets the small y and a top
// corner is measured from the height.
wxRect PlaceBox(int corner, const wxSize& size, int graphWidth, int graphHeight)
{
    const int x = IsLeft(corner) ? EdgeGap : graphWidth - (size.x + EdgeGap);
    const int y = IsBottom(corner) ? EdgeGap : graphHeight - size.y - EdgeGap;
    return wxRect(wxPoint(x, y), size);
}
} // namespace

wxRect MarkerBoxRect(int corner, int rows, int graphWidth, int graphHeight)
{
    return PlaceBox(corner, wxSize(MarkerBoxWidth, rows * MarkerBoxRowHeight + HeaderHeight), graphWidth,
                    graphHeight);
}

wxRect MarkerBoxShare(int corner, int graphWidth, int graphHeight)
{
    const int width = graphWidth / 2;
    const int height = graphHeight / 2;
    // Right and top quarters are placed from the far edge, so with an odd size the spare pixel
    // falls in the middle.
    return wxRect(IsLeft(corner) ? 0 : graphWidth - width, IsBottom(corner) ? 0 : graphHeight - height, width,
                  height);
}

SMarkerBoxFit FitMarkerBox(int corner, int rows, int graphWidth, int graphHeight, int averageLineHeight)
{
    const wxRect share = MarkerBoxShare(corner, graphWidth, graphHeight);
    // Both marker columns, the X marker's only, none.
    for (int markerColumns = 2; markerColumns >= 0; --markerColumns)
    {
        SMarkerBoxFit fit;
        fit.XMarkerColumn = markerColumns >= 1;
        fit.YMarkerColumn = markerColumns == 2;
        // Without marker columns the rows shrink to the height of the average's text line, which
        // can save the box on a low graph.
        fit.RowHeight = markerColumns > 0 ? MarkerBoxRowHeight : averageLineHeight;
        const wxSize size((markerColumns + 1) * MarkerBoxColumnWidth, rows * fit.RowHeight + HeaderHeight);
        fit.Rect = PlaceBox(corner, size, graphWidth, graphHeight);
        // The whole box must fit, edge gap included: a graph 400 wide has a share of 200 and
        // leaves 195 for the box.
        if (share.Contains(fit.Rect))
        {
            fit.Shown = true;
            return fit;
        }
    }
    // Nothing fitted, so the result keeps its default values.
    return SMarkerBoxFit();
}
} // namespace HvZOR
