// Trace display: what lies under the mouse (hit tests and tooltips) and the
// end of the drags on a release or a lost capture.
#include "UITraceDisplay.h"

#include "CSRepository.h"
#include "TraceDisplayWindow.h"
#include "TraceEntities.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceMarkerEntity.h"

#include <cmath>

namespace HvZOR
{
namespace
{
// How far from a level mark the pointer still hits it.
constexpr int LEVEL_HIT_DISTANCE = 5;
// Half size of the square that hits a marker.
constexpr int MARKER_HIT_HALF_SIZE = 4;
} // namespace

// The delay marks sit in the strip above the graph, so a point at or below the graph's top edge is
// turned away before the traces are looked at. The result is the trace index, 0 to 3, or -1 for no
// hit. Where marks overlap, the selected trace with the lowest index wins.
int CUITraceDisplay::FindTriggerDelayMarkAt(const wxPoint& point) const
{
    if (point.y >= m_graphRect.y)
        return -1;
    for (int i = 0; i < 4; ++i)
    {
        if (!m_frame->GetTraceRecord(i).IsSelected)
            continue;
        // The mark is compared at the pointer's own height, so the horizontal distance alone
        // decides the hit.
        const int x = TimeToClientX(m_triggerMarks[i]->m_position);
        if (IsPointNear(point, wxPoint(x, point.y), MARK_HIT_HALF_SIZE))
            return i;
    }
    return -1;
}

bool CUITraceDisplay::IsOnTriggerTimeMark(const wxPoint& point) const
{
    return point.y < m_graphRect.y &&
           IsPointNear(point, wxPoint(TimeToClientX(m_triggerTimeMark.m_time), point.y), MARK_HIT_HALF_SIZE);
}

// A level mark can be hit at any x, since just the height is compared: a mark at y 200 is hit from
// y 195 to 205. A trace that is not selected, or whose mark has no internal source, is passed
// over.
int CUITraceDisplay::FindTriggerLevelMarkAt(const wxPoint& point) const
{
    if (!m_showTriggerLevel)
        return -1;
    for (int i = 0; i < 4; ++i)
    {
        const CUITriggerLevelMark& mark = *m_triggerLevelMarks[i];
        if (!m_frame->GetTraceRecord(i).IsSelected || !mark.m_internalSource)
            continue;
        if (std::abs(point.y - LevelToClientY(mark.m_level)) <= LEVEL_HIT_DISTANCE)
            return i;
    }
    return -1;
}

// The kind of marker decides which coordinate counts. A time marker takes the pointer's y and is
// hit along its whole vertical line, a power marker takes the pointer's x and is hit along its
// level, and any other kind must be close in both directions.
bool CUITraceDisplay::IsOnMarker(const wxPoint& point, const CUITraceMarker& marker) const
{
    wxPoint centre(TimeToClientX(marker.GetTimePosition()), LevelToClientY(marker.GetPowerLevelIn(GetYUnit())));
    if (marker.GetValueKind() == CUITraceMarker::VALUE_KIND_TIME)
        centre.y = point.y;
    else if (marker.GetValueKind() == CUITraceMarker::VALUE_KIND_POWER)
        centre.x = point.x;
    return IsPointNear(point, centre, MARKER_HIT_HALF_SIZE);
}

// A selected marker wins wherever the pointer is, so its readout stays up while it is being
// dragged. Without one, the first marker in list order under the pointer is taken, provided its
// trace is viewed.
bool CUITraceDisplay::GetMarkerToolTip(const wxPoint& point, wxString& text) const
{
    if (!m_markers)
        return false;
    const CUITraceMarker* found = nullptr;
    for (auto* node = m_markers->GetFirst(); node && !found; node = node->GetNext())
    {
        const CUITraceMarker* marker = node->GetData();
        if (marker->IsVisible() && marker->IsValid() && marker->IsSelected())
            found = marker;
    }
    for (auto* node = m_markers->GetFirst(); node && !found; node = node->GetNext())
    {
        const CUITraceMarker* marker = node->GetData();
        if (marker->IsVisible() && marker->IsValid() && IsMarkerTraceViewed(*marker) && IsOnMarker(point, *marker))
            found = marker;
    }
    if (!found)
        return false;

    wxString time;
    m_timeValidation.FormatTime(found->GetTimePosition(), time);
    const wxString level = MarkerLevelText(*found);
    text = found->GetName() + wxS("\r\n");
    switch (found->GetType())
    {
    case CUITraceMarker::TYPE_FIXED_TIME:
    case CUITraceMarker::TYPE_AUTO_PEAK:
    case CUITraceMarker::TYPE_REL_TIME:
    case CUITraceMarker::TYPE_REL_POWER_LEFT:
    case CUITraceMarker::TYPE_REL_POWER_RIGHT:
    case CUITraceMarker::TYPE_NEXT_PEAK_LEFT:
    case CUITraceMarker::TYPE_NEXT_PEAK_RIGHT:
        text += wxS("  T: ") + time;
        // The level line needs a valid trace index. A marker without one shows its name and time
        // alone.
        if (found->GetTraceIndex() >= 0 && found->GetTraceIndex() < TraceDisplayTraceCount)
            text += wxS("\r\n  P: ") + level;
        break;
    case CUITraceMarker::TYPE_FIXED_POWER:
    case CUITraceMarker::TYPE_REL_POWER:
        text += wxS("  P: ") + level;
        break;
    default:
        // The name is already in the text here and has to go again, so a marker of another type
        // gives an empty tooltip although the method returns true.
        text.clear();
        break;
    }
    return true;
}

// The first match decides the text, in the order of the tests below, so a reference point hides a
// trigger mark at the same place and a trigger mark hides a marker. The call also records the
// pointer position, which OnCaptureLost reads later.
wxString CUITraceDisplay::GetToolTipText(CCanvasMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    m_mousePos = point;
    wxString text;
    if (!m_pressToolTip.empty())
    {
        // The swap with the empty local text hands over the pending text and clears the member in
        // one step, so it is returned once and the next call goes back to the hit tests.
        text.swap(m_pressToolTip);
        return text;
    }
    if (IsPointNearXReference(point))
    {
        m_timeValidation.FormatTime(m_xAxis.m_referenceValue, text);
        return wxS("Reference Time ") + text;
    }
    if (IsPointNearYReference(point))
    {
        const wxString& unit = GetYUnit();
        if (unit == DiagramUnitWatt && m_frame->GetFlags().MathState.load() == 2)
            m_powerValidation.FormatNumber(m_yAxis.m_referenceValue, text);
        else
            m_powerValidation.FormatPower(unit, false, m_yAxis.m_referenceValue, text);
        return wxS("Reference Power ") + text;
    }
    const int delayMark = FindTriggerDelayMarkAt(point);
    if (delayMark >= 0)
    {
        // The delay is the mark's position with the sign turned: a mark at -2 µs reads as a delay
        // of 2 µs.
        m_timeValidation.FormatTime(-m_triggerMarks[delayMark]->m_position, text);
        return wxS("Physical Trigger (") + SensorName(delayMark) + wxS(") Delay ") + text;
    }
    if (IsOnTriggerTimeMark(point))
        return wxS("Delayed Trigger ");
    const int levelMark = FindTriggerLevelMarkAt(point);
    if (levelMark >= 0)
        return wxS("Trigger Level (") + SensorName(levelMark) + wxS(") ") +
               CUITriggerLevelMark::LevelText(m_triggerLevelMarks[levelMark]->m_level, GetYUnit());
    GetMarkerToolTip(point, text);
    return text;
}

// Drags end here if the last recorded pointer position is outside the graph; inside it they stay
// active. The border pixels count as outside. While a trigger time or delay mark is dragged the
// vertical range is wider, because those marks live above the graph: with the graph from y 30 to
// 430, a margin of 2 and symbols 10 high, the limits are 0 and 442.
void CUITraceDisplay::OnCaptureLost()
{
    const wxRect& rect = m_graphRect;
    const int x = m_mousePos.x;
    const int y = m_mousePos.y;
    const bool outHorizontally = x <= rect.x || x >= rect.x + rect.width;
    bool markAbove = m_triggerTimeMark.m_dragging.load();
    for (const auto& mark : m_triggerMarks)
        markAbove = markAbove || mark->m_dragging.load();
    const int bottom = rect.y + rect.height;
    const bool outVertically =
        markAbove ? y >= bottom + m_symbolMargin + m_symbolHeight || y <= 0 : y >= bottom || y <= rect.y;
    if (outHorizontally || outVertically)
        EndDrags();
}

// Clears the drag flags and passes the result of a finished drag on to the sensors or to other
// windows. In zoom mode it resets the cursor and redraws, and leaves the drag flags as they are.
void CUITraceDisplay::EndDrags()
{
    SetCursor(wxCursor(wxCURSOR_ARROW));
    if (m_zoomInMode)
    {
        Refresh();
        return;
    }
    // The exchange reads and clears the flag in one step, so a second call for the same drag does
    // not send the offset again.
    if (m_triggerTimeMark.m_dragging.exchange(false))
    {
        for (int i = 0; i < TraceDisplayTraceCount; ++i)
        {
            if (IsTraceViewed(i))
                SetTraceDragOffset(i, 0.0);
        }
        m_frame->SendTraceOffsetTimeToSensors(true);
        if (m_frame->IsPaused())
            m_frame->ResumeTraces();
    }
    for (int i = 0; i < 4; ++i)
    {
        if (!m_triggerMarks[i]->m_dragging.load())
            continue;
        // The flag is still set during this call and is cleared after it, so code that tests it
        // meanwhile still sees the drag.
        m_frame->SendTriggerDelayToSensor(i);
        m_triggerMarks[i]->m_dragging.store(false);
        {
            // Offset and valid flag change under one lock, so a reader holding m_lock sees both
            // changes or neither.
            CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::EndDrags", __LINE__);
            m_traces[i]->m_xOffset = 0.0;
            m_traceValid[i] = false;
        }
        m_frame->PublishTriggerDelay(i);
        // The loop stops at the first dragged mark, which relies on one delay mark being dragged
        // at a time.
        break;
    }
    for (int i = 0; i < 4; ++i)
    {
        if (!m_triggerLevelMarks[i]->m_dragging.exchange(false))
            continue;
        m_frame->SendTriggerLevelToSensor(i);
        m_frame->PublishTriggerLevel(i);
        break;
    }
    if (m_markers)
    {
        for (auto* node = m_markers->GetFirst(); node; node = node->GetNext())
        {
            if (node->GetData()->IsSelected())
            {
                node->GetData()->SetSelected(false);
                break;
            }
        }
    }
    CUITimeSlotOverlay& slots = *m_timeSlotOverlay;
    if (slots.m_dragWidth || slots.m_dragFenceStart || slots.m_dragFenceEnd || slots.m_dragExcludeStart ||
        slots.m_dragExcludeEnd)
    {
        slots.m_dragWidth = slots.m_dragFenceStart = slots.m_dragFenceEnd = false;
        slots.m_dragExcludeStart = slots.m_dragExcludeEnd = false;
        m_grabOffset = 0.0;
        m_frame->PublishTimeSlotSettings();
    }
    // The flags of the overlays are gathered before they are cleared, so the gates are published
    // once after the loop, however many flags were set.
    bool gateDragged = false;
    for (auto& overlay : m_overlays)
    {
        gateDragged = gateDragged || overlay->m_dragStart || overlay->m_dragEnd || overlay->m_dragMove ||
                      overlay->m_dragFenceStart || overlay->m_dragFenceEnd;
        overlay->m_dragStart = overlay->m_dragEnd = overlay->m_dragMove = false;
        overlay->m_dragFenceStart = overlay->m_dragFenceEnd = false;
    }
    if (gateDragged)
        m_frame->PublishGateOverlays();
    Refresh();
}
} // namespace HvZOR
