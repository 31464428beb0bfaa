// The trace window, measurement window kind 1: a tabbed child of the main
// window that shows the envelope power of up to four sensor traces over
// time, four math channels computed from them, markers, gates and time
// slots, with result tables below the diagram and a control panel at the
// right.
//
// The window owns its configuration (TraceEntitySet), its markers, its
// acquisition record, its data thread and its display. Only the main
// window's active window measures: the window starts, triggers and stops the
// traces of its sensors through the channel manager; the sensors' processing
// threads post its data semaphore, its data thread hands the blocks to the
// display, and the display repaints on its own 100 ms timer.
//
// Threads: everything runs on the GUI thread except StartAcquisition, which
// any thread may call (it then queues event type EVT_START_ACQUISITION to the
// window), and the data thread's reads of the records under the configuration
// lock (category 5; see TraceDisplayWindow.h).
//
// The result tables and the description bar's entries, and the four
// configuration dialogs, are filled by their own code: the operations that
// call them are here and do nothing until then (marked "tables" and
// "dialogs" below).
#pragma once

#include "FirstResultsHold.h"
#include "MeasConfigWindows.h"
#include "MeasWindow.h"
#include "TraceAutoScale.h"
#include "TraceDiagramOwner.h"
#include "TraceDisplayWindow.h"
#include "TraceEntities.h"
#include "TraceGateResults.h"
#include "TracePrintout.h"
#include "TraceResultTables.h"
#include "PulseParams.h"
#include "StaleValues.h"
#include "StartedChannels.h"
#include "TabPageFrame.h"

#include <wx/aui/tabmdi.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBuffers;
class CPulseTreeNode;
class CChannelNode;
class CTraceWindowPara;
class CUIMainFrame;
class CUIHorizontalSplitterWindow;
class CUIPowerValidation;
class CUITimeValidation;
class CUITraceDataVisManager;
class CUITraceDiagDlgEntity;
class CUITraceFrame;
class CUITraceMarkerList;
class CUIStaticLineText;
class CUIVerticalSplitterWindow;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxNotebook;
class wxPanel;
class wxScrolledWindow;
class wxSpinButton;
class wxSpinEvent;
class wxSynchronizedSheet;
class wxTextCtrl;
struct SMeasWindowParams;
namespace HvZOR
{
class CChannelDescriptionEntry;
}

// The window's configuration: the diagram, four trace and four math records.
class TraceEntitySet
{
public:
    explicit TraceEntitySet(CUITraceFrame* window);
    ~TraceEntitySet();

    TraceEntitySet(const TraceEntitySet&) = delete;
    TraceEntitySet& operator=(const TraceEntitySet&) = delete;

    // True for trace 0..3 bound to a sensor name that is neither empty nor
    // "None" nor the name of an earlier trace.
    bool IsTraceAssigned(int trace) const;
    // Scheme colours into the records: traces, math channels, diagram.
    void ReloadColours();
    // The configuration dialogs hand their records back here; the window is
    // told by a queued ID_TRACE_CONFIG_UPDATED (traces) or ID_REBUILD_TABLES (math).
    void AssignTraceEntities(const CUITraceConfigDlgEntity (&traces)[TraceFeedCount]);
    void AssignMathEntities(const CUITraceMathDlgEntity (&maths)[TraceFeedCount]);
    // The pulse step of AssignTraceEntities, with the records as they were
    // before it.
    void SwitchPulseMeasurements(const CUITraceConfigDlgEntity (&previous)[TraceFeedCount]);

    std::unique_ptr<CUITraceDiagDlgEntity> Diagram;
    CUITraceEntityBlock Entities;
    CUITraceFrame* Window;
};

