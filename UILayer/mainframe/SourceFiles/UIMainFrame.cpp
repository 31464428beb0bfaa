#include "UIMainFrame.h"
#include "MainFrameElapsedTime.h"

#include "MainFrameSensorConfigureHost.h"
#include "MainFrameTaskFileHost.h"

#include "CSRepository.h"
#include "CorrectionFileUi.h"
#include "DLSensorComm.h"
#include "DialogScreenFit.h"
#include "FirstShowSize.h"
#include "FolderCreation.h"
#include "FolderLauncher.h"
#include "GlobalGateTimes.h"
#include "HVLog.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"
#include "MainFrameIds.h"
#include "MessageBoxes.h"
#include "PaintAttributes.h"
#include "ProgramPictures.h"
#include "ProgramSounds.h"
#include "SettingsStore.h"
#include "TaskFile.h"
#include "UIStatusBar.h"
#include "UserDataFolder.h"
#include "VisaLibrary.h"

#include <wx/clipbrd.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/sound.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>

const wxChar* const MAIN_FRAME_TITLE = wxS("H&V  MEVA Oskamer");
const wxChar* const PRODUCT_TITLE = wxS("H&V MEVA");
const wxChar* const CURRENT_TASK_FILE_NAME = wxS("_currtsk.tmp");

