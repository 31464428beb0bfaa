/*
 * Paints a bar diagram of time-slot values with a grid, markers and a trigger line, and lets the
 * mouse drag the markers and that line. Painting runs through DrawDiagram, which fits the graph
 * rectangle and the bar geometry to the DC, asks the provider for values and records where markers
 * and trigger line ended up. The mouse handlers test against those recorded positions, so the
 * diagram must have been painted before something can be grabbed. A running drag lives in
 * m_markerDrag or m_triggerDrag; its result reaches the provider when the button is released and
 * is dropped when the mouse capture is lost.
 */
#include "UITimeSlotCanvas.h"

#include "AxisLabelStep.h"

#include "ColourScheme.h"
#include "StaleValues.h"
#include "TimeSlotDataProvider.h"
#include "UIValueFormatter.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

namespace
{
// Scales the three channels by the rest of the percentage and makes the result opaque. With 20
// percent the factor is 0.8, so a channel of 200 becomes 160; fractions are cut off. The
// percentage has to stay between 0 and 100 for the result to fit a byte.
wxColour Darken(const wxColour& colour, double percent)
{
    const double factor = (100.0 - percent) / 100.0;
    return wxColour(static_cast<unsigned char>(colour.Red() * factor),
                    static_cast<unsigned char>(colour.Green() * factor),
                    static_cast<unsigned char>(colour.Blue() * factor), 255);
}

bool SameColour(const wxColour& a, const wxColour& b)
{
    // Two invalid colours count as equal, and GetRGBA is reached only when both are valid, because
    // an invalid wxColour has no channels to compare.
    return a.IsOk() == b.IsOk() && (!a.IsOk() || a.GetRGBA() == b.GetRGBA());
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CUITimeSlotCanvas, wxPanel)
    EVT_PAINT(CUITimeSlotCanvas::OnPaint)
    EVT_ERASE_BACKGROUND(CUITimeSlotCanvas::OnEraseBackground)
    EVT_MOTION(CUITimeSlotCanvas::OnMotion)
    EVT_LEFT_DOWN(CUITimeSlotCanvas::OnLeftDown)
    EVT_LEFT_UP(CUITimeSlotCanvas::OnLeftUp)
    EVT_MOUSE_CAPTURE_LOST(CUITimeSlotCanvas::OnMouseCaptureLost)
    EVT_SIZE(CUITimeSlotCanvas::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

CUITimeSlotCanvas::CUITimeSlotCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxPanel(parent, id, position, size, wxCLIP_CHILDREN, wxS("panel")), m_markerCursor(wxCURSOR_SIZEWE),
      m_triggerCursor(wxCURSOR_SIZENS)
{
    const CColourScheme* scheme = CColourScheme::GetScheme();
    // wxAutoBufferedPaintDC in OnPaint requires this background style; it also stops the system
    // from erasing the window before each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(scheme->GetColour(ZORCOL_TRCBG));
    for (int kind = 0; kind < 3; ++kind)
    {
        m_seriesColours[kind] = *wxBLUE;
        m_seriesBrushes[kind] = *wxBLUE_BRUSH;
    }
    m_markerColour = m_triggerColour = scheme->GetColour(ZORCOL_TSLOTAV);
    m_markerBrush = wxBrush(m_markerColour);
    m_gridColour = scheme->GetColour(ZORCOL_GRID);
}

CUITimeSlotCanvas::~CUITimeSlotCanvas()
{
    // wxWidgets must not be left with a destroyed window on its capture stack, which could happen
    // if the canvas goes away in the middle of a drag.
    if (HasCapture())
        ReleaseMouse();
}

// The order left, top, right, bottom is the index order 0 to 3 that UpdateGraphRect and
// DragTriggerLevel rely on. Unchanged margins cause no repaint.
void CUITimeSlotCanvas::SetMargins(int left, int top, int right, int bottom)
{
    const int margins[4] = {left, top, right, bottom};
    if (std::equal(margins, margins + 4, m_margins))
        return;
    std::copy(margins, margins + 4, m_margins);
    Refresh();
}

void CUITimeSlotCanvas::SetYRange(double minimum, double maximum)
{
    if (minimum == m_yMin && maximum == m_yMax)
        return;
    m_yMin = minimum;
    m_yMax = maximum;
    Refresh();
}

void CUITimeSlotCanvas::SetUnitText(const wxString& unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    Refresh();
}

void CUITimeSlotCanvas::SetGridShown(bool shown)
{
    if (shown == m_gridShown)
        return;
    m_gridShown = shown;
    Refresh();
}

void CUITimeSlotCanvas::SetTriggerLevelShown(bool shown)
{
    if (shown == m_triggerShown)
        return;
    m_triggerShown = shown;
    Refresh();
}

void CUITimeSlotCanvas::SetSeriesColour(int kind, const wxColour& colour)
{
    // Kinds outside 0 to 2 are ignored, since they would index past the colour and brush arrays.
    if (kind < 0 || kind > 2 || SameColour(colour, m_seriesColours[kind]))
        return;
    m_seriesColours[kind] = colour;
    m_seriesBrushes[kind] = wxBrush(colour);
    Refresh();
}

void CUITimeSlotCanvas::SetMarkerColour(const wxColour& colour)
{
    if (SameColour(colour, m_markerColour))
        return;
    m_markerColour = colour;
    m_markerBrush = wxBrush(colour);
    Refresh();
}

void CUITimeSlotCanvas::SetGridColour(const wxColour& colour)
{
    if (SameColour(colour, m_gridColour))
        return;
    m_gridColour = colour;
    Refresh();
}

void CUITimeSlotCanvas::SetTriggerLevelColour(const wxColour& colour, int style)
{
    m_triggerColour = colour;
    m_triggerStyle = style;
    Refresh();
}

// Takes the margins off the given size. A canvas of 536 by 377 with margins 5, 5, 8, 5 gives a
// graph at (5, 5) that is 523 wide and 367 high. Whatever uses m_graph or Axis() depends on this
// having run for the right size first.
void CUITimeSlotCanvas::UpdateGraphRect(const wxSize& size)
{
    m_graph = wxRect(m_margins[0], m_margins[1], size.x - m_margins[2] - m_margins[0],
                     size.y - m_margins[3] - m_margins[1]);
}

void CUITimeSlotCanvas::ComputeBarGeometry(const wxSize& size)
{
    UpdateGraphRect(size);
    if (m_provider)
        m_geometry.Compute(m_graph.width, static_cast<int>(m_provider->GetDisplayedTimeslots().size()));
}

STimeSlotValueAxis CUITimeSlotCanvas::Axis() const
{
    return STimeSlotValueAxis{m_yMin, m_yMax, m_graph.y, m_graph.height};
}

// Draws from back to front: grid and labels, bars with their markers, the trigger line or the drag
// lines, then the notice and the icons. The size comes from the DC and not from the window, so
// that the same code can fill a bitmap of another size.
void CUITimeSlotCanvas::DrawDiagram(wxDC& dc)
{
    const wxSize size = dc.GetSize();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    // Both records are rebuilt while drawing. Without the reset, a marker that is now hidden or a
    // trigger line that has left the scale could still be grabbed at its old place.
    m_markerHits.clear();
    m_triggerLinePosition = wxDefaultPosition;
    dc.Clear();
    ComputeBarGeometry(size);
    DrawGrid(dc);
    DrawYLabels(dc);
    if (m_provider && m_provider->HasData())
    {
        const wxArrayInt& slots = m_provider->GetDisplayedTimeslots();
        for (size_t index = 0; index < slots.size(); ++index)
            DrawSlot(dc, static_cast<int>(index), slots[index], size);
        // During a drag the stored level is not drawn, because DrawTriggerDragLine shows the line
        // at the dragged position instead.
        if (m_triggerShown && m_triggerDrag == wxDefaultPosition)
            DrawTriggerLine(dc, Axis().ValueToY(m_provider->GetTriggerLevel()));
        if (m_markerDrag.Slot != -1)
            DrawMarkerDragLine(dc);
        if (m_triggerDrag != wxDefaultPosition)
            DrawTriggerDragLine(dc);
    }
    if (m_noChannel)
    {
        const wxString text = wxS("No visible channel");
        dc.SetTextForeground(CColourScheme::GetScheme()->GetColour(ZORCOL_TRC5));
        const wxSize extent = dc.GetTextExtent(text);
        dc.DrawText(text, (size.x - extent.x) / 2, size.y / 2 + 10);
    }
    m_statusIcons.Draw(dc);
    dc.DestroyClippingRegion();
    dc.SetBackground(wxNullBrush);
}

void CUITimeSlotCanvas::DrawGrid(wxDC& dc)
{
    dc.SetPen(wxPen(m_gridColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The step stays a double so that rounding does not add up from line to line. The first and
    // last lines are left to the rectangle drawn around the graph at the end.
    const double step = static_cast<double>(m_graph.height) / DIVISIONS;
    const int left = m_graph.x;
    const int right = m_graph.x + m_graph.width - 1;
    for (int k = 1; k < DIVISIONS; ++k)
    {
        const int y = static_cast<int>((m_graph.y - 1 + m_graph.height) - k * step);
        if (m_gridShown)
            dc.DrawLine(left, y, right, y);
        else
        {
            // With the grid switched off, short ticks of seven pixels at both edges still mark the
            // divisions.
            dc.DrawLine(left, y, left + 7, y);
            dc.DrawLine(right - 7, y, right, y);
        }
    }
    dc.DrawRectangle(m_graph);
}

void CUITimeSlotCanvas::DrawYLabels(wxDC& dc)
{
    // Cleared before the early return, so that no rectangles of labels remain once the grid is
    // hidden.
    m_yLabelRects.clear();
    if (!m_gridShown)
        return;
    dc.SetTextForeground(m_gridColour);
    dc.SetFont(CColourScheme::ActiveFont(9));
    CUIValueFormatter formatter;
    // A label above each grid line but the top one, counted from the
    // bottom; as many as there is room for in a low diagram.
    HvZOR::SAxisLabelRoom room;
    room.DivisionCount = DIVISIONS;
    room.PixelsPerDivision = m_graph.height / DIVISIONS;
    room.Gap = 0;
    wxString texts[DIVISIONS];
    for (int division = 0; division < DIVISIONS; ++division)
    {
        const double value = division * (m_yMax - m_yMin) / DIVISIONS + m_yMin;
        formatter.FormatValueTrimmed(m_unit, value, texts[division]);
        room.LabelExtents.push_back(dc.GetTextExtent(texts[division]).y);
    }
    // The top line gets no label, but the list still needs an entry for it: one extent per line
    // makes DIVISIONS + 1, and this one takes no room.
    room.LabelExtents.push_back(0);
    const int step = HvZOR::ChooseAxisLabelStep(room);
    // Labels count up from the bottom while y grows downwards, hence the reversed line number.
    // Division 0 carries m_yMin and sits just above the bottom edge. The step must be at least 1
    // for the loop to end.
    for (int division = 0; division < DIVISIONS; division += step)
    {
        const int line = DIVISIONS - division;
        const wxSize extent = dc.GetTextExtent(texts[division]);
        const wxPoint at(m_graph.x + 2,
                         static_cast<int>(line * m_graph.height / DIVISIONS + m_graph.y - extent.y - 1));
        dc.DrawText(texts[division], at);
        m_yLabelRects.emplace_back(at, extent);
    }
}

// The index is the position among the displayed slots and fixes x; the slot number is what the
// provider is asked for. The active series share the same x and are drawn in the provider's order,
// so a later bar covers the part of an earlier one that it overlaps.
void CUITimeSlotCanvas::DrawSlot(wxDC& dc, int index, int slot, const wxSize& size)
{
    ComputeBarGeometry(size);
    const int x = m_geometry.BarX(index);
    const int bottom = m_graph.y + m_graph.height - 1;
    wxRect bar;
    const wxArrayInt& series = m_provider->GetActiveSeries();
    for (int kind : series)
    {
        if (kind < 0 || kind >= 3)
            continue;
        const wxColour colour = m_seriesColours[kind];
        // Trigger line and markers take the untinted colour of the series drawn last.
        // m_seriesColours itself is not changed, so the stale tint of the bar is worked out afresh
        // from the plain colour at every paint.
        m_triggerColour = m_markerColour = colour;
        m_markerBrush = wxBrush(colour);
        const wxColour barColour = GetBarColour(kind);
        m_seriesBrushes[kind] = wxBrush(barColour);
        int y = Axis().ValueToY(m_provider->GetTimeslotValue(kind, slot));
        bool overRange = false;
        // A value below the scale is held at the bottom edge. One above it is held at the top
        // edge, and its bar is darkened by 20 percent to show that it is cut off.
        if (y > bottom)
            y = bottom;
        if (y < m_graph.y)
        {
            y = m_graph.y;
            overRange = true;
        }
        int width = m_geometry.BarWidth;
        // Keeps the last bar inside the graph. With a graph width of 523, x = 500 and a bar width
        // of 30, the bar shrinks to 22; if nothing is left, no bar is drawn.
        if (x + m_geometry.BarWidth >= m_graph.width)
            width = m_graph.width - x - 1;
        if (width > 0)
        {
            const wxColour fill = overRange ? Darken(barColour, 20.0) : barColour;
            dc.SetBrush(overRange ? wxBrush(fill) : m_seriesBrushes[kind]);
            dc.SetPen(wxPen(fill, 1, wxPENSTYLE_SOLID));
            // The rectangle starts one pixel above the value and ends on the bottom row, so a
            // value at or below the minimum still shows as a bar two pixels high.
            bar = wxRect(x, y - 1, width, bottom - y + 2);
            dc.DrawRectangle(bar);
            dc.SetBrush(wxNullBrush);
            dc.SetPen(wxNullPen);
        }
        // Repeated after each series, because the bar just drawn may have covered the number.
        DrawSlotNumber(dc, x, width, slot);
    }
    // The marker stands on the bar drawn last. The slot whose marker is being dragged is left out,
    // since the drag line represents that marker until it is dropped.
    if (m_provider->IsMarkerShown(slot) && slot != m_markerDrag.Slot)
        DrawMarker(dc, bar, slot);
}

wxColour CUITimeSlotCanvas::GetBarColour(int kind) const
{
    const wxColour& colour = GetSeriesColour(kind);
    return m_valuesStale ? GetStaleTint(colour) : colour;
}

void CUITimeSlotCanvas::DrawSlotNumber(wxDC& dc, int x, int width, int slot)
{
    dc.SetFont(CColourScheme::ActiveFont(2));
    dc.SetTextForeground(Darken(m_gridColour, 20.0));
    const wxString text = wxString::Format(wxS("%d"), slot);
    const int textWidth = dc.GetTextExtent(text).x;
    dc.DrawText(text, x + (width - textWidth) / 2, m_graph.y + m_graph.height - 31);
}

// Draws a triangle pointing down at the bar with the text above it. For a bar at x = 100, y = 200
// and 20 wide, the tip is at (110, 199) and the upper edge runs from 105 to 115 at y = 189. The
// centre is recorded for HitTestMarker, so a marker can be grabbed once it has been painted.
void CUITimeSlotCanvas::DrawMarker(wxDC& dc, const wxRect& bar, int slot)
{
    const int tip = bar.y - 1;
    const int centre = bar.x + bar.width / 2;
    const wxPoint points[3] = {wxPoint(centre, tip), wxPoint(centre - 5, tip - 10), wxPoint(centre + 5, tip - 10)};
    dc.SetBrush(m_markerBrush);
    dc.SetPen(wxPen(m_markerColour, 1, wxPENSTYLE_SOLID));
    dc.DrawPolygon(3, points, 0, 0, wxWINDING_RULE);
    dc.SetFont(CColourScheme::ActiveFont(2));
    dc.SetTextForeground(m_markerColour);
    const wxString text = m_provider->GetMarkerText(slot);
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, centre - extent.x / 2, tip - 10 - extent.y);
    m_markerHits[slot] = SMarkerHit{slot, centre, tip + 5};
}

// Only a line within the scale sets m_triggerLinePosition. Off the scale an arrow is drawn instead
// and the position stays at wxDefaultPosition, which HitTestTriggerLine takes as nothing to grab.
void CUITimeSlotCanvas::DrawTriggerLine(wxDC& dc, int y)
{
    if (y > m_graph.height)
    {
        DrawTriggerOffScale(dc, true);
        return;
    }
    if (y <= 0)
    {
        DrawTriggerOffScale(dc, false);
        return;
    }
    wxPen pen(m_triggerColour, 1, wxPENSTYLE_USER_DASH);
    // wxPen keeps a pointer to the dash array and no copy, so the array has to outlive the pen and
    // its copies; static storage sees to that.
    static wxDash dots[2] = {0, 2};
    pen.SetDashes(2, dots);
    dc.SetPen(pen);
    dc.DrawLine(m_graph.x, y, m_graph.x + m_graph.width - 1, y);
    dc.SetPen(wxNullPen);
    m_triggerLinePosition = wxPoint(0, y);
    DrawTriggerHandle(dc, y);
}

// The handle is a square as high as its letter. It begins at the right edge of the graph and
// reaches into the margin, which is why the trigger hit tests extend six pixels beyond that edge.
void CUITimeSlotCanvas::DrawTriggerHandle(wxDC& dc, int y)
{
    if (y <= 0 || y > m_graph.height)
        return;
    dc.SetFont(wxFont(6, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    const int h = dc.GetTextExtent(wxS("T")).y;
    const int x = m_graph.x + m_graph.width - 1;
    dc.SetBrush(wxBrush(m_triggerColour));
    dc.SetPen(wxPen(m_triggerColour));
    dc.DrawRectangle(x, y - h / 2, h, h);
    dc.SetTextForeground(CColourScheme::GetScheme()->GetColour(ZORCOL_TRCBG));
    dc.DrawText(wxS("T"), x + 2, y - h / 2);
}

void CUITimeSlotCanvas::DrawTriggerOffScale(wxDC& dc, bool below)
{
    dc.SetFont(CColourScheme::ActiveFont(2));
    dc.SetBrush(wxBrush(m_triggerColour));
    dc.SetPen(wxPen(m_triggerColour));
    dc.SetTextForeground(m_triggerColour);
    const int h = m_graph.height;
    if (below)
    {
        const wxPoint points[3] = {wxPoint(0, h), wxPoint(6, h), wxPoint(3, h + 6)};
        dc.DrawPolygon(3, points, 2, 0);
        dc.DrawText(wxS("T"), 3, h);
    }
    else
    {
        const wxPoint points[3] = {wxPoint(3, 0), wxPoint(0, 6), wxPoint(6, 6)};
        dc.DrawPolygon(3, points, 2, 0);
        dc.DrawText(wxS("T"), 3, dc.GetTextExtent(wxS("T")).y + 3);
    }
}

void CUITimeSlotCanvas::DrawTriggerDragLine(wxDC& dc)
{
    const int y = m_triggerDrag.y;
    wxPen pen(m_triggerColour, 1, wxPENSTYLE_USER_DASH);
    static wxDash dots[2] = {0, 2};
    pen.SetDashes(2, dots);
    dc.SetPen(pen);
    dc.DrawLine(m_graph.x, y, m_graph.x + m_graph.width - 1, y);
    dc.SetPen(wxNullPen);
    DrawTriggerHandle(dc, y);
    if (!m_provider)
        return;
    dc.SetFont(CColourScheme::ActiveFont(2));
    dc.SetTextForeground(m_triggerColour);
    const wxString text = FormatTriggerLevel();
    const wxSize extent = dc.GetTextExtent(text);
    const int half = m_graph.width / 2;
    // Centres the text in the right half of the graph, above the line. With a width of 523 the
    // half is 261, so a text 61 wide starts at 361.
    dc.DrawText(text, half + (half - extent.x) / 2, y - extent.y);
}

void CUITimeSlotCanvas::DrawMarkerDragLine(wxDC& dc)
{
    dc.SetPen(wxPen(CColourScheme::GetScheme()->GetColour(ZORCOL_TSLOTMRK), 1, wxPENSTYLE_DOT_DASH));
    dc.DrawLine(m_markerDrag.X, 1, m_markerDrag.X, m_graph.height + 1);
    dc.SetPen(wxNullPen);
}

wxString CUITimeSlotCanvas::FormatTriggerLevel() const
{
    if (!m_provider)
        return wxString();
    // While the line is being dragged the provider still has the old level, so the dragged one is
    // shown.
    return m_provider->FormatValue(m_levelChanged ? m_draggedLevel : m_provider->GetTriggerLevel());
}

// --- Hit tests (client size)

const CUITimeSlotCanvas::SMarkerHit* CUITimeSlotCanvas::HitTestMarker(int x, int y)
{
    // Worked out again from the client size, because the last DrawDiagram may have drawn into a
    // bitmap and left m_graph with that size.
    UpdateGraphRect(GetClientSize());
    if (!IsInMarkerArea(wxPoint(x, y)))
        return nullptr;
    for (const auto& entry : m_markerHits)
        if (std::abs(entry.second.X - x) < 5)
            return &entry.second;
    return nullptr;
}

bool CUITimeSlotCanvas::IsInMarkerArea(const wxPoint& point)
{
    UpdateGraphRect(GetClientSize());
    return wxRect(m_graph.x + TIMESLOT_LABEL_COLUMN, m_graph.y, m_graph.width, m_graph.height).Contains(point);
}

bool CUITimeSlotCanvas::IsInTriggerArea(const wxPoint& point)
{
    UpdateGraphRect(GetClientSize());
    return wxRect(m_graph.x, m_graph.y, m_graph.width + 6, m_graph.height).Contains(point);
}

bool CUITimeSlotCanvas::HitTestTriggerLine(const wxPoint& point)
{
    if (m_triggerLinePosition == wxDefaultPosition)
        return false;
    UpdateGraphRect(GetClientSize());
    // Nine rows high: a line at y = 100 can be grabbed from 96 to 104.
    return wxRect(m_graph.x, m_triggerLinePosition.y - 4, m_graph.width + 6, 9).Contains(point);
}

// --- Mouse

void CUITimeSlotCanvas::Hover(const wxPoint& point)
{
    // Markers come before the trigger line where the two overlap, in the same order as OnMotion
    // tries them.
    if (HitTestMarker(point.x, point.y))
    {
        SetCursor(m_markerCursor);
        UnsetToolTip();
    }
    else if (m_provider && m_triggerShown && HitTestTriggerLine(point))
    {
        SetCursor(m_provider->IsTriggerLevelLocked() ? *wxSTANDARD_CURSOR : m_triggerCursor);
        SetToolTip(wxS("Trigger Level ") + FormatTriggerLevel());
    }
    else
    {
        SetCursor(*wxSTANDARD_CURSOR);
        UnsetToolTip();
    }
}

void CUITimeSlotCanvas::OnMotion(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    if (!event.LeftIsDown())
    {
        Hover(point);
        return;
    }
    const bool dragging = event.Dragging();
    // Once the trigger line is being dragged, markers are not tried, so passing over one does not
    // pick it up. OnLeftDown also comes through here with dragging false: that call grabs the
    // object and captures the mouse, and later motion events move it.
    if (!(m_triggerDrag == wxDefaultPosition && DragMarker(point.x, point.y, dragging)))
    {
        if (!DragTriggerLevel(point.x, point.y, dragging))
            return;
    }
    if (!dragging && !HasCapture())
        CaptureMouse();
}

void CUITimeSlotCanvas::OnLeftDown(wxMouseEvent& event)
{
    // A press and release without movement must not write a level, and DropTriggerLevel decides
    // that by this flag.
    m_levelChanged = false;
    OnMotion(event);
}

bool CUITimeSlotCanvas::DragMarker(int x, int y, bool dragging)
{
    if (m_markerDrag.Slot == -1)
    {
        const SMarkerHit* hit = HitTestMarker(x, y);
        if (!hit)
            return false;
        // A copy is needed, since the repaint requested below clears m_markerHits and would leave
        // a pointer into it dangling.
        m_markerDrag = *hit;
    }
    // Outside the marker area the drag goes on, but the line stays at its last position inside.
    if (dragging && IsInMarkerArea(wxPoint(x, y)))
    {
        m_markerDrag.X = x;
        m_markerDrag.Y = y;
        m_markerHits[m_markerDrag.Slot] = SMarkerHit{m_markerDrag.Slot, x, y};
    }
    SetCursor(m_markerCursor);
    Refresh();
    return true;
}

bool CUITimeSlotCanvas::DragTriggerLevel(int x, int y, bool dragging)
{
    UnsetToolTip();
    if (!m_provider || !m_triggerShown)
        return false;
    // A running drag stays active even when the mouse has left the nine rows around the line.
    const bool active = m_triggerDrag != wxDefaultPosition || HitTestTriggerLine(wxPoint(x, y));
    if (m_provider->IsTriggerLevelLocked())
    {
        if (active)
        {
            SetCursor(*wxSTANDARD_CURSOR);
            SetToolTip(wxS("Trigger Locked"));
        }
        return false;
    }
    if (!active)
        return false;
    // A repaint during the drag resets m_triggerLinePosition, and then the position already in
    // m_triggerDrag is kept.
    if (m_triggerLinePosition != wxDefaultPosition)
        m_triggerDrag = m_triggerLinePosition;
    if (dragging && IsInTriggerArea(wxPoint(x, y)))
    {
        const wxSize size = GetClientSize();
        UpdateGraphRect(size);
        const double value = Axis().YToValue(y, size.y, m_margins[3]);
        double bound = value;
        m_provider->ClampTriggerLevel(value, &bound);
        m_levelChanged = true;
        m_draggedLevel = bound;
        // The position is derived from the clamped level and not from the mouse, so the line stops
        // at the limit while the mouse moves on.
        m_triggerLinePosition = m_triggerDrag = wxPoint(x, Axis().ValueToY(bound));
    }
    SetCursor(m_triggerCursor);
    Refresh();
    return true;
}

// Both drops do nothing when their drag is not running, so a plain click passes through. The
// capture is checked because releasing a mouse that is not captured is an error in wxWidgets.
void CUITimeSlotCanvas::OnLeftUp(wxMouseEvent& event)
{
    DropMarker(event.GetX(), event.GetY());
    DropTriggerLevel();
    SetCursor(*wxSTANDARD_CURSOR);
    if (HasCapture())
        ReleaseMouse();
    UnsetToolTip();
}

void CUITimeSlotCanvas::DropMarker(int x, int y)
{
    if (m_markerDrag.Slot == -1)
        return;
    if (m_provider)
    {
        UpdateGraphRect(GetClientSize());
        // The result is an index among the displayed slots and has to be translated: with slots 2,
        // 3 and 4 shown, index 1 means slot 3. At -1 or past the end of the list the marker stays
        // in its slot.
        const int index = m_geometry.SlotIndexAt(x - m_graph.x);
        const wxArrayInt& slots = m_provider->GetDisplayedTimeslots();
        if (index != -1 && static_cast<size_t>(index) < slots.size())
            m_provider->MoveMarker(m_markerDrag.Slot, slots[index]);
    }
    m_markerDrag = SMarkerHit();
    Refresh();
}

void CUITimeSlotCanvas::DropTriggerLevel()
{
    if (m_triggerDrag != wxDefaultPosition)
    {
        if (m_provider)
        {
            // The provider receives the level once, at the end of the drag, and only if the line
            // was really moved.
            if (m_levelChanged)
                m_provider->SetTriggerLevel(m_draggedLevel);
            m_triggerDrag = wxDefaultPosition;
            Refresh();
        }
    }
    m_levelChanged = false;
}

// wxWidgets expects a window that captures the mouse to handle this event. The drag is abandoned
// without telling the provider, and there is no capture left to release.
void CUITimeSlotCanvas::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    m_markerDrag = SMarkerHit();
    m_triggerDrag = wxDefaultPosition;
    m_levelChanged = false;
}

void CUITimeSlotCanvas::OnPaint(wxPaintEvent&)
{
    ++m_paintCount;
    wxAutoBufferedPaintDC dc(this);
    DrawDiagram(dc);
}

void CUITimeSlotCanvas::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // The width of every bar depends on the size, so the whole canvas is repainted and not just
    // the newly exposed strip.
    Refresh();
}
