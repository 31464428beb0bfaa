// The statistics window (kind 6): the distribution of the signal power of
// up to four channels as CCDF, CDF or PDF curves against the AWGN reference,
// with markers, a channel bar above the diagram and a control strip on the
// right. The whole configuration is one CUIStatisticEntity.
//
// Each channel's range is kept centred on its average power: the
// acquisition threads report the average power (result client ->
// UpdateExtraData -> TrackAveragePower), which asks for a re-scale
// (ID_STAT_RESCALE_CHANNEL) when it moved by 20 % of the reference's dBm
// value; a 1 s timer re-scales channels that drifted by more than a pixel.
// A sensor reports a result's average power just before its curve, and a
// new range's hold drops what the window has not taken yet: the re-scale an
// average asks for is queued once that result's curve is in
// (UpdateMeasurementData), and the timer passes over a slot meanwhile. Sent
// at once, it dropped the curve: on the first start after a task is opened,
// whose ranges lie around 0 dBm for want of an average power, a sensor then
// showed none until it had averaged its captures again over the new range.
//
// Threads and locks: the data thread (UpdateMeasurementData) and the
// acquisition threads (UpdateExtraData) take lock 20, then the display's
// lock 19; they touch no window (the display queues one repaint, re-scales
// are queued events). The GUI thread writes what they read under lock 20 and
// makes no channel-manager call while it holds it.
#pragma once

#include "AxisSpread.h"
#include "ConfigEntities.h"
#include "FocusEventHandler.h"
#include "MeasurementStartConfig.h"
#include "StaleValues.h"
#include "StatisticWindowEntities.h"
#include "StatisticsDisplayConfig.h"
#include "StatisticsRangeTracking.h"
#include "StatisticsScaleLimits.h"
#include "UINumericalMeasurementFrame.h"
#include "WindowMenuIds.h"

#include <wx/timer.h>
#include <wx/spinbutt.h>

#include <atomic>
#include <memory>

class CUIVerticalSplitterWindow;
class CUIStaticLineText;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxPanel;
class wxScrolledWindow;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;
struct SMeasWindowParams;
class wxReportCreator;
class wxHelpEvent;

namespace HvZOR
{
class CChannelDescriptionBar;
class CChannelDescriptionEntry;
class CChannelStatusMessage;
class CMessageStorage;
class CUIStatisticalDisplay;

// Ids of the window's controls, menu items and notifications.
enum EStatisticalFrameId
{
    ID_STAT_DISPLAY = 11749,
    ID_STAT_DIAGRAM_BUTTON = 11751,
    ID_STAT_MEAS_BUTTON = 11752,
    ID_STAT_MARKER_BUTTON = 11753,
    ID_STAT_CONFIG_LINE = 11754,
    ID_STAT_SCALE_LINE = 11755,
    ID_STAT_MOVEZOOM_LINE = 11756,
    ID_STAT_GATE_LINE = 11757,
    ID_STAT_DISTFUNC_LINE = 11758,
    ID_STAT_AWGN_LINE = 11759,
    ID_STAT_DIV_TEXT = 11760,
    ID_STAT_PROB_SPIN_BUTTON = 11763,
    ID_STAT_POWER_SPIN_BUTTON = 11764,
    ID_STAT_AUTO_BUTTON = 11765,
    ID_STAT_GATE_SPIN_BUTTON = 11767,
    ID_STAT_DISTFUNC = 11768,
    ID_STAT_AWGN_SHOW = 11769,
    ID_STAT_YSTART = 11770,
    ID_STAT_YSTART_TEXT = 11771,
    ID_STAT_MOVEZOOM = 11772,
    ID_STAT_ZOOMOUT_BUTTON = 11773,
    ID_STAT_PROB_FIELD = 11774,
    ID_STAT_POWER_FIELD = 11775,
    ID_STAT_MENU_MEAS = 11776,
    ID_STAT_MENU_DIAGRAM = 11777,
    ID_STAT_MENU_MARKER = 11778,
    ID_STAT_MENU_MARKERS_TO_VIEW = 11779,
    ID_STAT_MENU_NOTHING = 11780,
    ID_STAT_MENU_ZOOM_OUT = 11781,
    ID_STAT_MENU_AUTO = 11782,
    ID_STAT_MENU_MOVE_VERTICALLY = 11783,
    ID_STAT_MENU_ZOOM_IN = 11784,
    ID_STAT_MENU_FIXED = 11785,
    ID_STAT_GATE_FIELD = 11788,
    ID_STAT_MENU_PRINT = ID_WINDOW_MENU_PRINT,
    ID_STAT_MENU_COPY = ID_WINDOW_MENU_COPY,
    ID_STAT_RESCALE_CHANNEL = 6249
};

// Notifications of the window's dialogs, processed at once by the window.
enum EStatisticalDialogNotification
{
    ID_STAT_MEAS_DIALOG_APPLY = 6199,
    ID_STAT_DIAGRAM_DIALOG_APPLY = 6229,
    ID_STAT_DIAGRAM_DIALOG_CLOSED = 6259,
    ID_STAT_MEAS_DIALOG_CLOSED = 6269,
    ID_STAT_MARKER_DIALOG_APPLY = 6289,
    ID_STAT_MARKERS_TO_VIEW = 6299,
    ID_STAT_CHECK_FOCUS_POINT = 6589,
    ID_STAT_CHECK_POWER_PER_DIV = 6599
};

class CUIStatisticalConfigDlg;
class CUIStatisticalDiagramDlg;
class CUIStatisticalMarkerDlg;

// The move/zoom texts of "m_pMoveZoom" (mode 0..2; any other mode: empty).
wxString MoveZoomModeText(int mode);
// "Move Vert. Only" 0, "Zoom In" 1, any other text 2.
int MoveZoomModeFromText(const wxString& text);

class CUIStatisticalFrame : public CUINumericalMeasurementFrame
{
public:
    static constexpr int CONTROL_STRIP_WIDTH = 145;
    static constexpr int MOVE_ZOOM_VERTICAL = 0;
    static constexpr int MOVE_ZOOM_ZOOM_IN = 1;
    static constexpr int MOVE_ZOOM_FIXED = 2;