namespace
{
std::atomic<CUIMainFrame*> g_mainFrame{nullptr};
// Written only under the frame's own lock.
bool g_alarmPlaying = false;

constexpr int LOCK_CATEGORY_WINDOW_LIST = 11;
constexpr int LOCK_CATEGORY_SENSOR_EVENTS = 12;
constexpr int LOCK_CATEGORY_RESERVED = 28;

// How long the close waits for a device merge to take its stop request
// and end.
constexpr int MERGER_END_WAIT_AT_CLOSE_MS = 5000;
// Set for the rest of the process once a close has left a merge running.
std::atomic<bool> g_deviceMergeLeftRunning{false};

// The start tick of the latest main window, for GetMainFrameElapsedMilliseconds.
std::atomic<unsigned long> g_mainFrameStartTick{0};

unsigned long MillisecondTicks()
{
    using namespace std::chrono;
    return static_cast<unsigned long>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The sounds' data must outlive every sound object made from them.
const std::vector<unsigned char>& StartSoundData()
{
    static const std::vector<unsigned char> data = MakeStartSoundWav();
    return data;
}
const std::vector<unsigned char>& AlarmSoundData()
{
    static const std::vector<unsigned char> data = MakeAlarmSoundWav();
    return data;
}

void PlayStartSound()
{
    // A machine without a sound device stays silent, without a complaint.
    wxLogNull noSoundComplaints;
    const std::vector<unsigned char>& data = StartSoundData();
    wxSound sound;
    if (sound.Create(data.size(), data.data()))
        sound.Play(wxSOUND_SYNC);
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CUIMainFrame, wxAuiMDIParentFrame)
    EVT_CLOSE(CUIMainFrame::OnCloseWindow)
    EVT_TIMER(ID_TIMER_REFRESH, CUIMainFrame::OnTimer)
    EVT_TIMER(ID_TIMER_SECOND, CUIMainFrame::OnTimer)
    EVT_MENU(ID_MENU_EXIT, CUIMainFrame::OnExitCommand)
    EVT_MENU(ID_MENU_OPEN_DATA_FOLDER, CUIMainFrame::OnOpenDataFolder)
    EVT_MENU(ID_MENU_STARTUP_CONFIGURATION, CUIMainFrame::OnStartupConfiguration)
    EVT_MENU(ID_MENU_COLOUR_SETTINGS, CUIMainFrame::OnColourSettings)
    EVT_MENU(ID_MENU_ABOUT, CUIMainFrame::OnAbout)
wxEND_EVENT_TABLE()
    // clang-format on

    CUIMainFrame::CUIMainFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style,
                               std::shared_ptr<const HvZOR::IMessageClock> messageClock)
    : wxAuiMDIParentFrame(parent, id, title, position, size, style, wxS("frame"))
{
    for (auto& store : m_messageStores)
        store = std::make_unique<HvZOR::CMessageStorage>(messageClock);
    HvZOR::SetMainFrameMessageStore(m_messageStores[STORE_SENSOR_ERRORS].get());
    // The channel manager's sensor configuration takes the driver wrapper
    // when it is built.
    m_sensorComm = std::make_unique<CDLSensorComm>();
    m_sensorConfigureHost = std::make_unique<CMainFrameSensorConfigureHost>(*this);
    m_taskFileHost = std::make_unique<CMainFrameTaskFileHost>(*this);
    m_channelManager = std::make_unique<CLLChannelManagerHW>(this);

    CCSRepository* repository = CCSRepository::GetInstance();
    m_sensorEventLock = repository->CreateLock(LOCK_CATEGORY_SENSOR_EVENTS);
    m_windowListLock = repository->CreateLock(LOCK_CATEGORY_WINDOW_LIST);
    m_reservedLock = repository->CreateLock(LOCK_CATEGORY_RESERVED);

    m_refreshTimer.SetOwner(this, ID_TIMER_REFRESH);
    m_startTick = MillisecondTicks();
    g_mainFrameStartTick.store(m_startTick);
    m_secondTimer.SetOwner(this, ID_TIMER_SECOND);

    g_mainFrame = this;
    // Every dialog of the program fits the display's room for windows.
    FitDialogsToTheScreen();
    m_recentTaskFiles.assign(RECENT_TASK_COUNT, wxEmptyString);

    SFolderFailure settingsFolder;
    m_settingsStore = CreateSettingsStoreForFrame(&settingsFolder);
    if (!settingsFolder.Folder.empty())
        m_unusableFolders.push_back({EKeptFolder::Settings, settingsFolder});
    // The sensor side reads the VISA sensor list from the toolkit's current
    // configuration object: this store, unless one is installed already.
    if (m_settingsStore && !wxConfigBase::Get(false))
        wxConfigBase::Set(m_settingsStore.get());
    CreateFrameParts();
    // The frame and its tab area are painted under every measurement
    // window's repaint; asking the theme for their font and colours each
    // time cost more than the window's own drawing.
    KeepPaintAttributes(this);
    KeepPaintAttributes(GetClientWindow());
    BindSensorEvents();
    InitMeasWindowSupport();
    BindTaskCommands();

    m_channelManager->Initialize();
    m_sensorComm->OpenComm(this);
    VisaLibrary::AttachEventHandler(this);

    InitFromSettings();
    if (m_defaultTaskFolder.empty())
        m_defaultTaskFolder = GetTaskFilesDirectory();
    EnsureTaskDirectory(m_defaultTaskFolder);
    CheckDataFolder();
    // Told once the main loop runs, in front of the shown window.
    if (!m_unusableFolders.empty())
        CallAfter(&CUIMainFrame::ReportUnusableFolders);

    SwitchAlarmSound(false);
    PlayStartSound();
    UpdateChannelDependentControls();

    // The first scan is not counted as a pending change.
    QueueNotification(NOTIFY_DEVICE_LIST_CHANGED, 0, 0);

    m_correctionFileUi = std::make_unique<CCorrectionFileUi>(this);
    m_correctionFiles = std::make_unique<CSxPFileManager>(m_correctionFileUi.get());
    m_correctionFiles->Start();
    SetCorrectionFileManager(m_correctionFiles.get());
}

CUIMainFrame::~CUIMainFrame()
{
    m_closing = true;
    VisaLibrary::DetachEventHandler();
    SetCorrectionFileManager(nullptr);
    m_correctionFiles->Stop();
    m_refreshTimer.Stop();
    DestroyFirmwareReminder();
    // The sensors of a switch still draining are done with before the
    // windows close and the channel manager goes.
    m_startAfterDrain.End();
    CloseAllMeasWindows();
    // Closed windows wait for their deletion until the toolkit is idle, which
    // a frame being destroyed never reaches; they go now, while the client
    // area they live in is whole (the base's destructor would destroy them
    // inside a half-destroyed client area).
    if (wxWindow* client = GetClientWindow())
    {
        const wxWindowList children = client->GetChildren();
        for (wxWindow* child : children)
            if (dynamic_cast<wxAuiMDIChildFrame*>(child))
                delete child;
    }
    SetActiveChild(nullptr);
    SetGlobalGateTable(nullptr);
    // A merge still running uses the driver wrapper, the channel list and
    // the channel manager: it is asked to stop and given a while to end (the
    // close box's close has waited for it already). One that does not end in
    // time is stuck inside a sensor call: the close leaves it everything it
    // uses, the driver open, and goes on.
    m_channelManager->RequestMergerStop();
    const bool mergerEnded =
        m_channelManager->WaitForMergerEnd(m_mergerLeftByClose ? 0 : MERGER_END_WAIT_AT_CLOSE_MS);
    m_mergerThread = nullptr;
    if (mergerEnded)
    {
        // No driver callback comes after the close, and the channels'
        // threads were joined with the windows: nothing is left to wait for.
        m_sensorComm->CloseComm();
        m_channelManager->DeleteChannelList();
    }
    else
    {
        HVLog::Error(
            wxT("The device merge did not end within %d ms; the program closes without waiting for it."),
            MERGER_END_WAIT_AT_CLOSE_MS);
        LeaveDeviceMergeRunning();
    }
    // A help window still open writes its place into the store when it
    // closes: it closes now, while the store is there.
    CMEVAHelp::CloseViewer();
    if (wxConfigBase::Get(false) == m_settingsStore.get())
        wxConfigBase::Set(nullptr);
    {
        // Deleting the store completes its writes. A settings folder that
        // could not be made was told at start-up, not again here.
        std::unique_ptr<wxLogNull> toldAtStart;
        if (HasUnusableFolder(m_unusableFolders, EKeptFolder::Settings))
            toldAtStart = std::make_unique<wxLogNull>();
        m_settingsStore.reset();
    }

    CCSRepository* repository = CCSRepository::GetInstance();
    repository->ReleaseLock(LOCK_CATEGORY_WINDOW_LIST, m_windowListLock);
    repository->ReleaseLock(LOCK_CATEGORY_RESERVED, m_reservedLock);

    {
        wxCriticalSectionLocker locker(m_frameLock);
        if (m_alarmSound)
        {
            wxSound::Stop();
            g_alarmPlaying = false;
            m_alarmSound.reset();
        }
    }

    if (mergerEnded)
    {
        // The sensor-event lock goes only with the driver wrapper: until its
        // send threads have ended, a failed send may still report an error
        // here.
        m_sensorComm.reset();
        repository->ReleaseLock(LOCK_CATEGORY_SENSOR_EVENTS, m_sensorEventLock);
        m_sensorEventLock = nullptr;
        m_channelManager.reset();
        m_sensorConfigureHost.reset();
    }
    HvZOR::SetMainFrameMessageStore(nullptr);
    HVLog::SetMainFrame(nullptr);
    g_mainFrame = nullptr;
}

void CUIMainFrame::LeaveDeviceMergeRunning()
{
    // Nothing of the driver or of the merge's end may reach this window once
    // it is gone; the merger itself never calls it. The detach returns once
    // no driver thread is inside the window's handler any more (those calls
    // only queue, so the wait is short and never waits for this thread).
    m_sensorComm->DetachEventHandler();
    m_channelManager->DetachHost();
    static_cast<void>(m_sensorComm.release());
    static_cast<void>(m_channelManager.release());
    static_cast<void>(m_sensorConfigureHost.release());
    g_deviceMergeLeftRunning = true;
}

bool CUIMainFrame::WasDeviceMergeLeftRunning()
{
    return g_deviceMergeLeftRunning;
}

ISensorConfigureHost* CUIMainFrame::GetSensorConfigureHost()
{
    return m_sensorConfigureHost.get();
}

bool CUIMainFrame::Show(bool show)
{
    if (show)
        GiveFirstShowItsSize(*this);
    return wxAuiMDIParentFrame::Show(show);
}

CUIMainFrame* CUIMainFrame::GetMainFrame()
{
    return g_mainFrame;
}

void CUIMainFrame::MarkCurrentTaskModified()
{
    if (CUIMainFrame* frame = GetMainFrame())
        frame->SetTaskModified(true);
}

std::unique_ptr<wxFileConfig> CUIMainFrame::CreateSettingsStoreForFrame(SFolderFailure* folderFailure)
{
    return CreateSettingsStore(folderFailure);
}

void CUIMainFrame::CreateFrameParts()
{
    HVLog::SetMainFrame(this);
    SetTitle(MAIN_FRAME_TITLE);
    SetIcons(MakeFrameIcons());
    // The measurement windows are listed in the program's own Window menu.
    SetWindowMenu(nullptr);

    m_menuBar = CreateMenuBar();
    SetMenuBar(m_menuBar);
    m_toolBar = CreateToolBar();
    SetToolBar(m_toolBar);
    // Only this window's commands follow their state by update-UI events
    // (its tools from idle time, its menus when opened). Every other window
    // is left out of the toolkit's idle walk, which would otherwise send an
    // event for each control of every measurement window after each burst
    // of events.
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);

