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
#include "MessageStore.h"
#include "SensorEventHandler.h"

#include <wx/arrstr.h>
#include <wx/aui/tabmdi.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <array>
#include <atomic>
#include <memory>

class CChannelList;
class CChannelNode;
class CDLSensorComm;
class CFWUpdateReminder;
class CLLChannelManager;
class CLLChannelManagerHW;
class CMainFrameSensorConfigureHost;
class CTimedBusyMessage;
class CUIStatusBar;
class wxFileConfig;
class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxSound;
class wxToolBar;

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

class CUIMainFrame : public wxAuiMDIParentFrame, public ISensorEventHandler, public IChannelManagerHost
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

    CUIMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                 const wxSize& size, long style);
    ~CUIMainFrame() override;

    CUIMainFrame(const CUIMainFrame&) = delete;
    CUIMainFrame& operator=(const CUIMainFrame&) = delete;

    // The main window while it exists, else null.
    static CUIMainFrame* GetMainFrame();

    // Settings (read at start, written at close through the close box).
    int LoadSettings();
    void InitFromSettings();
    int SaveSettings();
    wxString GetTaskFilesDirectory() const;
    void EnsureTaskDirectory(const wxString& folder);

    int GetStartupMode() const { return m_startupMode; }
    void SetStartupMode(int mode) { m_startupMode = mode; }
    wxString GetStartupUserFile() const { return m_startupUserFile; }
    void SetStartupUserFile(const wxString& file) { m_startupUserFile = file; }
    wxString GetDefaultTaskFolder() const { return m_defaultTaskFolder; }
    wxString GetLastTaskFile() const { return m_lastTaskFile; }
    const wxArrayString& GetRecentTaskFiles() const { return m_recentTaskFiles; }
    // The path of the recent-file menu item of the id (8246 to 8249); the
    // item's label only shows it. Empty for another id.
    wxString GetRecentTaskFileOfMenuItem(int menuId) const;
    bool GetUseAlpha() const { return m_useAlpha; }
    void SetUseAlpha(bool useAlpha) { m_useAlpha = useAlpha; }
    bool IsTaskModified() const { return m_taskModified; }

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
    // 2 to go on, 16 (wxCANCEL) when the user cancels.
    int AskSaveModifiedTask(bool withCancel);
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
    void NotifyOnSensorError(int sensorHandle, bool flag);
    void NotifyOnChannelStateChange(int sensorHandle);

    // Lists every sensor of the channel list whose firmware is older than
    // its family should have in the firmware reminder, once per sensor.
    void RemindOfOutdatedFirmware(CChannelList* channelList);
    // Null until the first sensor with old firmware.
    CFWUpdateReminder* GetFirmwareReminder() const { return m_fwUpdateReminder; }

    // The open task file's full path; empty for an unnamed task.
    wxString GetTaskFileName() const { return m_taskFileName; }

    // ISensorEventHandler: queued to the GUI thread.
    void OnSensorError(int32_t sensorHandle, uint32_t errorCode) override;
    void OnSensorStateChanged(int32_t sensorHandle, int32_t state) override;
    void OnDeviceChanged() override;
    // Queues a sensor event (EVT_SENSOR_ERROR or EVT_SENSOR_STATE) to the
    // frame unless it is closing. Any thread.
    void PostSensorEvent(wxEventType type, int32_t sensorHandle, long value);
    // Turns a driver error into an entry of the sensor-error store.
    virtual void ShowSensorError(int32_t sensorHandle, uint32_t errorCode);

    // Channel names (see ChannelNames.h).
    wxString GetFreeChannelName();
    wxString MakeChannelNameUnique(CChannelNode* node, const wxString& name) override;

    // IChannelManagerHost
    wxEvtHandler* GetHostEventHandler() override { return this; }
    CGlobalConfig* GetGlobalConfig() override { return &m_globalConfig; }
    ISensorConfigureHost* GetSensorConfigureHost() override;
    // The channel manager's load read-out (once a second).
    void ShowStatusText(const wxString& text, int field) override;
    bool IsClosing() const override { return m_closing; }
    bool IsMeasuring() const override { return m_measuring; }
    CLLChannelManagerDeviceMergerThread* GetMergerThread() const override { return m_mergerThread; }
    void SetMergerThread(CLLChannelManagerDeviceMergerThread* thread) override { m_mergerThread = thread; }

    // Device-change chain state, for the status and for tests.
    int GetPendingDeviceChangeCount() const { return m_pendingDeviceChanges; }
    int GetRemovedSensorCount() const { return m_removedSensorCount; }
    int GetNewSensorCount() const { return m_newSensorCount; }
    const wxString& GetPendingSensorMessage() const { return m_pendingSensorMessage; }

    // Rebuilds the Zero menu's channel entries.
    void UpdateZeroChannelMenu();
    // Enables the channel settings commands while a channel can be set up.
    void UpdateChannelDependentControls();

