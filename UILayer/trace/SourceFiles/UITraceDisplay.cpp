// Trace display: construction, the redraw timer, the setters the window
// writes through, the view of its data for the model's computations and the
// rendering into a bitmap.
#include "UITraceDisplay.h"

#include "CSRepository.h"
#include "ChannelDescriptionBar.h"
#include "ColourScheme.h"
#include "FatalErrorHook.h"
#include "TraceDisplayWindow.h"
#include "TraceSamplePosition.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceMarkerEntity.h"
#include "TraceEntities.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace HvZOR
{
namespace
{
// Allocates with nothrow new and raises the fatal error when memory runs out, so callers use the
// result without a check of their own. An exception thrown by T's constructor is not caught here
// and still reaches the caller.
template <class T, class... Args> std::unique_ptr<T> MakeOrFail(Args&&... args)
{
    std::unique_ptr<T> object(new (std::nothrow) T(std::forward<Args>(args)...));
    if (!object)
        CFatalErrorHook::RaiseFatalError(CFatalErrorHook::AllocationFailed);
    return object;
}

// The array counterpart. The empty parentheses after the brackets value-initialise the elements,
// so arrays of int or double start at zero instead of with whatever the memory held.
template <class T> std::unique_ptr<T[]> MakeArrayOrFail(size_t count)
{
    std::unique_ptr<T[]> array(new (std::nothrow) T[count]());
    if (!array)
        CFatalErrorHook::RaiseFatalError(CFatalErrorHook::AllocationFailed);
    return array;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CUITraceDisplay, CUIPlotCanvas)
    EVT_RIGHT_UP(CUITraceDisplay::OnContextMenu)
    EVT_SIZE(CUITraceDisplay::OnSize)
    EVT_MENU(CUITraceDisplay::ID_MENU_TRACE_CONFIG, CUITraceDisplay::OnMenuTraceConfig)
    EVT_MENU(CUITraceDisplay::ID_MENU_DIAGRAM_CONFIG, CUITraceDisplay::OnMenuDiagramConfig)
    EVT_MENU(CUITraceDisplay::ID_MENU_MATH_CONFIG, CUITraceDisplay::OnMenuMathConfig)
    EVT_MENU(CUITraceDisplay::ID_MENU_MARKER_CONFIG, CUITraceDisplay::OnMenuMarkerConfig)
    EVT_MENU(CUITraceDisplay::ID_MENU_SHOW_FOCUS_VALUES, CUITraceDisplay::OnMenuShowFocusValues)
    EVT_MENU(CUITraceDisplay::ID_MENU_SHOW_TRIGGER_LEVEL, CUITraceDisplay::OnMenuShowTriggerLevel)
    EVT_MENU(CUITraceDisplay::ID_MENU_POWER_AUTO_SCALE, CUITraceDisplay::OnPowerAutoScale)
    EVT_MENU(CUITraceDisplay::ID_MENU_RESET_TIME_AXIS, CUITraceDisplay::OnMenuResetTimeAxis)
    EVT_MENU(CUITraceDisplay::ID_MENU_ZOOM_OUT, CUITraceDisplay::OnMenuZoomOut)
    EVT_MENU_RANGE(0, 7, CUITraceDisplay::OnMenuTraceVisible)
    EVT_MENU_RANGE(CUITraceDisplay::ID_MENU_MOVE_FREELY, CUITraceDisplay::ID_MENU_FIXED_TRACE,
                   CUITraceDisplay::OnMenuMoveZoom)
    EVT_TIMER(CUITraceDisplay::ID_REDRAW_TIMER, CUITraceDisplay::OnRedrawTimer)
    EVT_PAINT(CUITraceDisplay::OnPaintTraces)
wxEND_EVENT_TABLE()
// clang-format on

CUITraceDisplay::CUITraceDisplay(CUITraceMarkerList* markers, wxWindow* parent, wxWindowID id,
                                 const wxPoint& position, const wxSize& size, long style,
                                 ITraceDisplayWindow* frame)
    : CUIPlotCanvas(parent, id, position, size, style), m_frame(frame), m_markers(markers),
      m_timer(this, ID_REDRAW_TIMER)
{
    // Ticks come through the event loop, so none can run before the constructor has returned and
    // the objects allocated below exist.
    m_timer.Start(REDRAW_INTERVAL_MS, wxTIMER_CONTINUOUS);
    if (CCSRepository* repository = CCSRepository::GetInstance())
        m_lock = repository->CreateLock(CS_CATEGORY_TRACE_DISPLAY);
    Refresh();

    // The traces, overlays, pointer position and world transform get a pointer to this display,
    // which is why the destructor frees them itself while the display still stands.
    for (auto& trace : m_traces)
        trace = MakeOrFail<CUIGraphTrace>(frame, this);
    for (int i = 0; i < 4; ++i)
    {
        m_triggerLevelMarks[i] = MakeOrFail<CUITriggerLevelMark>();
        m_triggerMarks[i] = MakeOrFail<CUITriggerMark>();
    }
    for (auto& overlay : m_overlays)
        overlay = MakeOrFail<CUIGateOverlay>(this);
    m_scale = MakeOrFail<CTraceScale>();
    m_pointerPosition = MakeOrFail<CUIWorldPosition>(this);
    m_worldTransform = MakeOrFail<CUIWorldTransform>(this);
    m_timeSlotOverlay = MakeOrFail<CUITimeSlotOverlay>(this);
    m_selectedTimeSlots = MakeArrayOrFail<int>(TraceMaxDisplayedSlots);
    // One flat block holds the samples of all traces, TraceMaxPoints values per row; GetSamples
    // finds a row by the same arithmetic. The cast makes the product a size_t before it is used as
    // a count.
    m_traceData = MakeArrayOrFail<double>(static_cast<size_t>(TraceDisplayTraceCount) * TraceMaxPoints);
    // A single scratch buffer of pixel points serves all traces: DrawPolyline fills it and draws
    // from it before the next trace's turn.
    m_tracePoints = MakeArrayOrFail<wxPoint>(TraceMaxPoints);
    m_intakeSlotNumbers = MakeArrayOrFail<int>(TraceMaxDisplayedSlots);
    m_densePolyline.Reserve(TraceMaxPoints);

    m_cursorSizeWE = wxCursor(wxCURSOR_SIZEWE);
    m_cursorSizeNS = wxCursor(wxCURSOR_SIZENS);
    m_maxZoomDepth = MAX_ZOOM_DEPTH;

    const wxFont& axisFont = CColourScheme::GetScheme()->GetFont(9);
    m_xAxis.m_labelFont = axisFont;
    m_yAxis.m_labelFont = axisFont;
    m_xAxis.m_showUnitText = true;
    m_yAxis.m_showUnitText = true;
    m_xAxis.m_unitText = wxS("ms");
    // Reference positions count divisions from the start of the axis. Time has its reference at
    // the left edge; power has it 7 divisions up, which leaves 3 of the 10 divisions above it.
    m_xAxis.m_referencePosition = 0;
    m_yAxis.m_unitText = wxS("dBm");
    m_yAxis.m_referencePosition = 7;
}

// The timer stops first, so no tick asks for a redraw while the parts go. The lock is given back
// last, after everything drawn under it has been freed.
CUITraceDisplay::~CUITraceDisplay()
{
    m_timer.Stop();
    for (auto& overlay : m_overlays)
        overlay.reset();
    m_timeSlotOverlay.reset();
    for (auto& trace : m_traces)
        trace.reset();
    for (int i = 0; i < 4; ++i)
    {
        m_triggerLevelMarks[i].reset();
        m_triggerMarks[i].reset();
    }
    m_frame = nullptr;
    m_scale.reset();
    m_pointerPosition.reset();
    m_worldTransform.reset();
    m_selectedTimeSlots.reset();
    if (CCSRepository* repository = CCSRepository::GetInstance())
        repository->ReleaseLock(CS_CATEGORY_TRACE_DISPLAY, m_lock);
    m_lock = nullptr;
}

// Sizes the margins by the widest labels the axes can show, measured in the label font. A time
// label 46 pixels wide gives a right margin of 46 / 2 + 2 = 25; one of 14 pixels would give 9, so
// the minimum of 10 applies.
void CUITraceDisplay::SetAxisMargins()
{
    // Measured as the picture draws them: into a memory bitmap.
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    // Without a usable label font the window's own font is measured, as text extents need a valid
    // one.
    dc.SetFont(m_yAxis.m_labelFont.IsOk() ? m_yAxis.m_labelFont : GetFont());
    // The last time label is centred on the graph's right edge: the margin
    // holds half of a wide one.
    const int timeLabelWidth = dc.GetTextExtent(wxS("-50.000")).x;
    // The power labels stand left of the graph, never closer to the edge
    // than the usual 43 pixels. The widest have three digits before the
    // point, in dB and in watts, and a space after the number, as
    // FormatYValue writes them (digits differ in width in some fonts).
    int powerLabelWidth = 0;
    for (const wxChar* widest : {wxS("-888.88 "), wxS("888.888 ")})
        powerLabelWidth = std::max(powerLabelWidth, dc.GetTextExtent(widest).x);
    dc.SelectObject(wxNullBitmap);
    SetMargins(std::max(43, powerLabelWidth + LABEL_GAP + 1), std::max(10, timeLabelWidth / 2 + 2), 15, 20);
}

// Asks for a repaint at the next tick, from whichever thread has new data. The pending flag must
// be set before the ticking flag is looked at: RedrawIfPending clears ticking first and reads
// pending after, so at least one side notices the other. The exchange lets just the first of
// several callers queue a timer start.
void CUITraceDisplay::RequestRedraw()
{
    m_redrawPending.store(true);
    // The data thread asks too: the timer is started on the GUI thread.
    if (!m_ticking.exchange(true))
        CallAfter([this] { m_timer.Start(REDRAW_INTERVAL_MS, wxTIMER_CONTINUOUS); });
}

void CUITraceDisplay::OnRedrawTimer(wxTimerEvent&)
{
    RedrawIfPending();
}

// Turns all requests since the last tick into one repaint. The pending flag is taken down before
// Refresh, so a request that arrives while the picture is being drawn stays set and is served by
// the next tick.
void CUITraceDisplay::RedrawIfPending()
{
    if (!m_redrawPending.exchange(false))
    {
        // Counts consecutive ticks without a request. With a limit of 5, four empty ticks return
        // here and the fifth stops the timer; a request in between sets the count back to zero.
        if (++m_idleTicks < IDLE_TICKS_BEFORE_STOP)
            return;
        m_idleTicks = 0;
        // The order is stop, lower the flag, then look for a request once more. Checked the other
        // way round, a request between the check and the lowered flag would wait with no timer
        // running.
        m_timer.Stop();
        m_ticking.store(false);
        // A request that came before the flag went down started nothing.
        if (m_redrawPending.load() && !m_ticking.exchange(true))
            m_timer.Start(REDRAW_INTERVAL_MS, wxTIMER_CONTINUOUS);
        return;
    }
    m_idleTicks = 0;
    Refresh(true);
    if (m_frame)
        m_frame->RepaintResultTables();
}

// Sets one bit per measured trace, so trace 2 adds the value 4. The atomic OR keeps bits that
// another thread sets at the same moment. Math traces and negative indices are ignored.
void CUITraceDisplay::AwaitFirstBlock(int trace)
{
    if (trace >= 0 && trace < TraceFirstMathTrace)
        m_firstBlocksAwaited.fetch_or(1u << trace);
}

// Serves a pending request at once instead of at the next tick, then restarts the timer so that
// the following tick is a full interval away. The flag is raised again because the call before may
// have reached the idle limit and stopped the timer. Starting a timer makes this a job for the GUI
// thread.
void CUITraceDisplay::DrawFirstBlock()
{
    RedrawIfPending();
    m_ticking.store(true);
    m_timer.Start(REDRAW_INTERVAL_MS, wxTIMER_CONTINUOUS);
}

// The base class paints first, without the lock, since the drawing hooks take it themselves.
// Afterwards the paint count, the time and the block numbers noted by DrawTraces are stored under
// one lock, so that GetLastPaint returns values that belong together.
void CUITraceDisplay::OnPaintTraces(wxPaintEvent& event)
{
    CUIPlotCanvas::OnPaint(event);
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::OnPaintTraces", __LINE__);
    ++m_lastPaint.paints;
    m_lastPaint.end = std::chrono::steady_clock::now();
    std::copy(m_drawingBlocks, m_drawingBlocks + TraceDisplayTraceCount, m_lastPaint.drawnBlocks);
}

// An index outside the traces gives 0, the same answer as for a trace without blocks.
std::uint64_t CUITraceDisplay::GetIntakeBlockCount(int trace) const
{
    if (trace < 0 || trace >= TraceDisplayTraceCount)
        return 0;
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::GetIntakeBlockCount", __LINE__);
    return m_intakeBlocks[trace];
}

// Returns a copy, which stays consistent after the lock is released and the next paint overwrites
// the record.
CUITraceDisplay::SPaintRecord CUITraceDisplay::GetLastPaint() const
{
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::GetLastPaint", __LINE__);
    return m_lastPaint;
}

void CUITraceDisplay::OnSize(wxSizeEvent& event)
{
    // The canvas recomputes its graph rectangle and the label widths from
    // the new size.
    event.Skip();
}

// Reads the atomic flag without the lock. Trigger marks exist for indices 0 to 3; for others the
// range test ends the expression before the array is touched.
bool CUITraceDisplay::IsTriggerDelayMarkDragging(int trace) const
{
    return trace >= 0 && trace < 4 && m_triggerMarks[trace]->m_dragging.load();
}

void CUITraceDisplay::SetScale(const CTraceScale& scale)
{
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::SetScale", __LINE__);
    *m_scale = scale;
}

CTraceScale CUITraceDisplay::GetScale() const
{
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::GetScale", __LINE__);
    // The returned copy is made before the lock object is destroyed, so the caller never sees a
    // scale half written by SetScale.
    return *m_scale;
}

// Stores a gate and its fence under one lock, so a paint sees either the old or the new set. The
// overlay keeps start, length and end side by side, and the ends are derived here: start 2 with
// length 5 gives end 7. Code that changes one of them has to keep the three in step.
void CUITraceDisplay::SetGate(int gate, const STraceGateSpan& span, bool locked)
{
    if (gate < 0 || gate >= GATE_COUNT)
        return;
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::SetGate", __LINE__);
    CUIGateOverlay& overlay = *m_overlays[gate];
    overlay.m_start = span.start;
    overlay.m_length = span.length;
    overlay.m_end = span.start + span.length;
    overlay.m_fenceStart = span.fenceStart;
    overlay.m_fenceLength = span.fenceLength;
    overlay.m_fenceEnd = span.fenceStart + span.fenceLength;
    overlay.m_fenceOn = span.fenceOn;
    overlay.m_tooShort = span.tooShort;
    overlay.m_locked = locked;
}

// Replaces the whole slot description under one lock for the same reason; a paint between two of
// these assignments would combine the new start with the old width.
void CUITraceDisplay::SetTimeSlots(const STraceTimeSlotSpan& span, int count, bool locked)
{
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::SetTimeSlots", __LINE__);
    CUITimeSlotOverlay& slots = *m_timeSlotOverlay;
    slots.m_start = span.firstSlotStart;
    slots.m_width = span.width;
    slots.m_excludeStart = span.excludeStart;
    slots.m_excludeEnd = span.excludeEnd;
    slots.m_fenceStart = span.fenceStart;
    slots.m_fenceLength = span.fenceLength;
    slots.m_fenceOn = span.fenceOn;
    slots.m_count = count;
    slots.m_locked = locked;
}

// Copies the selection into the fixed array. The count is limited to the array's size, and a null
// pointer counts as an empty selection. Everything is zeroed before the copy, so a shorter
// selection leaves no entries of a longer one behind: 3 slots after 8 give three numbers followed
// by zeros.
void CUITraceDisplay::SetSelectedTimeSlots(const int* slots, int count)
{
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::SetSelectedTimeSlots", __LINE__);
    m_selectedTimeSlotCount = slots ? std::clamp(count, 0, TraceMaxDisplayedSlots) : 0;
    std::fill(m_selectedTimeSlots.get(), m_selectedTimeSlots.get() + TraceMaxDisplayedSlots, 0);
    std::copy(slots, slots + m_selectedTimeSlotCount, m_selectedTimeSlots.get());
}

// Lowers the two flags and leaves the samples where they are. DrawTraces then skips the trace and
// HasData answers false, so GetSamples may still point at old values after this call.
void CUITraceDisplay::ClearTrace(int trace)
{
    if (trace < 0 || trace >= TraceDisplayTraceCount)
        return;
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::ClearTrace", __LINE__);
    m_traceShown[trace] = false;
    m_traceValid[trace] = false;
}

// Moves the mark and shifts the trace's curve with it by the same number of pixels, without
// waiting for new samples. A mark going from pixel 200 to pixel 230 adds 30 to the trace's offset.
void CUITraceDisplay::SetTriggerDelayMark(double delay, double position, int trace)
{
    if (trace < 0 || trace >= 4)
        return;
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::SetTriggerDelayMark", __LINE__);
    CUITriggerMark& mark = *m_triggerMarks[trace];
    // The shift needs the old position, so it has to be computed before m_position is overwritten
    // below.
    const int shift = XValueToPixel(position) - XValueToPixel(mark.m_position);
    m_traces[trace]->m_xOffset += shift;
    mark.m_delay = delay;
    mark.m_position = position;
}

void CUITraceDisplay::SetTriggerDelayMarkLocked(int trace, bool locked)
{
    if (trace >= 0 && trace < 4)
        m_triggerMarks[trace]->m_locked = locked;
}

// Takes over level, lock state and source for one channel. The source matters for drawing: the
// level marks and the diamond on the delay mark appear just for an internal source.
void CUITraceDisplay::SetTriggerLevelMark(int trace, double level, bool locked, bool internalSource)
{
    if (trace < 0 || trace >= 4)
        return;
    CUITriggerLevelMark& mark = *m_triggerLevelMarks[trace];
    mark.m_level = level;
    mark.m_locked = locked;
    mark.m_internalSource = internalSource;
}

// Adds to the offset already there, so repeated small drags accumulate; SetTraceDragOffset
// replaces it instead. Both work in pixels, which ComputeTracePoints adds to the x of each sample.
void CUITraceDisplay::AddTraceDragOffset(int trace, double pixels)
{
    if (trace < 0 || trace >= TraceDisplayTraceCount)
        return;
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::AddTraceDragOffset", __LINE__);
    m_traces[trace]->m_xOffset += pixels;
}

void CUITraceDisplay::SetTraceDragOffset(int trace, double pixels)
{
    if (trace < 0 || trace >= TraceDisplayTraceCount)
        return;
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::SetTraceDragOffset", __LINE__);
    m_traces[trace]->m_xOffset = pixels;
}

double CUITraceDisplay::GetTraceDragOffset(int trace) const
{
    if (trace < 0 || trace >= TraceDisplayTraceCount)
        return 0.0;
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::GetTraceDragOffset", __LINE__);
    return m_traces[trace]->m_xOffset;
}

// Marks a gate as too short when it covers fewer than 4 samples of the current diagram. With a
// span of 10 and 500 points the spacing is 0.02: a gate of length 0.05 covers about 2.5 samples
// and is marked, one of 0.1 covers 5 and is not. This overwrites the flag SetGate stored, so it
// belongs after a change of span, resolution or gate length.
void CUITraceDisplay::UpdateGateTooShortFlags()
{
    const CUITraceDiagDlgEntity& diagram = m_frame->GetDiagramRecord();
    const double span = diagram.XAxis.GetRangeEnd() - diagram.XAxis.GetRangeStart();
    const int points = diagram.GetHorResolution();
    // Written as a negated comparison so that a span that is no number is refused as well. A span
    // near zero would give a spacing that the gate lengths cannot be divided by.
    if (!(std::fabs(span) >= 1e-13) || points < 3)
        return;
    const double spacing = span / points;
    {
        // The braces release the display lock before the window is called below; the window's
        // configuration lock must not be taken while this one is held.
        CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::UpdateGateTooShortFlags",
                     __LINE__);
        for (auto& overlay : m_overlays)
            overlay->m_tooShort = SnapToSample(overlay->m_length / spacing) < 4.0;
    }
    m_frame->RebuildDescriptionEntries();
}

// Picks the colour that stands for a sensor's marks. A viewed channel showing the average wins at
// once; failing that, the first viewed channel of the sensor is taken. With channels 0 and 1 on
// one sensor and the average on 1, the result is the colour of 1. When it returns false the colour
// is left untouched and the caller supplies its own.
bool CUITraceDisplay::ChannelColourForSensor(const wxString& sensorName, wxColour& colour) const
{
    int first = -1;
    for (int i = 0; i < 4; ++i)
    {
        const CUITraceConfigDlgEntity& record = m_frame->GetTraceRecord(i);
        if (m_frame->GetTraceSensorName(i) != sensorName || !record.View)
            continue;
        if (record.Measurand == AverageText)
        {
            colour = record.Colour;
            return true;
        }
        if (first < 0)
            first = i;
    }
    if (first < 0)
        return false;
    colour = m_frame->GetTraceRecord(first).Colour;
    return true;
}

wxString CUITraceDisplay::MarkerLevelText(const CUITraceMarker& marker) const
{
    return marker.GetPowerLevelText(GetYUnit());
}

// The configured resolution is limited to the row length of the sample array, so loops over this
// count stay inside a row.
int CUITraceDisplay::GetPointCount() const
{
    return std::clamp(m_frame->GetDiagramRecord().GetHorResolution(), 0, TraceMaxPoints);
}

// Returns a pointer into the live array, not a copy, so the contents can change once the lock is
// released. An index out of range is moved to the nearest row, -1 to row 0 for example; ask
// HasData first to know whether the values mean anything.
const double* CUITraceDisplay::GetSamples(int trace) const
{
    const int row = std::clamp(trace, 0, TraceDisplayTraceCount - 1);
    return m_traceData.get() + static_cast<size_t>(row) * TraceMaxPoints;
}

bool CUITraceDisplay::HasData(int trace) const
{
    return trace >= 0 && trace < TraceDisplayTraceCount && m_traceValid[trace];
}

const wxString& CUITraceDisplay::GetYUnit() const
{
    return m_frame->GetDiagramRecord().YAxis.GetUnit();
}

// Measured traces come first and math traces after them, in separate records. With
// TraceFirstMathTrace at 4, trace 5 is looked up as math record 1.
bool CUITraceDisplay::IsTraceViewed(int trace) const
{
    if (trace < 0 || trace >= TraceDisplayTraceCount)
        return false;
    return trace < TraceFirstMathTrace ? m_frame->GetTraceRecord(trace).View
                                       : m_frame->GetMathRecord(trace - TraceFirstMathTrace).View;
}

// Same index split as IsTraceViewed, but the two records name the flag differently: Enabled on a
// math record plays the part of IsSelected.
bool CUITraceDisplay::IsTraceSelected(int trace) const
{
    if (trace < 0 || trace >= TraceDisplayTraceCount)
        return false;
    return trace < TraceFirstMathTrace ? m_frame->GetTraceRecord(trace).IsSelected
                                       : m_frame->GetMathRecord(trace - TraceFirstMathTrace).Enabled;
}

int CUITraceDisplay::GetMathOperation(int math) const
{
    if (math < 0 || math >= 4)
        return -1;
    return m_frame->GetMathRecord(math).OperationCode;
}

const wxString& CUITraceDisplay::SensorName(int trace) const
{
    return m_frame->GetTraceSensorName(trace);
}

// Draws the picture in the alternative colour scheme into a new bitmap, which the caller owns and
// must delete. It returns null when there is no window or the trace window is not the active one.
// A size of 800 by 600 at scale 1.5 gives 1200 by 900 pixels, and neither side drops below 1.
wxBitmap* CUITraceDisplay::RenderToBitmap(double scale, const wxSize& size)
{
    if (!m_frame || !m_frame->IsActiveWindowTraceWindow())
        return nullptr;
    const int width = std::max(1, static_cast<int>(size.x * scale));
    const int height = std::max(1, static_cast<int>(size.y * scale));
    wxBitmap* bitmap = new (std::nothrow) wxBitmap(width, height, wxBITMAP_SCREEN_DEPTH);
    if (!bitmap)
        CFatalErrorHook::RaiseFatalError(CFatalErrorHook::AllocationFailed);
    wxMemoryDC dc(*bitmap);

    // Records, description entries and canvas take their colours from the scheme in separate
    // steps, so all three follow each switch of the scheme. Leaving one out would mix colours of
    // both schemes.
    const auto applyScheme = [this]
    {
        m_frame->ReloadRecordColours();
        m_frame->RebuildDescriptionEntries();
        ApplyColourScheme();
    };
    CColourScheme::SetAlternativeScheme(true);
    applyScheme();
    // The graph rectangle has to fit the bitmap before drawing, since positions and label places
    // are computed from it.
    UpdateGraphRect(dc);
    DrawCanvas(dc);

    {
        // Recomputes the rectangle for the window itself. Otherwise mouse positions and the next
        // screen drawing would work with the bitmap's layout.
        wxClientDC client(this);
        UpdateGraphRect(client);
    }
    CColourScheme::SetAlternativeScheme(false);
    applyScheme();
    // A bitmap still selected into a device context cannot be used elsewhere, so it is detached
    // before it is handed out.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
} // namespace HvZOR
