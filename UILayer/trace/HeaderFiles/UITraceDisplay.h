// The diagram of a trace window: the plot canvas with up to four sensor
// traces and four math traces, the gate and time-slot overlays, the trigger
// marks, the markers and the pulse annotations.
//
// The window's data thread hands every block to UpdateGraphData, which
// stores it (with max hold), has the gate and time-slot results computed
// and only marks the display redraw-pending; a 100 ms timer on the GUI
// thread repaints at most once per tick. The display never touches a window
// from the data thread.
//
// Lock 7 (the display's data lock) guards the trace data and flags, the
// scale record, the gate and time-slot spans and the drag offsets: the data
// thread writes under it, the drawing hooks read under it, and every GUI
// writer of those goes through the setters below, which take it. The
// display never takes the window's configuration lock while it holds lock 7.
#pragma once

#include "DensePolyline.h"
#include "ImgRect.h"
#include "TraceDisplayData.h"
#include "TraceDisplayOverlays.h"
#include "TraceGateResults.h"
#include "UIPlotCanvas.h"
#include "UIPowerValidation.h"
#include "UITimeValidation.h"

#include <wx/cursor.h>
#include <wx/pen.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

class CChannelNode;
class CPulseTreeNode;
class CUITraceMarker;
class CUITraceMarkerList;
class ITraceDisplayWindow;
class wxBitmap;
class wxMenu;

// The diagram scale as the display draws it (ten divisions per axis).
struct CTraceScale
{
    double m_timePerDiv = 0.001;
    double m_timeStart = 0.0;
    double m_timeStop = 0.01;
    double m_yPerDiv = 10.0;
    double m_yStart = -70.0;
    double m_yStop = 30.0;
};

namespace HvZOR
{
class CUITraceDisplay;

// One drawn trace.
class CUIGraphTrace
{
public:
    CUIGraphTrace(ITraceDisplayWindow* window, CUITraceDisplay* display);
    virtual ~CUIGraphTrace() = default;

    // Takes the diagram's point count, selects a solid pen of width 1 in the
    // trace's colour, draws the polyline, then the null pen.
    void Draw(wxDC& dc, int xFirst, int xLast, double yBottom, double pixelsPerUnit, const double* values,
              int traceIndex);
    // Nothing for fewer than two points. Point i lies at
    // x = trunc(i * (xLast - xFirst) / (points - 1) + xFirst + xOffset),
    // y = trunc((values[i] - yBottom) * pixelsPerUnit), held within the
    // graph's rows: a level beyond the scale lies on its edge (a value that
    // is no number far below it).
    void DrawPolyline(wxDC& dc, int xFirst, int xLast, double yBottom, double pixelsPerUnit,
                      const double* values);

    int m_pointCount = 500;
    ITraceDisplayWindow* m_frame;
    CUITraceDisplay* m_display;
    // Horizontal pixel shift while a trigger mark is dragged.
    double m_xOffset = 0.0;

private:
    wxPen m_pen;
};

// The integer points of a trace polyline (see CUIGraphTrace::DrawPolyline)
// into points[0..count-1]; count is held within 0..TraceMaxPoints.
void ComputeTracePoints(int xFirst, int xLast, double xOffset, double yBottom, double pixelsPerUnit,
                        const double* values, int count, wxPoint* points);

class CUITraceDisplay : public CUIPlotCanvas, public ITraceDisplayData
{
public:
    // Ids of the redraw timer and of the context menu's entries.
    enum
    {
        ID_REDRAW_TIMER = 6859,
        ID_MENU_ZOOM_OUT = 9,
        ID_MENU_TRACE_CONFIG = 10,
        ID_MENU_DIAGRAM_CONFIG = 11,
        ID_MENU_MATH_CONFIG = 15,
        ID_MENU_MARKER_CONFIG = 17,
        ID_MENU_SHOW_FOCUS_VALUES = 19,
        ID_MENU_SHOW_TRIGGER_LEVEL = 20,
        ID_MENU_POWER_AUTO_SCALE = 21,
        ID_MENU_RESET_TIME_AXIS = 22,
        ID_MENU_MOVE_FREELY = 30001,
        ID_MENU_MOVE_HORIZONTAL = 30002,
        ID_MENU_MOVE_VERTICAL = 30003,
        ID_MENU_ZOOM_IN = 30004,
        ID_MENU_FIXED_TRACE = 30005
    };
    static constexpr int REDRAW_INTERVAL_MS = 100;
    // Ticks in a row without a redraw after which the timer stops until the
    // next redraw is asked for: a display that gets nothing costs nothing.
    static constexpr int IDLE_TICKS_BEFORE_STOP = 5;
    static constexpr int MAX_ZOOM_DEPTH = 16;
    // Half size of the square around a time mark that the pointer hits.
    static constexpr int MARK_HIT_HALF_SIZE = 8;
    static constexpr int GATE_COUNT = 4;
    // Where the context menu opens at most: this far left of the right edge
    // and above the lower edge.
    static constexpr int MENU_WIDTH = 150;
    static constexpr int MENU_HEIGHT = 140;

