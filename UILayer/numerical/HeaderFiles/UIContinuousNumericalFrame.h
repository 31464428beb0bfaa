// The continuous-average (kind 2), burst-average (3) and gated (4) window:
// up to four measurements ("Meas 1".."Meas 4"), each bound to a sensor
// channel by name and taking its own measurand ("Average", "Random", "Peak")
// from the channel's result blocks, and four math results, shown as large
// numeric result panels.
//
// Several measurements may share a channel: the channel is started once, one
// measurement (the owner) has the channel's entry in the data thread, the
// others (dependents) are fed rows of the same blocks. The binding lives in
// four channel records, rebuilt from the entities after every change.
//
// Layout: a vertical splitter with the display canvas (the result panels) on
// the left and the 145-pixel control canvas on the right; the gated window
// shows its gate number there (spin control 11579, gates 1 to 4).
//
// Threads: everything runs on the GUI thread except the INumericalDataClient
// operations (data thread). Entities, channel records, the math plan and
// the statistics change under the display lock (category 14), under which
// the data thread reads them. The data thread never calls the toolkit: what
// must be shown is queued to the GUI thread.
//
// Operations for the work built on this window (dialogs, recording, reports,
// task files) are public below.
#pragma once

#include "ContinuousNumericalMaths.h"
#include "DisplayConfigProvider.h"
#include "GateSettingsPlan.h"
#include "MeasurementStartConfig.h"
#include "NumericalEntitySet.h"
#include "UINumericalMeasurementFrame.h"

#include <wx/timer.h>

#include <atomic>
#include <memory>
#include <mutex>

class CUIContinuousNumericalDisplay;
class CUIContinuousNumericalDisplayConfigDlg;
class CUIContinuousNumericalMathDlg;
class CUIContinuousNumericalMeasurementConfigDlg;
class wxButton;
class CUIVerticalSplitterWindow;
class CUICanvas;
class wxSpinCtrl;
struct SMeasWindowParams;

class CUIContinuousNumericalFrame : public CUINumericalMeasurementFrame, public IGateConfiguredWindow
{
public:
    static constexpr int ID_GATE_SPIN = 11579;
    static constexpr int CONTROL_CANVAS_WIDTH = 145;
    static constexpr int CHANNEL_TABLE_SIZE = 128;

    // One entry of a channel record: a measurement with its measurand row.
    struct SChannelEntry
    {
        int MeasurementIndex = -1;
        int MeasurandType = 0;
        bool Active = false;
    };
    // The binding of one channel: the owner and up to three dependents.
    struct SChannelRecord
    {
        wxString ChannelName;
        int UseCount = 0;
        SChannelEntry Owner;
        SChannelEntry Dependents[3];
    };

    CUIContinuousNumericalFrame(CUIMainFrame* parent, wxWindowID id, const wxString& title,
                                const wxPoint& position, const wxSize& size, int windowType);
    ~CUIContinuousNumericalFrame() override;

    // The factory's creator of kinds 2, 3 and 4.
    static IMeasWindow* Create(const SMeasWindowParams& params);

    // --- Entities ---
    NumericalEntitySet* GetEntitySet() { return m_entities.get(); }
    CUIBaseConfigDlgEntity* GetMeasEntity(int index) override;
    CUIBaseMathDlgEntity* GetMathEntity(int index) override;
    CUIContinuousNumericalMeasDlgEntity& GetNumericMeasEntity(int index);
    CUIContinuousNumericalMathDlgEntity& GetNumericMathEntity(int index);
    CMeasurementStartConfig* GetMeasTimingSettings() override { return &m_timingSettings; }
    CUIContinuousNumericalDisplay* GetDisplay() const { return m_display.get(); }
    // The display lock; the entities change under it.
    wxCriticalSection* GetDisplayLock() const;
    // "Meas 1".."Meas 4": that measurement's channel name (and its measurand
    // text); "None" for any other label.
    wxString GetMeasurementChannel(const wxString& label, wxString* measurand = nullptr);

    // --- Entity changes (GUI thread) ---
    // ID_ENTITIES_UPDATED: rebuilds the binding, supported measurands,
    // channel table, panels and math (runs the ID_MATH_UPDATED handler).
    void RunEntitiesUpdated();
    // ID_MATH_UPDATED: math plan, math panels, layout; queues ID_RECORDING_TRACKS.
    void RunMathEntitiesUpdated();
    // ID_TITLE_UPDATE: panels and the title from the set-up name.
    void RunTitleUpdate();
    // Stops measurement `index`, unselects it and applies the entities (the
    // measurement dialog's switching off of one measurement).
    void SwitchMeasurementOff(int index);

