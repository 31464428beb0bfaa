// Where the statistics display puts its marker value box: graph
// coordinates (origin at the bottom-left corner of the graph, y upwards),
// y being the box's lower edge.
#pragma once

#include <wx/gdicmn.h>

namespace HvZOR
{
constexpr int MarkerBoxWidth = 285;
constexpr int MarkerBoxRowHeight = 26;
// The box's three columns side by side: X marker, Y marker, average power.
constexpr int MarkerBoxColumnWidth = MarkerBoxWidth / 3;

// rows: the slots whose view switch is set. corner: CUIMarkerEntity's
// corner (any other value counts as "Top Right").
wxRect MarkerBoxRect(int corner, int rows, int graphWidth, int graphHeight);

// What of the box is drawn: it keeps to its share of the graph, the
// quarter at its corner, so that the curves stay in sight. Where the whole
// box does not fit, the Y marker's column goes first, then the X marker's
// (whose values the markers' tooltips still give); the average power alone
// takes one line per row. Where even that does not fit, no box is drawn.
struct SMarkerBoxFit
{
    bool Shown = false;
    bool XMarkerColumn = false;
    bool YMarkerColumn = false;
    // Between the tops of two rows.
    int RowHeight = MarkerBoxRowHeight;
    wxRect Rect;
};

// averageLineHeight: the height of one line of the average power's font.
SMarkerBoxFit FitMarkerBox(int corner, int rows, int graphWidth, int graphHeight, int averageLineHeight);

// The quarter of the graph at the corner, in the coordinates above.
wxRect MarkerBoxShare(int corner, int graphWidth, int graphHeight);
} // namespace HvZOR
