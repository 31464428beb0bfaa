// Plot canvas: zoom stack, zoom to a box and wheel scaling.
#include "UIPlotCanvas.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace HvZOR
{
namespace
{
// Truncated towards zero and held inside the int range.
int TruncateToDivision(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The value per division after a wheel step. A step that would reach 0 or
// below (one event can carry several notches) halves the value instead;
// NaN is no new value.
double WheelPerDivision(double current, double step)
{
    const double stepped = current + step;
    if (stepped > 0.0)
        return stepped;
    return current / 2.0;
}
} // namespace

void CUIPlotCanvas::ZoomToClientRect(const wxPoint& first, const wxPoint& second)
{
    const wxRect box(std::min(first.x, second.x), std::min(first.y, second.y),
                     std::abs(second.x - first.x) + 1, std::abs(second.y - first.y) + 1);
    wxRect inside = box.Intersect(m_graphRect);
    if (inside.IsEmpty())
        inside = wxRect(0, 0, 0, 0);
    const int bottomEdge = m_graphRect.y + m_graphRect.height;
    const int left = inside.x - m_graphRect.x;
    const int top = bottomEdge - inside.y;
    const int right = inside.x + inside.width - m_graphRect.x - 1;
    const int bottom = bottomEdge - inside.y - inside.height + 1;
    // The rectangle with the corners (left, top) and (right, bottom), both
    // included, in graph coordinates.
    ZoomToRect(left, bottom, right - left + 1, top - bottom + 1);
    Refresh();
}

void CUIPlotCanvas::ZoomToRect(int x, int y, int width, int height)
{
    if (width <= 1 || static_cast<int>(m_zoomStack.GetCount()) >= m_maxZoomDepth)
        return;
    CZoomAttributes entry;
    entry.m_xReferencePosition = m_xAxis.m_referencePosition;
    entry.m_yReferencePosition = m_yAxis.m_referencePosition;
    entry.m_xValuePerDivision = m_xAxis.m_valuePerDivision;
    entry.m_yValuePerDivision = m_yAxis.m_valuePerDivision;
    m_zoomStack.Add(entry);

    const double f = XPixelToValue(x);
    const double g = XPixelToValue(x + width - 1);
    m_xAxis.m_valuePerDivision = (g - f) / m_divisionCount;
    m_xAxis.m_referencePosition =
        TruncateToDivision((m_xAxis.m_referenceValue - f) / m_xAxis.m_valuePerDivision);
    OnZoomedIn(m_xAxis.m_axisIndex);

    if (height <= 1)
        return;
    const double t = YPixelToValue(y);
    const double u = YPixelToValue(y + height - 1);
    m_yAxis.m_valuePerDivision = (u - t) / m_divisionCount;
    m_yAxis.m_referencePosition =
        TruncateToDivision((m_yAxis.m_referenceValue - t) / m_yAxis.m_valuePerDivision);
    OnZoomedIn(m_yAxis.m_axisIndex);
}

CZoomAttributes CUIPlotCanvas::PopZoomAttributes(bool all)
{
    if (m_zoomStack.IsEmpty())
        return CZoomAttributes{0, 0, 1.0, 1.0};
    const size_t index = all ? 0 : m_zoomStack.GetCount() - 1;
    const CZoomAttributes entry = m_zoomStack.Item(index);
    m_zoomStack.RemoveAt(index, m_zoomStack.GetCount() - index);
    return entry;
}

void CUIPlotCanvas::ZoomOut(bool all)
{
    if (m_zoomStack.IsEmpty())
        return;
    const CZoomAttributes entry = PopZoomAttributes(all);
    m_xAxis.m_referencePosition = entry.m_xReferencePosition;
    m_xAxis.m_valuePerDivision = entry.m_xValuePerDivision;
    OnZoomedOut(m_xAxis.m_axisIndex);
    m_yAxis.m_referencePosition = entry.m_yReferencePosition;
    m_yAxis.m_valuePerDivision = entry.m_yValuePerDivision;
    OnZoomedOut(m_yAxis.m_axisIndex);
    Refresh();
}

void CUIPlotCanvas::OnMouseWheel(wxMouseEvent& event)
{
    if (m_mouseMode == MOUSE_ZOOM_BOX || event.GetWheelDelta() == 0)
        return;
    const double steps = static_cast<double>(event.GetWheelRotation()) / event.GetWheelDelta();
    const double dx = GetXResolution() * steps;
    const double dy = GetYResolution() * steps;
    if (ScaleByWheel(m_mouseMode, dx, dy))
        Refresh();
}

bool CUIPlotCanvas::ScaleByWheel(int mode, double dx, double dy)
{
    auto scale = [this](CPlotAxis& axis, double step, bool isX)
    {
        const double stepped = WheelPerDivision(axis.m_valuePerDivision, step);
        const double limited = isX ? LimitXPerDivision(stepped) : LimitYPerDivision(stepped);
        // Never 0 or below, whatever the step and the display's limit.
        if (!(limited > 0.0) || !std::isfinite(limited))
            return;
        axis.m_valuePerDivision = limited;
        OnScaleChanged(axis.m_axisIndex);
    };
    switch (mode)
    {
    case MOUSE_PAN_X:
        scale(m_xAxis, dx, true);
        return true;
    case MOUSE_PAN_Y:
        scale(m_yAxis, dy, false);
        return true;
    case MOUSE_PAN_XY:
        scale(m_xAxis, dx, true);
        scale(m_yAxis, dy, false);
        return true;
    default:
        return false;
    }
}
} // namespace HvZOR