    // --- Binding ---
    // Whether measurement `index` is switched on (selected, with an active
    // entry in the record of its channel).
    bool IsMeasurementOn(int index);
    bool GetChannelIndexInfo(int index, SChannelEntry& entry);
    // Copy of record 0..3 (for inspection).
    SChannelRecord GetChannelRecord(int record);
    void SetMeasurementOn(int index, bool on);
    void UpdateChannelMeasurementInfo();
    void ClearMeasurementChannelInfo();
    int GetSupportedMeasurands(int index) const;
    int GetChannelCount() const { return m_channelCount; }
    const wxString& GetChannelTableEntry(int index) const;
    virtual bool IsChannelInUse(const wxString& channelName);
    int GetChannelOwnerIndex(int index) override;
    bool IsChannelIdle(const wxString& channelName) override;

    // --- Gated window (the gates dialog re-configures it through
    // IGateConfiguredWindow) ---
    int GetGateNumber() const override { return m_gateNumber; }
    bool IsGateRangeExceeded(int index) const override;
    // The gate check of measurement `index`; shows the message once per
    // measurement, or every time with showMessage.
    bool CheckGateRange(int index, bool showMessage) override;
    wxString GetMeasurementChannel(int index) const override;
    // Once the measurement's sensor has taken a new gate, its statistics
    // (and those of the math results that use it) start again: values of
    // the old gate would spoil mean and deviation for good.
    wxCommandEvent GateTakenEvent(int index) const override;
    // The gate spin control's text changed (also called by tests).
    void ChangeGateNumber(const wxString& text);
    wxSpinCtrl* GetGateControl() const { return m_gateSpin; }

    // --- Base operations ---
    wxString GetFirstActiveUnit() override;
    wxSize GetCanvasSize() override;
    void DrawOnDC(wxDC& dc) override;
    bool UpdateConfigEntities(IConfigProvider& provider) override;
    bool ApplyConfig(IDisplayConfigProvider& provider) override;
    void CopyConfigFrom(INumericConfigWindow& other) override;
    void ReloadColours() override;
    void TakeSensorParameter(const wxString& text) override { SyncChannelParameter(text); }
    // A channel's averaging count changed (continuous window only).
    void SyncChannelParameter(const wxString& channelName);
    void DoLayout() override;
    wxWindow* GetDisplayCanvas() const;

    // --- INumericalDataClient (data thread) ---
    void UpdateMeasurementData(const double* values, int count, int measurement, int reserved) override;
    bool IsMathOperand(int measurement) override;
    int GetDependentChannelIndex(int measurement, int row) override;
    bool HasDependentChannel(int measurement) override;
    int GetMeasurandType(int measurement) override;
    bool IsMeasurandSupported(int measurement, int row) override;
    bool IsAuxMeasurandSupported(int measurement) override;
    // The math plan the data thread works with.
    std::shared_ptr<const CNumericalMathPlan> GetMathPlan();
    // "Math selected without any operator", shown on the GUI thread once
    // per math configuration.
    void ReportMathWithoutOperator();
    // Data thread: notification ID_RECORDING_TRACKS requested (one pending at a time).
    void RequestRecordingTracksUpdate();