    CUIStatisticalFrame(CUIMainFrame* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                        const wxSize& size, long style);
    ~CUIStatisticalFrame() override;

    // --- The configuration (GUI thread; the data threads read it under
    // GetConfigLock) ---
    CUIStatisticEntity& GetStatisticEntity() { return m_entity; }
    wxCriticalSection* GetConfigLock() const { return m_lock; }
    CUIStatisticalDisplay* GetDisplay() const { return m_display; }
    CChannelDescriptionBar* GetChannelBar() const { return m_channelBar; }
    CUIVerticalSplitterWindow* GetSplitter() const { return m_splitter; }
    int GetMoveZoomMode() const { return m_moveZoomMode; }
    // The display re-reads the entity and redraws its markers.
    void UpdateDisplayOnConfigChanges();
    // Slot i has its view switch and assigned flag set and a channel name
    // that is neither empty nor "None".
    bool IsMeasurementActive(int slot) const;
    // The active Y axis record of the current distribution function.
    CUIStatisticYAxes& GetActiveYAxis();
    // 2 with gate number 0 (treated like a continuous-average window by the
    // trigger settings), -1 otherwise.
    int GetTriggerModeKind() const;
    // The codes of all messages of the sensor in the store, in its order.
    CChannelStatusMessage GetSensorInfoItems(CMessageStorage& store, int sensorId);

    // --- Start and re-scale ---
    SStatisticsXRange GetChannelXRange(int slot);
    bool HasAveragePowerMoved(int slot);
    void OnRescaleChannel(wxCommandEvent& event);
    void ResetAxesToDefaults();
    void FillMoveZoomChoices();
    void SelectMoveZoomChoice(int mode);
    // Reference power of the slot (W): the average power its range was last
    // sent for.
    double GetReferencePower(int slot) const;
    int GetLastPointsSent() const { return m_lastPointsSent; }
    int GetLastDistributionSent() const { return m_lastDistributionSent; }

    // --- Sending to the sensors (GUI thread; only while measuring) ---
    void SendStatisticsTiming(int slot);
    void SendStatisticsTimingAll();
    void SendDistributionFunction(int slot);
    void SendDistributionFunctionIfKindChanged();
    void SendScaleRange(int slot);
    void SendScaleRangeAll();

    // As every window left during the measurement, it is drawn with its
    // last curves and values before its start; they are drawn stale until
    // each slot's next curve, which its sensors average for a while.
    void ShowActiveBeforeStart() override;