private:
    static std::unique_ptr<wxFileConfig> CreateSettingsStoreForFrame();
    void CreateFrameParts();
    wxMenuBar* CreateMenuBar();
    wxToolBar* CreateToolBar();
    void SetFrameIcons();

    // The task items, the Save tool and the recent-task submenu.
    void UpdateRecentTaskMenu();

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
    void OnDeviceListChanged(wxCommandEvent& event);
    void OnMergerMessages(wxCommandEvent& event);
    void OnChannelListRebuilt(wxCommandEvent& event);
    void OnChannelListRebuiltStep2(wxCommandEvent& event);
    void CheckSensorFirmware(wxCommandEvent& event);
    void OnOpenStartupTask(wxCommandEvent& event);
    void OnChannelsStarted(wxCommandEvent& event);
    void StopIfActiveSensorRemoved(const CChannelList* newList);
    void RefreshAfterDeviceChange();
    void ApplyDeviceChange();
    void NotifySettingsDialogs();
    void ShowPendingSensorMessage();
    // Stops a running device merge and waits for it, serving the events that
    // end it; called once the frame is closing.
    void WaitForDeviceMerge();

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
    wxString m_lastTaskFile;
    wxArrayString m_recentTaskFiles;
    int m_startupMode = STARTUP_MODE_LAST_ACTIVE;
    wxString m_startupUserFile;
    bool m_useAlpha = false;

    std::array<std::unique_ptr<HvZOR::CMessageStorage>, MESSAGE_STORE_COUNT> m_messageStores;
    wxTimer m_refreshTimer;
    wxTimer m_secondTimer;
    unsigned long m_startTick = 0;
    // Read on driver threads.
    std::atomic<bool> m_closing{false};
    bool m_firstScan = true;
    // Raised on driver threads, worked off on the GUI thread.
    std::atomic<int> m_pendingDeviceChanges{0};
    int m_removedSensorCount = 0;
    int m_newSensorCount = 0;
    // Non-owning; null while no merge runs (GUI thread only).
    CLLChannelManagerDeviceMergerThread* m_mergerThread = nullptr;
    wxString m_pendingSensorMessage;
    // Shows the pending sensor message for a while; the main loop runs on.
    std::unique_ptr<CTimedBusyMessage> m_sensorMessage;
    bool m_taskModified = false;
    wxString m_taskFileName;
    CFWUpdateReminder* m_fwUpdateReminder = nullptr;

    wxCriticalSection* m_sensorEventLock = nullptr;
    wxCriticalSection* m_windowListLock = nullptr;
    wxCriticalSection* m_reservedLock = nullptr;
    wxCriticalSection m_frameLock;
    std::unique_ptr<wxSound> m_alarmSound;

    std::unique_ptr<CMainFrameSensorConfigureHost> m_sensorConfigureHost;
    std::unique_ptr<CLLChannelManagerHW> m_channelManager;
    std::unique_ptr<CDLSensorComm> m_sensorComm;
    CGlobalConfig m_globalConfig;

    wxDECLARE_EVENT_TABLE();
};
