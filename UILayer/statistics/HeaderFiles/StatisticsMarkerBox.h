// Where the statistics display puts its marker value box: graph
// coordinates (origin at the bottom-left corner of the graph, y upwards),
// y being the box's lower edge.
#pragma once

#include <wx/gdicmn.h>

namespace HvZOR
{
constexpr int MarkerBoxWidth = 285;
constexpr int MarkerBoxRowHeight = 26;

// rows: the slots whose view switch is set. corner: CUIMarkerEntity's
// corner (any other value counts as "Top Right").
wxRect MarkerBoxRect(int corner, int rows, int graphWidth, int graphHeight);
} // namespace HvZOR
