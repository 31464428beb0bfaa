// The main window: a multi-document parent frame (the AUI one, so that Tile
// shows every measurement window side by side) whose children are the
// measurement windows. It owns the sensor side (driver wrapper, channel
// manager), the five message stores, two timers and the configuration
// store, and keeps the settings that outlive a run.
//
// GUI thread only, except the ISensorEventHandler operations (driver
// threads), which only queue events to the window.
#pragma once

#include "ChannelManagerHost.h"
#include "GlobalConfig.h"
#include "MeasConfigWindows.h"
#include "MeasWindowFactory.h"
#include "MeasWindowList.h"
#include "MessageStore.h"
#include "RetiredWindows.h"
#include "SensorEventHandler.h"
#include "SensorMessageWindow.h"
#include "SensorParamServices.h"
#include "ShowWhenStarted.h"
#include "StartAfterDrain.h"
#include "UnusableFolders.h"

#include <wx/arrstr.h>
#include <wx/aui/tabmdi.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

class CChannelList;
class CChannelNode;
class CDLSensorComm;
class CFWUpdateReminder;
class CLLChannelManager;
class CLLChannelManagerHW;
class CCorrectionFileUi;
class CSxPFileManager;
class CMainFrameSensorConfigureHost;
class CMainFrameTaskFileHost;
class CTaskWindowBlocks;
class CUIStatusBar;
class wxFileConfig;
class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxSound;
class wxToolBar;
class wxUpdateUIEvent;
class wxMenuEvent;
class wxHelpEvent;
class wxDialog;

// Start-up modes ("/MEVA/StartupMode").
enum EStartupMode
{
    STARTUP_MODE_LAST_ACTIVE = 0,
    STARTUP_MODE_USER_DEFINED = 1,
    STARTUP_MODE_DEFAULT = 2
};

// Title of the main window.
extern const wxChar* const MAIN_FRAME_TITLE;
// Product title of captions ("H&V MEVA").
extern const wxChar* const PRODUCT_TITLE;
// Name of the current set-up kept at close in the task-file folder.
extern const wxChar* const CURRENT_TASK_FILE_NAME;

