// The time-slot window (kind 5): for one sensor channel, the average and
// peak power of every displayed time slot of a frame as a bar diagram, a
// result table for four markers, the Y-range fields with "Auto", the
// channel label and the nominal slot width, and its two configuration
// dialogs.
//
// Results arrive on the window's data thread (UpdateMeasurementData): the
// block goes to the data model's processors and one coalesced notice is
// queued to the GUI thread, which repaints and writes the table. Lock 18
// (then the processors' 17) serialises the data thread's queries against
// the GUI thread's entity, marker and diagram changes.
#pragma once

#include "FocusEventHandler.h"
#include "MeasWindowFactory.h"
#include "MeasurementStartConfig.h"
#include "NumericalEntities.h"
#include "StaleValues.h"
#include "TimeSlotFrameDataMgr.h"
#include "TimeslotDiagConfigEntity.h"
#include "UINumericalMeasurementFrame.h"
#include "WindowMenuIds.h"

#include <atomic>
#include <functional>

class CChannelNode;
class CTimeslotDiagConfigDlg;
class CTimeslotMeasConfigDlg;
class CUITimeSlotCanvas;
class wxButton;
class wxReportCreator;
class wxStaticText;
class wxSynchronizedSheet;
class wxTextCtrl;

class CUITimeSlotFrame : public CUINumericalMeasurementFrame
{
public:
    enum
    {
        ID_OUTER_PANEL = 11834,
        ID_BORDER_PANEL = 11835,
        ID_MEAS_BUTTON = 11839,
        ID_DIAGRAM_BUTTON = 11840,
        ID_Y_MAX = 11573,
        ID_AUTO = 11836,
        ID_Y_MIN = 11575,
        ID_NOMINAL_WIDTH = 11837,
        ID_CHANNEL_LABEL = 11838,
        ID_TABLE = 11841,
        ID_CANVAS = 11842,
        ID_MENU_PRINT = ID_WINDOW_MENU_PRINT,
        ID_MENU_COPY = ID_WINDOW_MENU_COPY,
        ID_MENU_MEAS_CONFIG = 11776,
        ID_MENU_DIAGRAM_CONFIG = 11777,
        ID_MENU_TOGGLE_CONTROLS = 11843,
        ID_MENU_TOGGLE_TABLE = 11846
    };
    // The marker set that travels with the display configuration.
    struct SMarkerSet
    {
        STimeSlotMarker Markers[CTimeSlotFrameDataMgr::MARKER_COUNT];
        bool ControlPanelHidden = false;
        bool ResultTableHidden = false;
    };
    CUITimeSlotFrame(CUIMainFrame* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                     const wxSize& size, long style);
    ~CUITimeSlotFrame() override;

    // --- INumericalDataClient (data thread)
    void UpdateMeasurementData(const double* values, int count, int measurement, int reserved) override;
    bool IsMathOperand(int) override { return false; }
    int GetDependentChannelIndex(int measurement, int row) override;
    int GetMeasurandType(int measurement) override;
    bool IsMeasurandSupported(int measurement, int row) override;
    bool IsAuxMeasurandSupported(int measurement) override;

    // --- Base operations
    int GetMeasurementCount() const override { return 1; }
    wxString GetFirstActiveUnit() override { return m_measEntity.AbsUnit; }
    CUIBaseConfigDlgEntity* GetMeasEntity(int) override { return &m_measEntity; }
    CUIBaseMathDlgEntity* GetMathEntity(int) override { return &m_mathEntity; }
    CMeasurementStartConfig* GetMeasTimingSettings() override { return &m_timing; }
    wxSize GetCanvasSize() override;
    void DrawOnDC(wxDC& dc) override;
    bool UpdateConfigEntities(IConfigProvider& provider) override;
    void CopyConfigFrom(INumericConfigWindow& other) override;
    void TakeSensorParameter(const wxString& text) override { OnSensorRenamed(text); }
    void ReloadColours() override;
    void CloseConfigDialogs() override;

