// Trace display: the two drawing hooks, the trace polylines, the trigger
// marks and the markers.
#include "UITraceDisplay.h"

#include "CSRepository.h"
#include "ColourScheme.h"
#include "PulseParams.h"
#include "TraceDisplayWindow.h"
#include "TraceEntities.h"
#include "TraceGraphDrawing.h"
#include "TraceMarkerEvaluation.h"
#include "TracePulseFeeds.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceMarkerEntity.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>

namespace HvZOR
{
namespace
{
constexpr int ARROW_SIZE = 5;
// The marker strips' alpha.
constexpr unsigned char STRIP_ALPHA = 100;
// Below this time per division no pulse annotation is drawn (2 to the -23).
constexpr double PULSE_MIN_TIME_PER_DIV = 1.1920928955078125e-07;

// Converts to int within plus or minus FarPixel. The limits come before the cast because
// converting a double too large for int is undefined. The negated comparison also catches a value
// that is no number and sends it to -FarPixel, which DrawPolyline relies on.
int ToPixel(double value)
{
    if (!(value > -FarPixel))
        return -FarPixel;
    return static_cast<int>(std::min(value, static_cast<double>(FarPixel)));
}

wxColour SchemeColour(int id)
{
    return CColourScheme::GetScheme()->GetColour(id);
}

// Just these two kinds have a place on one axis and can be shown as a vertical or horizontal line.
bool IsTimeOrPowerKind(const CUITraceMarker& marker)
{
    const int kind = marker.GetValueKind();
    return kind == CUITraceMarker::VALUE_KIND_TIME || kind == CUITraceMarker::VALUE_KIND_POWER;
}

// A marker is absolute when it names no other marker as its reference.
bool IsAbsolute(const CUITraceMarker& marker)
{
    return marker.GetReferenceName() == NoneText;
}
} // namespace

// Spreads the samples evenly so that the first lies on xFirst and the last on xLast, then adds the
// drag offset. Five samples from 0 to 100 get a step of 25 and fall on 0, 25, 50, 75 and 100.
// Heights count upwards from the graph's bottom: a value of -40 with the bottom at -70 and 5
// pixels per unit lands at 150.
void ComputeTracePoints(int xFirst, int xLast, double xOffset, double yBottom, double pixelsPerUnit,
                        const double* values, int count, wxPoint* points)
{
    count = std::clamp(count, 0, TraceMaxPoints);
    // The divisor is the number of gaps, one less than the number of samples; a single sample has
    // no gap and gets step 0 instead of a division by zero.
    const double step = count > 1 ? static_cast<double>(xLast - xFirst) / (count - 1) : 0.0;
    for (int i = 0; i < count; ++i)
        points[i] = wxPoint(ToPixel(i * step + xFirst + xOffset), ToPixel((values[i] - yBottom) * pixelsPerUnit));
}

CUIGraphTrace::CUIGraphTrace(ITraceDisplayWindow* window, CUITraceDisplay* display)
    : m_frame(window), m_display(display)
{
}

// Reads point count and colour from the window's records at each call, so a changed configuration
// shows with the next paint. The count is stored because DrawPolyline uses it, and it is limited
// to the size of the point buffer.
void CUIGraphTrace::Draw(wxDC& dc, int xFirst, int xLast, double yBottom, double pixelsPerUnit,
                         const double* values, int traceIndex)
{
    m_pointCount = std::clamp(m_frame->GetDiagramRecord().GetHorResolution(), 0, TraceMaxPoints);
    const wxColour colour = traceIndex < TraceFirstMathTrace
                                ? m_frame->GetTraceRecord(traceIndex).Colour
                                : m_frame->GetMathRecord(traceIndex - TraceFirstMathTrace).Colour;
    // The pen is kept between paints and rebuilt when the colour has changed or none exists yet.
    if (!m_pen.IsOk() || m_pen.GetColour() != colour)
        m_pen = wxPen(colour, 1, wxPENSTYLE_SOLID);
    dc.SetPen(m_pen);
    DrawPolyline(dc, xFirst, xLast, yBottom, pixelsPerUnit, values);
    dc.SetPen(wxNullPen);
}

void CUIGraphTrace::DrawPolyline(wxDC& dc, int xFirst, int xLast, double yBottom, double pixelsPerUnit,
                                 const double* values)
{
    // A line needs two points.
    if (m_pointCount <= 1)
        return;
    wxPoint* points = m_display->m_tracePoints.get();
    ComputeTracePoints(xFirst, xLast, m_xOffset, yBottom, pixelsPerUnit, values, m_pointCount, points);
    // A level beyond the scale (0 W between pulses among them) is drawn
    // along the graph's edge, as a scope shows a clipped signal: below it
    // on the lowest row, just above the frame's bottom line, above it on
    // the top row. A sample that is no number has no level and stays off
    // the graph.
    const int topRow = std::max(m_display->m_graphRectOfStep.height - 1, 0);
    // Limits y alone; x may lie outside the graph when the data begins before the visible time.
    // With a height of 300 the top row is 299, so 450 becomes 299 and -20 becomes 0. A sample that
    // is no number keeps the -FarPixel it got from ToPixel.
    for (int i = 0; i < m_pointCount; ++i)
        if (!std::isnan(values[i]))
            points[i].y = std::clamp(points[i].y, 0, topRow);
    m_display->m_densePolyline.DrawPoints(dc, points, static_cast<size_t>(m_pointCount));
}

// Draws from back to front: traces, gates, time slots, markers, and last the pulse annotations.
// Everything that depends on samples and overlays happens under the display lock; calls that may
// need the window's own lock come after it is released.
void CUITraceDisplay::DrawGraphOnCanvas(wxDC& dc)
{
    if (!m_frame)
        return;
    const CUITraceDiagDlgEntity& diagram = m_frame->GetDiagramRecord();
    bool shown[4] = {};
    {
        CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::DrawGraphOnCanvas", __LINE__);
        // Inside the graph, coordinates start at 0, 0 in the graph's corner. DrawOutsideGraph sets
        // the same member to the rectangle in client coordinates, so the member is valid for the
        // current step only.
        m_graphRectOfStep = wxRect(0, 0, m_graphRect.width, m_graphRect.height);
        DrawTraces(dc);
        const bool alpha = m_frame->UseAlpha();
        for (int g = 0; g < GATE_COUNT; ++g)
        {
            if (diagram.ViewGate[g])
                m_overlays[g]->Draw(dc, m_graphRectOfStep, g, alpha);
        }
        if (diagram.TimeSlotViewable)
            m_timeSlotOverlay->Draw(dc, m_graphRectOfStep, alpha);
        if (m_markers)
        {
            // The markers are evaluated under the same lock as the traces were drawn and before
            // they are drawn themselves, so their positions match the samples in this picture.
            CTraceMarkerEvaluator evaluator(*this, *m_markers, m_frame->GetMesialReferencePercent());
            evaluator.EvaluateMarkers();
            DrawMarkersInGraph(dc);
        }
        // Keeps the shown flags for the annotations below, which are drawn after the lock has been
        // released.
        std::copy(m_traceShown, m_traceShown + 4, shown);
    }
    // The marker table is written under the window's configuration lock,
    // which is never taken while lock 7 is held.
    if (m_markers)
        m_frame->OnMarkersEvaluated();

    // Annotations are left out in an inactive measurement window and at very small time scales.
    // The negated comparison also returns if the time per division is no number.
    if (!m_frame->IsActiveMeasurementWindow() || !(m_xAxis.m_valuePerDivision > PULSE_MIN_TIME_PER_DIV))
        return;
    // The pulse test takes the channels as one array, so the records are copied together before
    // the loop.
    CUITraceConfigDlgEntity traces[TraceFeedCount];
    for (int i = 0; i < TraceFeedCount; ++i)
        traces[i] = m_frame->GetTraceRecord(i);
    for (int i = 0; i < 4; ++i)
    {
        const CUITraceConfigDlgEntity& record = traces[i];
        // A channel gets annotations when its curve is shown and viewed, without max hold, with
        // pulse analysis on and with valid pulse results.
        if (shown[i] && record.View && !record.MaxHold && IsPulseAnalysisOn(diagram, traces, i) &&
            m_frame->GetPulseParams(i).m_valid)
            DrawPulseAnnotations(dc, m_graphRectOfStep, i);
    }
}

// Requires the display lock, which DrawGraphOnCanvas holds around the call. The curve is placed by
// the start and stop time of the data, not by the edges of the graph, so after a pan the old
// samples stay at their own times until new ones arrive.
void CUITraceDisplay::DrawTraces(wxDC& dc)
{
    const int xFirst = XValueToPixel(m_dataTimeStart);
    const int xLast = XValueToPixel(m_dataTimeStop);
    const double pixelsPerUnit = GetYPixelsPerUnit();
    const double yBottom = m_yAxis.GetStartValue();
    const STraceWindowFlags& flags = m_frame->GetFlags();
    const bool autoTrigger = flags.TriggerMode.load() == 0;
    for (int i = 0; i < TraceDisplayTraceCount; ++i)
    {
        // Cleared first, so a trace skipped below reports no drawn block; OnPaintTraces copies
        // these numbers into the paint record.
        m_drawingBlocks[i] = 0;
        if (!m_traceShown[i] || !m_traceValid[i])
            continue;
        // In trigger mode 0 a measured trace still waiting for a new block is left out, so the
        // curve taken with earlier settings does not reappear. In the other modes, and for math
        // traces, the last curve stays visible.
        if (i < TraceFirstMathTrace && autoTrigger && flags.AwaitNewTrace[i].load())
            continue;
        m_traces[i]->Draw(dc, xFirst, xLast, yBottom, pixelsPerUnit, GetSamples(i), i);
        // Noted under the same lock as the samples, so the number belongs to the block that was
        // just drawn.
        m_drawingBlocks[i] = m_intakeBlocks[i];
    }
}

// Draws the marks in and around the frame in client coordinates, where y grows downwards, under
// one lock for the whole step.
void CUITraceDisplay::DrawOutsideGraph(wxDC& dc)
{
    if (!m_frame)
        return;
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::DrawOutsideGraph", __LINE__);
    m_graphRectOfStep = m_graphRect;
    const wxRect& rect = m_graphRect;
    const int x = TimeToClientX(m_triggerTimeMark.m_time);
    // The last column belongs to the graph: a rectangle at x 43 with width 500 ends at 542, hence
    // the minus 1 here and in the methods below.
    if (rect.x <= x && x <= rect.x + rect.width - 1)
        m_triggerTimeMark.Draw(dc, x, rect.y, rect);
    DrawTriggerDelayMarks(dc);
    if (m_showTriggerLevel)
        DrawTriggerLevelMarks(dc);
    DrawMarkersOutsideGraph(dc);
}

// Lets channels that share a sensor share one mark. With channels 0 and 2 on the same sensor, 2
// answers false while 0 counts and true once 0 is switched off. The flag chooses whether viewed or
// selected channels count. The channel itself is not tested for it; callers do that first.
bool CUITraceDisplay::IsFirstChannelOfSensor(int trace, bool byView) const
{
    for (int k = 0; k < trace; ++k)
    {
        const CUITraceConfigDlgEntity& record = m_frame->GetTraceRecord(k);
        const bool counts = byView ? record.View : record.IsSelected;
        if (counts && SensorName(k) == SensorName(trace))
            return false;
    }
    return true;
}

void CUITraceDisplay::DrawTriggerDelayMarks(wxDC& dc)
{
    const wxRect& rect = m_graphRect;
    const int right = rect.x + rect.width - 1;
    // Counts down so that lower channels are drawn later and lie on top where marks overlap.
    for (int i = 3; i >= 0; --i)
    {
        const CUITraceConfigDlgEntity& record = m_frame->GetTraceRecord(i);
        if (!record.IsSelected || !IsFirstChannelOfSensor(i, false))
            continue;
        CUITriggerMark& mark = *m_triggerMarks[i];
        const int x = TimeToClientX(mark.m_position);
        wxColour colour;
        const bool hasColour = ChannelColourForSensor(SensorName(i), colour);
        // When no viewed channel lends its colour, the mark falls back to its own.
        if (!hasColour)
            colour = mark.m_colour;
        if (rect.x <= x && x <= right)
        {
            mark.Draw(dc, x, rect.y, rect, colour);
            const CUITriggerLevelMark& level = *m_triggerLevelMarks[i];
            const int y = LevelToClientY(level.m_level);
            // The small diamond shows where delay and level cross. It requires a viewed channel
            // with an internal source and a crossing strictly inside the frame, so it never sits
            // on the border lines.
            if (record.View && level.m_internalSource && rect.x < x && x < right && rect.y < y &&
                y < rect.y + rect.height - 1)
            {
                dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                const wxPoint diamond[] = {{x - 3, y}, {x, y + 3}, {x + 3, y}, {x, y - 3}};
                dc.DrawPolygon(4, diamond);
                dc.SetPen(wxNullPen);
                dc.SetBrush(wxNullBrush);
            }
        }
        else if (x < rect.x)
            DrawArrowHead(dc, 2, colour, rect.x - 6, rect.y - 6, ARROW_SIZE);
        else
            DrawArrowHead(dc, 3, colour, right + 5, rect.y - 6, ARROW_SIZE);
    }
}

// Follows the delay marks but goes by viewed instead of selected channels, and skips channels
// without an internal source. A level outside the scale also gets an arrow at the right edge, at
// the top or the bottom.
void CUITraceDisplay::DrawTriggerLevelMarks(wxDC& dc)
{
    const wxRect& rect = m_graphRect;
    const int right = rect.x + rect.width - 1;
    const int bottom = rect.y + rect.height - 1;
    const wxString& unit = GetYUnit();
    for (int i = 3; i >= 0; --i)
    {
        const CUITraceConfigDlgEntity& record = m_frame->GetTraceRecord(i);
        CUITriggerLevelMark& mark = *m_triggerLevelMarks[i];
        if (!record.View || !mark.m_internalSource || !IsFirstChannelOfSensor(i, true))
            continue;
        const int y = LevelToClientY(mark.m_level);
        wxColour colour;
        if (!ChannelColourForSensor(SensorName(i), colour))
            colour = mark.m_colour;
        mark.Draw(dc, rect, y, unit, m_mousePos.x, colour);
        // In client coordinates a smaller y is higher, so this is the case of a level above the
        // graph.
        if (y < rect.y)
            DrawArrowHead(dc, 0, colour, right + 5, rect.y - 6, ARROW_SIZE);
        else if (y > bottom)
            DrawArrowHead(dc, 1, colour, right + 5, bottom + 5, ARROW_SIZE);
    }
}

// A marker on a trace takes that trace's colour; one without a trace, or with an index out of
// range, gets the scheme's marker colour.
wxColour CUITraceDisplay::MarkerColour(const CUITraceMarker& marker) const
{
    const int trace = marker.GetTraceIndex();
    if (trace >= 0 && trace < TraceFirstMathTrace)
        return m_frame->GetTraceRecord(trace).Colour;
    if (trace >= TraceFirstMathTrace && trace < TraceDisplayTraceCount)
        return m_frame->GetMathRecord(trace - TraceFirstMathTrace).Colour;
    return SchemeColour(ZORCOL_MRK);
}

// A marker tied to no trace counts as viewed, since no trace can hide it. Otherwise its index must
// be valid and its trace in view; the validity test comes first.
bool CUITraceDisplay::IsMarkerTraceViewed(const CUITraceMarker& marker) const
{
    const int trace = marker.GetTraceIndex();
    if (trace == CUITraceMarker::NO_TRACE)
        return true;
    return marker.IsTraceIndexValid() && IsTraceViewed(trace);
}

// Works in graph coordinates with y growing upwards and runs under the caller's lock. The guide
// line comes first, so the marker lines and symbols are drawn over it.
void CUITraceDisplay::DrawMarkersInGraph(wxDC& dc)
{
    const int w = m_graphRectOfStep.width;
    const int h = m_graphRectOfStep.height;
    const wxString& unit = GetYUnit();

    // The guide line of the selected marker, else of the marker under the
    // mouse.
    const CUITraceMarker* guide = nullptr;
    // The first pass looks for a selected marker, and the second, for the one under the mouse,
    // runs only if the first found none. Within a pass the first match in list order wins.
    for (int pass = 0; pass < 2 && !guide; ++pass)
    {
        for (auto* node = m_markers->GetFirst(); node; node = node->GetNext())
        {
            const CUITraceMarker& marker = *node->GetData();
            if (!marker.IsVisible() || !marker.IsValid() || !IsTimeOrPowerKind(marker))
                continue;
            // A selected marker gets its guide even if its trace is not in view; a hovered one
            // must belong to a viewed trace.
            const bool candidate = pass == 0 ? marker.IsSelected()
                                             : IsMarkerTraceViewed(marker) && IsOnMarker(m_mousePos, marker);
            if (candidate)
            {
                guide = &marker;
                break;
            }
        }
    }
    if (guide)
    {
        dc.SetPen(wxPen(MarkerColour(*guide), 1, wxPENSTYLE_DOT));
        if (guide->GetValueKind() == CUITraceMarker::VALUE_KIND_TIME)
        {
            // Clamped because a marker far outside the visible range could give a coordinate the
            // drawing calls cannot handle.
            const int x = ClampPixel(XValueToPixel(guide->GetTimePosition()));
            dc.DrawLine(x, 0, x, h);
        }
        else
        {
            const int y = ClampPixel(YValueToPixel(guide->GetPowerLevelIn(unit)));
            dc.DrawLine(0, y, w, y);
        }
        dc.SetPen(wxNullPen);
    }

    const wxColour stripColour = SchemeColour(ZORCOL_MRK);
    // Two translucent strips, 3 pixels across, are prepared at the graph's present size before the
    // loop and shared by all markers: one upright, one lying.
    PrepareShading(m_markerStrips[0], wxSize(3, h), stripColour, STRIP_ALPHA);
    PrepareShading(m_markerStrips[1], wxSize(w, 3), stripColour, STRIP_ALPHA);

    for (auto* node = m_markers->GetFirst(); node; node = node->GetNext())
    {
        const CUITraceMarker& marker = *node->GetData();
        if (!marker.IsVisible() || !marker.IsValid() || !IsMarkerTraceViewed(marker))
            continue;
        const wxColour colour = MarkerColour(marker);
        const int x = ClampPixel(XValueToPixel(marker.GetTimePosition()));
        const int y = ClampPixel(YValueToPixel(marker.GetPowerLevelIn(unit)));
        if (marker.GetTraceIndex() == CUITraceMarker::NO_TRACE)
        {
            // A selected marker gets no solid line or strip here; the dotted guide above stands
            // for the first selected one.
            if (!IsTimeOrPowerKind(marker) || marker.IsSelected())
                continue;
            const bool time = marker.GetValueKind() == CUITraceMarker::VALUE_KIND_TIME;
            dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
            if (time)
                dc.DrawLine(x, 0, x, h);
            else
                dc.DrawLine(0, y, w, y);
            dc.SetPen(wxNullPen);
            const wxBitmap strip(m_markerStrips[time ? 0 : 1]);
            CClientCoordinates client(dc);
            // Centres the 3-pixel strip on the line. A bitmap is placed by its upper left corner,
            // so a time marker at x 100 covers 99 to 101. As y grows upwards here, the lying strip
            // starts at y + 1 and reaches down to y - 1.
            dc.DrawBitmap(strip, time ? client(x - 1, h) : client(0, y + 1));
            continue;
        }
        const bool absolute = IsAbsolute(marker);
        // An absolute marker needs 8 rows of the graph below its point, a relative one 8 rows
        // above. With a height of 300, a point at 295 is accepted for an absolute marker and
        // refused for a relative one. A marker that fails in height alone gets neither symbol nor
        // arrow; the arrows stand for times left or right of the graph.
        const bool inside = 0 <= x && x <= w && (absolute ? 8 <= y && y <= h : 0 <= y && y <= h - 8);
        if (inside)
        {
            CUIMarkerSymbol symbol;
            symbol.DrawFilled(dc, m_graphRectOfStep, x, y, absolute, m_markers->GetShowNames(), marker.GetName(),
                              colour);
        }
        else if (x < 0)
            DrawArrowHead(dc, 2, colour, 1, 6, ARROW_SIZE);
        else if (x > w)
            DrawArrowHead(dc, 3, colour, w - 2, 6, ARROW_SIZE);
    }
}

// Puts handles on the frame for the markers without a trace: on the top edge for a time, on the
// right edge for a power. Markers on a trace have their symbol inside the graph and are passed
// over.
void CUITraceDisplay::DrawMarkersOutsideGraph(wxDC& dc)
{
    if (!m_markers)
        return;
    const wxRect& rect = m_graphRect;
    const int top = rect.y;
    const int right = rect.x + rect.width - 1;
    const wxColour colour = SchemeColour(ZORCOL_MRK);
    const wxColour background = SchemeColour(ZORCOL_TRCBG);
    const wxString& unit = GetYUnit();
    for (auto* node = m_markers->GetFirst(); node; node = node->GetNext())
    {
        const CUITraceMarker& marker = *node->GetData();
        if (!marker.IsVisible() || !marker.IsValid() || marker.GetTraceIndex() != CUITraceMarker::NO_TRACE)
            continue;
        dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
        // The fill is mixed from marker and background colour and depends on whether the marker is
        // absolute, which tells the two kinds apart although their outline is the same.
        dc.SetBrush(wxBrush(CUIMarkerSymbol::MixedFill(colour, background, IsAbsolute(marker)),
                            wxBRUSHSTYLE_SOLID));
        if (marker.GetValueKind() == CUITraceMarker::VALUE_KIND_TIME)
        {
            const int x = TimeToClientX(marker.GetTimePosition());
            // No handle is drawn for a marker outside the visible range, as it would point at an
            // edge that is not its position.
            if (rect.x <= x && x <= right)
            {
                // The lower tip touches the frame at the marker's time: with the top at 15 the
                // diamond covers rows 7 to 15.
                const wxPoint diamond[] = {{x - 4, top - 4}, {x, top - 8}, {x + 4, top - 4}, {x, top}};
                dc.DrawPolygon(4, diamond);
            }
        }
        else if (marker.GetValueKind() == CUITraceMarker::VALUE_KIND_POWER)
        {
            const int y = LevelToClientY(marker.GetPowerLevelIn(unit));
            if (rect.y <= y && y <= rect.y + rect.height - 1)
            {
                // Turned to the right edge, its left tip reaches one pixel into the frame, at
                // right - 1, and the rest stands in the margin up to right + 7.
                const wxPoint diamond[] = {{right - 1, y}, {right + 3, y + 4}, {right + 7, y}, {right + 3, y - 4}};
                dc.DrawPolygon(4, diamond);
            }
        }
        dc.SetPen(wxNullPen);
        dc.SetBrush(wxNullBrush);
    }
}
} // namespace HvZOR