    CUITraceDisplay(CUITraceMarkerList* markers, wxWindow* parent, wxWindowID id, const wxPoint& position,
                    const wxSize& size, long style, ITraceDisplayWindow* frame);
    ~CUITraceDisplay() override;

    CUITraceDisplay(const CUITraceDisplay&) = delete;
    CUITraceDisplay& operator=(const CUITraceDisplay&) = delete;

    // --- Data intake (data thread) ---
    // A block of n samples in the displayed unit for display trace 0..7, or
    // -1 for a block that feeds no displayed trace (gates and time slots
    // only); subTrace: -1, or the result kind 0..2 of a sensor that
    // delivers three; sensorName: the channel's sensor (empty for math).
    // Max hold merges into data. Marks the display redraw-pending.
    virtual void UpdateGraphData(double* data, int n, int traceIndex, int subTrace, const wxString& sensorName);
    // Marks the display redraw-pending (any thread); the next tick of the
    // redraw timer repaints it. A stopped timer is started again.
    void RequestRedraw();
    // The channel of trace 0..3 starts (GUI thread): its first block is
    // drawn as soon as it arrives, not at the next tick of the redraw timer,
    // which paces a running display; the ticks then go on from that frame.
    void AwaitFirstBlock(int trace);
    bool IsRedrawPending() const { return m_redrawPending.load(); }
    bool IsTriggerTimeMarkDragging() const { return m_triggerTimeMark.m_dragging.load(); }
    bool IsTriggerDelayMarkDragging(int trace) const;

    // --- Settings from the window (GUI thread) ---
    // Axes, units and colours from the diagram record.
    void ApplyDiagramSettings();
    // Margins around the graph for the axis labels in the axis font: the
    // power labels left of it whole (up to three digits before the point),
    // half of the last time label right of it.
    void SetAxisMargins();
    // The diagram colours again, after the colour scheme changed.
    void ApplyColourScheme();
    // The scale record; the window writes it whenever an axis changes.
    void SetScale(const CTraceScale& scale);
    CTraceScale GetScale() const;
    // The scale record without the lock (GUI thread: only it writes).
    const CTraceScale& GetScaleRecord() const { return *m_scale; }
    // Gate 0..3 (too-short flag included) and its lock.
    void SetGate(int gate, const STraceGateSpan& span, bool locked);
    // The time slots; count 0 or less shows none.
    void SetTimeSlots(const STraceTimeSlotSpan& span, int count, bool locked);
    // The slots (1-based) the time-slot table lists; at most 256 are kept.
    void SetSelectedTimeSlots(const int* slots, int count);
    int GetSelectedTimeSlotCount() const { return m_selectedTimeSlotCount; }
    const int* GetSelectedTimeSlots() const { return m_selectedTimeSlots.get(); }
    // Switches trace i off and forgets its data (not viewed and selected,
    // or its sensor went away).
    void ClearTrace(int trace);
    // The trigger delay mark of channel 0..3 (delay and position in s);
    // trace i's drag offset follows the mark.
    void SetTriggerDelayMark(double delay, double position, int trace);
    void SetTriggerDelayMarkLocked(int trace, bool locked);
    // The trigger level mark of channel 0..3 (level in the diagram's Y unit).
    void SetTriggerLevelMark(int trace, double level, bool locked, bool internalSource);
    void SetShowTriggerLevel(bool show) { m_showTriggerLevel = show; }
    bool IsShowTriggerLevel() const { return m_showTriggerLevel; }
    // Recomputes the too-short flags of the gates from the diagram's X range
    // and point count; the window rebuilds its description bar.
    void UpdateGateTooShortFlags();
    // Disables "&Zoom Out" until the canvas zooms in again.
    void ClearScaleHistory() { m_hasScaleHistory = false; }
    bool HasScaleHistory() const { return m_hasScaleHistory; }
    void SetZoomInMode(bool on) { m_zoomInMode = on; }
    bool IsZoomInMode() const { return m_zoomInMode; }
    bool IsTraceVisible(int trace) const { return m_traceVisible[trace]; }
    void SetTraceVisible(int trace, bool visible) { m_traceVisible[trace] = visible; }
    // The drag offset of trace 0..7 in pixels.
    void AddTraceDragOffset(int trace, double pixels);
    void SetTraceDragOffset(int trace, double pixels);
    double GetTraceDragOffset(int trace) const;

