// The base of every measurement window that shows numbers rather than
// traces: the continuous-average, burst-average and gated window (kinds 2 to
// 4), the time-slot window (5) and the statistics window (6).
//
// A tabbed child of the main window's client area. It owns the window's data
// thread (CUIDataVisManager), its two semaphores, its recorder window and up
// to four recording tracks; it turns the main window's notifications into
// channel starts and stops through the channel manager, keeps the data
// thread's buffer table in step with the measurement-to-channel bindings,
// and tells the main window when it is activated or asks to be closed.
//
// A derived window:
//  - builds its layout in its constructor and then calls
//    CreateAndRunDataThread (once);
//  - calls ShutDown first thing in its destructor, before any member the
//    data thread or the sensor side uses goes away;
//  - implements the abstract operations below (entities, timing settings,
//    configuration exchange, drawing) and overrides the hooks it needs;
//  - receives its results through the INumericalDataClient operations, on
//    the data thread: they must not touch any window (queue to the GUI
//    thread with CallAfter), and read only what the GUI thread does not
//    change meanwhile (or guard it).
//
// How a window starts and stops its channels:
//  - the main window calls StartAcquisition on the active window when a
//    measurement starts, SetMeasurementActive(true/false) on activation, and
//    StopAcquisition (all, or one channel) when a measurement stops;
//  - StartAcquisition: RefreshAll, then StartMeasurementChannel for each
//    measurement: a selected measurement whose channel is connected and not
//    yet started starts it with CLLChannelManager::StartChannel (the window's
//    wake semaphore, its new-data flag, the measurement's unit mode, the
//    timing settings of GetMeasTimingSettings) and registers the channel's
//    buffers in the data thread's entry of that measurement; a measurement
//    whose channel is already started gets no entry of its own (a derived
//    window feeds it from the owner's blocks through GetDependentChannelIndex);
//  - StopAcquisition: for each measurement (of the channel, or all),
//    ReleaseChannelOfMeasurement: when no other measurement of the window
//    still measures on the channel (IsChannelIdle) the data thread's entries
//    of the channel are emptied; the channels so freed are then stopped
//    together with CLLChannelManager::StopChannels, so that their drain
//    waits overlap.
// Channel names reach the channel manager in its own narrow form
// (SensorTextToString's inverse); a name without an exact narrow form
// matches no channel and starts nothing.
//
// Threads: everything runs on the GUI thread except the INumericalDataClient
// operations (data thread) and StartAcquisition, which any thread may call.
#pragma once

#include "ConfigProvider.h"
#include "FirstResultsHold.h"
#include "MeasConfigWindows.h"
#include "MeasWindow.h"
#include "NumericalDataClient.h"
#include "StartedChannels.h"
#include "TabPageFrame.h"

#include <wx/aui/tabmdi.h>
#include <wx/thread.h>

#include <atomic>
#include <string>
#include <vector>

class CBuffers;
class CChannelNode;
class CLLChannelManager;
class CMeasurementStartConfig;
class CRecorderFrame;
class CRecordingTrack;
struct STaskRecorderTrack;
class CUIDataVisManager;
class CUIMainFrame;
class IDisplayConfigProvider;
class IMeasurementResultClient;
class wxSynchronizedSheet;
class wxDC;