    // Display configuration exchange (task files).
    bool ApplyConfig(const std::function<bool(CUITimeslotDiagConfigEntity&, SMarkerSet&)>& exchange);
    bool ApplyConfig(IDisplayConfigProvider& provider) override;
    void OnSensorRenamed(const wxString& channelName);
    // The diagram drawn into a bitmap in the print colours; invalid when the
    // main window's active child is no measurement window.
    wxBitmap RenderToBitmap(double scale, const wxSize& size);
    // Builds the printout into the report (header, footer, one section).
    void BuildPrintout(wxReportCreator& report);

    // --- For the dialogs, the printout and tests
    CUITimeslotMeasConfigEntity& GetMeasConfig() { return m_measEntity; }
    CUITimeslotDiagConfigEntity& GetDiagramConfig() { return m_diagEntity; }
    CTimeSlotFrameDataMgr& GetDataManager() { return m_dataMgr; }
    CUITimeSlotCanvas* GetCanvas() const { return m_canvas; }
    wxSynchronizedSheet* GetTable() const { return m_table; }
    wxSynchronizedSheet* GetSlotTable() const override { return m_table; }
    wxString GetTableCornerText() const { return m_cornerText; }
    CTimeslotMeasConfigDlg* GetMeasDialog() const { return m_measDialogOpen ? m_measDialog : nullptr; }
    CTimeslotDiagConfigDlg* GetDiagDialog() const { return m_diagDialogOpen ? m_diagDialog : nullptr; }
    wxString GetDisplayUnit() const;
    int GetDataNoticeCount() const { return m_dataNotices; }
    bool IsControlPanelHidden() const { return m_controlPanelHidden; }
    bool IsResultTableHidden() const { return m_resultTableHidden; }
    // Opens the diagram context menu's contents without showing it.
    wxMenu* BuildDiagramMenu();
    // The channel's connected node, or null.
    CChannelNode* GetChannelNode();
    bool CheckNominalWidth(bool showMessage);

protected:
    void StartMeasurement(int index) override;
    void EndBusy(int index) override;
    void StopMeasurement(int index) override;
    void RefreshAll() override;
    void ResetMeasurements(const std::vector<int>& indexes) override;
    void PostEntitiesUpdated() override;

private:
    void CreateControls();
    void CreateResultTable();
    void DoLayout(int width, int height);
    void DoLayout() override;

    // Results, table, range.
    void OnDataArrived();
    void TakeWaitingResults(wxPaintEvent& event);
    // The newest results in the table and, when asked, the diagram.
    void ShowArrivedResults(bool repaintDiagram);
    void ClearResultTable();
    void RebuildResultTable();
    void FillResultTablePlaceholders();
    void UpdateTableLabels();
    void UpdateMarkerColumns();
    void UpdateTableValues();
    void SetTableCell(int row, int column, const wxString& text);
    void SetYRangeTexts(double low, double high);
    void ShowDiagramRange();
    void ReadYRangeIntoEntity(CUITimeslotDiagConfigEntity& entity);
    void CommitYRange();
    bool ParseLevelText(const wxString& text, double& value);

    // Entities and sensor settings.
    void OnMeasEntityChanged();
    void OnDiagramEntityChanged();
    void ApplyDiagramEntity();
    void ApplyDisplayedSlots();
    // The measurement record's slot list, just taken from the dialog, a
    // file or another window, in normal form; a list the dialog would
    // refuse gives way to the previous one.
    void TakeSlotList(const wxString& previous);
    void ApplyMarkers(const SMarkerSet& set);
    void UpdateMeasurandSupportedFlag();
    wxString GetChannelLabel() const;
    void UpdateMeasDialog();
    void UpdateDiagDialog();
    void OnMeasChannelChanged(const wxString& name, bool start);
    void SendAveragingSettings();
    void SendTriggerLevel();
    void ClearChannelBuffers();
    void ReadChannelTriggerSettings();
    void UpdateTriggerLevelVisibility();
    void UpdateCanvasStatus();
    // The bars and the table's values drawn stale or in their own colours.
    void ApplyStaleLook(bool stale);
    void UpdateNominalWidthLabel();
    void SetSlotCount(int count);

