// The diagram of a statistics window: the last curve of each of the four
// channel slots as CCDF, CDF or PDF over a power axis in dB relative to each
// channel's average power, the AWGN reference, the X and Y markers with
// their value box, tooltips, and a bitmap of itself for the clipboard.
//
// The display reads the window's CUIStatisticEntity on every update and
// never copies it. It tells the window about view, zoom, scale and marker
// changes with button-click command events processed at once by the
// notification target (the window).
//
// Threads: UpdateOnChannelData, SetAveragePower and the marker recomputation
// they trigger run on the window's data or acquisition threads, inside the
// window's lock 20, and take the display's lock 19; they touch no window and
// ask for one coalesced repaint on the GUI thread. Everything else runs on
// the GUI thread and takes lock 19 where it reads what those threads write.
#pragma once

#include "DensePolyline.h"
#include "ImgRect.h"
#include "StatisticWindowEntities.h"
#include "StatisticsRangeTracking.h"
#include "UIPlotCanvas.h"

#include <wx/bitmap.h>
#include <wx/thread.h>

#include <atomic>
#include <memory>
#include <vector>

namespace HvZOR
{
// Notifications of the display to its window.
enum EStatisticalDisplayNotification
{
    ID_STATDISPLAY_VIEW_CHANGED = 6279,
    ID_STATDISPLAY_ZOOM_CHANGED = 6309,
    ID_STATDISPLAY_MARKER_DRAGGED = 6339,
    ID_STATDISPLAY_Y_SCALE_CHANGED = 6359,
    ID_STATDISPLAY_PANNED = 6379
};

class CUIStatisticalDisplay : public CUIPlotCanvas
{
public:
    // Interaction modes (the window's move/zoom mode).
    enum EInteractionMode
    {
        MODE_MOVE_VERTICALLY = 0,
        MODE_ZOOM_IN = 1,
        MODE_FIXED = 2
    };

    CUIStatisticalDisplay(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                          CUIStatisticEntity* entity, const wxString& name);
    ~CUIStatisticalDisplay() override;

    // Where the notifications go (the window); the parent until set.
    void SetNotificationTarget(wxEvtHandler* target) { m_notificationTarget = target; }

    // Sets the axes up from the entity (once, after construction).
    void InitDisplay();

    // --- Data (data and acquisition threads, inside the window's lock) ---
    // Stores slot 0..3's curve (at most 8192 points) in display units,
    // recomputes the marker values and, when needed, the AWGN reference.
    // Other slots are ignored. `measuredOver`: what the sensor's range was
    // laid out from; the curve's powers are read against its level, and it
    // is drawn and read only while the diagram keeps its scale. The X axis
    // counts from the average power: such a curve is drawn and read as far
    // from the reference division as its level lies from the average power
    // measured with it (the slot's average when the curve arrives), so that
    // it stays in place when every power moves (an offset) before a range
    // laid out from the new average reaches the sensor. Without it the curve
    // is read against the slot's average power.
    void UpdateOnChannelData(const double* values, int count, int slot,
                             const SStatisticsCurveScale* measuredOver = nullptr);
    void SetDataAvailable(bool available, int slot);
    bool IsDataAvailable(int slot);
    // The slot's average power (dBm) into the entity's X axis record.
    void SetAveragePower(int slot, double dbm);
    double GetAveragePower(int slot);

    // --- Configuration (GUI thread) ---
    void UpdateOnEntityChanges();
    void ChangeXSpreadValue();
    int GetHorizResolution(int slot);
    void SetHorizResolution(int slot, int count);
    void SetRefCurveEnabled(bool enabled);
    void InvalidateRefCurve();
    void SetInteractionMode(int mode);
    void ZoomOutOnce();
    // Values at the top and bottom of the Y view (percent for the log kinds).
    double GetYTopValue() const;
    double GetYBottomValue() const;
    // Text and label colour of the axes, from the plot record.
    void ApplyPlotColours();
    // The Y label step for the client height (also on every size event).
    void UpdateLabelStep();

    // --- Values of a sensor that is not heard (GUI thread) ---
    // The slot's marker and average power values drawn stale; a change
    // repaints.
    void SetSlotStale(int slot, bool stale);
    // The slot's curve and values, of the run before a start, stay on
    // screen drawn stale until the slot's next curve arrives. A slot
    // without a curve is left alone. Any thread; repaints.
    void KeepCurveUntilRenewed(int slot);
    // Whether the slot shows a curve that waits for its renewal.
    bool IsAwaitingRenewal(int slot) const;
    // The colour the slot's values in the marker box are drawn in.
    wxColour GetValueColour(int slot) const;
    // The colour the slot's curve and its marker tips are drawn in.
    wxColour GetCurveColour(int slot) const;

    // --- Markers (GUI thread) ---
    void UpdateMarkersOnDisplay();
    void UpdateXMarkerValues();
    double GetXMarkerValue();
    // In percent (density for PDF(Lin)).
    double GetYMarkerDisplayValue();
    // Slot's curve value at the X marker (display units) and X of the Y
    // marker's crossing; false when not valid.
    bool GetXMarkerReading(int slot, double& value);
    bool GetYMarkerReading(int slot, double& x);
    // The power (dBm) the value box shows at the Y marker's crossing; false
    // where it shows "---".
    bool GetYMarkerPower(int slot, double& dbm);
    void MoveDownMarker(const wxMouseEvent& event);
    void MoveSideMarker(const wxMouseEvent& event);