class CUINumericalMeasurementFrame : public CTabPageFrame,
                                     public INumericalDataClient,
                                     public INumericConfigWindow,
                                     public IMeasWindow
{
public:
    static constexpr int MAX_MEASUREMENTS = 4;
    // Unit modes of the sensor side's conversion.
    enum EUnitMode
    {
        UNIT_MODE_WATT = 0,
        UNIT_MODE_DBM = 2,
        UNIT_MODE_DBUV = 3
    };

    // windowType: 2..6. The window becomes a tab of the parent's client area
    // at once; the data thread is created later by the derived constructor
    // (CreateAndRunDataThread).
    CUINumericalMeasurementFrame(CUIMainFrame* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style, int windowType);
    ~CUINumericalMeasurementFrame() override;

    CUINumericalMeasurementFrame(const CUINumericalMeasurementFrame&) = delete;
    CUINumericalMeasurementFrame& operator=(const CUINumericalMeasurementFrame&) = delete;

    // Stops every channel the window started (waiting for their threads),
    // stops the data thread and waits for its end, then destroys the
    // recorder window. Idempotent; the base destructor calls it too.
    void ShutDown() override;
    bool IsShutDown() const { return m_shutDown; }
    // Set once destruction began; configuration dialogs leave such a window
    // alone.
    bool IsClosing() const { return m_closing; }

    // --- Kind and counts ---
    int GetWindowType() const override { return m_windowType; }
    // The window type when it is 2..6, else -1 (handed to the channel start).
    int GetMeasurementType() const;
    bool IsContinuousAverageWindow() const { return m_windowType == MEAS_WINDOW_CONTINUOUS; }
    // 4 (the time-slot window returns 1).
    virtual int GetMeasurementCount() const { return MAX_MEASUREMENTS; }
    // The channel list's measurement-function index of the window type.
    int GetFunctionIndex() const;
    // 1 for the statistics window, else 3.
    virtual int GetValuesPerBlock() const;
    int CountEnabledMeasurements();

    // --- Measurement look-ups ---
    // The first measurement from `start` on bound to the channel; -1 for a
    // negative start, the name "None" or no match.
    int FindMeasurementOfChannel(const wxString& channelName, int start);
    int FindFirstMeasurementOfChannel(const wxString& channelName);
    // The first measurement of the channel with that measurand; -1 when none.
    int FindMeasurementOfChannelAndMeasurand(const wxString& channelName, const wxString& measurand);
    // "None", or "Meas %d" for the measurement of the channel and measurand.
    wxString GetMeasurementLabel(const wxString& channelName, const wxString& measurand);
    // The new name of a channel in the rename table; false when it is not there.
    bool GetRenamedChannelName(const wxString& oldName, wxString& newName) const;
    // Measurements bound to a channel that is not among the names (compared
    // without case), and those whose measurand is not "Average" while their
    // channel does not deliver the auxiliary rows.
    void CollectUnavailableMeasurements(const wxArrayString& channelNames, std::vector<int>& indexes);
    // Whether the connected channel of that name delivers the auxiliary rows.
    bool ChannelSupportsAux(const wxString& channelName);
    virtual wxString GetFirstActiveUnit() { return wxString(); }

    // --- Acquisition ---
    void StartAcquisition() override;
    void StopAcquisition(const wxString& channelName) override;
    void SetMeasurementActive(bool active) override;
    bool CanShowActiveBeforeStart() const override;
    void ShowActiveBeforeStart() override { SetTitlePending(false); }
    void HoldDrawingForFirstResults() override;
    bool HoldsDrawingForFirstResults() const override { return m_firstResults.IsHolding(); }
    // Only the title's " (pending)" and the Window menu; nothing is started
    // or stopped.
    void SetTitlePending(bool pending);
    void StartMeasurementChannel(int index);
    virtual void StartChannelForMeasurement(int index, const wxString& channelName);
    void StopMeasurementChannel(int index, bool stopSensor);
    // Stops the measurements and then, together, the channels none of the
    // window's measurements uses any more.
    void StopMeasurementChannels(const std::vector<int>& indexes, bool stopSensor);
    // The unit mode (EUnitMode) the sensor side converts measurement
    // `index`'s results into; ignored outside 0 .. count - 1.
    void SetMeasurementOption(int index, int value);
    int GetMeasurementOption(int index) const;
    // Whether measurement `index` currently measures on a started channel.
    bool IsMeasuring(int index) const;

    // --- The data thread's buffer table ---
    // Stores entry `index`: the processed buffer, the connected channel's
    // visualisation buffer (none when the channel is not connected) and the
    // lock. Returns the index.
    virtual int RegisterChannelBuffers(CBuffers* processed, wxCriticalSection* lock, int index,
                                       const wxString& channelName);
    virtual void RegisterMeasurementBuffers(CBuffers* processed, wxCriticalSection* lock, int index);
    // Moves entry `index` to `otherIndex` (read buffer looked up again by the
    // channel of `otherIndex`); nothing for equal or invalid indexes.
    void TakeBufferedResults(int index, int otherIndex);
    CUIDataVisManager* GetDataThread() const { return m_dataThread; }

    // --- Recorder ---
    void ToggleRecorderWindow() override;
    bool HasRecorderWindow() const override;
    bool IsRecording() const override;
    CRecorderFrame* GetRecorderWindow() const { return m_recorder; }
    // Track 0..3, else null.
    CRecordingTrack* GetRecordingTrack(int index) const;
    // The recorder choice of slot 0..3 as a task file writes it; false for a
    // slot without one.
    virtual bool GetRecorderChoice(int slot, STaskRecorderTrack& choice) const;
    // The extra long of a NOTIFY_WINDOW_START_RECORDING request made from a
    // task file's recorder choice: its panel counts the result panels as the
    // file does.
    static constexpr long RECORDING_REQUEST_OF_TASK_FILE = 1;

    // --- Rename table and normal geometry ---
    void SetRenameTable(int count, const wxString* oldNames, const wxString* newNames) override;
    int GetRenameCount() const { return m_renameCount; }
    wxPoint GetNormalPosition() const { return m_normalPosition; }
    wxSize GetNormalSize() const { return m_normalSize; }

    // --- IMeasWindow ---
    wxAuiMDIChildFrame* GetFrame() override { return this; }
    IMeasConfigWindow* GetConfigWindow() override { return this; }
    bool UsesChannel(const IMeasConfigChannel* node) const override;
    void LoadSetupFromChannels(IMeasConfigChannelList& channels) override;
    void CopySetupFrom(IMeasWindow& source) override;
    void StoreSetupInChannels(IMeasConfigChannelList& channels, int position) override;
    void StoreSetupInChannel(IMeasConfigChannel& node, int position) override;

    // --- INumericConfigWindow ---
    wxEvtHandler* GetConfigEventHandler() override { return GetEventHandler(); }
    void RequestRefresh() override { StartAcquisition(); }

    // --- INumericalDataClient defaults (data thread) ---
    void UpdateMeasurementData(const double* values, int count, int measurement, int reserved) override {}
    void UpdateExtraData(const double* values, int count, int index, int reserved) override {}
    void NoteResultShown(int measurement) override { m_firstResults.NoteResult(measurement); }
    // The measurement exists and measures on a started channel.
    bool IsMeasurementEnabled(int measurement) override;
    bool IsUpdatePending() override { return m_updatePending.load() != 0; }
    void ClearUpdatePending() override { m_updatePending.store(0); }
    int GetDependentChannelIndex(int measurement, int row) override { return -1; }
    bool HasDependentChannel(int measurement) override { return false; }
    int GetMeasurandType(int measurement) override { return 0; }
    bool IsMeasurandSupported(int measurement, int row) override { return row == 0; }
    bool IsAuxMeasurandSupported(int measurement) override { return false; }

    // --- What every derived window supplies ---
    // Measurement entity i (0 .. count - 1): channel name, selected flag and
    // measurand are read here. (GetMeasEntity, UpdateConfigEntities and
    // CopyConfigFrom come from INumericConfigWindow.)
    virtual CUIBaseMathDlgEntity* GetMathEntity(int index) = 0;
    // The record handed to every channel start.
    virtual CMeasurementStartConfig* GetMeasTimingSettings() = 0;
    virtual wxSize GetCanvasSize() = 0;
    // Exchanges the display entity and window state with the provider and
    // applies both when it filled them; answers the provider's answer.
    virtual bool ApplyConfig(IDisplayConfigProvider& provider) { return false; }
    // The table whose floating cells the task file keeps with the window
    // (the time-slot window's slot table); null for the other kinds.
    virtual wxSynchronizedSheet* GetSlotTable() const { return nullptr; }
    // The continuous, burst-average, gated and time-slot windows take the
    // template's averaging and duty cycle (statistics: its own override).
    void ApplySignalTemplate(const SSignalTemplate& values) override;
    // Draws the result display onto the device context.
    virtual void DrawOnDC(wxDC& dc) = 0;

protected:
    CUIMainFrame* GetMainFrame() const { return m_mainFrame; }
    // The main window's channel manager, or null.
    CLLChannelManager* GetChannelManager() const;
    // Whether the main window measures / loads a task file.
    bool IsMainFrameMeasuring() const;
    bool IsMainFrameLoadingTask() const;
    // GUI thread: true while the window, left during a measurement, takes
    // its channels again on its activation. Its last results then stay on
    // screen until the sensors' next ones replace them, so that it is drawn
    // with its values rather than empty.
    bool IsResumingMeasurement() const
    {
        return m_resuming;
    }

    // Creates the data thread (CreateDataThread) and runs it; a failure is
    // logged and leaves the window without data.
    void CreateAndRunDataThread();
    // A CUIDataVisManager over this window; subclasses return their own,
    // built with the window's two semaphores.
    virtual CUIDataVisManager* CreateDataThread();
    wxSemaphore* GetExitSignal() { return &m_exitSignal; }
    wxSemaphore* GetWakeSignal() { return &m_wakeSignal; }
    // What the channel start hands the statistics window's result client.
    virtual IMeasurementResultClient* GetResultClient() { return nullptr; }
    // Whether the sensors' first results of a start come within a moment
    // (the statistics window's average about two seconds for theirs).
    virtual bool FirstResultsComeSoon() const { return true; }

    // --- Hooks (defaults: nothing or the cursor) ---
    virtual void StartMeasurement(int index);
    virtual void RefreshAll();
    virtual void EndBusy(int index);
    virtual void EndBusy();
    virtual void BeforeStopMeasurement(int index) {}
    virtual void BeginStopAll() {}
    virtual void StopMeasurement(int index) {}
    virtual void EndStopAll() {}
    virtual void StartRecording(wxCommandEvent& event) {}
    virtual void UpdateRecordingTracks() {}
    virtual void DoLayout() {}
    virtual void BuildLayout() {}
    virtual void ResetMeasurements(const std::vector<int>& indexes) {}
    virtual void RefreshFromEntities(const wxArrayString& channelNames) {}
    virtual void OnMeasurementChannelRenamed(int index, const wxString& newName) {}
    // The window's own per-channel records take their new names from the
    // rename table, each from the name it had before the notice.
    virtual void RenameChannelRecords() {}
    virtual void PostEntitiesUpdated() {}
    // No other measurement of the window measures on the channel (the one
    // being stopped counts as one).
    virtual bool IsChannelIdle(const wxString& channelName);
    // The measurement whose buffer entry serves measurement `index`'s channel.
    virtual int GetChannelOwnerIndex(int index);

    // --- Event handlers ---
    virtual void OnActivateFrame(wxActivateEvent& event);
    virtual void OnMoveFrame(wxMoveEvent& event);
    virtual void OnCloseFrame(wxCloseEvent& event);
    virtual void OnIconizeFrame(wxIconizeEvent& event);
    virtual void OnMaximizeFrame(wxMaximizeEvent& event);
    virtual void OnSizeFrame(wxSizeEvent& event);
    // Lays the content out at no less than the least measurement-window size.
    bool Layout() override;
    virtual void OnChannelListChanged(wxCommandEvent& event);
    virtual void OnChannelNamesChanged(wxCommandEvent& event);
    void OnStartAcquisitionEvent(wxCommandEvent& event);
    void OnStartRecordingButton(wxCommandEvent& event) { StartRecording(event); }

    // The recording tracks; filled by the derived window.
    CRecordingTrack* m_recordingTracks[MAX_MEASUREMENTS] = {};

private:
    bool IsValidMeasurement(int index) const { return index >= 0 && index < GetMeasurementCount(); }
    // The channel name of measurement i ("None" without an entity).
    wxString MeasurementChannel(int index);
    bool IsMeasurementSelected(int index);
    // Empties every data-thread entry registered for the channel.
    void ClearEntriesOfChannel(const wxString& channelName);
    // Stops measurement `index` on the window's side; when no other
    // measurement of the window measures on its channel, empties the data
    // thread's entries of the channel and adds its narrow name to
    // idleChannels (once) for the caller to stop.
    void ReleaseChannelOfMeasurement(int index, const wxString& channelName,
                                     std::vector<std::string>& idleChannels);
    void ForgetStartedChannel(const std::string& narrowName);
    // The started channels take their new names from the rename table.
    void RenameStartedChannels();
    // Ends the data channels this window still has (stopped without the
    // sensor, or whose sensor left).
    void RemoveRemainingDataChannels();
    void SetEntry(int index, CBuffers* processed, CBuffers* read, wxCriticalSection* lock,
                  const wxString& channelName);

    CUIMainFrame* const m_mainFrame;
    CRecorderFrame* m_recorder = nullptr;
    int m_renameCount = 0;
    wxString m_renameOld[MEAS_WINDOW_RENAME_ROWS];
    wxString m_renameNew[MEAS_WINDOW_RENAME_ROWS];
    wxPoint m_normalPosition;
    wxSize m_normalSize;
    const int m_windowType;
    bool m_closing = false;
    bool m_resizeGuard = false;
    bool m_shutDown = false;
    // Left while the measurement went on (its results are of this run), and
    // taking its channels again now (IsResumingMeasurement).
    bool m_leftWhileMeasuring = false;
    bool m_resuming = false;
    // Activated with nothing of this measurement to show; the hold of its
    // first frame until its first results (HoldDrawingForFirstResults).
    bool m_activatedEmpty = false;
    CFirstResultsHold m_firstResults{*this};

    wxSemaphore m_exitSignal;
    wxSemaphore m_wakeSignal;
    // Not owned once running: the detached thread deletes itself.
    CUIDataVisManager* m_dataThread = nullptr;
    // Set by the sensor side after each block (its address goes with every
    // channel start).
    std::atomic<unsigned char> m_updatePending{0};
    std::atomic<int> m_unitModes[MAX_MEASUREMENTS];
    // Measurements that measure on a started channel (read by the data thread).
    std::atomic<bool> m_measuring[MAX_MEASUREMENTS];
    // The channel each data-thread entry was registered for (GUI thread).
    wxString m_entryChannels[MAX_MEASUREMENTS];
    // Channels this window started and has not stopped with the sensor.
    std::vector<SStartedChannel> m_startedChannels;

    wxDECLARE_EVENT_TABLE();
};
