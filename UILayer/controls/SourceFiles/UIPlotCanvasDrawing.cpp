// Plot canvas: the picture (grid, axes, reference markers, zoom box).
#include "UIPlotCanvas.h"

#include "AxisLabelStep.h"
#include "PlotTexts.h"

#include <wx/dc.h>
#include <wx/dcbuffer.h>

#include <algorithm>

namespace HvZOR
{
namespace
{
// Ticks of the grid when the full grid is off, in pixels.
constexpr int TICK_LENGTH = 7;

int LabelStep(const CPlotAxis& axis)
{
    // A step below 1 would never reach the last division.
    return std::max(axis.m_labelStep, 1);
}

// The axis's label font, or the DC's own while it has none.
wxFont LabelFont(wxDC& dc, const CPlotAxis& axis)
{
    return axis.m_labelFont.IsOk() ? axis.m_labelFont : dc.GetFont();
}

void DrawMarkerPolygon(wxDC& dc, const wxPoint* points, int count, const wxPoint& at)
{
    dc.DrawPolygon(count, points, at.x, at.y, wxODDEVEN_RULE);
}
} // namespace

void CUIPlotCanvas::OnPaint(wxPaintEvent&)
{
    // The toolkit buffers the window's painting itself.
    wxAutoBufferedPaintDC dc(this);
    m_paintExtents = &m_screenExtents;
    DrawCanvas(dc);
    m_paintExtents = nullptr;
}

wxSize CUIPlotCanvas::TextExtent(wxDC& dc, const wxString& text)
{
    return m_paintExtents ? m_paintExtents->Measure(dc, text, dc.GetFont()) : dc.GetTextExtent(text);
}

void CUIPlotCanvas::DrawCanvas(wxDC& dc)
{
    // Text extents need a font; a fresh DC may have none selected.
    if (!dc.GetFont().IsOk())
        dc.SetFont(GetFont());
    dc.SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    DrawGrid(dc);
    dc.SetTextForeground(m_gridColour);
    SetGraphOrigin(dc);
    DrawGraphOnCanvas(dc);
    ResetGraphOrigin(dc);
    DrawOutsideGraph(dc);
    DrawXAxis(dc);
    DrawYAxis(dc);
    if (m_zoomBoxStart != NO_POINT)
        DrawZoomBox(dc);
    dc.SetFont(wxNullFont);
    dc.SetBrush(wxNullBrush);
}

void CUIPlotCanvas::DrawGrid(wxDC& dc)
{
    dc.SetPen(wxPen(m_gridColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const int x = m_graphRect.x;
    const int y = m_graphRect.y;
    const int width = m_graphRect.width;
    const int height = m_graphRect.height;
    const int w = GetXPixelsPerDivision();
    const int h = GetYPixelsPerDivision();
    for (int k = 1; k < m_divisionCount; ++k)
    {
        const int lineY = y + k * h;
        if (m_fullGrid)
            dc.DrawLine(x, lineY, x + width, lineY);
        else
        {
            dc.DrawLine(x, lineY, x + TICK_LENGTH, lineY);
            dc.DrawLine(x + width - TICK_LENGTH, lineY, x + width, lineY);
        }
    }
    for (int k = 1; k < m_divisionCount; ++k)
    {
        const int lineX = x + k * w;
        if (m_fullGrid)
            dc.DrawLine(lineX, y, lineX, y + height);
        else
        {
            dc.DrawLine(lineX, y, lineX, y + TICK_LENGTH);
            dc.DrawLine(lineX, y + height - TICK_LENGTH, lineX, y + height);
        }
    }
    dc.DrawRectangle(x, y, width, height + 1);
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
}

void CUIPlotCanvas::SetGraphOrigin(wxDC& dc)
{
    dc.SetClippingRegion(m_graphRect);
    dc.SetAxisOrientation(true, true);
    dc.SetDeviceOrigin(m_graphRect.x, m_graphRect.y + m_graphRect.height);
}

void CUIPlotCanvas::ResetGraphOrigin(wxDC& dc)
{
    dc.SetAxisOrientation(true, false);
    dc.SetDeviceOrigin(0, 0);
    dc.DestroyClippingRegion();
}

void CUIPlotCanvas::DrawXAxis(wxDC& dc)
{
    // Back to the DC's font at the end of the scope.
    wxDCFontChanger labelFont(dc, LabelFont(dc, m_xAxis));
    m_xAxisTextRects.clear();
    DrawAxisTexts(dc, m_xAxis, true);
    if (m_xAxis.m_showReferenceMarker)
        DrawXReferenceMarker(dc);
}

void CUIPlotCanvas::DrawYAxis(wxDC& dc)
{
    // Back to the DC's font at the end of the scope.
    wxDCFontChanger labelFont(dc, LabelFont(dc, m_yAxis));
    m_yAxisTextRects.clear();
    DrawAxisTexts(dc, m_yAxis, false);
    if (m_yAxis.m_showReferenceMarker)
        DrawYReferenceMarker(dc);
}

void CUIPlotCanvas::DrawAxisTexts(wxDC& dc, const CPlotAxis& axis, bool horizontal)
{
    // Every label the axis's own step asks for, measured once; as many of
    // them are drawn as there is room for.
    SAxisLabelRoom room;
    room.DivisionCount = m_divisionCount;
    room.PixelsPerDivision = horizontal ? GetXPixelsPerDivision() : GetYPixelsPerDivision();
    room.MinimumStep = LabelStep(axis);
    // Labels side by side need some space between them; labels above each
    // other have it in the line height of their font.
    room.Gap = horizontal ? 4 : 0;
    std::vector<wxString> texts(static_cast<size_t>(m_divisionCount) + 1);
    std::vector<wxSize> extents(texts.size(), wxSize(0, 0));
    for (int division = 0; division <= m_divisionCount; division += room.MinimumStep)
    {
        if (division == axis.m_referencePosition && axis.m_showReferenceMarker)
            continue;
        double value = (division - axis.m_referencePosition) * axis.m_valuePerDivision;
        if (!axis.m_relativeLabels)
            value += axis.m_referenceValue;
        texts[division] = horizontal ? FormatXValue(value) : FormatYValue(value);
        extents[division] = TextExtent(dc, texts[division]);
    }
    for (const wxSize& extent : extents)
        room.LabelExtents.push_back(horizontal ? extent.x : extent.y);
    const bool unit = axis.m_showUnitText && !axis.m_unitText.empty();
    const wxSize unitExtent = unit ? TextExtent(dc, axis.m_unitText) : wxSize(0, 0);
    room.UnitExtent = horizontal ? unitExtent.x : unitExtent.y;
    if (axis.m_showReferenceMarker)
    {
        // The marker's arrow, 11 pixels across.
        room.MarkerDivision = axis.m_referencePosition;
        room.MarkerExtent = 11;
    }
    if (horizontal)
    {
        // Clear of the Y axis's texts, which end left of the gap, and
        // inside the picture (the graph and its right margin).
        room.LowestStart = -LABEL_GAP;
        room.HighestEnd = m_graphRect.width + m_marginRight;
    }
    const int step = ChooseAxisLabelStep(room);

    dc.SetTextForeground(axis.m_textColour);
    const int bottom = m_graphRect.y + m_graphRect.height;
    for (int division = 0; division <= m_divisionCount; division += step)
    {
        const wxSize& extent = extents[division];
        if (texts[division].empty())
            continue;
        const wxPoint at =
            horizontal ? wxPoint(m_graphRect.x + AxisLabelStart(room, division, extent.x), bottom + LABEL_GAP)
                       : wxPoint(m_graphRect.x - LABEL_GAP - extent.x,
                                 bottom - division * room.PixelsPerDivision - extent.y / 2);
        DrawPlotText(dc, texts[division], at);
        (horizontal ? m_xAxisTextRects : m_yAxisTextRects).emplace_back(at, extent);
    }
    // The unit text between the last two label places.
    if (unit)
    {
        const int from = room.PixelsPerDivision * (m_divisionCount - step);
        const int to = room.PixelsPerDivision * m_divisionCount;
        const int middle = (from + to) / 2;
        const wxPoint at = horizontal ? wxPoint(m_graphRect.x + middle - unitExtent.x / 2, bottom + LABEL_GAP)
                                      : wxPoint(m_graphRect.x - LABEL_GAP - unitExtent.x,
                                                bottom - middle - unitExtent.y / 2);
        DrawPlotText(dc, axis.m_unitText, at);
        (horizontal ? m_xAxisTextRects : m_yAxisTextRects).emplace_back(at, unitExtent);
    }
}

void CUIPlotCanvas::DrawXReferenceMarker(wxDC& dc)
{
    const bool dragging = m_xReferenceDrag != NO_POINT;
    wxPoint tip = m_xReferenceDrag;
    if (!dragging)
    {
        tip = wxPoint(m_graphRect.x + GetXPixelsPerDivision() * m_xAxis.m_referencePosition,
                      m_graphRect.y + m_graphRect.height - 1);
        m_xMarkerPosition = tip;
    }
    const wxPen solidPen(m_xAxis.m_referenceColour, 1, wxPENSTYLE_SOLID);
    dc.SetBrush(m_xAxis.m_referenceBrush);
    dc.SetPen(solidPen);
    dc.SetTextForeground(m_xAxis.m_referenceColour);

    static const wxPoint arrow[] = {{5, 5}, {0, 0}, {-5, 5}, {-1, 5}, {-1, 10}, {1, 10}, {1, 5}, {5, 5}};
    DrawMarkerPolygon(dc, arrow, 8, tip);

    m_xReferenceTextRect = wxRect();
    if (m_xAxis.m_showReferenceValue)
    {
        const wxString text = FormatXAxisLabel(m_xAxis.m_referenceValue);
        const wxSize extent = TextExtent(dc, text);
        // Centred over the arrow, but within the graph's width and off its
        // frame: at the graph's left edge half of it would lie over the Y
        // axis labels, the lowest of which is level with it.
        const int left = m_graphRect.x + LABEL_GAP;
        const int right = m_graphRect.x + m_graphRect.width - LABEL_GAP;
        const int x = std::max(left, std::min(tip.x - extent.x / 2, right - extent.x));
        const wxPoint at(x, tip.y - m_xReferenceTextGap - extent.y);
        DrawPlotText(dc, text, at);
        m_xReferenceTextRect = wxRect(at, extent);
    }

    if (dragging)
    {
        dc.SetPen(wxPen(m_xAxis.m_referenceColour, 1, wxPENSTYLE_DOT));
        dc.DrawLine(tip.x, m_graphRect.y, tip.x, tip.y);
    }
    else if (m_xAxis.m_referencePosition < 0)
    {
        static const wxPoint left[] = {{0, 0}, {5, -5}, {5, 5}, {0, 0}};
        DrawMarkerPolygon(dc, left, 4, wxPoint(m_graphRect.x - 6, m_graphRect.y + m_graphRect.height + 5));
    }
    else if (m_xAxis.m_referencePosition > m_divisionCount)
    {
        static const wxPoint right[] = {{0, 0}, {-5, -5}, {-5, 5}, {0, 0}};
        DrawMarkerPolygon(
            dc, right, 4,
            wxPoint(m_graphRect.x + m_graphRect.width + 5, m_graphRect.y + m_graphRect.height + 5));
    }
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
}

void CUIPlotCanvas::DrawYReferenceMarker(wxDC& dc)
{
    const bool dragging = m_yReferenceDrag != NO_POINT;
    wxPoint tip = m_yReferenceDrag;
    if (!dragging)
    {
        tip = wxPoint(m_graphRect.x, m_graphRect.y + m_graphRect.height -
                                         GetYPixelsPerDivision() * m_yAxis.m_referencePosition);
        m_yMarkerPosition = tip;
    }
    dc.SetBrush(m_yAxis.m_referenceBrush);
    dc.SetPen(wxPen(m_yAxis.m_referenceColour, 1, wxPENSTYLE_SOLID));
    dc.SetTextForeground(m_yAxis.m_referenceColour);

    static const wxPoint arrow[] = {{-5, -5}, {0, 0},    {-5, 5},  {-5, 1},
                                    {-10, 1}, {-10, -1}, {-5, -1}, {-5, -5}};
    DrawMarkerPolygon(dc, arrow, 8, tip);

    if (m_yAxis.m_showReferenceValue)
    {
        const wxString text = FormatYAxisLabel(m_yAxis.m_referenceValue);
        const wxSize extent = TextExtent(dc, text);
        DrawPlotText(dc, text, wxPoint(tip.x + m_yReferenceTextGap, tip.y - extent.y / 2));
    }

    if (dragging)
    {
        dc.SetPen(wxPen(m_yAxis.m_referenceColour, 1, wxPENSTYLE_DOT));
        dc.DrawLine(tip.x, tip.y, m_graphRect.x + m_graphRect.width - 1, tip.y);
    }
    else if (m_yAxis.m_referencePosition < 0)
    {
        static const wxPoint down[] = {{0, 0}, {-5, -5}, {5, -5}, {0, 0}};
        DrawMarkerPolygon(dc, down, 4, wxPoint(m_graphRect.x - 6, m_graphRect.y + m_graphRect.height + 5));
    }
    else if (m_yAxis.m_referencePosition > m_divisionCount)
    {
        static const wxPoint up[] = {{0, 0}, {-5, 5}, {5, 5}, {0, 0}};
        DrawMarkerPolygon(dc, up, 4, wxPoint(m_graphRect.x - 6, m_graphRect.y - 6));
    }
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
}

void CUIPlotCanvas::DrawZoomBox(wxDC& dc)
{
    if (m_zoomBoxStart == m_zoomBoxEnd)
        return;
    dc.SetPen(wxPen(m_zoomBoxColour, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(std::min(m_zoomBoxStart.x, m_zoomBoxEnd.x), std::min(m_zoomBoxStart.y, m_zoomBoxEnd.y),
                     std::abs(m_zoomBoxEnd.x - m_zoomBoxStart.x) + 1,
                     std::abs(m_zoomBoxEnd.y - m_zoomBoxStart.y) + 1);
    dc.SetPen(wxNullPen);
}

void CUIPlotCanvas::DrawGraphOnCanvas(wxDC& dc)
{
    dc.SetPen(wxPen(*wxGREEN, 1, wxPENSTYLE_SOLID));
    const int x0 = XValueToPixel(0);
    const int y0 = YValueToPixel(0);
    const int dx = XValueToPixel(5) - x0;
    const int dy = YValueToPixel(10) - y0;
    const wxPoint points[] = {{x0, y0},
                              {x0 + dx, y0 + dy},
                              {x0 + 2 * dx, y0 + dy},
                              {x0 + 3 * dx, y0 + 2 * dy},
                              {x0 + 5 * dx, y0 + 3 * dy}};
    dc.DrawLines(5, points);
    dc.SetPen(wxNullPen);
}

void CUIPlotCanvas::DrawArrowHead(wxDC& dc, int direction, const wxColour& colour, int x, int y, int size)
{
    wxPoint corners[2] = {{0, 0}, {0, 0}};
    switch (direction)
    {
    case 0:
        corners[0] = {-size, size};
        corners[1] = {size, size};
        break;
    case 1:
        corners[0] = {-size, -size};
        corners[1] = {size, -size};
        break;
    case 2:
        corners[0] = {size, -size};
        corners[1] = {size, size};
        break;
    case 3:
        corners[0] = {-size, -size};
        corners[1] = {-size, size};
        break;
    default:
        break;
    }
    const wxPoint triangle[] = {{0, 0}, corners[0], corners[1]};
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawPolygon(3, triangle, x, y);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}
} // namespace HvZOR