    // --- Reading the display (GUI thread; the data under lock 7) ---
    wxCriticalSection* GetDataLock() const { return m_lock; }
    bool IsTraceShown(int trace) const { return m_traceShown[trace]; }
    bool IsTraceValid(int trace) const { return m_traceValid[trace]; }
    double GetDataTimeStart() const { return m_dataTimeStart; }
    double GetDataTimeStop() const { return m_dataTimeStop; }
    const CUIGateOverlay& GetGateOverlay(int gate) const { return *m_overlays[gate]; }
    CUIGateOverlay& GetGateOverlay(int gate) { return *m_overlays[gate]; }
    CUITimeSlotOverlay& GetTimeSlotOverlay() { return *m_timeSlotOverlay; }
    CUITriggerMark& GetTriggerDelayMark(int trace) { return *m_triggerMarks[trace]; }
    CUITriggerLevelMark& GetTriggerLevelMark(int trace) { return *m_triggerLevelMarks[trace]; }
    CUITriggerTimeMark& GetTriggerTimeMark() { return m_triggerTimeMark; }
    const wxTimer& GetRedrawTimer() const { return m_timer; }
    // The colour of the first viewed trace channel bound to the sensor that
    // measures "Average", else of the first viewed one; false when none.
    bool ChannelColourForSensor(const wxString& sensorName, wxColour& colour) const;
    // The level of a marker as its tooltip shows it, in the diagram's Y unit.
    wxString MarkerLevelText(const CUITraceMarker& marker) const;

    // --- Data-path diagnostics (any thread; read under lock 7) ---
    // Blocks the intake took for display trace 0..7 since the display was
    // built.
    std::uint64_t GetIntakeBlockCount(int trace) const;
    // The last repaint: how many repaints there were, when it ended, and the
    // intake count of each trace it drew (0 for a trace it left out).
    struct SPaintRecord
    {
        std::uint64_t paints = 0;
        std::chrono::steady_clock::time_point end{};
        std::uint64_t drawnBlocks[TraceDisplayTraceCount] = {};
    };
    SPaintRecord GetLastPaint() const;

    // ITraceDisplayData (callers hold lock 7).
    int GetPointCount() const override;
    const double* GetSamples(int trace) const override;
    bool HasData(int trace) const override;
    double GetTimeStart() const override { return m_dataTimeStart; }
    double GetTimeStop() const override { return m_dataTimeStop; }
    const wxString& GetYUnit() const override;
    bool IsTraceViewed(int trace) const override;
    bool IsTraceSelected(int trace) const override;
    int GetMathOperation(int math) const override;

    // --- Pictures and commands (GUI thread) ---
    // The display painted into a new bitmap of size * scale pixels in the
    // print colours; null while the main window's active window is not a
    // trace window. The caller owns the bitmap.
    wxBitmap* RenderToBitmap(double scale, const wxSize& size);
    // The context menu as it opens now; the caller owns it.
    wxMenu* BuildContextMenu();
    // Where the context menu opens for a click at (x, y).
    wxPoint ContextMenuPosition(int x, int y) const;
    void OnPowerAutoScale(wxCommandEvent& event);

    // The drag-end steps of a left-button release: every drag ends and what
    // it changed is sent and published. Also when the button is released
    // outside the display and when the capture is lost.
    void EndDrags();

    // Marker hit test: the marker's point (a time marker at the mouse's y,
    // a power marker at its x) near the client point (half size 4).
    bool IsOnMarker(const wxPoint& clientPoint, const CUITraceMarker& marker) const;
    // The marker part of the tooltip; false when no marker is under the
    // point or selected.
    bool GetMarkerToolTip(const wxPoint& clientPoint, wxString& text) const;
    // The channel 0..3 whose trigger delay mark, trigger level mark is under
    // the client point; -1 for none. The trigger-point mark: true when hit.
    int FindTriggerDelayMarkAt(const wxPoint& clientPoint) const;
    int FindTriggerLevelMarkAt(const wxPoint& clientPoint) const;
    bool IsOnTriggerTimeMark(const wxPoint& clientPoint) const;