    // --- Results (data and acquisition threads) ---
    void UpdateMeasurementData(const double* values, int count, int measurement, int reserved) override;
    void UpdateExtraData(const double* values, int count, int index, int reserved) override;
    void TrackAveragePower(int slot, double watt);
    bool IsUpdatePending() override { return false; }
    bool IsMathOperand(int) override { return false; }

    // --- Exchange and refresh ---
    bool UpdateConfigEntities(IConfigProvider& provider) override;
    // The display settings with a set-up; always false.
    bool ApplyConfig(IStatisticsDisplayConfigProvider& provider);
    bool ApplyConfig(IDisplayConfigProvider& provider) override;
    // The template's sample total, distribution function and diagram scales.
    void ApplySignalTemplate(const SSignalTemplate& values) override;
    void CopyConfigFrom(INumericConfigWindow& other) override;
    // CopyConfigFrom with its answer: false (nothing changed) for a window
    // that is not a statistics window.
    bool CopyStatisticsConfigFrom(INumericConfigWindow& other);
    void UpdateControlsFromEntities();
    void RefreshAfterEntityChange();
    void RefreshAfterScaleChange();
    void UpdateChannelBar();
    void UpdateChannelInfoLines();
    void UpdateAllChannelStatusIcons();
    void UpdateChannelStatusIcons(CChannelDescriptionEntry& entry);
    // Each slot's values in the display drawn stale or in the slot's colour.
    void UpdateStaleSlots();
    void ReloadColours() override;
    void SetPanelsBackground(const wxColour& colour);

    // Marks the main window's task modified (the dialogs ask for it too).
    virtual void MarkTaskModified();

    // --- Scale rules over the connected sensors ---
    void GetXPerDivLimits(double& lower, double& upper) const;
    double GetMaxSensorResolution() const;
    bool FitXPowerPerDiv(double& value, const CUIStatisticalDiagramEntity& diagram) const;
    bool ClampXPowerPerDiv(double x, int points, double& adapted) const;

    // --- The control strip ---
    void SetYStart(double value);
    void SetXPowerPerDiv(double value);
    // The field "Power/Div" shows the value per division in force.
    void ShowXPowerPerDiv();
    void StepProbPerDivUp();
    void StepProbPerDivDown();
    void ApplyProbPerDiv();
    void StepPowerPerDivUp();
    void StepPowerPerDivDown();
    void StepGateUp();
    void StepGateDown();
    int GateFromText() const;
    void MoveMarkersToView();

    // --- Dialogs ---
    CUIStatisticalConfigDlg* GetMeasDialog() const { return m_measDialog; }
    CUIStatisticalDiagramDlg* GetDiagramDialog() const { return m_diagramDialog; }
    CUIStatisticalMarkerDlg* GetMarkerDialog() const { return m_markerDialog; }
    bool IsMeasConfigDlgOpen() const { return m_measDialogOpen; }
    void UpdateMeasDlgChannels(const CUIStatisticMeasEntityContainer& container);
    void FillMarkerDlgValues(const CUIMarkerEntity& marker);
    void RestartChangedChannels(const CUIStatisticMeasEntityContainer& current,
                                const CUIStatisticMeasEntityContainer& other, bool stop);
    // Runs the modal marker dialog; a test replaces it to drive the dialog.
    virtual int ShowMarkerDialog(CUIStatisticalMarkerDlg& dialog);

    // --- Printout ---
    // Builds the report of the diagram and shows it in the print preview.
    void Printout();

    // --- Base-class answers ---
    CUIBaseConfigDlgEntity* GetMeasEntity(int index) override;
    CUIBaseMathDlgEntity* GetMathEntity(int index) override;
    CMeasurementStartConfig* GetMeasTimingSettings() override { return &m_startConfig; }
    wxSize GetCanvasSize() override;
    void DrawOnDC(wxDC& dc) override;
    wxString GetFirstActiveUnit() override;

protected:
    // The channel manager the window sends to and looks sensors up in.
    virtual CLLChannelManager* GetSensorManager() const { return GetChannelManager(); }
    // Whether settings go to the sensors now (the main window measures).
    virtual bool IsSendingToSensors() const { return IsMainFrameMeasuring(); }
    // The sensors' limits by channel name.
    virtual StatisticsLimitLookup GetLimitLookup() const { return MakeChannelManagerLookup(GetSensorManager()); }

