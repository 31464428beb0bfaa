// Plot canvas: mouse handling (reference-marker drags, zoom box, panning)
// and the tooltip.
#include "UIPlotCanvas.h"

#include <wx/dcclient.h>

namespace HvZOR
{
namespace
{
// A left-button press reports the button as down on every platform only
// through LeftDown; LeftIsDown covers the motions while it is held.
bool LeftHeld(const wxMouseEvent& event)
{
    return event.LeftIsDown() || event.LeftDown();
}

// Half the side of the square around a reference marker that hits it.
constexpr int MARKER_HIT_HALF_SIZE = 5;
} // namespace

void CUIPlotCanvas::OnSize(wxSizeEvent& event)
{
    UpdateGraphRectFromClient();
    event.Skip();
}

void CUIPlotCanvas::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    SetCursor(wxCursor(wxCURSOR_ARROW));
    ClearToolTip();
    ProcessMouseMotion(event);
}

void CUIPlotCanvas::OnMouseMove(wxMouseEvent& event)
{
    ProcessMouseMotion(event);
}

void CUIPlotCanvas::ProcessMouseMotion(wxMouseEvent& mouseEvent)
{
    CCanvasMouseEvent event(mouseEvent, m_graphRect);
    const bool dragging = mouseEvent.Dragging();
    const bool leftHeld = LeftHeld(mouseEvent);
    bool handled = false;
    if (m_mouseMode != MOUSE_ZOOM_BOX)
        handled = leftHeld && !dragging ? OnCanvasButtonPress(event) : OnCanvasMouseMotion(event);

    if (leftHeld)
    {
        const wxPoint point = mouseEvent.GetPosition();
        if (!handled)
            handled = DragXReference(point, dragging) || DragYReference(point, dragging) ||
                      DragZoomBox(point, dragging) || DragPan(point, dragging);
        if (handled && !dragging && !HasCapture())
            CaptureMouse();
    }
    SetToolTipTextIfChanged(GetToolTipText(event));
}

bool CUIPlotCanvas::DragXReference(const wxPoint& point, bool dragging)
{
    if (m_xReferenceDrag == NO_POINT && (dragging || !IsPointNearXReference(point)))
        return false;
    int x = point.x;
    if (x <= m_graphRect.x)
        x = m_graphRect.x;
    else if (x >= m_graphRect.x + m_graphRect.width - 1)
        x = m_graphRect.x + m_graphRect.width - 1;
    m_xReferenceDrag = wxPoint(x, m_xMarkerPosition.y);
    Refresh(true);
    Update();
    return true;
}

bool CUIPlotCanvas::DragYReference(const wxPoint& point, bool dragging)
{
    if (m_yReferenceDrag == NO_POINT && (dragging || !IsPointNearYReference(point)))
        return false;
    int y = point.y;
    if (y <= m_graphRect.y)
        y = m_graphRect.y;
    else if (y >= m_graphRect.y + m_graphRect.height - 1)
        y = m_graphRect.y + m_graphRect.height - 1;
    m_yReferenceDrag = wxPoint(m_yMarkerPosition.x, y);
    Refresh(true);
    Update();
    return true;
}

bool CUIPlotCanvas::IsPointNearXReference(const wxPoint& clientPoint) const
{
    if (!m_xAxis.m_showReferenceMarker)
        return false;
    return IsPointNear(clientPoint, wxPoint(m_xMarkerPosition.x, m_xMarkerPosition.y + MARKER_HIT_HALF_SIZE),
                       MARKER_HIT_HALF_SIZE);
}

bool CUIPlotCanvas::IsPointNearYReference(const wxPoint& clientPoint) const
{
    if (!m_yAxis.m_showReferenceMarker)
        return false;
    return IsPointNear(clientPoint, wxPoint(m_yMarkerPosition.x - MARKER_HIT_HALF_SIZE, m_yMarkerPosition.y),
                       MARKER_HIT_HALF_SIZE);
}

bool CUIPlotCanvas::DragZoomBox(const wxPoint& point, bool dragging)
{
    if (m_zoomBoxStart == NO_POINT &&
        (m_mouseMode != MOUSE_ZOOM_BOX || dragging || !m_graphRect.Contains(point)))
        return false;
    SetCursor(*m_zoomCursor);
    wxPoint end = point;
    if (!dragging)
        m_zoomBoxStart = point;
    else
        end = ClampToGraphRect(point);
    m_zoomBoxEnd = end;
    Refresh(true);
    return true;
}