    // Client pixels of a time and of a level on the canvas.
    int TimeToClientX(double time) const { return m_graphRect.x + XValueToPixel(time); }
    int LevelToClientY(double level) const
    {
        return m_graphRect.y + m_graphRect.height - YValueToPixel(level);
    }

    ITraceDisplayWindow* GetFrame() const { return m_frame; }
    CUITraceMarkerList* GetMarkers() const { return m_markers; }

protected:
    void DrawGraphOnCanvas(wxDC& dc) override;
    void DrawOutsideGraph(wxDC& dc) override;
    void OnCaptureLost() override;
    wxString FormatXValue(double value) override;
    wxString FormatYValue(double value) override;
    wxString FormatXAxisLabel(double value) override;
    wxString FormatYAxisLabel(double value) override;
    void OnPanned(int axis) override;
    void OnPanFinished() override;
    void OnReferencePositionChanged(int axis) override;
    void OnZoomedIn(int axis) override;
    void OnZoomedOut(int axis) override;
    void OnScaleChanged(int axis) override;
    wxString GetToolTipText(CCanvasMouseEvent& event) override;
    // The left-button hooks: grabbing and dragging marks, markers, time-slot
    // handles and gates (UITraceDisplayMouse.cpp).
    bool OnCanvasButtonPress(CCanvasMouseEvent& event) override;
    bool OnCanvasMouseMotion(CCanvasMouseEvent& event) override;
    bool OnCanvasButtonRelease(CCanvasMouseEvent& event) override;

