// The one way by which a trace display and the window's data thread reach
// their trace window. The trace window implements it; the display and the
// data thread know the window only through it.
//
// Threads and locks:
// - The data thread calls only the operations of the "configuration"
//   group, always holding the configuration lock (category 5), and reads
//   STraceWindowFlags. It takes its locks in the order 3, 5, 2, 5, 7 and
//   never holds lock 5 while it takes lock 2.
// - Everything else is called on the GUI thread, without lock 7 held.
// - The window writes its trace, math and diagram records, its trace sensor
//   names, its math feed texts and its result plan only while it holds the
//   configuration lock; it never takes lock 3 (CUITraceDataVisManager::
//   SetProcDataBuffer) while it holds lock 5 or lock 7.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <atomic>

class CLLChannelManager;
class CPulseParamEntity;
class CTraceResultPlan;
class CUITraceConfigDlgEntity;
class CUITraceDiagDlgEntity;
class CUITraceMarker;
class CUITraceMathDlgEntity;
class ITraceResultWriter;
class wxCommandEvent;
class wxCriticalSection;
class wxWindow;

namespace HvZOR
{
class CChannelDescriptionBar;
class CUITraceDisplay;
} // namespace HvZOR

// The flags a trace window shares with the sensors' processing threads, its
// data thread and its display. The window owns one; the processing threads
// get the addresses of NewData and UnitMode when a trace starts.
struct STraceWindowFlags
{
    // Set by a processing thread after it appended a block, before it posts
    // the window's data semaphore; taken by the data thread.
    std::atomic<unsigned char> NewData{0};
    // Unit of the processed data: 0 W, 2 dBm, 3 dBuV.
    std::atomic<int> UnitMode{2};
    // Set by the window after it rebuilt its result tables (then it posts the
    // data semaphore): the display is repainted once.
    std::atomic<bool> RefreshRequest{false};
    // 0 Auto, 1 Normal, 2 Single.
    std::atomic<int> TriggerMode{0};
    // Per trace 0..3: the window sent new settings and waits for a new
    // trace; the display's intake clears the flag when data arrive.
    std::atomic<bool> AwaitNewTrace[4] = {{false}, {false}, {false}, {false}};
    // 0 no math channel active, 1 math active, 2 an SWR math channel shown.
    std::atomic<int> MathState{0};
    // Per trace 0..3: selected math channels that use the trace as a feed.
    std::atomic<int> MathUseCount[4] = {{0}, {0}, {0}, {0}};
};

class ITraceDisplayWindow
{
public:
    virtual ~ITraceDisplayWindow() = default;

    // --- The window ---
    // The trace window as a toolkit window (focus, parent of its dialogs).
    virtual wxWindow* GetWindow() = 0;
    // The window's display; null until it is built and after it is gone.
    virtual HvZOR::CUITraceDisplay* GetTraceDisplay() = 0;
    virtual STraceWindowFlags& GetFlags() = 0;

    // --- Configuration: read and written under the configuration lock ---
    virtual wxCriticalSection* GetConfigLock() = 0;
    // Trace record 0..3, math record 0..3, the diagram record.
    virtual CUITraceConfigDlgEntity& GetTraceRecord(int trace) = 0;
    virtual CUITraceMathDlgEntity& GetMathRecord(int math) = 0;
    virtual CUITraceDiagDlgEntity& GetDiagramRecord() = 0;
    // The sensor bound to trace 0..3; "None" when unbound.
    virtual const wxString& GetTraceSensorName(int trace) = 0;
    // Feed 0 or 1 of math channel 0..3 as the data thread reads it: a
    // number text for a constant feed (W), otherwise a label.
    virtual const wxString& GetMathFeedValue(int math, int feed) = 0;
    // What the gate and time-slot results are computed for.
    virtual const CTraceResultPlan& GetResultPlan() = 0;
    // The gates and time-slot tables; null while they do not exist. Their
    // writers take the configuration lock themselves.
    virtual ITraceResultWriter* GetResultWriter() = 0;
    // The main window's channel manager; null when there is none.
    virtual CLLChannelManager* GetChannelManager() = 0;

    // --- Main window (GUI thread) ---
    // This window is the main window's active window.
    virtual bool IsActiveMeasurementWindow() = 0;
    // The main window's active window is a trace window.
    virtual bool IsActiveWindowTraceWindow() = 0;
    // The main window measures.
    virtual bool IsMeasuring() = 0;
    virtual void SetTaskModified(bool modified) = 0;
    // The main window's "UseAlpha" setting: gates and time slots shaded.
    virtual bool UseAlpha() = 0;
    // Mid reference level of the pulse settings (percent of the pulse power).
    virtual double GetMesialReferencePercent() = 0;