bool CUIPlotCanvas::DragPan(const wxPoint& point, bool dragging)
{
    if (m_mouseMode == MOUSE_NONE || m_mouseMode == MOUSE_ZOOM_BOX || !m_graphRect.Contains(point))
        return false;
    SetCursor(*m_panCursor);
    bool result = true;
    if (dragging && m_lastPanPoint != NO_POINT)
    {
        const wxPoint current = ClientToGraph(point);
        const wxPoint last = ClientToGraph(m_lastPanPoint);
        if (!PanByPixels(m_mouseMode, current.x - last.x, current.y - last.y))
        {
            m_lastPanPoint = point;
            return false;
        }
    }
    else
        OnPanStart();
    Refresh(true);
    m_lastPanPoint = point;
    return result;
}

bool CUIPlotCanvas::PanByPixels(int mode, int dx, int dy)
{
    switch (mode)
    {
    case MOUSE_PAN_X:
        PanX(dx);
        return true;
    case MOUSE_PAN_Y:
        PanY(dy);
        return true;
    case MOUSE_PAN_XY:
        PanX(dx);
        PanY(dy);
        return true;
    default:
        return false;
    }
}

void CUIPlotCanvas::PanX(int dx)
{
    m_xAxis.m_referenceValue -= dx / GetXPixelsPerUnit();
    OnPanned(0);
}

void CUIPlotCanvas::PanY(int dy)
{
    m_yAxis.m_referenceValue -= dy / GetYPixelsPerUnit();
    OnPanned(1);
}

void CUIPlotCanvas::OnLeftUp(wxMouseEvent& mouseEvent)
{
    bool claimed = false;
    if (m_mouseMode != MOUSE_ZOOM_BOX)
    {
        CCanvasMouseEvent event(mouseEvent, m_graphRect);
        claimed = OnCanvasButtonRelease(event);
    }
    if (!claimed && !EndXReferenceDrag() && !EndYReferenceDrag() && !FinishZoomBox() &&
        m_lastPanPoint != NO_POINT)
        OnPanFinished();
    if (HasCapture())
        ReleaseMouse();
    ResetDragState();
}

bool CUIPlotCanvas::EndXReferenceDrag()
{
    if (m_xReferenceDrag == NO_POINT)
        return false;
    const int px = m_xReferenceDrag.x - m_graphRect.x;
    int position = 0;
    if (px >= 1)
    {
        const int perDivision = GetXPixelsPerDivision();
        position = px / perDivision + (px % perDivision > perDivision / 2 ? 1 : 0);
    }
    m_xAxis.m_referencePosition = position;
    OnReferencePositionChanged(m_xAxis.m_axisIndex);
    return true;
}

bool CUIPlotCanvas::EndYReferenceDrag()
{
    if (m_yReferenceDrag == NO_POINT)
        return false;
    m_yAxis.m_referencePosition = YPixelToDivision(m_yReferenceDrag.y);
    OnReferencePositionChanged(m_yAxis.m_axisIndex);
    return true;
}

bool CUIPlotCanvas::FinishZoomBox()
{
    if (m_zoomBoxStart == NO_POINT || m_zoomBoxStart == m_zoomBoxEnd)
        return false;
    ZoomToClientRect(m_zoomBoxStart, m_zoomBoxEnd);
    Refresh();
    return true;
}

void CUIPlotCanvas::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    OnCaptureLost();
    ResetDragState();
}

void CUIPlotCanvas::ResetDragState()
{
    m_zoomBoxStart = NO_POINT;
    m_zoomBoxEnd = NO_POINT;
    m_xReferenceDrag = NO_POINT;
    m_yReferenceDrag = NO_POINT;
    m_lastPanPoint = NO_POINT;
    Refresh();
    SetCursor(wxCursor(wxCURSOR_ARROW));
}

void CUIPlotCanvas::ClearToolTip()
{
    SetToolTipTextIfChanged(wxString());
}

void CUIPlotCanvas::SetToolTipTextIfChanged(const wxString& text)
{
    // Setting a tooltip is costly and restarts its timer: only on a change.
    if (text == m_toolTipText)
        return;
    m_toolTipText = text;
    SetToolTip(text);
}
} // namespace HvZOR