    // --- Pictures ---
    // The diagram drawn at scale x size (millimetres at 3.78 pixels each,
    // or pixels when the scale is 1 and pixels is set). No bitmap (IsOk
    // false) unless the main window's active window is a measurement window
    // of the numeric kinds.
    wxBitmap RenderToBitmap(double scale, const wxSize& size);
    // The diagram in the print colours, 800 x 600, onto the clipboard; the
    // screen colours return whatever happens.
    bool CopyToClipboard();
    // Asks the window to reload its colours (the clipboard copy switches
    // schemes); the window sets it.
    void SetColourReloader(std::function<void()> reload) { m_reloadColours = std::move(reload); }

    // --- Read-outs for tests and the window ---
    int GetStoredPointCount(int slot);
    double GetStoredPoint(int slot, int index);
    int GetReferencePointCount();
    bool IsReferenceReady();
    // The reference curve's point in percent (density for PDF(Lin)).
    double GetReferencePoint(int index);
    double GetXStart() const { return m_xStart; }
    double GetXEnd() const { return m_xEnd; }
    // The Y pixel (graph coordinates) a value is drawn at: -1 for minus
    // infinity and not-a-number.
    int CurvePixelY(double value) const;
    // Points (graph pixels) of a curve spread over the X axis, moved by
    // shift (dB).
    std::vector<wxPoint> BuildCurvePoints(const double* values, int count, double shift = 0.0) const;
    // Slot 0..3's curve as a paint draws it (graph pixels); empty when the
    // slot draws none.
    std::vector<wxPoint> GetSlotCurvePoints(int slot);
    wxCriticalSection* GetLock() const { return m_lock; }
    // Where the last picture drew the marker value box, in client
    // coordinates; empty when it drew none.
    wxRect GetMarkerBoxRect() const { return m_markerBoxRect; }

protected:
    void DrawGraphOnCanvas(wxDC& dc) override;
    // The marker value box, over the graph.
    void DrawOutsideGraph(wxDC& dc) override;
    bool OnCanvasMouseMotion(CCanvasMouseEvent& event) override;
    bool OnCanvasButtonPress(CCanvasMouseEvent& event) override;
    bool OnCanvasButtonRelease(CCanvasMouseEvent& event) override;
    wxString FormatXValue(double value) override;
    wxString FormatYValue(double value) override;
    void OnPanned(int axis) override;
    void OnReferencePositionChanged(int axis) override;
    void OnZoomedIn(int axis) override;
    void OnZoomedOut(int axis) override;
    void OnScaleChanged(int axis) override;
    wxString GetToolTipText(CCanvasMouseEvent& event) override;

private:
    int DistFunc() const;
    bool IsSlotShown(int slot) const;
    // The slot has a curve measured over the diagram's present scale (lock
    // 19 held).
    bool HasCurrentCurve(int slot) const;
    // The power (dBm) at the reference division for the slot's curve: the
    // average power measured with it (lock 19 held).
    double CurveLevel(int slot) const;
    // How far (dB) the slot's curve is moved along the X axis: its range's
    // level less the average power measured with it (lock 19 held).
    double CurveShift(int slot) const;
    std::vector<wxPoint> SlotCurvePoints(int slot) const;
    void SetupAxes();
    void ComputeRanges();
    void ReallocateReference(int points);
    void ComputeMarkerValues(int slot, int count);
    void ComputeReferenceCurve();
    void Notify(int id);
    void RequestRepaint();
    bool IsNearXMarker(const wxPoint& client) const;
    bool IsNearYMarker(const wxPoint& client) const;
    void DrawCurve(wxDC& dc, const std::vector<wxPoint>& points);
    void DrawMarkers(wxDC& dc);
    void DrawMarkerBox(wxDC& dc);
    void DrawMarkerCell(wxDC& dc, int cellEnd, int y, bool valid, double first, double second, bool percent);
    wxString AveragePowerToolTip();
    void OnDisplaySizeEvent(wxSizeEvent& event);

    CUIStatisticEntity* const m_entity;
    wxEvtHandler* m_notificationTarget = nullptr;
    wxCriticalSection* m_lock = nullptr;

    bool m_xDrag = false;
    bool m_yDrag = false;
    double m_xMarker = 0.0;
    double m_xMarkerValues[StatisticChannelCount] = {};
    double m_xAtYMarker[StatisticChannelCount] = {};
    double m_yMarker = 0.0;
    bool m_xValid[StatisticChannelCount] = {};
    bool m_yValid[StatisticChannelCount] = {};
    std::vector<double> m_curves[StatisticChannelCount];
    bool m_refEnabled = false;
    double m_yBottom = 0.0;
    double m_yTop = 0.0;
    int m_refPoints = 0;
    std::vector<double> m_refDistribution;
    std::vector<double> m_refDensity;
    double m_xStart = 0.0;
    double m_xEnd = 0.0;
    bool m_searchFromLeft = false;
    CImgRect m_picture;
    wxRect m_markerBoxRect;
    bool m_dataAvailable[StatisticChannelCount] = {};
    bool m_slotStale[StatisticChannelCount] = {};
    // Written under lock 19, read by the GUI thread's look-ups without it.
    std::atomic<bool> m_awaitingRenewal[StatisticChannelCount] = {};
    int m_points[StatisticChannelCount] = {};
    bool m_hasCurveScale[StatisticChannelCount] = {};
    SStatisticsCurveScale m_curveScale[StatisticChannelCount];
    double m_curveAverage[StatisticChannelCount] = {};
    wxCursor m_handCursor;
    wxCursor m_horizontalCursor;
    wxCursor m_verticalCursor;
    wxPoint m_lastMouse = NO_POINT;
    bool m_refReady = false;
    bool m_hover = false;

    CDensePolyline m_polyline;
    std::vector<wxPoint> m_pointBuffer;
    std::atomic<bool> m_repaintQueued{false};
    std::function<void()> m_reloadColours;

    wxDECLARE_EVENT_TABLE();
};
} // namespace HvZOR
