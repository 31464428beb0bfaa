// Trace display: grabbing and dragging with the left button. A press tries
// the trigger delay marks, the trigger point mark, the trigger level marks,
// the markers, the time-slot handles and the gates, in this order, and the
// first hit is dragged until the release (EndDrags sends and publishes).
// Everything else a press does (reference marks, panning, zooming) is the
// canvas's.
#include "UITraceDisplay.h"

#include "LLChannelManager.h"
#include "TraceDisplayWindow.h"
#include "TraceEntities.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceMarkerEntity.h"

#include <wx/intl.h>

#include <algorithm>
#include <cmath>

namespace HvZOR
{
namespace
{
// Pixels to either side, limits included, so a handle can be hit over 7 columns.
constexpr int SLOT_HANDLE_DISTANCE = 3;
constexpr int GATE_EDGE_HALF_SIZE = 5;
constexpr int GATE_BAND_HEIGHT = 5;
// The machine epsilon of double, used as an absolute limit: smaller changes of a delay mark's
// position count as no movement.
constexpr double POSITION_EPSILON = 2.220446049250313e-16;

// The order is the order of the hit test in GrabTimeSlotHandle, which counts from the first value
// to the last. Where handles coincide, the earlier one wins: with an end exclusion of 0, the width
// handle is grabbed.
enum ESlotHandle
{
    SLOT_WIDTH,
    SLOT_EXCLUDE_END,
    SLOT_FENCE_END,
    SLOT_FENCE_START,
    SLOT_EXCLUDE_START
};
} // namespace

// A graph at x 50 with width 400 allows 50 to 449. The inner maximum keeps the upper limit from
// falling below the lower one at width 0, which std::clamp does not permit.
int CUITraceDisplay::ClampToGraphX(int x) const
{
    return std::clamp(x, m_graphRect.x, m_graphRect.x + std::max(m_graphRect.width - 1, 0));
}

// Resets the drag state of marks, time slots and gates. Markers have no such flag; their selection
// plays that part and is cleared in OnCanvasButtonPress.
void CUITraceDisplay::ClearDragFlags()
{
    m_triggerTimeMark.m_dragging = false;
    for (auto& mark : m_triggerMarks)
        mark->m_dragging = false;
    for (auto& mark : m_triggerLevelMarks)
        mark->m_dragging = false;
    CUITimeSlotOverlay& slots = *m_timeSlotOverlay;
    slots.m_dragWidth = slots.m_dragFenceStart = slots.m_dragFenceEnd = false;
    slots.m_dragExcludeStart = slots.m_dragExcludeEnd = false;
    for (auto& gate : m_overlays)
        gate->m_dragStart = gate->m_dragEnd = gate->m_dragMove = gate->m_dragFenceStart = gate->m_dragFenceEnd =
            false;
}

// Starts a drag and returns whether something was grabbed. The old drag state is cleared first,
// because the motion handler picks what to move purely from the flags and the marker selection.
bool CUITraceDisplay::OnCanvasButtonPress(CCanvasMouseEvent& event)
{
    // The grab methods take no position; they read this member, so it has to be set before them.
    m_mousePos = event.GetPosition();
    ClearDragFlags();
    // Stops at the first selected marker, since a press selects at most one and DragMarker moves
    // the first selected one it finds.
    if (m_markers)
        for (auto* node = m_markers->GetFirst(); node; node = node->GetNext())
            if (node->GetData()->IsSelected())
            {
                node->GetData()->SetSelected(false);
                break;
            }

    bool grabbed = GrabTriggerDelayMark() || GrabTriggerPointMark();
    if (!grabbed && GrabTriggerLevelMark())
    {
        SetCursor(m_cursorSizeNS);
        grabbed = true;
    }
    // Skipped after an earlier hit. GrabMarker sets the arrow cursor when it finds nothing, which
    // would replace the resize cursor just set.
    grabbed = grabbed || GrabMarker();
    if (!grabbed && m_frame->GetDiagramRecord().TimeSlotViewable)
    {
        bool locked = false;
        // A hit on locked slots also returns true. It sets the tool tip but leaves grabbed false,
        // so the gates below still get their turn.
        if (GrabTimeSlotHandle(locked))
        {
            if (locked)
                m_pressToolTip = _("Timeslots locked");
            else
            {
                SetCursor(m_cursorSizeWE);
                grabbed = true;
            }
        }
    }
    if (!grabbed && GrabGate())
    {
        SetCursor(m_cursorSizeWE);
        grabbed = true;
    }
    CatchOffScaleTriggerLevel();
    if (grabbed)
        m_frame->SetTaskModified(true);
    Refresh();
    return grabbed;
}

bool CUITraceDisplay::GrabTriggerDelayMark()
{
    // The delay marks are grabbed in the strip above the graph, so a press at or below its top
    // edge is none of theirs.
    if (m_mousePos.y >= m_graphRect.y)
        return false;
    for (int i = 0; i < 4; ++i)
    {
        CUITriggerMark& mark = *m_triggerMarks[i];
        if (!m_frame->GetTraceRecord(i).IsSelected || mark.m_locked)
            continue;
        // The mark's point is given the mouse's own y, so only the horizontal distance decides.
        if (!IsPointNear(m_mousePos, wxPoint(TimeToClientX(mark.m_position), m_mousePos.y), MARK_HIT_HALF_SIZE))
            continue;
        m_lastPos = m_mousePos.x;
        mark.m_dragging = true;
        // The running measurement of this trace's sensor is aborted as soon as its delay mark is
        // held. The name stays in a local string so that the pointer from c_str remains valid
        // during the call.
        if (CLLChannelManager* manager = m_frame->GetChannelManager())
        {
            const std::string name = SensorName(i).ToStdString();
            manager->AbortMeasurement(name.c_str());
        }
        return true;
    }
    return false;
}

bool CUITraceDisplay::GrabTriggerPointMark()
{
    if (!IsOnTriggerTimeMark(m_mousePos))
        return false;
    m_triggerTimeMark.m_dragging = true;
    m_lastPos = m_mousePos.x;
    return true;
}

// A locked mark gives the tool tip and reports no grab, so the press goes on to the markers, slots
// and gates.
bool CUITraceDisplay::GrabTriggerLevelMark()
{
    const int trace = FindTriggerLevelMarkAt(m_mousePos);
    if (trace < 0)
        return false;
    if (m_triggerLevelMarks[trace]->m_locked)
    {
        m_pressToolTip = _("Trigger locked");
        return false;
    }
    m_triggerLevelMarks[trace]->m_dragging = true;
    return true;
}

// Takes the first marker in list order that passes the tests, and marks it by selecting it.
// HoverFeedback repeats these tests, so a change here belongs there too, or the cursor will
// announce a grab that does not happen.
bool CUITraceDisplay::GrabMarker()
{
    if (!m_markers)
        return false;
    for (auto* node = m_markers->GetFirst(); node; node = node->GetNext())
    {
        CUITraceMarker* marker = node->GetData();
        // A marker on no known trace is never grabbed.
        if (!marker->IsVisible() || !marker->IsValid() || !marker->IsTraceIndexValid() ||
            !IsOnMarker(m_mousePos, *marker))
            continue;
        // A negative trace index skips the view test, as there is no trace whose visibility could
        // matter.
        if (marker->GetTraceIndex() >= 0 && !IsMarkerTraceViewed(*marker))
            continue;
        const int kind = marker->GetValueKind();
        if (kind == CUITraceMarker::VALUE_KIND_AUTOMATIC)
            continue;
        SetCursor(kind == CUITraceMarker::VALUE_KIND_TIME ? m_cursorSizeWE : m_cursorSizeNS);
        marker->SetSelected(true);
        return true;
    }
    SetCursor(wxCursor(wxCURSOR_ARROW));
    return false;
}

// Looks for a slot handle at the mouse and returns true on a hit even when the slots are locked;
// the caller has to check locked, which is set on each path. Only an unlocked hit changes the drag
// flags, m_grabbedSlot and m_grabOffset.
bool CUITraceDisplay::GrabTimeSlotHandle(bool& locked)
{
    CUITimeSlotOverlay& slots = *m_timeSlotOverlay;
    locked = slots.m_locked;
    const int y = m_mousePos.y;
    if (slots.m_count <= 0 || y < m_graphRect.y || y > m_graphRect.y + m_graphRect.height)
        return false;
    const double s = slots.m_start;
    const double w = slots.m_width;
    // Handle kinds form the outer loop and slots the inner one, so a width handle of a later slot
    // is preferred to an exclusion handle of an earlier slot at the same place.
    for (int kind = SLOT_WIDTH; kind <= SLOT_EXCLUDE_START; ++kind)
    {
        if ((kind == SLOT_FENCE_END || kind == SLOT_FENCE_START) && !slots.m_fenceOn)
            continue;
        for (int k = 1; k <= slots.m_count; ++k)
        {
            // Slots are numbered from 1 and share one width. With start 0, width 10 and k 3 the
            // slot runs from 20 to 30; an end exclusion of 2 puts its handle at 28, and a fence
            // start of 3 with length 4 puts the fence handles at 23 and 27.
            const double base = s + (k - 1) * w;
            double t = 0.0;
            switch (kind)
            {
            case SLOT_WIDTH:
                t = s + k * w;
                break;
            case SLOT_EXCLUDE_END:
                t = s + k * w - slots.m_excludeEnd;
                break;
            case SLOT_FENCE_END:
                t = base + slots.m_fenceStart + slots.m_fenceLength;
                break;
            case SLOT_FENCE_START:
                t = base + slots.m_fenceStart;
                break;
            default:
                t = base + slots.m_excludeStart;
                break;
            }
            const int x = TimeToClientX(t);
            if (std::abs(m_mousePos.x - x) > SLOT_HANDLE_DISTANCE)
                continue;
            if (!locked)
            {
                slots.m_dragWidth = kind == SLOT_WIDTH;
                slots.m_dragExcludeEnd = kind == SLOT_EXCLUDE_END;
                slots.m_dragFenceEnd = kind == SLOT_FENCE_END;
                slots.m_dragFenceStart = kind == SLOT_FENCE_START;
                slots.m_dragExcludeStart = kind == SLOT_EXCLUDE_START;
                m_grabbedSlot = k;
                m_grabOffset = x - m_mousePos.x;
            }
            return true;
        }
    }
    return false;
}

// Checks the viewable gates in index order and sets one drag flag on the first one hit. The height
// matters only for the two move bands; the edges can be grabbed at the mouse's current y, whatever
// it is.
bool CUITraceDisplay::GrabGate()
{
    const CUITraceDiagDlgEntity& diagram = m_frame->GetDiagramRecord();
    const int top = m_graphRect.y;
    // First row of the lower move band. For a graph at y 20 with height 300 this is 314, so the
    // band covers 314 to 318, just above the last graph row 319.
    const int bottom = m_graphRect.y + m_graphRect.height - 6;
    for (int g = 0; g < GATE_COUNT; ++g)
    {
        if (!diagram.ViewGate[g])
            continue;
        CUIGateOverlay& gate = *m_overlays[g];
        const int xs = TimeToClientX(gate.m_start);
        const int xe = TimeToClientX(gate.m_end);
        const wxPoint& p = m_mousePos;
        bool* flag = nullptr;
        const bool inSpan = p.x >= xs && p.x <= xe;
        // The bands are tested before the edges, so a press in a band near an edge moves the gate
        // instead of resizing it.
        if (inSpan && ((p.y >= top && p.y < top + GATE_BAND_HEIGHT) ||
                       (p.y >= bottom && p.y < bottom + GATE_BAND_HEIGHT)))
            flag = &gate.m_dragMove;
        else if (IsPointNear(p, wxPoint(xe, p.y), GATE_EDGE_HALF_SIZE))
            flag = &gate.m_dragEnd;
        else if (gate.m_fenceOn &&
                 IsPointNear(p, wxPoint(TimeToClientX(gate.m_fenceStart + gate.m_fenceLength), p.y),
                             GATE_EDGE_HALF_SIZE))
            flag = &gate.m_dragFenceEnd;
        else if (gate.m_fenceOn && IsPointNear(p, wxPoint(TimeToClientX(gate.m_fenceStart), p.y), GATE_EDGE_HALF_SIZE))
            flag = &gate.m_dragFenceStart;
        else if (IsPointNear(p, wxPoint(xs, p.y), GATE_EDGE_HALF_SIZE))
            flag = &gate.m_dragStart;
        if (!flag)
            continue;
        // A locked gate ends the search: gates after it are not tried, even if they lie at the
        // same place.
        if (gate.m_locked)
        {
            m_pressToolTip = _("Gate locked");
            return false;
        }
        *flag = true;
        // Starting point for the move branch of DragGates, which shifts the gate by the distance
        // from here.
        m_lastPos = p.x;
        return true;
    }
    return false;
}

// Brings back a trigger level that lies outside the visible scale. The press must fall into a
// small zone at the right end of the graph, in the six rows directly above or below it. The first
// viewed trace with an internal source and an off-scale level is moved to that edge.
void CUITraceDisplay::CatchOffScaleTriggerLevel()
{
    const wxRect& r = m_graphRect;
    const wxPoint p = m_mousePos;
    const bool right = p.x >= r.x + r.width - 1 && p.x <= r.x + r.width + 9;
    const bool above = p.y >= r.y - 6 && p.y < r.y;
    const bool below = p.y > r.y + r.height - 1 && p.y <= r.y + r.height + 5;
    if (!right || !(above || below))
        return;
    for (int i = 0; i < 4; ++i)
    {
        const CUITriggerLevelMark& mark = *m_triggerLevelMarks[i];
        if (!m_frame->GetTraceRecord(i).View || !mark.m_internalSource)
            continue;
        const int y = LevelToClientY(mark.m_level);
        if (y >= r.y && y <= r.y + r.height - 1)
            continue;
        // DragTriggerLevelMark reads the mouse position, so a position just inside the graph is
        // put there for the call and the real one restored after it. For a graph at y 20 with
        // height 300 that is row 22 or row 317.
        m_mousePos.y = above ? r.y + 2 : r.y + r.height - 3;
        DragTriggerLevelMark(i);
        m_mousePos = p;
        return;
    }
}

// Moves whatever the press grabbed, or gives hover feedback if no button is held or nothing was
// grabbed. The drags are tried in a fixed order and the first active one takes the motion.
bool CUITraceDisplay::OnCanvasMouseMotion(CCanvasMouseEvent& event)
{
    m_mousePos = event.GetPosition();
    if (!event.LeftIsDown() || !event.Dragging())
        return HoverFeedback();

    bool moved = true;
    if (m_triggerTimeMark.m_dragging.load())
        DragTriggerPointMark();
    else
    {
        int delay = -1;
        int level = -1;
        for (int i = 0; i < 4 && delay < 0; ++i)
            if (m_triggerMarks[i]->m_dragging.load())
                delay = i;
        for (int i = 0; i < 4 && level < 0; ++i)
            if (m_triggerLevelMarks[i]->m_dragging.load())
                level = i;
        if (delay >= 0)
            DragTriggerDelayMark(delay);
        else if (level >= 0)
            DragTriggerLevelMark(level);
        else
            moved = DragMarker() || DragTimeSlotHandles() || DragGates();
    }
    if (!moved)
        return HoverFeedback();
    // Remembered so that HoverFeedback can redraw once when the mouse later rests on nothing.
    m_lastMoveHandled = true;
    Refresh();
    return true;
}

// Sets the cursor to match what lies under the mouse and returns whether something does. Each
// group is looked at only if the earlier ones found nothing, so one cursor is chosen.
bool CUITraceDisplay::HoverFeedback()
{
    bool under = FindTriggerLevelMarkAt(m_mousePos) >= 0;
    if (under)
        SetCursor(m_cursorSizeNS);
    if (!under && m_markers)
        for (auto* node = m_markers->GetFirst(); node && !under; node = node->GetNext())
        {
            const CUITraceMarker* marker = node->GetData();
            if (!marker->IsVisible() || !marker->IsValid() || !marker->IsTraceIndexValid() ||
                (marker->GetTraceIndex() >= 0 && !IsMarkerTraceViewed(*marker)) || !IsOnMarker(m_mousePos, *marker))
                continue;
            if (marker->GetValueKind() == CUITraceMarker::VALUE_KIND_AUTOMATIC)
                continue;
            SetCursor(marker->GetValueKind() == CUITraceMarker::VALUE_KIND_TIME ? m_cursorSizeWE : m_cursorSizeNS);
            under = true;
        }
    if (!under && m_frame->GetDiagramRecord().TimeSlotViewable)
    {
        // A look without a grab: the drag flags stay as they are.
        CUITimeSlotOverlay saved = *m_timeSlotOverlay;
        // GrabTimeSlotHandle also writes these two members, which are not part of the overlay
        // copy, so they are saved and put back separately.
        const int grabbedSlot = m_grabbedSlot;
        const double grabOffset = m_grabOffset;
        bool locked = false;
        const bool hit = GrabTimeSlotHandle(locked);
        *m_timeSlotOverlay = saved;
        m_grabbedSlot = grabbedSlot;
        m_grabOffset = grabOffset;
        if (hit)
        {
            under = true;
            SetCursor(locked ? wxCursor(wxCURSOR_ARROW) : m_cursorSizeWE);
        }
    }
    if (!under)
    {
        const CUITraceDiagDlgEntity& diagram = m_frame->GetDiagramRecord();
        for (int g = 0; g < GATE_COUNT && !under; ++g)
        {
            if (!diagram.ViewGate[g])
                continue;
            const CUIGateOverlay& gate = *m_overlays[g];
            const int xs = TimeToClientX(gate.m_start);
            const int xe = TimeToClientX(gate.m_end);
            under = IsPointNear(m_mousePos, wxPoint(xs, m_mousePos.y), GATE_EDGE_HALF_SIZE) ||
                    IsPointNear(m_mousePos, wxPoint(xe, m_mousePos.y), GATE_EDGE_HALF_SIZE);
            if (under)
                SetCursor(gate.m_locked ? wxCursor(wxCURSOR_ARROW) : m_cursorSizeWE);
        }
    }
    if (!under)
    {
        SetCursor(wxCursor(wxCURSOR_ARROW));
        // One redraw after the last handled move; the flag is cleared so that further idle motion
        // does not repaint.
        if (m_lastMoveHandled)
        {
            m_lastMoveHandled = false;
            Refresh();
        }
    }
    return under;
}

// Moves the time axis under the trigger point. The traces are paused first if they are still
// running, and the new axis goes through the window, which then updates its time scale fields.
void CUITraceDisplay::DragTriggerPointMark()
{
    if (!m_frame->IsPaused())
        m_frame->PauseTraces();
    const int dx = std::clamp(m_mousePos.x - m_graphRect.x, 0, m_graphRect.width);
    const double v = XPixelsToValueSpan(dx);
    const CUITraceDiagDlgEntity& diagram = m_frame->GetDiagramRecord();
    double reference = m_xAxis.m_referenceValue;
    const int position = m_xAxis.m_referencePosition;
    const double perDivision = m_xAxis.m_valuePerDivision;
    // The reference falls by as much as the mouse's span v from the left edge grows. With
    // reference 10, position 5, 2 per division, v 6 and range start 0, it becomes 10 + (10 - 10 -
    // 6) - 0 = 4.
    reference = reference + (reference - position * perDivision - v) - diagram.XAxis.GetRangeStart();
    m_frame->SetTimeAxis(reference, position, perDivision);
    m_frame->UpdateTimeScaleFields();
    m_lastPos = m_mousePos.x;
}

void CUITraceDisplay::DragTriggerDelayMark(int trace)
{
    CUITriggerMark& mark = *m_triggerMarks[trace];
    const double trigger = m_triggerTimeMark.m_time;
    const double at = TimeAtClientX(ClampToGraphX(m_mousePos.x));
    // The delay counts backwards from the trigger, so a mark to its left has a positive delay.
    // With the trigger at 5 and the mouse at 3 the delay is 2; a maximum of 1.5 cuts it, and the
    // position computed from the limited delay becomes 3.5.
    const double delay =
        std::clamp(trigger - at, m_frame->GetTriggerDelayMin(trace), m_frame->GetTriggerDelayMax(trace));
    const double position = trigger - delay;
    // Without a real change, for instance while the delay sits at its limit, nothing is passed on.
    if (std::fabs(position - mark.m_position) <= POSITION_EPSILON)
        return;
    m_lastPos = m_mousePos.x;
    SetTriggerDelayMark(delay, position, trace);
}

void CUITraceDisplay::DragTriggerLevelMark(int trace)
{
    // Outside the graph the row is held just inside it: for y 20 and height 300, row 10 becomes 21
    // and row 319 becomes 318.
    int y = m_mousePos.y;
    if (y < m_graphRect.y)
        y = m_graphRect.y + 1;
    else if (y >= m_graphRect.y + m_graphRect.height - 1)
        y = m_graphRect.y + m_graphRect.height - 2;
    const wxString& unit = GetYUnit();
    if (unit != DiagramUnitWatt && unit != DiagramUnitDbm && unit != DiagramUnitDbuv)
        return;
    // The limits are fetched in the unit of the y axis, the one LevelAtClientY works in. In an
    // unknown unit the method has already returned and the level stays.
    const double level = std::clamp(LevelAtClientY(y), m_frame->GetTriggerLevelMin(trace, unit),
                                     m_frame->GetTriggerLevelMax(trace, unit));
    m_triggerLevelMarks[trace]->m_level = level;
}

// Moves the selected marker according to its value class. Returns true whenever a marker is
// selected, even if its class lets nothing change, so the motion does not pass on to slots or
// gates.
bool CUITraceDisplay::DragMarker()
{
    if (!m_markers)
        return false;
    CUITraceMarker* marker = nullptr;
    for (auto* node = m_markers->GetFirst(); node && !marker; node = node->GetNext())
        if (node->GetData()->IsSelected())
            marker = node->GetData();
    if (!marker)
        return false;
    const int x = ClampToGraphX(m_mousePos.x);
    const int y = std::clamp(m_mousePos.y, m_graphRect.y, m_graphRect.y + std::max(m_graphRect.height - 1, 0));
    const double t = TimeAtClientX(x);
    const double v = LevelAtClientY(y);
    const wxString& unit = GetYUnit();
    switch (marker->GetValueClass())
    {
    case CUITraceMarker::VALUE_CLASS_TIME:
        marker->SetTimePosition(t);
        break;
    case CUITraceMarker::VALUE_CLASS_POWER:
        marker->SetPowerLevel(unit, v);
        break;
    case CUITraceMarker::VALUE_CLASS_TIME_OFFSET:
        // Adds the distance moved to the offset: with offset 2, position 7 and the mouse at 8, it
        // becomes 3.
        marker->SetTimeOffset(marker->GetTimeOffset() + (t - marker->GetTimePosition()));
        break;
    case CUITraceMarker::VALUE_CLASS_REL_POWER:
    {
        // A relative level needs an existing reference marker; without one the marker stays put.
        // Otherwise the movement is added to the offset: mouse at -20, marker at -25 and offset 5
        // give 10.
        const wxString& reference = marker->GetReferenceName();
        if (reference != wxS("None") && m_markers->FindMarker(reference))
            marker->SetRelPower(v - marker->GetPowerLevelIn(unit) + marker->GetPowerOffsetIn(unit), unit);
        break;
    }
    default:
        break;
    }
    m_frame->OnMarkerChanged(marker);
    return true;
}

// Changes one slot measure by the grabbed handle. All measures are stored relative to the slot
// start and shared, so dragging a handle in one slot alters every slot.
bool CUITraceDisplay::DragTimeSlotHandles()
{
    CUITimeSlotOverlay& slots = *m_timeSlotOverlay;
    if (!(slots.m_dragWidth || slots.m_dragExcludeStart || slots.m_dragExcludeEnd || slots.m_dragFenceStart ||
          slots.m_dragFenceEnd))
        return false;
    // The slot number divides the distance below, so it must be at least 1.
    const int k = std::max(m_grabbedSlot, 1);
    const double s = slots.m_start;
    const double clamped = TimeAtClientX(ClampToGraphX(m_mousePos.x));
    if (slots.m_dragWidth)
    {
        // The width is spread over the slots up to the grabbed edge: with start 0 and the end of
        // slot 3 dragged to 33, each becomes 11 wide. If the exclusions and the fence no longer
        // fit, the old width stays, but the drag still counts as handled.
        const double width = (clamped - s) / k;
        const double inner = slots.m_fenceOn ? slots.m_fenceStart + slots.m_fenceLength : slots.m_excludeStart;
        // Taken only while the grabbed slot keeps room for its parts.
        if (width > 0.0 && s + (k - 1) * width + inner <= clamped - slots.m_excludeEnd)
            slots.m_width = width;
        return true;
    }
    const double w = slots.m_width;
    const double base = s + (k - 1) * w;
    const double end = base + w;
    if (slots.m_dragExcludeStart)
    {
        // The start exclusion may reach up to the fence, or without a fence up to the end
        // exclusion. For a slot from 20 to 30 with an end exclusion of 2 and no fence, the mouse
        // at 29 gives 8.
        const double high = slots.m_fenceOn ? base + slots.m_fenceStart : end - slots.m_excludeEnd;
        if (clamped < base)
            slots.m_excludeStart = 0.0;
        else if (clamped > high)
            slots.m_excludeStart = slots.m_fenceOn ? slots.m_fenceStart : w - slots.m_excludeEnd;
        else
            slots.m_excludeStart = clamped - base;
    }
    else if (slots.m_dragExcludeEnd)
    {
        // The end exclusion is measured back from the slot end: with the end at 30 and the mouse
        // at 27 it is 3. It stops at the fence end, or at the start exclusion if there is no
        // fence.
        const double low = slots.m_fenceOn ? base + slots.m_fenceStart + slots.m_fenceLength
                                           : base + slots.m_excludeStart;
        if (clamped > end)
            slots.m_excludeEnd = 0.0;
        else if (clamped < low)
            slots.m_excludeEnd =
                w - (slots.m_fenceOn ? slots.m_fenceStart + slots.m_fenceLength : slots.m_excludeStart);
        else
            slots.m_excludeEnd = end - clamped;
    }
    else
    {
        // Not clamped to the graph, unlike the exclusions; the limits worked out from the slot
        // below hold the fence in place.
        const double t = TimeAtClientX(m_mousePos.x);
        if (slots.m_dragFenceStart)
        {
            const double low = base + slots.m_excludeStart;
            // The fence moves as a whole with its length kept, so the upper limit leaves room for
            // it. In a slot from 20 to 30 with end exclusion 2 and length 4 the limit is 24, and
            // the mouse at 26 gives a start of 4.
            const double high = end - slots.m_excludeEnd - slots.m_fenceLength;
            if (t < low)
                slots.m_fenceStart = slots.m_excludeStart;
            else if (t > high)
                slots.m_fenceStart = w - slots.m_excludeEnd - slots.m_fenceLength;
            else
                slots.m_fenceStart = t - base;
        }
        else
        {
            // Here the fence start stays and the length changes, from 0 up to the end exclusion.
            // In a slot from 20 to 30 with fence start 3 and end exclusion 2, dragging to 40 gives
            // a length of 5.
            const double low = base + slots.m_fenceStart;
            const double high = end - slots.m_excludeEnd;
            if (t < low)
                slots.m_fenceLength = 0.0;
            else if (t > high)
                slots.m_fenceLength = w - slots.m_excludeEnd - slots.m_fenceStart;
            else
                slots.m_fenceLength = t - low;
        }
    }
    return true;
}

// Applies the drag to the gates whose flag is set and returns whether there was one. Start, end
// and length must stay consistent, so each branch recomputes the value that depends on the one it
// moves.
bool CUITraceDisplay::DragGates()
{
    bool any = false;
    const double t = TimeAtClientX(m_mousePos.x);
    for (auto& overlay : m_overlays)
    {
        CUIGateOverlay& gate = *overlay;
        if (gate.m_dragStart)
        {
            const double oldStart = gate.m_start;
            // Dragging the start shifts the whole gate, with its length and the fence's distance
            // kept. A gate from 2 to 5 with its fence at 3, dragged to 4, runs from 4 to 7 with
            // the fence at 5.
            const double offset = gate.m_fenceStart - oldStart;
            gate.m_start = std::max(t, 0.0);
            gate.m_end = gate.m_start + gate.m_length;
            gate.m_fenceStart = gate.m_start + offset;
        }
        else if (gate.m_dragMove)
        {
            const double shift = XPixelsToValueSpan(m_mousePos.x - static_cast<int>(m_lastPos));
            // The shift covers only the way since the last motion, so the position must be carried
            // forward or the same distance would be added again.
            m_lastPos = m_mousePos.x;
            gate.m_start += shift;
            gate.m_end = gate.m_start + gate.m_length;
            gate.m_fenceStart += shift;
        }
        else if (gate.m_dragEnd)
        {
            // The end cannot go before the fence end, or before the gate start when the fence is
            // off, so the length is not shortened past its contents.
            gate.m_end = std::max(t, gate.m_fenceOn ? gate.m_fenceStart + gate.m_fenceLength : gate.m_start);
            gate.m_length = gate.m_end - gate.m_start;
        }
        else if (gate.m_dragFenceStart)
        {
            // With a gate from 2 to 8 and a fence length of 3, the fence start is held between 2
            // and 5. The inner maximum keeps the limits in order for std::clamp if the fence is
            // longer than the gate.
            gate.m_fenceStart = std::clamp(t, gate.m_start, std::max(gate.m_start, gate.m_end - gate.m_fenceLength));
            gate.m_fenceEnd = gate.m_fenceStart + gate.m_fenceLength;
        }
        else if (gate.m_dragFenceEnd)
        {
            gate.m_fenceEnd = std::clamp(t, gate.m_fenceStart, std::max(gate.m_fenceStart, gate.m_end));
            gate.m_fenceLength = gate.m_fenceEnd - gate.m_fenceStart;
        }
        else
            continue;
        // Needed after the start and move branches, which shift the fence start without touching
        // its end.
        gate.m_fenceEnd = gate.m_fenceStart + gate.m_fenceLength;
        any = true;
    }
    return any;
}

// Stores the final position before EndDrags finishes the drag. It returns false whether or not
// something was being dragged.
bool CUITraceDisplay::OnCanvasButtonRelease(CCanvasMouseEvent& event)
{
    m_mousePos = event.GetPosition();
    EndDrags();
    return false;
}
} // namespace HvZOR
