#include "UIArrowButton.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

CUIArrowButton::CUIArrowButton(wxWindow* parent, wxWindowID id, EDirection direction, const wxPoint& position,
                               const wxSize& size, const wxString& name)
    : wxControl(parent, id, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, wxDefaultValidator,
                name),
      m_direction(direction)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CUIArrowButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CUIArrowButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CUIArrowButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CUIArrowButton::OnLeftUp, this);
    Bind(wxEVT_LEAVE_WINDOW, &CUIArrowButton::OnMouseLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CUIArrowButton::OnCaptureLost, this);
}

wxSize CUIArrowButton::DoGetBestClientSize() const
{
    return wxSize(16, 16);
}

void CUIArrowButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxColour face =
        wxSystemSettings::GetColour(m_pressed ? wxSYS_COLOUR_BTNSHADOW : wxSYS_COLOUR_BTNFACE);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(0, 0, size.x, size.y);

    // A triangle of half the smaller side, pointing left or right.
    const int half = std::max(2, std::min(size.x, size.y) / 4);
    const wxPoint centre(size.x / 2, size.y / 2);
    const int tip = m_direction == ARROW_LEFT ? -half : half;
    const wxPoint arrow[] = {wxPoint(centre.x + tip, centre.y), wxPoint(centre.x - tip, centre.y - half),
                             wxPoint(centre.x - tip, centre.y + half)};
    const wxColour ink =
        wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT);
    dc.SetPen(wxPen(ink));
    dc.SetBrush(wxBrush(ink));
    dc.DrawPolygon(3, arrow);
}

void CUIArrowButton::OnLeftDown(wxMouseEvent&)
{
    m_pressed = true;
    if (!HasCapture())
        CaptureMouse();
    Refresh();
}

void CUIArrowButton::OnLeftUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    const bool clicked = m_pressed && wxRect(GetClientSize()).Contains(event.GetPosition());
    m_pressed = false;
    Refresh();
    if (!clicked)
        return;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}

void CUIArrowButton::OnMouseLeave(wxMouseEvent&)
{
    if (m_pressed && !HasCapture())
    {
        m_pressed = false;
        Refresh();
    }
}

void CUIArrowButton::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_pressed = false;
    Refresh();
}
