// The pixels a one-pixel polyline covers, as one run of rows per pixel
// column: a line from column x to column x + n covers, in each column it
// crosses, the rows between where it enters and where it leaves that
// column (half a pixel either side of the column's centre, its own ends
// included). Runs of consecutive lines in one column are merged into one,
// so a dense trace comes out as a single rectangle per column.
#pragma once

#include <wx/gdicmn.h>

#include <vector>

namespace HvZOR
{
class CColumnSpans
{
public:
    // Writes the runs to `columns` (cleared first) as rectangles one pixel
    // wide; columns outside firstColumn..lastColumn are left out.
    CColumnSpans(std::vector<wxRect>& columns, int firstColumn, int lastColumn);

    // The first point of the path, then each line on from the point before.
    void Start(const wxPoint& point);
    void AddLine(const wxPoint& from, const wxPoint& to);
    // Writes the last run.
    void Finish();

private:
    void AddRows(int column, int from, int to);

    std::vector<wxRect>& m_columns;
    int m_firstColumn;
    int m_lastColumn;
    wxRect m_run;
    bool m_runOpen = false;
};
} // namespace HvZOR