    void StartMeasurement(int index) override;
    void EndStopAll() override;
    IMeasurementResultClient* GetResultClient() override { return m_resultClient.get(); }
    // A curve averages about two seconds of captures: the window is drawn
    // at once, its last curves (or none) standing meanwhile.
    bool FirstResultsComeSoon() const override { return false; }
    void ResetMeasurements(const std::vector<int>& indexes) override;
    void PostEntitiesUpdated() override;

    // Shows the finished report; a test replaces it to read the report.
    virtual void PresentPrintout(wxReportCreator& report);

    // Handlers.
    void OnEntitiesUpdated(wxCommandEvent& event);
    void OnYStartEntered(wxCommandEvent& event);
    void OnFuncPerDivEntered(wxCommandEvent& event);
    void OnProbSpinUp(wxSpinEvent& event);
    void OnProbSpinDown(wxSpinEvent& event);
    void OnPowerPerDivEntered(wxCommandEvent& event);
    void OnPowerSpinUp(wxSpinEvent& event);
    void OnPowerSpinDown(wxSpinEvent& event);
    void OnGateEntered(wxCommandEvent& event);
    void OnGateSpinUp(wxSpinEvent& event);
    void OnGateSpinDown(wxSpinEvent& event);
    void OnFieldMouseWheel(wxMouseEvent& event);
    void OnMoveZoomSelected(wxCommandEvent& event);
    void OnDistributionFunctionSelected(wxCommandEvent& event);
    void OnAutoScaleButtonClick(wxCommandEvent& event);
    void OnDisplayUpdateForEntities(wxCommandEvent& event);
    void OnDisplayScaleChanged(wxCommandEvent& event);
    void OnDisplayPanned(wxCommandEvent& event);
    void OnMoveMarkersToView(wxCommandEvent& event);
    void OnMeasConfigButtonClick(wxCommandEvent& event);
    void OnDiagramConfigButtonClick(wxCommandEvent& event);
    void OnMarkerConfigButtonClick(wxCommandEvent& event);
    void UpdateMeasConfigGlobalEntity(wxCommandEvent& event);
    void UpdateDiagConfigGlobalEntity(wxCommandEvent& event);
    void OnDiagramDialogClosed(wxCommandEvent& event);
    void OnMeasDialogClosed(wxCommandEvent& event);
    void OnMarkerValuesApplied(wxCommandEvent& event);
    void OnCheckFocusPoint(wxCommandEvent& event);
    void OnCheckPowerPerDiv(wxCommandEvent& event);
    void OnVideoBandwidthChanged(wxCommandEvent& event);
    void OnStatisticsSettingsChanged(wxCommandEvent& event);
    void OnGatesChanged(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnAwgnShowClicked(wxCommandEvent& event);
    void OnZoomChanged(wxCommandEvent& event);
    void OnZoomOut(wxCommandEvent& event);
    void OnMoveZoomMenu(wxCommandEvent& event);
    void OnToggleChannelMarkers(wxCommandEvent& event);
    void OnCopyToClipboard(wxCommandEvent& event);
    void OnRefreshTimer(wxTimerEvent& event);
    void OnSensorErrorNotified(wxCommandEvent& event);
    void OnSensorStateNotified(wxCommandEvent& event);
    void OnFrequencyChanged(wxCommandEvent& event);
    void OnHideControlPanel(wxCommandEvent& event);
    void OnMarkerPositionChanged(wxCommandEvent& event);
    void OnDisplayRightUp(wxMouseEvent& event);
    void OnDisplaySize(wxSizeEvent& event);
    // Gives the channel bar the graph's left edge and width.
    void PlaceChannelBar();

public:
    // Where the context menu opens for a right click at (x, y) of a display
    // of the given size.
    static wxPoint ContextMenuPosition(const wxPoint& click, const wxSize& display);
    // The context menu as built for the current state (the caller owns it).
    wxMenu* BuildContextMenu();

private:
    void BuildWindowLayout();
    void BuildDiagramPanel();
    void CreateControlCanvas();
    void SetDistFuncText(int dist);
    int SlotCount() const { return StatisticChannelCount; }
    // Narrow channel name of an active slot; false when it has none.
    bool SlotChannel(int slot, std::string& name) const;
    // Moves both markers and redraws.
    void MoveMarkersTo(double x, double y);
    void SetTextValidators();
    // The sample count limited anew for the sensors, then sent and shown.
    void ClampSamplesAndSend(bool updateInfoLines);
    // Moves the reference division, as little as needed, to where every
    // channel's range start stays within what its sensor takes as reference
    // level (a sensor refuses a range beyond it and goes on measuring the
    // old one). False when it stays (also when no division serves every
    // channel).
    bool KeepRangesWithinSensorLimits();
    void ApplyGate(int gate);
    // Queues ID_STAT_RESCALE_CHANNEL for the slot (any thread).
    void QueueRescale(int slot);
    // The field's number (decimal commas read as points).
    static double ParseFieldValue(const wxTextCtrl* field);

    CUIBaseMathDlgEntity m_mathEntity;
    CUIStatisticalDisplay* m_display = nullptr;
    int m_lastDistributionSent = 0;
    CUIStatisticEntity m_entity;
    CAxisSpread m_axisSpread;
    CMeasurementStartConfig m_startConfig;
    // The container the channel starts read (a copy made at each start).
    CUIStatisticMeasEntityContainer m_startContainer;
    wxTimer m_refreshTimer;
    std::atomic<double> m_referencePower[StatisticChannelCount];
    // Per slot: its newest average power came without its curve yet; that
    // average asked for a re-scale, queued with the curve.
    std::atomic<bool> m_curvePending[StatisticChannelCount] = {};
    std::atomic<bool> m_rescaleWanted[StatisticChannelCount] = {};
    // What each slot's range was last sent with (lock 20): the curves its
    // sensor delivers from then on were measured over it.
    SStatisticsCurveScale m_sentScale[StatisticChannelCount];
    // Sources 0..3: the channel slots. A result that ends a slot's wait
    // queues one UpdateStaleSlots.
    CStaleValueSources m_stale;
    std::atomic<bool> m_staleLookQueued{false};
    int m_lastPointsSent = 0;
    int m_moveZoomMode = MOVE_ZOOM_FIXED;
    CFocusEventHandler m_focusHandler;
    // The value per division the Prob/Div steps store.
    double m_probPerDiv = 10.0;
    CUIStatisticalConfigDlg* m_measDialog = nullptr;
    CUIStatisticalDiagramDlg* m_diagramDialog = nullptr;
    CUIStatisticalMarkerDlg* m_markerDialog = nullptr;
    bool m_measDialogOpen = false;
    bool m_diagramDialogOpen = false;
    int m_diagramDialogPage = 0;
    std::unique_ptr<IMeasurementResultClient> m_resultClient;
    wxScrolledWindow* m_controlCanvas = nullptr;
    CUIVerticalSplitterWindow* m_splitter = nullptr;
    CChannelDescriptionBar* m_channelBar = nullptr;
    wxPanel* m_diagramPanel = nullptr;
    wxPanel* m_barPanel = nullptr;
    wxCriticalSection* m_lock = nullptr;

    // The control strip.
    wxButton* m_pMeasConfigBtn = nullptr;
    wxButton* m_pTraceDiagramBtn = nullptr;
    wxButton* m_pForceBtn = nullptr;
    wxStaticText* m_pYStartText = nullptr;
    wxTextCtrl* m_pYStart = nullptr;
    wxStaticText* m_pProbDivText = nullptr;
    wxTextCtrl* m_pProbSpin = nullptr;
    wxSpinButton* m_pProbSpinButton = nullptr;
    wxButton* m_pAutoBtn = nullptr;
    wxStaticText* m_pPowerDivText = nullptr;
    wxTextCtrl* m_pPowerSpin = nullptr;
    wxSpinButton* m_pPowerSpinButton = nullptr;
    wxComboBox* m_pMoveZoom = nullptr;
    wxButton* m_pZoomOutBtn = nullptr;
    wxTextCtrl* m_pGateSpin = nullptr;
    wxSpinButton* m_pGateSpinButton = nullptr;
    wxComboBox* m_pDistFunc = nullptr;
    wxCheckBox* m_pAWGNShow = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// The factory's creator of kind 6.
IMeasWindow* CreateStatisticalWindow(const SMeasWindowParams& params);
} // namespace HvZOR