class CUIMainFrame : public wxAuiMDIParentFrame,
                     public ISensorEventHandler,
                     public IChannelManagerHost,
                     public IMeasWindowHost,
                     public ISensorParamNotificationSink
{
public:
    static constexpr int RECENT_TASK_COUNT = 4;
    static constexpr int MESSAGE_STORE_COUNT = 5;
    enum EMessageStore
    {
        STORE_SENSOR_ERRORS = 0,
        STORE_2 = 1,
        STORE_3 = 2,
        STORE_SENSOR_STATES = 3,
        STORE_STAGING = 4
    };

    // The message stores stamp and age their entries by messageClock (the
    // steady default when null; tests pass one they set by hand).
    CUIMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                 const wxSize& size, long style, std::shared_ptr<const HvZOR::IMessageClock> messageClock = nullptr);
    ~CUIMainFrame() override;

    CUIMainFrame(const CUIMainFrame&) = delete;
    CUIMainFrame& operator=(const CUIMainFrame&) = delete;

    // The first show lays the window out at its own size only (see
    // GiveFirstShowItsSize).
    bool Show(bool show = true) override;

    // The user's commands (menu bar, accelerators and tool bar, Exit aside)
    // that come while the device-change chain runs, from the scan that
    // starts a merge to its end (after the first scan: to the start-up
    // task), wait for the chain and run after it, in their order.
    bool ProcessEvent(wxEvent& event) override;

    // The main window while it exists, else null.
    static CUIMainFrame* GetMainFrame();
    // Whether a main window's close left a device merge running, stuck in
    // a sensor call: the process must then end without freeing what that
    // thread still uses (the lock repository, the VISA layer, the driver).
    static bool WasDeviceMergeLeftRunning();
    // Marks the current task modified while the main window exists.
    static void MarkCurrentTaskModified();

    // Settings (read at start, written at close through the close box).
    int LoadSettings();
    void InitFromSettings();
    // Without the kept set-up written, the last task file and its mark stay
    // as stored: they name what the kept file still holds.
    int SaveSettings(bool keptSetUpWritten = true);
    wxString GetTaskFilesDirectory() const;
    void EnsureTaskDirectory(const wxString& folder);
    // The folders (settings, data) that could not be made when the window
    // was built; told once, by ReportUnusableFolders, queued at start-up.
    const std::vector<SUnusableFolder>& GetUnusableFolders() const { return m_unusableFolders; }
    void ReportUnusableFolders();

    int GetStartupMode() const { return m_startupMode; }
    void SetStartupMode(int mode) { m_startupMode = mode; }
    wxString GetStartupUserFile() const { return m_startupUserFile; }
    void SetStartupUserFile(const wxString& file) { m_startupUserFile = file; }
    wxString GetDefaultTaskFolder() const { return m_defaultTaskFolder; }
    const wxArrayString& GetRecentTaskFiles() const { return m_recentTaskFiles; }
    // The path of the recent-file menu item of the id (8246 to 8249); the
    // item's label only shows it. Empty for another id.
    wxString GetRecentTaskFileOfMenuItem(int menuId) const;
    bool GetUseAlpha() const { return m_useAlpha; }
    void SetUseAlpha(bool useAlpha) { m_useAlpha = useAlpha; }
    bool IsTaskModified() const { return m_taskModified; }
    // The list entry last activated in the signal-template dialog.
    const wxString& GetSignalTemplateName() const { return m_signalTemplateName; }
    void SetSignalTemplateName(const wxString& name) { m_signalTemplateName = name; }

    HvZOR::CMessageStorage& GetMessageStore(int store) { return *m_messageStores[store]; }
    CDLSensorComm* GetSensorComm() override { return m_sensorComm.get(); }
    CLLChannelManager* GetChannelManager();
    // The first node (whatever its state) and the first connected node of
    // the manager's list; the frame's own manager when null.
    CChannelNode* GetFirstListNode(CLLChannelManager* manager = nullptr);
    CChannelNode* GetFirstChannelNode(CLLChannelManager* manager = nullptr);
    CUIStatusBar* GetUIStatusBar() { return m_statusBar; }

    // Closes every measurement window.
    void CloseAllMeasWindows();

    // ----- Task files (UIMainFrameTaskFiles.cpp, UIMainFrameTaskCommands.cpp) -----
    // Asks whether the modified task is to be saved (Yes, No and, with
    // cancel, Cancel) and saves it; wxYES when the caller may go on with the
    // set-up in its file (nothing to save, or saved), wxNO when it may go on
    // though the user declined to save, wxCANCEL when the user cancels or
    // the save did not happen: the task then stays modified and keeps its
    // name.
    int AskSaveModifiedTask(bool withCancel);
    // After a command that went on from the save question but replaced
    // nothing: a declined save (wxNO) leaves the set-up marked modified.
    void KeepDeclinedChanges(int saveAnswer);
    // Loads the task file (after the save question while the task is
    // modified); true when it loaded. A file that fails its check or its
    // load shows message 85 with the file and the cause, except the kept
    // set-up "_currtsk.tmp", which fails silently. A failed load leaves the
    // set-up, its name and its modified mark as they were; with the flag,
    // an empty path or a failed load opens the default window instead, an
    // unnamed task.
    bool LoadTaskFile(const wxString& path, bool openDefaultWindow);
    // Saves the set-up as "_currtsk.tmp" in the task-files folder (made
    // when missing); the result of CTaskFile::Save.
    int SaveCurrentTask();
    // Whether the path is the kept set-up's own file (the same file, not a
    // file whose name merely contains "_currtsk.tmp").
    bool IsKeptSetUp(const wxString& path) const;
    // Puts the task file first in the recent list and rebuilds its menu.
    void AddRecentTaskFile();
    // The block handlers of the window groups: each window kind registers
    // the handler of its group here.
    CTaskWindowBlocks& GetTaskWindowBlocks();
    // Starts or stops the looped alarm; any thread (the numerical windows'
    // data threads call it after each pass).
    void SwitchAlarmSound(bool on);
    bool IsAlarmPlaying();

    // Periodic refresh (timers 47110 and 47112).
    // Runs the refresh timer while the list has a connected channel, stops
    // it otherwise (after every device change).
    void UpdateRefreshTimer(CChannelList* channelList);
    bool IsRefreshTimerRunning() const { return m_refreshTimer.IsRunning(); }
    // Re-applies trigger master and sync and keeps the common frequency
    // inside every channel's frequency range.
    void RefreshChannelFrequencies();
    // Every measurement window reloads its colours from the colour scheme.
    void RefreshMeasWindowColours();

    // Tell the active measurement window (GUI thread only; nothing while the
    // frame closes).
    // The integer of a notice is the sensor id (SensorIdentification.h).
    void NotifyOnSensorError(int sensorId, bool flag);
    void NotifyOnChannelStateChange(int sensorId);

    // Lists every sensor of the channel list whose firmware is older than
    // its family should have in the firmware reminder, once per sensor.
    void RemindOfOutdatedFirmware(CChannelList* channelList);
    // Null until the first sensor with old firmware.
    CFWUpdateReminder* GetFirmwareReminder() const { return m_fwUpdateReminder; }

    // The open task file's full path; empty for an unnamed task. It is
    // kept as the last task file over runs of the program.
    wxString GetTaskFileName() const { return m_lastTaskFile; }

    // ISensorEventHandler: queued to the GUI thread.
    void OnSensorError(int32_t sensorHandle, uint32_t errorCode) override;
    void OnSensorStateChanged(int32_t sensorHandle, int32_t state) override;
    void OnDeviceChanged() override;
    // Shows the text in an "Error" box once the GUI thread is free for it.
    void OnVisaLayerFailed(const wxString& text) override;
    // Queues a sensor event to the frame unless it is closing: its integer is
    // the driver handle (EVT_SENSOR_ERROR, EVT_SENSOR_STATE) or the sensor id
    // (the VISA sensors' events). Any thread.
    void PostSensorEvent(wxEventType type, int sensorNumber, long value);
    // A VISA sensor (its sensor id) stopped answering or answers again: its
    // error entry, the status bar's symbols and the active window follow.
    // Any thread.
    void OnSensorAnswering(int sensorId, bool answering);
    // A VISA sensor's trace could not be read, or is read again: as above.
    void OnSensorDataReadable(int sensorId, bool readable);
    // Turns a driver error into an entry of the sensor-error store.
    virtual void ShowSensorError(int32_t sensorHandle, uint32_t errorCode);

    // Channel names (see ChannelNames.h).
    wxString GetFreeChannelName(const wxArrayString& reserved);
    wxString MakeChannelNameUnique(CChannelNode* node, const wxString& name) override;

    // IChannelManagerHost
    wxEvtHandler* GetHostEventHandler() override { return this; }
    CGlobalConfig* GetGlobalConfig() override { return &m_globalConfig; }
    ISensorConfigureHost* GetSensorConfigureHost() override;
    // The channel manager's load read-out (once a second).
    void ShowStatusText(const wxString& text, int field) override;
    bool IsClosing() const override { return m_closing; }
    bool IsMeasuring() const override { return m_measuring; }
    // Only what a task file restores: the windows start and stop the
    // channels themselves.
    void SetMeasuring(bool measuring) { m_measuring = measuring; }
    // Whether a window switched to waits for its start until the sensors of
    // the window left have drained.
    bool IsStartWaitingForDrain() const { return m_startAfterDrain.IsStartWaiting(); }
    CLLChannelManagerDeviceMergerThread* GetMergerThread() const override { return m_mergerThread; }
    void SetMergerThread(CLLChannelManagerDeviceMergerThread* thread) override { m_mergerThread = thread; }

    // Device-change chain state, for the status and for tests.
    int GetPendingDeviceChangeCount() const { return m_pendingDeviceChanges; }
    // From the scan that starts a merge until the chain's last step.
    bool IsDeviceChainRunning() const { return m_deviceChainRunning; }
    // In place of Show at the program's start: the window goes on screen
    // once the first device scan and the start-up task have built its
    // windows (or a dialog opens, or the wait grows longer than
    // `longestWait`).
    static constexpr std::chrono::milliseconds FirstShowLongestWait{500};
    void ShowWhenStarted(std::chrono::milliseconds longestWait = FirstShowLongestWait);
    int GetRemovedSensorCount() const { return m_removedSensorCount; }
    int GetNewSensorCount() const { return m_newSensorCount; }
    const wxString& GetPendingSensorMessage() const { return m_pendingSensorMessage; }
    // The windows of the sensor messages (the merge's, the sensors that went
    // while measuring) that the user has not closed yet, oldest first.
    std::vector<CSensorMessageWindow*> GetSensorMessageWindows() const;

    // Rebuilds the Zero menu's channel entries.
    void UpdateZeroChannelMenu();
    // Enables the channel settings commands while a channel can be set up.
    void UpdateChannelDependentControls();

    // ----- Measurement windows (UIMainFrameWindowList.cpp and neighbours) -----
    // At most this many measurement windows are open at a time.
    static constexpr int MAX_MEAS_WINDOWS = 4;
    // The settings dialogs the frame keeps a pointer to while they are shown.
    enum ESettingsDialog
    {
        DIALOG_TRIGGER = 0,
        DIALOG_STATISTICS,
        DIALOG_FREQUENCY,
        DIALOG_BURST_AVERAGE,
        DIALOG_CONTINUOUS_AVERAGE,
        DIALOG_CHANNEL_SETTINGS,
        DIALOG_CHANNEL_ASSIGNMENT,
        DIALOG_TIMESLOTS,
        DIALOG_GATES,
        DIALOG_SIGNAL_TEMPLATE,
        DIALOG_PULSE_MEASUREMENT,
        DIALOG_TRIGGER_MASTER_SYNC,
        SETTINGS_DIALOG_COUNT
    };

    // Every window kind's creator; the frame registers the program's kinds
    // when it is built (RegisterMeasWindowKinds).
    CMeasWindowFactory& GetMeasWindowFactory() { return m_measWindowFactory; }
    // Opens a window of the kind 1..6 ("<kind name> <serial>") unless four
    // are open or the kind has no creator; returns its record or null.
    CMeasWindowData* NewMeasurementFrame(unsigned kind);
    // Closes the window: the active window becomes the next one, the window
    // stores its set-up into the channels at its position, stops its
    // channels and threads, and goes. The reason "CLOSEALL" comes from
    // CloseAllMeasWindows.
    void CloseMeasWindow(IMeasWindow* window, const wxString& reason, bool deleteRecord);
    // Opens a continuous window when a channel exists (and starts it while
    // no measurement runs); 0 when nothing was opened.
    int OpenDefaultWindow();

    // The window list (GUI thread).
    size_t GetMeasWindowCount() const { return m_measWindows.size(); }
    CMeasWindowData* GetMeasWindowRecord(size_t position) const;
    // The record of the window and its position (the list's length when it
    // is not listed); null when not listed.
    CMeasWindowData* GetChildWindowNode(const IMeasWindow* window, size_t& position);
    CMeasWindowData* FindOtherWindowOfSameKind(const IMeasWindow* window);
    // The listed window of the toolkit window, or null.
    IMeasWindow* FindMeasWindow(const wxWindow* frame);
    // The listed window that is the active tab, or null.
    IMeasWindow* GetActiveMeasWindowEntry();

    // Counts: open windows (all kinds, or one kind) and the serial number
    // last given to a window of the kind (never reset during a run).
    int GetOpenWindowCount() const { return m_openWindowCount; }
    int GetOpenWindowCount(int kind) const;
    int GetWindowSerial(int kind) const;
    void ResetWindowCounts();
    void ResetWindowCount(int kind);
    int GetCascadeIndex() const { return m_cascadeIndex; }

    // Arrangement (the client area is tabbed: Tile splits the windows into
    // tab panes, Cascade gathers them into one). The arrangement belongs to
    // the task: a task file keeps it and its load brings it back.
    wxSize ComputeTileCell() const;
    void PlaceIconizedWindows(int firstFreeTile);
    // Whether the screen shows the windows tiled: after Tile, as long as
    // each window still has a pane of its own (a window opened later joins
    // a pane as a tab).
    bool AreMeasWindowsTiled() const;
    // Tiles the open windows (Tile without marking the task modified).
    void TileMeasWindows();

    // Measuring: only the active window measures.
    void StartActiveWindow(wxCommandEvent& event);
    // Event text: a channel name (empty or "None": all channels, and the
    // measuring flag is cleared).
    void StopActiveWindow(wxCommandEvent& event);
    // Before a start: VISA sensors whose connection is gone get a new
    // session (their old one's not-answering entry goes with it).
    void ReconnectLostVisaSensors();
    void UpdateStartStopControls();
    void UpdateWindowMenu();
    void UpdateWindowMenuState(bool anyWindow);
    void UpdateRecorderControls();
    bool IsLoadingTask() const { return m_loadingTask; }
    // True while the window switched to is drawn and its start waits for
    // the sensors of the window left to drain.
    bool IsSwitchStartWaiting() const { return m_startAfterDrain.IsStartWaiting(); }
    void SetLoadingTask(bool loading) { m_loadingTask = loading; }

    // Stores the flag, enables the Save commands while windows are open and
    // shows the task name (with " *" while modified) in the status bar.
    void SetTaskModified(bool modified) override;

    // Global settings the measurement windows read.
    const CGateParams* GetGlobalGateTable() const { return m_globalConfig.m_gateParams; }
    int GetGlobalTimeslotCount() const { return m_globalConfig.m_timeslotParams.NumOfTimeslots; }

    // The settings dialog of a kind while it is shown (the dialog's command
    // sets it before ShowModal and clears it after); null otherwise.
    void SetSettingsDialog(ESettingsDialog which, wxDialog* dialog);
    wxDialog* GetSettingsDialog(ESettingsDialog which) const;

    // The trigger master channel's name kept in the global configuration.
    wxString GetMasterTriggerChannel() const { return m_globalConfig.GetText(); }
    void SetMasterTriggerChannel(const wxString& name) { m_globalConfig.SetText(name); }
    // The last connected master-capable channel with master set becomes the
    // master-trigger channel ("None" without one); the sensors are told.
    void ApplyMasterTrigger();

    // Stores every open window's set-up into the node at the window's position.
    void FillChannelMeasConfigFromAvailableMeasWindows(CChannelNode* node);

    // ----- Notifications to the measurement windows (UIMainFrameNotifications.cpp) -----
    // Queues a copy of the event to every listed window (lock 11). Any thread.
    void NotifyChildFrames(const wxCommandEvent& event);
    void NotifyOnVideoBandwidthChange(const wxString& text);
    // Brings the channel's frequency-dependent offset and gamma up to date
    // with the sensor, then queues NOTIFY_WINDOW_FREQUENCY with the name.
    void NotifyOnFrequencyChange(const wxString& channelName);
    void NotifyOnTriggerSettingsChange(const wxString& text);
    void NotifyOnStatisticsChange(const wxString& text);
    // NOTIFY_WINDOW_CHANNEL_SETTINGS; immediate: processed at once on the GUI thread.
    void NotifyOnChannelSettingsChange(bool immediate);
    // Fills every window's rename table with at most 128 parallel pairs, then
    // delivers NOTIFY_WINDOW_CHANNEL_NAMES.
    void NotifyOnChannelNamesChange(int count, const wxString* oldNames, const wxString* newNames);
    // NOTIFY_WINDOW_TRIGGER_LEVEL once per name to every window, then to the open
    // trigger dialog.
    void NotifyOnTriggerLevelChange(int count, const wxString* channelNames);
    void NotifyOnTimeslotChange();
    void NotifyOnGatesChange();

    // ISensorParamNotificationSink (any thread: every sender only queues).
    void ForwardSensorParamToActiveWindow(const wxString& text) override;
    void NotifyOnNumericalSensorUpdate(const wxString& text) override;
    void PostTextToActiveWindow(const wxString& text) override;
    void NotifyOnTriggerLevelChange(const wxString& channelName) override;
    void PostTraceWindowUpdate() override;
    void NotifyOnTraceSensorUpdate(const wxString& text) override;
    ISensorParamNotificationSink* GetParamNotificationSink() override { return this; }

    // IMeasWindowHost (GUI thread).
    IMeasConfigWindow* GetMeasWindowAt(int position) override;
    bool AssignChannelSlot(int position, IMeasConfigChannel& node) override;
    IMeasConfigChannelList& GetChannelList() override;
    IMeasConfigWindow* GetActiveMeasWindow() override;