    // --- Control panel, snapshots and recording ---
    static constexpr int ID_MEAS_BUTTON = 11576;
    static constexpr int ID_MATH_BUTTON = 11577;
    static constexpr int ID_DISPLAY_BUTTON = 11578;
    static constexpr int ID_SNAP_BUTTON = 11580;
    static constexpr int ID_COPY_SNAPSHOT_PATH = 11581;
    static constexpr int ID_OPEN_SNAPSHOT_FOLDER = 11582;
    // The window type's file in the user's "Snapshots" folder.
    wxString GetSnapshotFilePath() const;
    // Appends the current results to the snapshot file.
    void TakeSnapshot();
    wxButton* GetSnapButton() const { return m_snapButton; }
    // Starts recording the result of the panel (name and unit), or stops it
    // when it is recorded; at most four results.
    void ToggleRecording(const wxString& nameAndUnit, int panelIndex);
    // Whether the result of that name is recorded from the panel.
    bool IsRecordingResult(int panelIndex, const wxString& name);
    // A task file counts the result panels with those of measurements that
    // wait for their sensor (and math results fed by them), as they showed
    // when the file was written.
    bool GetRecorderChoice(int slot, STaskRecorderTrack& choice) const override;
    // Any thread: whether any result is recorded (cheap).
    bool IsAnyResultRecorded() const { return m_recordedCount.load() > 0; }
    // Data thread: the panel's main value and aux values (by label) go to
    // the tracks that record them.
    void RecordPanelValues(int panelIndex, const wxString& mainName, double mainValue, const wxString* auxNames,
                           const double* auxValues, int auxCount);
    // None of the four measurements and four math results is viewed: the
    // result pane says "No visible channel".
    bool ShowsNoVisibleChannel();
    void PaintNoChannel(wxDC& dc);
    // Opens the display configuration dialog (once).
    void OpenDisplayConfigDialog(wxWindowID id = 1);
    CUIContinuousNumericalDisplayConfigDlg* GetDisplayConfigDialog() const { return m_displayDialog; }
    bool IsDisplayDialogOpen() const { return m_displayDialogOpen; }
    // Called by the dialog when it goes.
    void DisplayDialogClosed();

    // --- Measurement and math configuration dialogs ---
    // Open the dialog (once; an open one is raised) and disable its button.
    void OpenMeasConfigDialog();
    void OpenMathConfigDialog();
    CUIContinuousNumericalMeasurementConfigDlg* GetMeasConfigDialog() const { return m_measDialog; }
    CUIContinuousNumericalMathDlg* GetMathConfigDialog() const { return m_mathDialog; }
    // Called by the dialogs when they go: the button is enabled again.
    void MeasConfigDialogClosed();
    void MathConfigDialogClosed();
    // The notebook page each dialog opens on (the one last used).
    int GetMeasDialogPage() const { return m_measDialogPage; }
    void SetMeasDialogPage(int page) { m_measDialogPage = page; }
    int GetMathDialogPage() const { return m_mathDialogPage; }
    void SetMathDialogPage(int page) { m_mathDialogPage = page; }
    // Whether the main window measures.
    bool IsAcquisitionRunning() const { return IsMainFrameMeasuring(); }
    // Averaging and duty-cycle settings to a running channel.
    void SendAveragingSettings(const wxString& channelName, bool autoAverage, int count, int resolution);
    void SendDutyCycleSettings(const wxString& channelName, bool on, double dutyCycle);

    // --- Used by the display ---
    CLLChannelManager* GetWindowChannelManager() const { return GetChannelManager(); }
    CUIMainFrame* GetWindowMainFrame() const;

protected:
    CUIDataVisManager* CreateDataThread() override;
    void StartMeasurement(int index) override;
    void StopMeasurement(int index) override;
    void RefreshAll() override;
    void BuildLayout() override;
    void ResetMeasurements(const std::vector<int>& indexes) override;
    void RefreshFromEntities(const wxArrayString& channelNames) override;
    void RenameChannelRecords() override;
    void PostEntitiesUpdated() override;
    void StartRecording(wxCommandEvent& event) override;
    void UpdateRecordingTracks() override;

private:
    // A recorder choice whose result is not shown because its measurement
    // waits for its sensor: it keeps its slot, and is recorded again once
    // the result shows.
    struct SKeptRecorderChoice
    {
        wxString Name;
        wxString Unit;
        // Display 0..7 (measurements, then math results); -1: none kept.
        int Display = -1;
    };
    // Whether the display has a result panel: as shown now, or (asFile) as
    // a task file counts them.
    bool HasPanel(int display, bool asFile) const;
    // The panel of the display, or -1; asFile as above.
    int PanelOfDisplay(int display, bool asFile) const;
    int DisplayOfPanel(int panel, bool asFile) const;
    // The measurement or math result of the display is free and keeps the
    // keys of a sensor that is not there.
    bool WaitsForSensor(int display) const;
    bool IsSlotFree(int slot) const;
    // Starts recording the panel's result into the slot.
    void StartRecordingInSlot(int slot, const wxString& name, const wxString& unit, int panelIndex);
    // A task file's recorder choice, its panel counted as the file counts.
    void RestoreRecorderChoice(const wxString& nameAndUnit, int filePanel);

