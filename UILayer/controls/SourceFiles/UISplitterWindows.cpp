#include "UISplitterWindows.h"

#include <wx/dcclient.h>
#include <wx/log.h>

namespace
{
// 3-D sash, live update, clipped children.
constexpr long SPLITTER_STYLE = wxSP_3DSASH | wxSP_LIVE_UPDATE | wxCLIP_CHILDREN;
constexpr int GRIP_DOTS = 5;
constexpr int GRIP_DOT_SIZE = 2;
constexpr int GRIP_DOT_STEP = 6;
constexpr int GRIP_HALF_LENGTH = 12;

void MakeSashVisible(wxSplitterWindow& splitter)
{
    splitter.SetWindowStyleFlag(splitter.GetWindowStyleFlag() & ~wxSP_NOSASH);
}

void ResetPenAndBrush(wxDC& dc)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

// The sash reaches the window in the window's paint only. The toolkit's
// splitter also draws it through a client drawing whenever it lays its
// panes out (and a size did so here): such a drawing reaches the screen at
// once, past a hold of the main window's drawing (a window's sashes drawn
// over the window shown before it), or on the desktop while the window is
// not on screen. The sash is painted with the window's next paint instead.
bool IsDrawingPastThePaint(const wxDC& dc)
{
    return dc.IsKindOf(wxCLASSINFO(wxWindowDC)) && !dc.IsKindOf(wxCLASSINFO(wxPaintDC));
}
} // namespace

// ---------------------------------------------------------------------------
// Horizontal
// ---------------------------------------------------------------------------

// clang-format off
wxBEGIN_EVENT_TABLE(CUIHorizontalSplitterWindow, wxSplitterWindow)
    EVT_SPLITTER_SASH_POS_CHANGED(wxID_ANY, CUIHorizontalSplitterWindow::OnSashChanged)
    EVT_SPLITTER_SASH_POS_CHANGING(wxID_ANY, CUIHorizontalSplitterWindow::OnSashChanged)
    EVT_SPLITTER_DCLICK(wxID_ANY, CUIHorizontalSplitterWindow::OnSashDoubleClick)
    EVT_SPLITTER_UNSPLIT(wxID_ANY, CUIHorizontalSplitterWindow::OnUnsplitEvent)
    EVT_SIZE(CUIHorizontalSplitterWindow::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

CUIHorizontalSplitterWindow::CUIHorizontalSplitterWindow(wxWindow* parent, bool flag)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, SPLITTER_STYLE, wxS("splitter")),
      m_flag(flag)
{
    SetSplitMode(wxSPLIT_HORIZONTAL);
    MakeSashVisible(*this);
    SetSashGravity(0.5);
}

int CUIHorizontalSplitterWindow::GetExtent() const
{
    return GetClientSize().y + GetClientAreaOrigin().y;
}

void CUIHorizontalSplitterWindow::TogglePanel(wxSplitterEvent& event)
{
    // The toolkit would unsplit on a double-click.
    event.Veto();
    const int extent = GetExtent();
    if (m_panelShown)
    {
        if (extent >= 2)
            m_sashRatio = static_cast<double>(GetSashPosition()) / (extent - 1);
        m_panelShown = false;
        SetSashPosition(extent - GetSashSize() - 1);
    }
    else
    {
        m_panelShown = true;
        SetSashPosition(static_cast<int>((extent - 1) * m_sashRatio));
    }
}

void CUIHorizontalSplitterWindow::SetPanelShown(bool show)
{
    m_panelShown = !show;
    wxSplitterEvent event(wxEVT_SPLITTER_DOUBLECLICKED, this);
    TogglePanel(event);
}

void CUIHorizontalSplitterWindow::SetSashFromConfig(int position)
{
    if (position < 0)
        return;
    const int extent = GetExtent();
    const int collapsed = extent - GetSashSize() - 1;
    if (position < collapsed)
    {
        m_panelShown = true;
        if (extent >= 2)
            m_sashRatio = static_cast<double>(position) / (extent - 1);
        SetSashPosition(position);
    }
    else
    {
        if (extent >= 2)
            m_sashRatio = static_cast<double>(GetSashPosition()) / (extent - 1);
        m_panelShown = false;
        SetSashPosition(collapsed);
    }
}

wxRect CUIHorizontalSplitterWindow::GetSashRect() const
{
    const wxPoint origin = GetClientAreaOrigin();
    return wxRect(origin.x, GetSashPosition(), origin.x + GetClientSize().x - 1, GetSashSize());
}

void CUIHorizontalSplitterWindow::DrawSash(wxDC& dc)
{
    // Not while off screen, nor past the window's paint.
    if (!GetWindow1() || !GetWindow2() || !IsShownOnScreen())
        return;
    if (IsDrawingPastThePaint(dc))
    {
        RedrawSash();
        return;
    }
    const int width = GetClientSize().x;
    const int sash = GetSashPosition();
    dc.SetPen(*wxGREY_PEN);
    dc.SetBrush(*wxGREY_BRUSH);
    dc.DrawRectangle(GetSashRect());
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxRED_BRUSH);
    for (int k = 0; k < GRIP_DOTS; ++k)
        dc.DrawRectangle(width / 2 - GRIP_HALF_LENGTH + GRIP_DOT_STEP * k, sash + 1, GRIP_DOT_SIZE, GRIP_DOT_SIZE);
    ResetPenAndBrush(dc);
}

