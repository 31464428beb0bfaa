// A mouse event of the plot canvas as the derived displays see it: the
// toolkit's event with the point in graph coordinates added (origin at the
// bottom-left corner of the graph rectangle, y upwards). Cloning it gives a
// plain mouse event without the graph point.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

namespace HvZOR
{
class CCanvasMouseEvent : public wxMouseEvent
{
public:
    CCanvasMouseEvent(const wxMouseEvent& event, const wxRect& graphRect)
        : wxMouseEvent(event), m_graphX(event.GetX() - graphRect.x),
          m_graphY(graphRect.y + graphRect.height - event.GetY())
    {
    }

    wxPoint GetGraphPoint() const { return wxPoint(m_graphX, m_graphY); }

    int m_graphX;
    int m_graphY;
};
} // namespace HvZOR