    m_statusBar = new CUIStatusBar(this);
    SetStatusBar(m_statusBar);
    SetStatusText(wxS("Welcome to ") + GetTitle(), CUIStatusBar::FIELD_TEXT);

    Centre(wxBOTH);
}

void CUIMainFrame::SwitchAlarmSound(bool on)
{
    wxCriticalSectionLocker locker(m_frameLock);
    // A machine without a sound device stays silent, without a complaint.
    wxLogNull noSoundComplaints;
    if (!m_alarmSound)
    {
        // A sound that cannot be made is tried again on the next call.
        const std::vector<unsigned char>& data = AlarmSoundData();
        auto sound = std::make_unique<wxSound>();
        if (sound->Create(data.size(), data.data()))
            m_alarmSound = std::move(sound);
        g_alarmPlaying = false;
    }
    if (!m_alarmSound)
        return;
    if (on && !g_alarmPlaying)
    {
        g_alarmPlaying = true;
        m_alarmSound->Play(wxSOUND_ASYNC | wxSOUND_LOOP);
    }
    else if (!on && g_alarmPlaying)
    {
        g_alarmPlaying = false;
        wxSound::Stop();
    }
}

bool CUIMainFrame::IsAlarmPlaying()
{
    wxCriticalSectionLocker locker(m_frameLock);
    return g_alarmPlaying;
}