    void OnRedrawTimer(wxTimerEvent& event);
    // Refreshes the display and the window's result tables when a block
    // arrived since the last refresh.
    void RedrawIfPending();
    void DrawFirstBlock();
    // The canvas's repaint, then its record for the diagnostics.
    void OnPaintTraces(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnContextMenu(wxMouseEvent& event);
    void OnMenuTraceConfig(wxCommandEvent& event);
    void OnMenuMathConfig(wxCommandEvent& event);
    void OnMenuDiagramConfig(wxCommandEvent& event);
    void OnMenuMarkerConfig(wxCommandEvent& event);
    void OnMenuShowFocusValues(wxCommandEvent& event);
    void OnMenuShowTriggerLevel(wxCommandEvent& event);
    void OnMenuResetTimeAxis(wxCommandEvent& event);
    void OnMenuZoomOut(wxCommandEvent& event);
    void OnMenuTraceVisible(wxCommandEvent& event);
    void OnMenuMoveZoom(wxCommandEvent& event);

    // Applies a pan or reference move of an axis to the window; send: the
    // sensors get the new trace timing.
    void ApplyAxisChange(int axis, bool send);
    // The canvas' Y scale back from the diagram's Y axis.
    void RestorePowerAxis();

    // Pulse annotations of trace channel 0..3 (graph coordinates).
    void DrawPulseAnnotations(wxDC& dc, const wxRect& rect, int trace);
    void DrawPulseNode(wxDC& dc, const wxRect& rect, const CPulseTreeNode& node, const CChannelNode& channel,
                       int trace);
    void DrawLineforPulsePowerUI(wxDC& dc, const wxColour& colour, double t1, double t2, double level);
    void DrawLineforPulseTimeUI(wxDC& dc, const wxColour& colour, double duration, double t0, double level,
                                int yOffset);
    void DrawRectangelforPulseUI(wxDC& dc, const wxColour& colour, double t0, double top, double duration,
                                 double height);
    // A pulse power (W) in the diagram's Y unit.
    double PulsePowerInYUnit(double watt) const;

private:
    // --- Grabbing and dragging (UITraceDisplayMouse.cpp) ---
    void ClearDragFlags();
    bool GrabTriggerDelayMark();
    bool GrabTriggerPointMark();
    bool GrabTriggerLevelMark();
    bool GrabMarker();
    // True on a handle hit; locked is set when the slots are locked.
    bool GrabTimeSlotHandle(bool& locked);
    bool GrabGate();
    void CatchOffScaleTriggerLevel();
    bool HoverFeedback();
    void DragTriggerPointMark();
    void DragTriggerDelayMark(int trace);
    void DragTriggerLevelMark(int trace);
    bool DragMarker();
    bool DragTimeSlotHandles();
    bool DragGates();
    double TimeAtClientX(int x) const { return XPixelToValue(x - m_graphRect.x); }
    double LevelAtClientY(int y) const { return YPixelToValue(m_graphRect.y + m_graphRect.height - y); }
    int ClampToGraphX(int x) const;
    // A tooltip a press set; the next tooltip request shows it once.
    wxString m_pressToolTip;

    void StoreTraceData(double* data, int n, int trace, bool mergeMaxHold);
    void DrawTraces(wxDC& dc);
    void DrawMarkersInGraph(wxDC& dc);
    void DrawMarkersOutsideGraph(wxDC& dc);
    void DrawTriggerDelayMarks(wxDC& dc);
    void DrawTriggerLevelMarks(wxDC& dc);
    // The colour a marker is drawn in.
    wxColour MarkerColour(const CUITraceMarker& marker) const;
    bool IsMarkerTraceViewed(const CUITraceMarker& marker) const;
    // Whether channel i is the first of the selected (or viewed) channels
    // bound to its sensor.
    bool IsFirstChannelOfSensor(int trace, bool byView) const;
    const wxString& SensorName(int trace) const;
    wxString ChannelName(int trace) const;

    std::unique_ptr<CTraceScale> m_scale;
    std::unique_ptr<CUIWorldPosition> m_pointerPosition;
    std::unique_ptr<CUIWorldTransform> m_worldTransform;
    std::unique_ptr<CUIGraphTrace> m_traces[TraceDisplayTraceCount];
    std::unique_ptr<CUITriggerMark> m_triggerMarks[4];
    CUITriggerTimeMark m_triggerTimeMark;
    std::unique_ptr<CUITriggerLevelMark> m_triggerLevelMarks[4];
    std::unique_ptr<CUITimeSlotOverlay> m_timeSlotOverlay;
    bool m_showTriggerLevel = false;
    wxRect m_graphRectOfStep;
    ITraceDisplayWindow* m_frame;
    bool m_traceShown[TraceDisplayTraceCount] = {};
    // Eight rows of TraceMaxPoints samples in the displayed unit.
    std::unique_ptr<double[]> m_traceData;
    bool m_traceValid[TraceDisplayTraceCount] = {};
    wxCriticalSection* m_lock = nullptr;
    // Diagnostics, under lock 7: blocks taken per trace, the counts the
    // repaint in progress draws, the last finished repaint.
    std::uint64_t m_intakeBlocks[TraceDisplayTraceCount] = {};
    std::uint64_t m_drawingBlocks[TraceDisplayTraceCount] = {};
    SPaintRecord m_lastPaint;
    bool m_zoomInMode = false;
    wxPoint m_mousePos;
    double m_lastPos = 0.0;
    std::unique_ptr<int[]> m_selectedTimeSlots;
    int m_selectedTimeSlotCount = 0;
    int m_grabbedSlot = 0;
    double m_grabOffset = 0.0;
    std::unique_ptr<CUIGateOverlay> m_overlays[GATE_COUNT];
    int m_symbolMargin = 5;
    int m_symbolHeight = 10;
    bool m_hasScaleHistory = false;
    bool m_traceVisible[TraceDisplayTraceCount] = {true, true, true, true, true, true, true, true};
    wxCursor m_cursorSizeWE;
    wxCursor m_cursorSizeNS;
    double m_dataTimeStart = 0.0;
    double m_dataTimeStop = 0.0;
    CUITraceMarkerList* m_markers;
    bool m_lastMoveHandled = false;
    CImgRect m_markerStrips[2];
    std::atomic<bool> m_redrawPending{false};
    // Bit i: trace i's first block since its channel started is awaited.
    std::atomic<unsigned> m_firstBlocksAwaited{0};
    wxTimer m_timer;
    // Whether the redraw timer runs or is about to be started again; set by
    // whoever starts it, cleared by the tick that stops it.
    std::atomic<bool> m_ticking{true};
    int m_idleTicks = 0;

    // Texts of the axes and tooltips.
    mutable CUITimeValidation m_timeValidation;
    mutable CUIPowerValidation m_powerValidation;

    // Drawing buffers, kept from paint to paint.
    std::unique_ptr<wxPoint[]> m_tracePoints;
    CDensePolyline m_densePolyline;
    // The data thread's copies of the spans it computes results for.
    STraceGateSpan m_intakeGates[GATE_COUNT];
    STraceGateResult m_intakeResults[GATE_COUNT];
    STraceTimeSlotSpan m_intakeSlots;
    std::unique_ptr<int[]> m_intakeSlotNumbers;
    int m_intakeSlotCount = 0;

    friend class CUIGraphTrace;

    wxDECLARE_EVENT_TABLE();
};
} // namespace HvZOR