    // Data thread: a block of trace 0..3 reached the display.
    virtual void NoteTraceResult(int /*trace*/) {}

    // --- Results and companions of the display (GUI thread) ---
    // The pulse results of trace 0..3 and whether they are valid.
    virtual const CPulseParamEntity& GetPulseParams(int trace) = 0;
    // Repaints the gates and time-slot tables (after a redraw tick).
    virtual void RepaintResultTables() = 0;
    // The markers were evaluated; called after the display left its data
    // lock, so the marker table may be written.
    virtual void OnMarkersEvaluated() = 0;
    // The background of the panels around the display.
    virtual void SetDisplayPanelsBackground(const wxColour& colour) = 0;
    // The channel description bar; null when the window has none.
    virtual HvZOR::CChannelDescriptionBar* GetDescriptionBar() = 0;
    virtual void RebuildDescriptionEntries() = 0;
    // Copies the scheme's colours into the records (trace, math, diagram),
    // nothing more (unlike the measurement window's ReloadColours).
    virtual void ReloadRecordColours() = 0;
    // Lets the window's traces of that channel share their feed data.
    virtual void ShareFeedDataOfChannel(const wxString& sensorName) = 0;

    // --- Acquisition and scales (GUI thread) ---
    virtual void PauseTraces() = 0;
    virtual void ResumeTraces() = 0;
    virtual bool IsPaused() = 0;
    virtual void SendTraceTimeToSensors() = 0;
    virtual void SendTraceOffsetTimeToSensors(bool await) = 0;
    virtual void SetTimeAxis(double referenceValue, int referencePosition, double perDivision) = 0;
    virtual void UpdateTimeScaleFields() = 0;
    virtual void SetPowerAxis(double referenceValue, int referencePosition, double perDivision,
                              const wxString& unit) = 0;
    virtual void UpdatePowerScaleFields() = 0;
    // 0 when the value is allowed for the unit, else the violation code.
    virtual int CheckLowerPowerValue(double value, const wxString& unit) = 0;
    virtual int CheckUpperPowerValue(double value, const wxString& unit) = 0;
    virtual void EnableScaleControls(bool zoomed) = 0;
    virtual void FollowDisplayTimePerDiv() = 0;
    virtual void FollowDisplayPowerPerDiv() = 0;
    virtual void OnResetTimeAxis(wxCommandEvent& event) = 0;
    virtual void OnYAutoScale(wxCommandEvent& event) = 0;

    // --- Commands of the display's context menu (GUI thread) ---
    virtual void OnMarkerConfig(wxCommandEvent& event) = 0;
    // The configuration dialogs: whether one is open, and open it (modeless,
    // with the window's button disabled).
    virtual bool IsTraceConfigDialogOpen() = 0;
    virtual bool IsMathDialogOpen() = 0;
    virtual bool IsDiagramDialogOpen() = 0;
    virtual void OpenTraceConfigDialog() = 0;
    virtual void OpenMathDialog() = 0;
    virtual void OpenDiagramDialog() = 0;
    // The Move/Zoom choice 0..4 and its combo box.
    virtual int GetMoveZoomMode() = 0;
    virtual void SelectMoveZoomMode(int mode) = 0;
    // "Show Level": the window's flag and its check box.
    virtual bool IsShowTriggerLevel() = 0;
    virtual void SetShowTriggerLevel(bool show) = 0;
    // The diagram's show-reference-values flag changed: an open diagram
    // dialog takes it into its copy and its check box.
    virtual void OnShowFocusValuesChanged(bool show) = 0;

    // --- Marks dragged on the display (GUI thread) ---
    virtual void SendTriggerDelayToSensor(int trace) = 0;
    virtual void SendTriggerLevelToSensor(int trace) = 0;
    virtual void PublishTriggerDelay(int trace) = 0;
    virtual void PublishTriggerLevel(int trace) = 0;
    // Copies the display's time-slot overlay into the main window's global
    // time-slot settings, which are then announced to every window.
    virtual void PublishTimeSlotSettings() = 0;
    // The same for the four gate overlays and the global gates.
    virtual void PublishGateOverlays() = 0;
    virtual double GetTriggerDelayMin(int trace) = 0;
    virtual double GetTriggerDelayMax(int trace) = 0;
    virtual double GetTriggerLevelMin(int trace, const wxString& unit) = 0;
    virtual double GetTriggerLevelMax(int trace, const wxString& unit) = 0;
    // A marker was moved: task modified, marker panel updated.
    virtual void OnMarkerChanged(CUITraceMarker* marker) = 0;
};