    // Handlers.
    void OnMeasDialogClosed(wxCommandEvent& event);
    void OnDiagramDialogClosed(wxCommandEvent& event);
    void OnMeasDialogApply(wxCommandEvent& event);
    void OnDiagramDialogApply(wxCommandEvent& event);
    void OnMeasDialogAveragingChanged(wxCommandEvent& event);
    void OnTimeslotCountChanged(wxCommandEvent& event);
    void OnNominalWidthChanged(wxCommandEvent& event);
    void OnMeasResetButtonClick(wxCommandEvent& event);
    void OnMarkerTimeSlotChanged(wxCommandEvent& event);
    void OnTriggerLevelMoved(wxCommandEvent& event);
    void OnChannelStateChanged(wxCommandEvent& event);
    void OnSensorErrorNotice(wxCommandEvent& event);
    void OnTriggerLevelChanged(wxCommandEvent& event);
    void OnTimeslotSettingsChanged(wxCommandEvent& event);
    void OnEntitiesUpdated(wxCommandEvent& event);
    void OnAutoScaleButtonClick(wxCommandEvent& event);
    void OnMeasConfigButtonClick(wxCommandEvent& event);
    void OnDiagramConfigButtonClick(wxCommandEvent& event);
    void OnYRangeTextEnter(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnCopyToClipboard(wxCommandEvent& event);
    void OnToggleControlPanel(wxCommandEvent& event);
    void OnToggleResultTable(wxCommandEvent& event);
    void OnShowHideMarker(wxCommandEvent& event);
    void OnDiagramRightUp(wxMouseEvent& event);
    void OnPanelRightUp(wxMouseEvent& event);
    void OnHelp(wxHelpEvent& event);

    CUITimeslotMeasConfigEntity m_measEntity;
    CUITimeslotDiagConfigEntity m_diagEntity;
    CUIContinuousNumericalMathDlgEntity m_mathEntity;
    CTimeSlotFrameDataMgr m_dataMgr;
    CMeasurementStartConfig m_timing;
    CFocusEventHandler m_focus;
    wxCriticalSection* m_lock = nullptr;
    CTimeslotMeasConfigDlg* m_measDialog = nullptr;
    CTimeslotDiagConfigDlg* m_diagDialog = nullptr;

    wxPanel* m_outerPanel = nullptr;
    wxButton* m_measButton = nullptr;
    wxButton* m_diagramButton = nullptr;
    wxPanel* m_borderPanel = nullptr;
    wxTextCtrl* m_yMax = nullptr;
    wxButton* m_autoButton = nullptr;
    wxTextCtrl* m_yMin = nullptr;
    wxStaticText* m_hint = nullptr;
    wxStaticText* m_nominalWidth = nullptr;
    wxStaticText* m_channelLabel = nullptr;
    wxSynchronizedSheet* m_table = nullptr;
    // The table's size with every column and row in sight.
    wxSize m_tableFullSize;
    CUITimeSlotCanvas* m_canvas = nullptr;
    wxString m_cornerText;

    bool m_measDialogOpen = false;
    bool m_diagDialogOpen = false;
    bool m_controlPanelHidden = false;
    bool m_resultTableHidden = false;
    bool m_running = false;
    // Bit 0 average, bit 2 peak; read by the data thread under lock 18.
    int m_supportedMeasurands = 0;
    int m_diagDialogPage = 0;
    int m_measDialogPage = 0;
    // One queued notice covers every block that arrives before it runs.
    std::atomic<bool> m_dataNoticeQueued{false};
    int m_dataNotices = 0;
    // Source 0: the window's channel. A result that ends its wait asks the
    // next data notice for the channel's status.
    CStaleValueSources m_stale;
    std::atomic<bool> m_staleLookDue{false};
    // The table's own value colour, kept while it shows stale values.
    wxColour m_tableTextColour;

    wxDECLARE_EVENT_TABLE();
};

IMeasWindow* CreateTimeSlotWindow(const SMeasWindowParams& params);
