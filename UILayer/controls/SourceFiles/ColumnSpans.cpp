/*
 * Turns a polyline into filled boxes one pixel wide, one for each unbroken stay in a column. Call
 * Start, then AddLine for each segment, then Finish, which stores the last box. The boxes go
 * straight into the caller's vector, which must outlive the object.
 */
#include "ColumnSpans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace HvZOR
{
CColumnSpans::CColumnSpans(std::vector<wxRect>& columns, int firstColumn, int lastColumn)
    : m_columns(columns), m_firstColumn(firstColumn), m_lastColumn(lastColumn)
{
    m_columns.clear();
}

void CColumnSpans::Start(const wxPoint& point)
{
    AddRows(point.x, point.y, point.y);
}

void CColumnSpans::AddLine(const wxPoint& from, const wxPoint& to)
{
    const int dx = to.x - from.x;
    if (dx == 0)
    {
        AddRows(from.x, from.y, to.y);
        return;
    }
    const int steps = std::abs(dx);
    const int direction = dx > 0 ? 1 : -1;
    // Only the steps that land in the wanted columns: a line may come from
    // a million pixels away.
    const int firstStep = std::max(0, direction > 0 ? m_firstColumn - from.x : from.x - m_lastColumn);
    const int lastStep = std::min(steps, direction > 0 ? m_lastColumn - from.x : from.x - m_firstColumn);
    const double rowsPerStep = static_cast<double>(to.y - from.y) / steps;
    for (int step = firstStep; step <= lastStep; ++step)
    {
        // Each column takes the rows from half a step before to half a step after it, cut at the
        // line's ends. From (0, 0) to (2, 10) the columns get rows 0 to 3, 3 to 8 and 8 to 10.
        const double enter = from.y + rowsPerStep * std::max(step - 0.5, 0.0);
        const double leave = from.y + rowsPerStep * std::min(step + 0.5, static_cast<double>(steps));
        AddRows(from.x + step * direction, static_cast<int>(std::lround(enter)),
                static_cast<int>(std::lround(leave)));
    }
}

void CColumnSpans::Finish()
{
    if (m_runOpen)
        m_columns.push_back(m_run);
    m_runOpen = false;
}

void CColumnSpans::AddRows(int column, int from, int to)
{
    if (column < m_firstColumn || column > m_lastColumn)
        return;
    if (from > to)
        std::swap(from, to);
    // Rows in the same column widen the open box, filling any rows between.
    if (m_runOpen && column == m_run.x)
    {
        const int bottom = std::max(m_run.GetBottom(), to);
        m_run.y = std::min(m_run.y, from);
        m_run.height = bottom - m_run.y + 1;
        return;
    }
    Finish();
    m_run = wxRect(column, from, 1, to - from + 1);
    m_runOpen = true;
}
} // namespace HvZOR