    void CreateControlPanel(int snapshotY);
    // Ends recording of slot 0..3: its recorder panel is cleared and the
    // track removed.
    void StopRecordingSlot(int slot);
    void RecordValue(CRecordingTrack* track, double value);
    void OnDisplayButton(wxCommandEvent& event);
    void BindConfigDialogOpeners();
    void OnSnap(wxCommandEvent& event);
    void OnSnapRightUp(wxMouseEvent& event);
    void OnCopySnapshotPath(wxCommandEvent& event);
    void OnOpenSnapshotFolder(wxCommandEvent& event);
    void OnSnapLabelTimer(wxTimerEvent& event);

    // Record of the channel: the first with that name or free; -1 none.
    int FindRecord(const wxString& channelName) const;
    // The measurement's entry in the record of its channel; null none.
    SChannelEntry* FindEntry(int index, SChannelRecord** record);
    void FillChannelTable();
    void RecomputeSupportedMeasurands();
    // Restarts the statistics of the measurement's displays (and of the math
    // displays it feeds); clearValues: their values go to "---" as well.
    void ResetDisplaysOfMeasurement(int index, bool clearValues = true);
    void ApplyStartSettings(int index);

    void OnEntitiesUpdated(wxCommandEvent& event);
    void OnMathEntitiesUpdated(wxCommandEvent& event);
    void OnTitleUpdate(wxCommandEvent& event);
    void OnRecordingTracks(wxCommandEvent& event);
    void OnChannelPowerLevel(wxCommandEvent& event);
    void OnChannelFrequency(wxCommandEvent& event);
    void OnChannelStatus(wxCommandEvent& event);
    void OnRefreshAllStatus(wxCommandEvent& event);
    void OnCollapseControls(wxCommandEvent& event);
    void OnGateText(wxCommandEvent& event);
    void BindGateTaken();
    void OnGateTaken(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnDisplayCanvasPaint(wxPaintEvent& event);
    void OnDisplayCanvasSize(wxSizeEvent& event);

    std::unique_ptr<NumericalEntitySet> m_entities;
    std::unique_ptr<CUIContinuousNumericalDisplay> m_display;
    int m_channelCount = 0;
    wxString m_channelTable[CHANNEL_TABLE_SIZE];
    std::shared_ptr<const CNumericalMathPlan> m_mathPlan;
    CMeasurementStartConfig m_timingSettings;
    int m_gateNumber = 1;
    // The panel ranges the last set-up gave; a panel the window has not made
    // (no measurement shows there, say for want of its sensor) keeps it.
    NumericDisplayRange m_rangesRead[NumericFeedCount];
    bool m_gateExceeded[MAX_MEASUREMENTS] = {};
    SChannelRecord m_records[MAX_MEASUREMENTS];
    std::atomic<int> m_supportedMeasurands[MAX_MEASUREMENTS];
    bool m_bindingDirty = true;
    CUIVerticalSplitterWindow* m_splitter = nullptr;
    CUICanvas* m_displayCanvas = nullptr;
    CUICanvas* m_controlCanvas = nullptr;
    wxSpinCtrl* m_gateSpin = nullptr;
    std::atomic<bool> m_tracksUpdatePending{false};
    wxButton* m_snapButton = nullptr;
    wxString m_snapLabel;
    wxTimer m_snapLabelTimer;
    SKeptRecorderChoice m_keptChoices[MAX_MEASUREMENTS];
    // The display each slot's track records from; -1 for none.
    int m_trackDisplays[MAX_MEASUREMENTS] = {-1, -1, -1, -1};
    // Guards the track slots, which the data thread reads to record values.
    std::mutex m_tracksLock;
    std::atomic<int> m_recordedCount{0};
    CUIContinuousNumericalDisplayConfigDlg* m_displayDialog = nullptr;
    CUIContinuousNumericalMeasurementConfigDlg* m_measDialog = nullptr;
    CUIContinuousNumericalMathDlg* m_mathDialog = nullptr;
    int m_measDialogPage = 0;
    int m_mathDialogPage = 0;
    bool m_displayDialogOpen = false;
    // The math configuration the operator message was shown for.
    std::atomic<bool> m_operatorMessagePending{false};
    std::atomic<int> m_mathGeneration{0};
    int m_operatorMessageGeneration = -1;

    wxDECLARE_EVENT_TABLE();
};