void CUIHorizontalSplitterWindow::OnUnsplit(wxWindow* removed)
{
    if (GetWindow1())
        wxLogDebug("OnUnsplit Win1 exists");
    if (GetWindow2())
        wxLogDebug("OnUnsplit Win2 exists");
    wxSplitterWindow::OnUnsplit(removed);
}

void CUIHorizontalSplitterWindow::RedrawSash()
{
    // Nothing to repaint before the splitter has its size.
    const wxRect sash = GetSashRect();
    if (!sash.IsEmpty())
        RefreshRect(sash, false);
}

void CUIHorizontalSplitterWindow::OnSashChanged(wxSplitterEvent& event)
{
    RedrawSash();
    event.Skip();
}

void CUIHorizontalSplitterWindow::OnSashDoubleClick(wxSplitterEvent& event)
{
    TogglePanel(event);
}

void CUIHorizontalSplitterWindow::OnUnsplitEvent(wxSplitterEvent& event)
{
    if (GetWindow1())
        wxLogDebug("Unsplit Win1 exists");
    if (GetWindow2())
        wxLogDebug("Unsplit Win2 exists");
    event.Skip();
}

void CUIHorizontalSplitterWindow::OnSize(wxSizeEvent& event)
{
    wxSplitterWindow::OnSize(event);
    RedrawSash();
}

// ---------------------------------------------------------------------------
// Vertical
// ---------------------------------------------------------------------------

// clang-format off
wxBEGIN_EVENT_TABLE(CUIVerticalSplitterWindow, wxSplitterWindow)
    EVT_SPLITTER_SASH_POS_CHANGED(wxID_ANY, CUIVerticalSplitterWindow::OnSashChanged)
    EVT_SPLITTER_SASH_POS_CHANGING(wxID_ANY, CUIVerticalSplitterWindow::OnSashChanging)
    EVT_SPLITTER_DCLICK(wxID_ANY, CUIVerticalSplitterWindow::OnSashDoubleClick)
    EVT_SIZE(CUIVerticalSplitterWindow::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

CUIVerticalSplitterWindow::CUIVerticalSplitterWindow(wxWindow* parent, bool flag)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, SPLITTER_STYLE, wxS("splitter")),
      m_flag(flag)
{
    SetSplitMode(wxSPLIT_VERTICAL);
    MakeSashVisible(*this);
    // Only the main (left) pane grows with the window.
    SetSashGravity(1.0);
}

int CUIVerticalSplitterWindow::GetExtent() const
{
    return GetClientSize().x + GetClientAreaOrigin().x;
}

void CUIVerticalSplitterWindow::TogglePanel(wxSplitterEvent& event)
{
    event.Veto();
    const int extent = GetExtent();
    if (m_panelShown)
    {
        m_panelShown = false;
        SetSashPosition(extent - GetSashSize() - 1);
    }
    else
    {
        m_panelShown = true;
        SetSashPosition(extent - m_panelWidth - GetSashSize() - 2);
    }
    if (GetWindow1() && GetWindow2() && GetParent())
        GetParent()->Refresh();
}

void CUIVerticalSplitterWindow::SetPanelShown(bool show)
{
    m_panelShown = !show;
    wxSplitterEvent event(wxEVT_SPLITTER_DOUBLECLICKED, this);
    TogglePanel(event);
}

wxRect CUIVerticalSplitterWindow::GetSashRect() const
{
    return wxRect(GetSashPosition(), GetClientAreaOrigin().y, GetSashSize(), GetClientSize().y);
}

void CUIVerticalSplitterWindow::DrawSash(wxDC& dc)
{
    // Not while off screen, nor past the window's paint.
    if (!GetWindow1() || !GetWindow2() || !IsShownOnScreen())
        return;
    if (IsDrawingPastThePaint(dc))
    {
        RedrawSash();
        return;
    }
    const int height = GetClientSize().y;
    const int sash = GetSashPosition();
    dc.SetPen(*wxGREY_PEN);
    dc.SetBrush(*wxGREY_BRUSH);
    dc.DrawRectangle(GetSashRect());
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxRED_BRUSH);
    for (int k = 0; k < GRIP_DOTS; ++k)
        dc.DrawRectangle(sash + 1, height / 2 - GRIP_HALF_LENGTH + GRIP_DOT_STEP * k, GRIP_DOT_SIZE, GRIP_DOT_SIZE);
    ResetPenAndBrush(dc);
}

void CUIVerticalSplitterWindow::RedrawSash()
{
    // Nothing to repaint before the splitter has its size.
    const wxRect sash = GetSashRect();
    if (!sash.IsEmpty())
        RefreshRect(sash, false);
}

void CUIVerticalSplitterWindow::OnSashChanged(wxSplitterEvent& event)
{
    RedrawSash();
    event.Skip();
}

void CUIVerticalSplitterWindow::OnSashChanging(wxSplitterEvent& event)
{
    // The side panel keeps its width: the sash is not dragged.
    event.Veto();
}

void CUIVerticalSplitterWindow::OnSashDoubleClick(wxSplitterEvent& event)
{
    TogglePanel(event);
}

void CUIVerticalSplitterWindow::OnSize(wxSizeEvent& event)
{
    wxSplitterWindow::OnSize(event);
    RedrawSash();
}