void CUIMainFrame::OnCloseWindow(wxCloseEvent& event)
{
    // A second signal, the close box or Exit while the close runs (in a
    // message box of its own, or between its end and the window's deletion)
    // changes nothing.
    if (m_closeStarted)
    {
        if (event.CanVeto())
            event.Veto();
        return;
    }
    // A close that cannot be refused (the session ends) asks nothing: the
    // set-up is kept as the current task and comes back at the next start.
    if (event.CanVeto() && !m_measWindows.empty() && AskSaveModifiedTask(true) == wxCANCEL)
    {
        event.Veto();
        return;
    }
    m_closeStarted = true;
    if (wxTheClipboard->IsOpened() || wxTheClipboard->Open())
    {
        wxTheClipboard->Flush();
        wxTheClipboard->Close();
    }
    // A kept set-up that cannot be written was told by its save.
    const bool keptSetUpWritten = SaveCurrentTask() == TASK_FILE_OK;
    m_startAfterDrain.End();
    if (m_measuring)
    {
        wxCommandEvent stop(wxEVT_MENU, ID_MENU_STOP);
        StopActiveWindow(stop);
    }
    SaveSettings(keptSetUpWritten);
    CloseAllMeasWindows();
    Hide();
    m_closing = true;
    m_mergerLeftByClose = !WaitForDeviceMerge(MERGER_END_WAIT_AT_CLOSE_MS);
    m_secondTimer.Stop();
    Destroy();
}

void CUIMainFrame::OnExitCommand(wxCommandEvent&)
{
    if (m_closeStarted)
        return;
    if (AskSaveModifiedTask(true) == wxCANCEL)
        return;
    // The question is answered: from here on Exit leaves as the close box
    // does, keeping the current set-up and the settings (window geometry,
    // start-up choice, last and recent task files).
    Close(true);
}

void CUIMainFrame::OnOpenDataFolder(wxCommandEvent&)
{
    const wxString folder = GetUserDataFolder();
    SFolderFailure failure;
    if (!MakeFolderPath(folder, 0777, &failure))
    {
        ShowMessageBoxEx(wxString::Format(wxS("The folder \"%s\" could not be opened: %s."), folder,
                                          DescribeFolderFailure(failure)),
                         wxS("Error"), wxOK | wxICON_ERROR, this);
        return;
    }
    OpenFolderOrSayWhy(folder, this);
}

unsigned long GetMainFrameElapsedMilliseconds()
{
    return MillisecondTicks() - g_mainFrameStartTick.load();
}