class CUITraceFrame : public CTabPageFrame,
                      public IMeasWindow,
                      public ITraceConfigWindow,
                      public ITraceDisplayWindow,
                      public ITraceDiagramOwner,
                      public ITraceHintSink,
                      public ITraceResultWriter
{
public:
    // Control ids of the control panel and the result area.
    enum EControlId
    {
        ID_CONFIG_CAPTION = 12120, // also the "Measurements" caption
        ID_TRACE_BUTTON = 11752,
        ID_MATH_BUTTON = 12079,
        ID_DIAGRAM_BUTTON = 11751,
        ID_MARKER_BUTTON = 11753,
        ID_POWER_SCALE_CAPTION = 12117,
        ID_REF_POWER_LABEL = 12116,
        ID_REF_POWER_TEXT = 12115,
        ID_REF_POWER_SPIN = 12093,
        ID_POWER_PER_DIV_LABEL = 11405,
        ID_POWER_PER_DIV_TEXT = 12113,
        ID_POWER_PER_DIV_ZOOMED = 12114,
        ID_POWER_PER_DIV_SPIN = 12083,
        ID_AUTO_BUTTON = 12112,
        ID_MOVE_ZOOM_CAPTION = 12110,
        ID_MOVE_ZOOM_COMBO = 12109,
        ID_ZOOM_OUT_BUTTON = 12101,
        ID_TIME_SCALE_CAPTION = 11402,
        ID_REF_TIME_LABEL = 12107,
        ID_REF_TIME_TEXT = 12106,
        ID_REF_TIME_SPIN = 12092,
        ID_RESET_TIME_BUTTON = 12102,
        ID_TIME_PER_DIV_LABEL = 12105,
        ID_TIME_PER_DIV_TEXT = 12103,
        ID_TIME_PER_DIV_ZOOMED = 12104,
        ID_TIME_PER_DIV_SPIN = 12075,
        ID_TRIGGER_CAPTION = 12099,
        ID_TRIGGER_COMBO = 12098,
        ID_ONE_TRIGGER_BUTTON = 12097,
        ID_SHOW_LEVEL_CHECK = 12096,
        ID_TRIGGER_SETTINGS_BUTTON = 12091,
        ID_OTHER_CAPTION = 11395,
        ID_HOLD_RESET_BUTTON = 12094,
        ID_NOTEBOOK = 12070,
        ID_TIMESLOT_PAGE = 12068,
        ID_GATES_PAGE = 12067,
        ID_PULSE_PAGE = 12066,
        ID_MARKER_PAGE = 12069,
        ID_TIMESLOT_SHEET = 12085,
        ID_GATES_SHEET = 12086,
        ID_PULSE_SHEET = 12065,
        ID_MARKER_SHEET = 12064
    };
    // Notifications the window sends itself.
    enum ENotification
    {
        ID_REBUILD_TABLES = 6729,
        ID_APPLY_DIAGRAM = 9000,
        // Menu command of the main window: the trigger settings dialog.
        ID_MAIN_TRIGGER_SETTINGS = 8295
    };
    static constexpr int MAX_PRESENT_SENSORS = 128;
    // Spin steps of Time/Div and Reference Time closer than this are dropped.
    static constexpr int SPIN_THROTTLE_MS = 250;
    static constexpr int REF_TIME_NOTICE_MS = 5000;
    static constexpr int CONTROL_PANEL_WIDTH = 210;

    // Creates the window as a tab of the parent's client area and builds it
    // whole (configuration, data thread, display, control panel, tables).
    CUITraceFrame(CUIMainFrame* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                  const wxSize& size, long style = wxDEFAULT_FRAME_STYLE);
    ~CUITraceFrame() override;

    CUITraceFrame(const CUITraceFrame&) = delete;
    CUITraceFrame& operator=(const CUITraceFrame&) = delete;

    // The factory's creator of kind 1.
    static IMeasWindow* Create(const SMeasWindowParams& params);

    // --- Frame ---
    void ApplyDiagramConfig() override;
    void OnApplyDiagramConfig(wxCommandEvent& event) { ApplyDiagramConfig(); }
    void DrawDisplay(wxDC& dc);
    TraceEntitySet& GetEntitySet() { return *m_pEntitySet; }
    CUITraceMarkerList& GetMarkerList() { return *m_pMarkerList; }
    CTraceWindowPara& GetTraceWindowPara() { return *m_pTraceWindowPara; }
    bool IsClosing() const { return m_closing; }
    int GetTriggerMode() const { return m_triggerMode; }
    int GetMoveZoomModeValue() const { return m_moveZoomMode; }
    int GetUnitMode() const { return m_flags.UnitMode.load(); }
    int GetMathState() const { return m_flags.MathState.load(); }
    // Sets the math/SWR state (0, 1, 2); the math bookkeeping sets it.
    void SetMathState(int state);
    // The Y unit the window showed before an SWR took the axis.
    const wxString& GetSavedYUnit() const { return m_savedYUnit; }
    bool IsPending() const;
    bool IsRefTimeLimited() const { return m_refTimeLimited; }
    const wxTimer& GetRefTimeTimer() const { return m_timer; }
    int GetPresentSensorCount() const { return m_presentSensorCount; }
    const wxString& GetPresentSensorName(int index) const { return m_presentSensorNames[index]; }
    void SetTraceSensorName(int trace, const wxString& name);
    bool IsPowerTraceShown() const { return m_powerTracesShown != 0; }

    // --- Acquisition ---
    void StartAcquisition() override;
    void OnStartAcquisitionEvent(wxCommandEvent& event);
    void StartTraceAcquisition(int trace);
    void StopTraceAcquisition(int trace, bool abort);
    // Stops the traces' channels together: their drains overlap.
    void StopTraceAcquisitions(const std::vector<int>& traces, bool abort);
    void StopAcquisition(const wxString& channelName) override;
    void SetPending(bool active);
    // Only the title's " (pending)" and the Window menu.
    void SetPendingTitle(bool pending);
    void SetTriggerModeAuto();
    void SetTriggerModeNormal();
    void SetTriggerModeSingle();
    void FillTraceWindowPara(int trace);
    void SendTracePointsToSensors();
    void SendTraceAveragingToSensor(bool on, int count, const wxString& sensorName);
    int GetTracePointsUpperLimit() override;
    int GetTracePointsLowerLimit() override;
    void CheckTracePoints();
    double GetMinTimePerDiv();
    double GetMaxTimePerDiv();
    // 1 raised to the minimum, 2 lowered to the maximum, 0 unchanged.
    int ClampTimePerDiv(double& value);
    double GetMinOffsetTime();
    double GetMaxOffsetTime();
    // 4 raised, 5 lowered, 0 unchanged.
    int ClampOffsetTime(double& value);
    // The reference times at the position with the time per division whose
    // axis starts at the smallest and the largest offset time.
    void GetReferenceTimeRange(int position, double perDivision, double& minimum, double& maximum);
    void ApplySensorTimeUpdate(wxCommandEvent& event) override;
    void SetRefTimeLimitNotice(bool on);
    void HideUnshownTraces();
    void HideUnshownMathTraces();
    // The processed buffer of trace 0..3's started sensor (null: unbound).
    void BindTraceBuffer(CBuffers* buffer, wxCriticalSection* lock, int trace);

    // --- Scales ---
    void SetReferencePower(double value);
    void ApplyPowerPerDiv(double value);
    void SetPowerPerDivKeepRef(double perDivision, const wxString& unit);
    void StepPowerPerDivUp();
    void StepPowerPerDivDown();
    void SetReferenceTime(double seconds);
    void SetTimePerDiv(double perDivision);
    void ApplyTimePerDivText();
    void InitScaleFields();
    void InitScaleValidators();
    // old: its current Y axis is stored for its unit; new: its current Y axis
    // takes its unit's stored scale. Either may be null.
    void StorePowerAxisPerUnit(CUITraceDiagDlgEntity* oldEntity, CUITraceDiagDlgEntity* newEntity);
    void SetMoveZoomMode(int mode);
    void UpdateAutoScaleTooltip();
    // Into math state 2 (state 2) or out of it (0, 1): the Y axis changes
    // between power in the window's unit and SWR in "Watt, 1", each with its
    // stored scale; the level marks follow the unit; the diagram
    // configuration is applied again.
    void SwitchSwrScale(int state);
    // Every selected trace's trigger-level mark from one Y unit into
    // another, and that of every trace waiting for its sensor.
    void ConvertTriggerLevelMarks(const wxString& from, const wxString& to);
    // The reference value the power field, its spin button and the wheel may
    // set, limited for the current unit (the caller writes it).
    void ApplyReferencePower(double& value);
    // The unit's checks with the window's SWR state.
    int CheckPowerPerDiv(double value, const wxString& unit);

    // --- Notifications and sensor-driven updates ---
    void RebuildSensorNames();
    // Traces whose sensor left go free and keep what a save wrote of them.
    void UnbindVanishedSensors();
    // Traces that keep a sensor connected again take it back from what they
    // kept, as a load reads them, with the math channels they fed.
    void TakeBackReturnedSensors();
    void UpdateTraceButtons();
    void IsAnyTraceShown();
    void ResetMathOnUnselectedFeeds();
    void InvalidatePulseValues();
    void UpdateTriggerMarks();
    void SetTriggerDelayMarkFromChannel(int trace, const wxString& sensorName);
    void SetTriggerLevelMarkFromChannel(int trace, const wxString& sensorName);
    void UpdateTriggerMarkFlags(int trace, const wxString& sensorName);
    void UpdateTriggerSourceFlag(int trace, const wxString& sensorName);
    void UpdateTraceFromChannel(int trace, const wxString& sensorName);
    void UpdateFromSensors();
    // The trigger level (Y unit) and delay a trace's marks stand for, as the
    // task file keeps them: those of a selected trace's connected channel,
    // even while the notice of a change is still on its way to the marks
    // (the level as set, not one the sensor found itself); else the marks'
    // own.
    double GetTraceTriggerLevel(int trace);
    double GetTraceTriggerDelay(int trace);
    void ApplyGlobalGates();
    void ApplyGlobalTimeSlots();

    // --- Result tables, description bar, math bookkeeping, printout and
    // export (UITraceFrameResults.cpp, UITraceFrameDescription.cpp,
    // UITraceFrameExport.cpp) ---
    // First setup of the four result sheets and the display's commands.
    void SetupResultSheets();
    void AppendGatesRow();
    // The gate and time-slot rows and the time-slot columns built again;
    // the results they showed stay where their row and column still are.
    void RebuildResultRows();
    void AppendTimeslotRow();
    void InitTimeslotColumnsUI();
    void ClearTimeslotColumns();
    void AppendTimeslotColumns(int count);
    void AppendPulseColumns();
    void AppendPulseRows();
    void AppendPulseRowsOfNode(const CPulseTreeNode& node);
    void ClearPulseTable();
    // The pulse table anew for the traces as they are: one column per
    // sensor with pulse analysis, "---" until its next set arrives.
    void RebuildPulseTable();
    void RebuildMarkerTable();
    void CollectMarkerValueCells();
    bool IsMarkerValueCell(int row, int col);
    void CheckDisplayTimeslots();
    void ParseDisplayTimeslots(const wxString& text);
    double GetResolution() const;
    void SetPulseSheetFonts();
    void UpdateMathSelList();
    void UpdateMathSWRFlag();
    void UpdateDescriptionStatuses() { UpdateAllEntryStatuses(); }
    void UpdateDescriptionInfoLines() { UpdateInfoLines(); }
    void RebuildTraceEntries();
    void AddMathEntries();
    void UpdateInfoLines();
    void UpdateEntryStatus(HvZOR::CChannelDescriptionEntry& entry);
    void UpdateAllEntryStatuses();
    // "Gate %d is short" for each viewed, active gate that is too short.
    wxString ShortGateText() const;
    // A pulse set of the sensor arrived: the diagram's pulse marks take it
    // at once, the pulse table's cells when they are seen (the Pulse tab
    // shown, or a cell of it floated); until then the sensor waits.
    void UpdatePulseResults(const wxString& channelName);
    // Writes the sensor's latest set into the marks' record and, with cells,
    // into its column; false when the table has no column for it yet.
    bool WritePulseSet(const wxString& channelName, bool cells);
    bool ArePulseCellsSeen() const;
    // The cells of the sensors whose sets arrived while nobody saw them.
    void FillWaitingPulseCells();
    void MarkSensorError(int sensorHandle) { UpdateAllEntryStatuses(); }
    void UpdateMarkerResults();
    // The result label of math channel 0..3 ("A / B", "SWR(A, B)").
    wxString GetMathTraceLabel(int math) const;
    // "av", "pk", "rd" of trace 0..3, or " " when it is not viewed.
    wxString GetMeasurendName(int trace) const;
    // The first trace of each bound sensor, in order.
    std::vector<int> GetDistinctSensorTraces() const;
    // The trace of each column of the pulse table, in order: the first
    // trace of each sensor with pulse analysis on.
    std::vector<int> GetPulseColumnTraces() const;
    // Every trace bound to trace i's sensor.
    std::vector<int> GetSelectedAbsoluteChannelIndexes(int trace) const;
    int FindViewedTraceByChannel(const wxString& name) const;
    bool HasTimeSlotTrace(const wxString& name) const;
    // ITraceResultWriter (data thread, under the configuration lock).
    int FindGateRow(const wxString& label) override;
    void UpdateGatesValues(int row, int gate, double value, int status, const wxChar* kindText, int trace) override;
    void UpdateTSValue(int row, int column, double value, int status, int trace) override;
    // What the printout shows besides the diagram.
    STracePrintout BuildPrintoutContent();
    // Context-menu commands of the display.
    void OnPrint(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnCopyToClipboard(wxCommandEvent& event);
    // The position and size the window has when it is neither minimised
    // nor maximised (what task files keep).
    wxRect GetNormalGeometry() const { return wxRect(m_framePos, m_frameSize); }
    void SetNormalGeometry(const wxRect& rect);
    // A tab of the main window keeps its own maximised state.
    void Maximize(bool maximize = true) override { m_maximized = maximize; }
    bool IsMaximized() const override { return m_maximized; }
    // The CSV export into an open path; false when the file could not be
    // written (an "Error" box names it unless quiet).
    bool ExportTraceData(const wxString& path, bool quiet = false);

    // --- The controls, for callers that drive them ---
    wxTextCtrl* GetRefPowerField() const { return m_pFocusPowerTextCtrl; }
    wxTextCtrl* GetPowerPerDivField() const { return m_pPowerperDivTextCtrl; }
    wxTextCtrl* GetRefTimeField() const { return m_pFocusTimeTextCtrl; }
    wxTextCtrl* GetTimePerDivField() const { return m_pTimeperDivTextCtrl; }
    wxComboBox* GetTriggerCombo() const { return m_pTriggerComboBox; }
    wxComboBox* GetMoveZoomCombo() const { return m_pZoomMoveComboBox; }
    wxScrolledWindow* GetControlPanel() const { return m_pControlPanel; }
    wxNotebook* GetNotebook() const { return m_pNotebook; }
    CUIVerticalSplitterWindow* GetVerticalSplitter() const { return m_pVerticalSplitter; }
    CUIHorizontalSplitterWindow* GetHorizontalSplitter() const { return m_pHorizontalSplitter; }
    wxSynchronizedSheet* GetSheet(int sheetId) const;

    // --- IMeasWindow ---
    wxAuiMDIChildFrame* GetFrame() override { return this; }
    int GetWindowType() const override { return MEAS_WINDOW_TRACE; }
    IMeasConfigWindow* GetConfigWindow() override { return static_cast<ITraceConfigWindow*>(this); }
    bool UsesChannel(const IMeasConfigChannel* node) const override;
    void PrepareMeasurementStop() override;
    void SetMeasurementActive(bool active) override { SetPending(active); }
    bool CanShowActiveBeforeStart() const override;
    void ShowActiveBeforeStart() override { SetPendingTitle(false); }
    void HoldDrawingForFirstResults() override;
    bool HoldsDrawingForFirstResults() const override { return m_firstResults.IsHolding(); }
    void ShutDown() override;
    void CloseConfigDialogs() override;
    void LoadSetupFromChannels(IMeasConfigChannelList& channels) override;
    void CopySetupFrom(IMeasWindow& source) override;
    void StoreSetupInChannels(IMeasConfigChannelList& channels, int position) override;
    void StoreSetupInChannel(IMeasConfigChannel& node, int position) override;
    void SetRenameTable(int count, const wxString* oldNames, const wxString* newNames) override;
    // The scheme's colours into the records and onto the display.
    void ReloadColours() override;

    // --- ITraceConfigWindow ---
    CUITraceEntityBlock& GetTraceEntities() override { return m_pEntitySet->Entities; }
    wxString GetFeedName(int feed) const override;
    void SetFeedName(int feed, const wxString& channelName) override;
    int GetDisplayMode() const override { return GetMathState(); }
    void SetFeedTriggerDelay(int feed, double delay, double negatedDelay) override;
    ITraceConfigDialogRows* GetOpenTraceConfigDialog() override { return nullptr; }
    void ShareFeedDataByChannel() override;
    wxEvtHandler* GetConfigEventHandler() override { return GetEventHandler(); }

    // What the global settings dialogs change in the window.
    void ApplySignalTemplate(const SSignalTemplate& values) override;
    void ApplyPulseSettings(CLLChannelManager& manager) override;

    // --- ITraceDisplayWindow ---
    wxWindow* GetWindow() override { return this; }
    HvZOR::CUITraceDisplay* GetTraceDisplay() override { return m_pDisplay; }
    STraceWindowFlags& GetFlags() override { return m_flags; }
    wxCriticalSection* GetConfigLock() override { return m_configLock; }
    CUITraceConfigDlgEntity& GetTraceRecord(int trace) override;
    CUITraceMathDlgEntity& GetMathRecord(int math) override;
    CUITraceDiagDlgEntity& GetDiagramRecord() override { return *m_pEntitySet->Diagram; }
    const wxString& GetTraceSensorName(int trace) override;
    const wxString& GetMathFeedValue(int math, int feed) override;
    const CTraceResultPlan& GetResultPlan() override { return m_resultPlan; }
    ITraceResultWriter* GetResultWriter() override;
    CLLChannelManager* GetChannelManager() override;
    bool IsActiveMeasurementWindow() override;
    bool IsActiveWindowTraceWindow() override;
    bool IsMeasuring() override;
    void SetTaskModified(bool modified) override;
    bool UseAlpha() override;
    double GetMesialReferencePercent() override;
    const CPulseParamEntity& GetPulseParams(int trace) override;
    void RepaintResultTables() override;
    void OnMarkersEvaluated() override { UpdateMarkerResults(); }
    void NoteTraceResult(int trace) override;
    void SetDisplayPanelsBackground(const wxColour& colour) override;
    HvZOR::CChannelDescriptionBar* GetDescriptionBar() override { return m_pDescriptionBar; }
    void RebuildDescriptionEntries() override;
    void ReloadRecordColours() override;
    void ShareFeedDataOfChannel(const wxString& sensorName) override;
    void PauseTraces() override;
    void ResumeTraces() override;
    bool IsPaused() override { return m_paused; }
    void SendTraceTimeToSensors() override;
    void SendTraceOffsetTimeToSensors(bool await) override;
    void SetTimeAxis(double referenceValue, int referencePosition, double perDivision) override;
    void UpdateTimeScaleFields() override;
    void SetPowerAxis(double referenceValue, int referencePosition, double perDivision,
                      const wxString& unit) override;
    void UpdatePowerScaleFields() override;
    int CheckLowerPowerValue(double value, const wxString& unit) override;
    int CheckUpperPowerValue(double value, const wxString& unit) override;
    void EnableScaleControls(bool zoomed) override;
    void FollowDisplayTimePerDiv() override;
    void FollowDisplayPowerPerDiv() override;
    void OnResetTimeAxis(wxCommandEvent& event) override;
    void OnYAutoScale(wxCommandEvent& event) override;
    void OnMarkerConfig(wxCommandEvent& event) override;
    bool IsTraceConfigDialogOpen() override { return m_pTraceConfigDlg != nullptr; }
    bool IsMathDialogOpen() override { return m_pMathDlg != nullptr; }
    bool IsDiagramDialogOpen() override { return m_pDiagramDlg != nullptr; }
    void OpenTraceConfigDialog() override;
    void OpenMathDialog() override;
    void OpenDiagramDialog() override;
    int GetMoveZoomMode() override { return m_moveZoomMode; }
    void SelectMoveZoomMode(int mode) override;
    bool IsShowTriggerLevel() override { return m_showTriggerLevel; }
    void SetShowTriggerLevel(bool show) override;
    void OnShowFocusValuesChanged(bool show) override {}
    void SendTriggerDelayToSensor(int trace) override;
    void SendTriggerLevelToSensor(int trace) override;
    void PublishTriggerDelay(int trace) override;
    void PublishTriggerLevel(int trace) override;
    void PublishTimeSlotSettings() override;
    void PublishGateOverlays() override;
    double GetTriggerDelayMin(int trace) override;
    double GetTriggerDelayMax(int trace) override;
    double GetTriggerLevelMin(int trace, const wxString& unit) override;
    double GetTriggerLevelMax(int trace, const wxString& unit) override;
    void OnMarkerChanged(CUITraceMarker* marker) override;

    // --- ITraceDiagramOwner ---
    const CUITraceDiagDlgEntity* GetDiagramEntity() const override;
    const CUITraceConfigDlgEntity& GetTraceEntity(int trace) const override;
    void SetPulseAnalysis(bool on) override;

    // --- Configuration dialogs (UITraceFrameDialogs.cpp) ---
    // What the trace dialog needs of a channel's connected sensor.
    struct STraceSensorCaps
    {
        bool Connected = false;
        bool MultiResult = false;
        bool Pulse = false;
        int DefaultCount = 2;
        int MinCount = 1;
        int MaxCount = 65536;
    };
    STraceSensorCaps GetTraceSensorCaps(const wxString& channel);
    // Told by a dialog's destructor: its pointer goes, its button is enabled.
    void ConfigDialogClosed(wxWindow* dialog);
    // The open dialogs let go of the window and are destroyed.
    void DetachConfigDialogs();
    wxWindow* GetTraceConfigDialog() const { return m_pTraceConfigDlg; }
    wxWindow* GetMathDialog() const { return m_pMathDlg; }
    wxWindow* GetDiagramDialog() const { return m_pDiagramDlg; }
    wxWindow* GetMarkerPanel() const { return m_pMarkerPanel; }
    void SetPowerTracesShown() { m_powerTracesShown = 1; }
    // The diagram dialog's notebook page shown last.
    int GetDiagramDlgPage() const { return m_diagramDlgPage; }
    void SetDiagramDlgPage(int page) { m_diagramDlgPage = page; }
    // Every trace on the channel takes the averaging (configuration lock).
    void ApplyTraceAveraging(const wxString& channel, bool on, int count, int countUser);
    bool IsChannelAcquiring(const wxString& channel) const;
    void EnableMainWindow(bool enable);
    bool IsMainMeasuring();
    void StopMainMeasurement();
    void StartMainMeasurement();
    // The trace dialog's new channels: acquisitions stopped and started,
    // trigger marks carried, averaging sent, channel slots and feed data.
    void ApplyChannelChange(const wxString (&names)[4], const CUITraceConfigDlgEntity* const (&working)[4]);
    // Notices the window passes on to its open dialogs.
    enum EDialogNotice
    {
        DIALOG_NOTICE_TRACES_APPLIED,
        DIALOG_NOTICE_TABLES_REBUILT,
        DIALOG_NOTICE_TRIGGER_MODE,
        DIALOG_NOTICE_TRACE_UNBOUND,
        DIALOG_NOTICE_TRACE_TAKEN_BACK,
        DIALOG_NOTICE_TRACE_RENAMED,
        DIALOG_NOTICE_CHANNEL_SETTINGS,
        DIALOG_NOTICE_DIAGRAM_APPLIED,
        DIALOG_NOTICE_TIME_AXIS,
        DIALOG_NOTICE_POWER_AXIS,
        DIALOG_NOTICE_TRACE_POINTS
    };
    void NotifyConfigDialogs(EDialogNotice notice, int trace = -1);
    void OnMarkerPanelChanged(wxCommandEvent& event);
    // A marker the user moved in the display: the open panel follows.
    void ForwardMovedMarker(const CUITraceMarker* marker);
    // The channels markers may sit on: traces 1-4, then math 1-4.
    void ActiveMarkerChannels(bool (&active)[8]) const;
    // The close request of the marker panel (source): its place is kept for
    // the next opening, it goes and the "Marker..." button returns. False
    // for any other source.
    bool CloseMarkerPanel(wxObject* source);

    // --- ITraceHintSink ---
    void PostHint(const wxString& text) override;

    // Lays the panes out at no less than the least measurement-window size.
    bool Layout() override;

    // --- Event handlers ---
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    virtual void OnMove(wxMoveEvent& event);
    void OnMaximize(wxMaximizeEvent& event) { event.Skip(); }
    void OnTimePerDivSpinUp(wxSpinEvent& event);
    void OnTimePerDivSpinDown(wxSpinEvent& event);
    void OnTimePerDivEnter(wxCommandEvent& event);
    void OnPowerPerDivEnter(wxCommandEvent& event);
    void OnPowerPerDivSpinUp(wxSpinEvent& event);
    void OnPowerPerDivSpinDown(wxSpinEvent& event);
    void OnShowLevel(wxCommandEvent& event);
    void ApplyShowTriggerLevel();
    void OnTriggerModeSelected(wxCommandEvent& event);
    void OnTraceConfig(wxCommandEvent& event);
    void TraceConfigUpdated(wxCommandEvent& event);
    void OnDiagramConfig(wxCommandEvent& event);
    void OnOneTrigger(wxCommandEvent& event);
    void OnTriggerSettings(wxCommandEvent& event);
    void OnMathConfig(wxCommandEvent& event);
    void OnRebuildTables(wxCommandEvent& event);
    void OnHoldReset(wxCommandEvent& event);
    void OnZoomOut(wxCommandEvent& event);
    void OnSensorListChanged(wxCommandEvent& event);
    void OnChannelNamesChange(wxCommandEvent& event);
    void OnSensorTriggerChanged(wxCommandEvent& event);
    void OnSensorTriggerLimitsChanged(wxCommandEvent& event);
    void OnGlobalTimeslotsChanged(wxCommandEvent& event);
    void OnGlobalGatesChanged(wxCommandEvent& event);
    void OnSensorSettingsChanged(wxCommandEvent& event);
    void OnSensorStateChanged(wxCommandEvent& event);
    void OnPulseResults(wxCommandEvent& event);
    void OnCollapsePanels(wxCommandEvent& event);
    void OnSensorErrorNotice(wxCommandEvent& event);
    void OnTimePerDivWheel(wxMouseEvent& event);
    void OnPowerPerDivWheel(wxMouseEvent& event);
    void OnRefTimeWheel(wxMouseEvent& event);
    void OnRefPowerWheel(wxMouseEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnNotebookPageChanged(wxBookCtrlEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnMoveZoomModeSelected(wxCommandEvent& event);
    void OnRefPowerSpinUp(wxSpinEvent& event);
    void OnRefPowerSpinDown(wxSpinEvent& event);
    void OnRefTimeSpinUp(wxSpinEvent& event);
    void OnRefTimeSpinDown(wxSpinEvent& event);
    void OnRefTimeEnter(wxCommandEvent& event);
    void OnRefPowerEnter(wxCommandEvent& event);
    void OnSheetCellsUpdated(wxCommandEvent& event);
    void RebuildLabelsAndRefresh(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnDisplaySize(wxSizeEvent& event);

    // The steady clock the spin throttles read (ms); tests replace it.
    void SetSpinClock(std::int64_t (*clock)()) { m_spinClock = clock; }

private:
    // --- Layout ---
    void CreateControls();
    void CreateLayout();
    wxPanel* CreateDisplayArea(wxWindow* parent);
    void CreateDisplay(wxPanel* parent);
    wxPanel* CreateResultNotebook(wxWindow* parent);
    wxSynchronizedSheet* CreateSheetPage(const wxString& label, int pageId, int sheetId, bool labelKeyed);
    void CreateControlPanel(wxWindow* parent);
    // The control panel gets the width its controls need, but never more
    // than the diagram beside it: a narrower panel scrolls.
    void FitControlPanelWidth();
    void SetCaptionPrefixes();
    void BindEntryFocusLoss();
    void UnbindEntryFocusLoss();
    void BindEntryWheels(bool bind);
    void StartDataThread();
    void StopDataThread();

    // --- Helpers ---
    // A channel name as the channel manager takes it: 8-bit, every character
    // that is not 7-bit ASCII replaced by '_'.
    static std::string ChannelText(const wxString& name);
    CUIMainFrame* MainFrame() const;
    bool IsLoadingTask() const;
    // --- Values of a sensor that is not heard ---
    // The channels' stale state read anew; the tables follow a change.
    void UpdateStaleChannels();
    // The value cells of the sheet in the stale colour where their channel
    // is stale, else in the sheet's own.
    void ApplyStaleLook(wxSynchronizedSheet* sheet);
    // A sheet the builders changed: its stale look, floating cells and a
    // repaint.
    void FinishSheet(wxSynchronizedSheet* sheet);
    // The connected channel of the name, or null.
    CChannelNode* ConnectedNode(const wxString& sensorName);
    // Whether the trace's sensor is connected (and so may be addressed).
    bool IsTraceSelected(int trace) const;
    // The connected channel of a selected trace, or null.
    CChannelNode* SelectedTraceNode(int trace);
    // The connected channel a trigger mark of the trace is published to:
    // null for a trace out of range, or without display, channel or main
    // window.
    CChannelNode* TriggerMarkNode(int trace);
    // A level of the window's Y unit in watt (a watt level as it is), and
    // back.
    double LevelInWatt(double level) const;
    double LevelInYUnit(double watt) const;
    // Aborts the measurement of every selected trace's connected channel.
    void AbortSelectedTraces(CLLChannelManager* manager);
    // The tightest bound of capability entry (group, param) over the
    // connected channels of the selected traces: the largest minimum or the
    // smallest maximum; false, and bound unchanged, when none has the entry.
    bool TightestSelectedBound(int group, int param, bool minimum, double& bound);
    bool IsRelative() const { return m_flags.MathState.load() == 2; }
    const wxString& YUnit() const;
    void WriteField(wxTextCtrl* field, const wxString& text);
    wxString FormatReferencePower(double value);
    wxString FormatPowerPerDiv(double value);
    wxString FormatTime(double seconds);
    bool SpinAccepted(std::int64_t& lastStep);
    void StepReferencePower(bool up);
    void StepReferenceTime(bool up);
    void StepTimePerDiv(bool up);
    // The power per division the steps of the field start from: the field's
    // text where it reads as a power of the unit, else the axis' value.
    double PowerPerDivToStep(const wxString& unit);
    void OnEntryFocusLost(wxFocusEvent& event);
    void SetTimeAxisToDisplay();
    void RefreshDisplay();
    void PostToSelf(int id);
    void WakeDataThread();
    void StopAllStartedChannels();
    void UnbindTrace(int trace);
    // The node of a sensor that has just left, which keeps its channel
    // name; null when none.
    const CChannelNode* LeftSensorNode(const wxString& channelName);
    // What a save writes of the trace, kept for its sensor that has just left.
    CAbsentSensorKeys KeysOfLeavingSensor(int trace, const CChannelNode& left);
    // The same for each math channel the trace feeds.
    void KeepMathsFedByTrace(int trace);
    // The trace's trigger-level mark at the level its sensor had as set
    // (not the one it found).
    void KeepTriggerLevelAsSet(int trace, const CChannelNode& left);
    // The trace takes its sensor back, if it keeps one that is connected;
    // false when it did not.
    bool TakeBackTrace(int trace);
    // The math channels kept with their traces, once those are back.
    void TakeBackMaths();
    int StartedTraceOfSensor(const wxString& sensorName) const;
    // Switches to trigger mode `mode` (auto, normal or single): a change arms
    // the trigger of every addressable trace, and in normal mode also sends
    // the trace's averaging; then the controls show the mode.
    void SetTriggerMode(int mode);

    CUIMainFrame* const m_mainFrame;
    std::unique_ptr<TraceEntitySet> m_pEntitySet;
    std::unique_ptr<CTraceWindowPara> m_pTraceWindowPara;
    std::unique_ptr<CUITraceMarkerList> m_pMarkerList;
    std::unique_ptr<CUITimeValidation> m_pTimeValidation;
    std::unique_ptr<CUIPowerValidation> m_pPowerValidation;
    std::unique_ptr<CTraceAutoScale> m_pAutoScale;
    CTraceResultPlan m_resultPlan;
    CPulseParamEntity m_pulseParams[4];
    // Sensors whose latest pulse set is not yet in the pulse table's cells.
    std::vector<wxString> m_pulseSetsWaiting;
    // One per result table, used by that table's writer only.
    CTraceResultTexts m_gateTexts;
    CTraceResultTexts m_timeslotTexts;
    CTraceResultTexts m_pulseTexts;

    STraceWindowFlags m_flags;
    wxSemaphore m_dataSemaphore;
    wxSemaphore m_dataThreadExitSemaphore;
    // Not owned once running: the detached thread deletes itself.
    CUITraceDataVisManager* m_pDataThread = nullptr;
    wxCriticalSection* m_configLock = nullptr;
    static wxCriticalSection* s_pSelectedChannelsLock;

    wxString m_traceSensorNames[4];
    wxString m_mathFeedValues[4][2];
    wxString m_savedYUnit;
    wxString m_presentSensorNames[MAX_PRESENT_SENSORS];
    int m_presentSensorCount = 0;
    wxString m_renameOld[MEAS_WINDOW_RENAME_ROWS];
    wxString m_renameNew[MEAS_WINDOW_RENAME_ROWS];
    int m_renameCount = 0;
    // Channels this window started and has not stopped yet.
    std::vector<SStartedChannel> m_startedChannels;
    // The traces (bits 0..3) whose channel the last start started.
    unsigned m_startedTraces = 0;
    // Left while the measurement went on (its traces are of this run);
    // activated with nothing of the measurement to show; the hold of its
    // first frame until its first traces (HoldDrawingForFirstResults).
    bool m_leftWhileMeasuring = false;
    bool m_activatedEmpty = false;
    CFirstResultsHold m_firstResults{*this};

    int m_triggerMode = 0;
    int m_moveZoomMode = 0;
    int m_powerTracesShown = 0;
    bool m_showTriggerLevel = false;
    bool m_paused = false;
    bool m_iconized = false;
    bool m_configApplied = false;
    bool m_closing = false;
    bool m_shutDown = false;
    bool m_refTimeLimited = false;
    bool m_writingField = false;
    std::int64_t m_lastTimePerDivSpin = 0;
    std::int64_t m_lastRefTimeSpin = 0;
    std::int64_t (*m_spinClock)() = nullptr;
    wxPoint m_framePos;
    wxSize m_frameSize;
    wxRect m_markerPanelRect;
    wxTimer m_timer;

    // Configuration windows (their code comes with the dialogs).
    wxWindow* m_pTraceConfigDlg = nullptr;
    wxWindow* m_pMathDlg = nullptr;
    wxWindow* m_pDiagramDlg = nullptr;
    wxWindow* m_pMarkerPanel = nullptr;
    int m_diagramDlgPage = 0;

    // Windows (destroyed with the frame, except the display).
    HvZOR::CUITraceDisplay* m_pDisplay = nullptr;
    HvZOR::CChannelDescriptionBar* m_pDescriptionBar = nullptr;
    CUIVerticalSplitterWindow* m_pVerticalSplitter = nullptr;
    CUIHorizontalSplitterWindow* m_pHorizontalSplitter = nullptr;
    wxPanel* m_pDisplayArea = nullptr;
    wxPanel* m_pDisplayPanel = nullptr;
    wxPanel* m_pResultPanel = nullptr;
    wxNotebook* m_pNotebook = nullptr;
    wxSynchronizedSheet* m_pTimeslotSheet = nullptr;
    wxSynchronizedSheet* m_pGatesSheet = nullptr;
    wxSynchronizedSheet* m_pPulseSheet = nullptr;
    wxSynchronizedSheet* m_pMarkerSheet = nullptr;
    wxScrolledWindow* m_pControlPanel = nullptr;
    // The width the control panel's controls need.
    int m_controlPanelWidth = 0;
    wxButton* m_pTraceConfigBtn = nullptr;
    wxButton* m_pMathBtn = nullptr;
    wxButton* m_pTraceDiagramBtn = nullptr;
    wxButton* m_pMarkerBtn = nullptr;
    wxTextCtrl* m_pFocusPowerTextCtrl = nullptr;
    wxTextCtrl* m_pPowerperDivTextCtrl = nullptr;
    wxTextCtrl* m_pPowerPerDivZoomed = nullptr;
    wxButton* m_pAutoBtn = nullptr;
    wxComboBox* m_pZoomMoveComboBox = nullptr;
    wxButton* m_pZoomBtn = nullptr;
    wxTextCtrl* m_pFocusTimeTextCtrl = nullptr;
    wxTextCtrl* m_pTimeperDivTextCtrl = nullptr;
    wxTextCtrl* m_pTimePerDivZoomed = nullptr;
    wxComboBox* m_pTriggerComboBox = nullptr;
    wxButton* m_pOneTrigBtn = nullptr;
    wxCheckBox* m_pShowLevelCheckBox = nullptr;
    wxButton* m_pBtnTriggerSettings = nullptr;
    wxButton* m_pHoldResetBtn = nullptr;

    // Result tables (under the configuration lock; the data thread's
    // writers read these, never the grids).
    std::vector<wxString> m_gateRowLabels;
    int m_gatesRowCount = 0;
    int m_timeslotColCount = 0;
    int m_timeslotRowCount = 0;
    std::vector<std::pair<int, int>> m_markerValueCells;
    bool m_maximized = false;

    // Sources 0..3: the traces. A result that ends a trace's wait queues one
    // UpdateStaleChannels.
    CStaleValueSources m_stale;
    std::atomic<bool> m_staleLookQueued{false};
    // Per display channel 0..7 (a trace, or a math channel over traces):
    // stale, as the result tables show it.
    bool m_staleChannels[8] = {};

    wxDECLARE_EVENT_TABLE();
};