private:
    static std::unique_ptr<wxFileConfig> CreateSettingsStoreForFrame(SFolderFailure* folderFailure);
    // Makes the data folder and its task-file folder; one that cannot be
    // made joins the unusable folders.
    void CheckDataFolder();
    void CreateFrameParts();
    wxMenuBar* CreateMenuBar();
    wxToolBar* CreateToolBar();
    void SetFrameIcons();

    // The recent-task submenu: one item per non-empty entry.
    void UpdateRecentTaskMenu();

    // Task commands.
    void BindTaskCommands();
    void OnNewTask(wxCommandEvent& event);
    void OnNewTaskOfKind(wxCommandEvent& event);
    void OnOpenTask(wxCommandEvent& event);
    void OnSaveTask(wxCommandEvent& event);
    void OnCloseTask(wxCommandEvent& event);
    void OnRecentTaskFile(wxCommandEvent& event);
    // The Save (save as: true) steps after the command's checks; true when
    // the set-up was written.
    bool SaveTaskWithChooser(bool saveAs);
    // The task folder becomes the file's folder, ending in a separator.
    void TakeTaskFolderOf(const wxString& path);
    void EnableTaskItem(int id, bool enable);

    void OnCloseWindow(wxCloseEvent& event);
    void OnExitCommand(wxCommandEvent& event);
    void OnOpenDataFolder(wxCommandEvent& event);
    void OnStartupConfiguration(wxCommandEvent& event);
    void OnColourSettings(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    void QueueNotification(int id, int value, long extra);

    void OnTimer(wxTimerEvent& event);
    // Ages the sensor errors and promotes lasting waits for a trigger.
    void OnRefreshTick();
    void DestroyFirmwareReminder();
    // Processes the notice in the active measurement window, if any.
    void TellActiveWindow(wxCommandEvent& event);

    // Sensor events and the device-change chain.
    void BindSensorEvents();
    void OnSensorErrorEvent(wxCommandEvent& event);
    void OnSensorStateEvent(wxCommandEvent& event);
    void OnSensorAnsweringEvent(wxCommandEvent& event);
    void OnSensorDataReadableEvent(wxCommandEvent& event);
    // A VISA sensor's fault (the error entry's code and text) came (faulty)
    // or went: its error entry, the status bar's symbols and the active
    // window follow.
    void ShowVisaSensorFault(int sensorId, int code, const wxChar* text, bool faulty);
    // Renews the error entries of the measuring VISA sensors whose fault
    // lasts (silent, or sending what cannot be read).
    void KeepVisaSensorFaults();
    void OnDeviceListChanged(wxCommandEvent& event);
    void OnMergerMessages(wxCommandEvent& event);
    // A sensor message in a window of its own (SensorMessageWindow.h).
    void ShowSensorMessageWindow(const wxString& title, const wxString& message);
    void OnChannelListRebuilt(wxCommandEvent& event);
    void OnChannelListRebuiltStep2(wxCommandEvent& event);
    void CheckSensorFirmware(wxCommandEvent& event);
    void OnOpenStartupTask(wxCommandEvent& event);
    void OnChannelsStarted(wxCommandEvent& event);
    void StopIfActiveSensorRemoved(const CChannelList* newList);
    // Stops the measurement while a VISA sensor is connected.
    void StopIfVisaSensorsMeasure();
    void RefreshAfterDeviceChange();
    void ApplyDeviceChange();
    void NotifySettingsDialogs();
    bool IsUserCommand(int id) const;
    // The chain is over: the commands that waited for it are queued again.
    void EndDeviceChain();
    // Stops a running device merge and waits for it, serving the events that
    // end it; called once the frame is closing. False when the merge has not
    // ended within the time.
    bool WaitForDeviceMerge(int timeoutMs);
    // The close gives up on a merge that does not end: the driver wrapper,
    // the channel manager and its list stay with it, open and never freed,
    // and nothing of them reaches this window any more.
    void LeaveDeviceMergeRunning();

    // ----- Measurement windows -----
    // Binds the commands and notifications of the measurement windows,
    // registers the window kinds and the gate table (constructor).
    void InitMeasWindowSupport();
    IMeasWindow* CreateMeasWindow(int kind, const wxString& title);
    void InitNewWindowConfig(CMeasWindowData& record, IMeasWindow* previousActive);
    void AwaitFirstActivation(IMeasWindow& window);
    void DestroyChildFrame(size_t position, bool deleteRecord);
    void OnMeasWindowDestroyed(wxWindowDestroyEvent& event);
    void CountOpenWindow(int kind);
    void UncountOpenWindow(int kind);
    void IncrementWindowSerial(int kind);
    wxPoint GetNextWindowPosition();
    void ActivateMeasWindow(IMeasWindow* window);
    // The start of an activation that waited for the drain of the sensors
    // the window left: made if the window is still the active one of the
    // list (never called for a window destroyed meanwhile).
    void StartActivatedWindow(IMeasWindow& window);
    // The window a command brought to the top measures at once.
    void MeasureInActiveWindow();
    // The command handlers.
    void OnOpenMeasWindow(wxCommandEvent& event);
    // Start needs a window that does not measure yet, Stop a measurement.
    bool CanStartMeasurement() const;
    bool CanStopMeasurement() const;
    // The user's Start and Stop (menu, tool, key): each runs only when it
    // can.
    void OnStartCommand(wxCommandEvent& event);
    void OnStopCommand(wxCommandEvent& event);
    void OnStartMeasurement(wxCommandEvent& event);
    void OnStopMeasurement(wxCommandEvent& event);
    void OnDataRecorder(wxCommandEvent& event);
    void OnTile(wxCommandEvent& event);
    void OnCascade(wxCommandEvent& event);
    void OnCloseWindowCommand(wxCommandEvent& event);
    void OnCloseAll(wxCommandEvent& event);
    void OnActivateNext(wxCommandEvent& event);
    // Runs the menu command of an accelerator before the focused control
    // can take the key (see MenuShortcuts.h).
    void OnMenuShortcutKey(wxKeyEvent& event);
    // Every menu's items brought up to date by their update-UI handlers, as
    // when the menu opens.
    void UpdateMenuStates();
    void OnActivatePrevious(wxCommandEvent& event);
    void OnActivateWindowItem(wxCommandEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnHelpCommand(wxCommandEvent& event);
    void OnVisaSensorConfiguration(wxCommandEvent& event);
    // The channel dialogs (UIMainFrameChannelDialogs.cpp).
    void BindChannelDialogCommands();
    void OnChannelSettings(wxCommandEvent& event);
    void OnChannelAssignment(wxCommandEvent& event);
    void OnFrequencyDialog(wxCommandEvent& event);
    // The measurement settings dialogs and zeroing (UIMainFrameSettingsDialogs.cpp).
    void BindMeasurementSettingsCommands();
    // The time-slot, pulse, statistics and signal-template dialogs (UIMainFrameSignalDialogs.cpp).
    void BindSignalSettingsCommands();
    // Shows the dialog modally while the frame keeps it as its open dialog of
    // the kind, then deletes it; returns the dialog's result.
    int RunSettingsDialog(ESettingsDialog which, wxDialog* dialog);
    void OnHelpEvent(wxHelpEvent& event);
    void OnUpdateStartStop(wxUpdateUIEvent& event);
    void OnUpdateDialogItems(wxUpdateUIEvent& event);
    void OnUpdateTriggerMenu(wxUpdateUIEvent& event);
    // The notifications to the frame.
    void OnSensorParamForActiveWindow(wxCommandEvent& event);
    void OnTextForActiveWindow(wxCommandEvent& event);
    void OnTraceSensorTimeUpdate(wxCommandEvent& event);
    void OnShowHint(wxCommandEvent& event);
    void OnCloseSettingsDialogs(wxCommandEvent& event);
    void OnCloseChildRequest(wxCommandEvent& event);
    void OnChildActivated(wxCommandEvent& event);
    void OnTriggerLevelForDialog(wxCommandEvent& event);
    // Queues the event to the window's event handler.
    static void QueueToWindow(IMeasWindow* window, const wxCommandEvent& event);
    // The windows of the list in order, copied under lock 11.
    std::vector<IMeasWindow*> SnapshotMeasWindows();

    CMeasWindowFactory m_measWindowFactory;
    // Guarded by m_windowListLock for changes and for readers off the GUI thread.
    CMeasWindowList m_measWindows;
    std::map<int, int> m_openWindowCounts;
    std::map<int, int> m_windowSerials;
    wxDialog* m_settingsDialogs[SETTINGS_DIALOG_COUNT] = {};
    bool m_loadingTask = false;
    // The windows of the task a load replaced, until the new ones stand.
    CRetiredWindows m_retiredWindows;
    // The start of the window switched to, once the sensors of the window
    // left have drained.
    CStartAfterDrain m_startAfterDrain;
    // The window's first appearance at the program's start.
    CShowWhenStarted m_firstShow{*this};
    // The number of windows the last Cascade arranged.
    int m_arrangedWindowCount = 0;

    // Menus (owned by the menu bar).
    wxMenuBar* m_menuBar = nullptr;
    wxMenu* m_fileMenu = nullptr;
    wxMenuItem* m_visaSensorItem = nullptr;
    wxMenu* m_newTaskMenu = nullptr;
    wxMenu* m_recentTaskMenu = nullptr;
    wxMenu* m_configureMenu = nullptr;
    wxMenu* m_triggerMenu = nullptr;
    wxMenu* m_measureMenu = nullptr;
    wxMenu* m_zeroMenu = nullptr;
    wxMenu* m_zeroSelectMenu = nullptr;
    wxMenu* m_windowMenu = nullptr;
    wxMenu* m_helpMenu = nullptr;
    wxToolBar* m_toolBar = nullptr;
    CUIStatusBar* m_statusBar = nullptr;

    // Read by the device merger's thread.
    std::atomic<bool> m_measuring{false};
    int m_openWindowCount = 0;
    int m_cascadeIndex = 0;

    std::unique_ptr<wxFileConfig> m_settingsStore;
    bool m_windowMaximized = false;
    bool m_windowIconized = false;
    bool m_hasLogWindow = false;
    int m_windowPosX = 0;
    int m_windowPosY = 0;
    int m_windowSizeX = 0;
    int m_windowSizeY = 0;
    wxString m_defaultTaskFolder;
    wxString m_signalTemplateName;
    wxString m_lastTaskFile;
    wxArrayString m_recentTaskFiles;
    int m_startupMode = STARTUP_MODE_LAST_ACTIVE;
    wxString m_startupUserFile;
    // What the start-up mode opens at the start: the kept set-up, the
    // user's start-up file, or nothing (the default window).
    wxString m_startupChoice;
    bool m_useAlpha = false;
    std::vector<SUnusableFolder> m_unusableFolders;

    std::array<std::unique_ptr<HvZOR::CMessageStorage>, MESSAGE_STORE_COUNT> m_messageStores;
    wxTimer m_refreshTimer;
    wxTimer m_secondTimer;
    unsigned long m_startTick = 0;
    // Read on driver threads.
    std::atomic<bool> m_closing{false};
    // Set once the close no longer asks (GUI thread only): the close runs
    // once, whatever asks for another meanwhile.
    bool m_closeStarted = false;
    bool m_firstScan = true;
    // Raised on driver threads, worked off on the GUI thread.
    std::atomic<int> m_pendingDeviceChanges{0};
    int m_removedSensorCount = 0;
    int m_newSensorCount = 0;
    // Non-owning; null while no merge runs (GUI thread only).
    CLLChannelManagerDeviceMergerThread* m_mergerThread = nullptr;
    // The close waited its time for a merge that did not end.
    bool m_mergerLeftByClose = false;
    // GUI thread only.
    bool m_deviceChainRunning = false;
    std::vector<std::unique_ptr<wxEvent>> m_deferredCommands;
    // The merge's last message, and the windows of those still open.
    wxString m_pendingSensorMessage;
    std::vector<wxWeakRef<CSensorMessageWindow>> m_sensorMessageWindows;
    bool m_taskModified = false;
    // The set-up holds changes its task file lacks: set and cleared with the
    // modified flag, but kept when the user declines to save them (which
    // only ends the questions). Stored at the close with the modified flag,
    // so that the kept set-up comes back modified at the next start
    // (m_keptSetUpUnsaved): a named one that differs from its file, and an
    // unnamed one still modified (closed without a question).
    bool m_unsavedChanges = false;
    bool m_keptSetUpUnsaved = false;
    // Set by Tile, cleared by Cascade and when the last window closes.
    bool m_windowsTiled = false;
    CFWUpdateReminder* m_fwUpdateReminder = nullptr;

    wxCriticalSection* m_sensorEventLock = nullptr;
    wxCriticalSection* m_windowListLock = nullptr;
    wxCriticalSection* m_reservedLock = nullptr;
    wxCriticalSection m_frameLock;
    std::unique_ptr<wxSound> m_alarmSound;

    std::unique_ptr<CMainFrameSensorConfigureHost> m_sensorConfigureHost;
    std::unique_ptr<CMainFrameTaskFileHost> m_taskFileHost;
    std::unique_ptr<CLLChannelManagerHW> m_channelManager;
    std::unique_ptr<CDLSensorComm> m_sensorComm;
    CGlobalConfig m_globalConfig;
    // The loaded correction files, made last; the UI they report through.
    std::unique_ptr<CCorrectionFileUi> m_correctionFileUi;
    std::unique_ptr<CSxPFileManager> m_correctionFiles;

    wxDECLARE_EVENT_TABLE();
};
