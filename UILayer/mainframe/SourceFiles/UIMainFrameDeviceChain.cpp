// The device-change chain of the main window: a device notification
// (NOTIFY_DEVICE_LIST_CHANGED) rescans the devices and hands the list to the
// channel manager, whose merger thread opens new sensors; the manager writes
// what it found into the channel list when the merger's end
// (NOTIFY_MERGER_FINISHED) reaches it, queues the merge's messages
// (NOTIFY_MERGER_MESSAGES) and then NOTIFY_CHANNEL_LIST_REBUILT, which leads
// through NOTIFY_CHANNEL_LIST_REBUILT_STEP2 and NOTIFY_CHECK_SENSOR_FIRMWARE
// to the refresh of menus, status bar and timer (NOTIFY_CHANNELS_STARTED),
// the firmware check and, after the first scan, the start-up task
// (NOTIFY_OPEN_STARTUP_TASK). Notifications that arrive during a merge are
// counted and worked off by one more scan after each completed merge.
//
// The user's commands wait while the chain runs: a window opened during the
// merge would miss the sensors the merge is opening, and one opened before
// the start-up task would turn that task's load into a question to save the
// set-up (a modal box that holds up the rest of the start-up).
#include "ChannelList.h"
#include "ChannelNames.h"
#include "DLSensorComm.h"
#include "FWUpdateReminder.h"
#include "LLChannelManager.h"
#include "MainFrameIds.h"
#include "SensorEvents.h"
#include "SensorMessageWindow.h"
#include "SensorText.h"
#include "SensorsGoneMessage.h"
#include "StoredMeasConfigs.h"
#include "TaskFile.h"
#include "UIChannelAssignmentDlg.h"
#include "UIMainFrame.h"
#include "UIMainFrameApp.h"
#include "UIStatusBar.h"

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <wx/app.h>

#include <chrono>

void CUIMainFrame::BindSensorEvents()
{
    Bind(EVT_SENSOR_ERROR, &CUIMainFrame::OnSensorErrorEvent, this);
    Bind(EVT_SENSOR_STATE, &CUIMainFrame::OnSensorStateEvent, this);
    Bind(EVT_SENSOR_ANSWERING, &CUIMainFrame::OnSensorAnsweringEvent, this);
    Bind(EVT_SENSOR_DATA_READABLE, &CUIMainFrame::OnSensorDataReadableEvent, this);
    Bind(wxEVT_BUTTON, &CUIMainFrame::OnDeviceListChanged, this, NOTIFY_DEVICE_LIST_CHANGED);
    Bind(wxEVT_BUTTON, &CUIMainFrame::OnMergerMessages, this, NOTIFY_MERGER_MESSAGES);
    Bind(wxEVT_BUTTON, &CUIMainFrame::OnChannelListRebuilt, this, NOTIFY_CHANNEL_LIST_REBUILT);
    Bind(wxEVT_BUTTON, &CUIMainFrame::OnChannelListRebuiltStep2, this, NOTIFY_CHANNEL_LIST_REBUILT_STEP2);
    Bind(wxEVT_BUTTON, &CUIMainFrame::CheckSensorFirmware, this, NOTIFY_CHECK_SENSOR_FIRMWARE);
    Bind(wxEVT_BUTTON, &CUIMainFrame::OnOpenStartupTask, this, NOTIFY_OPEN_STARTUP_TASK);
    Bind(wxEVT_BUTTON, &CUIMainFrame::OnChannelsStarted, this, NOTIFY_CHANNELS_STARTED);
}

CLLChannelManager* CUIMainFrame::GetChannelManager()
{
    return m_channelManager.get();
}

CChannelNode* CUIMainFrame::GetFirstListNode(CLLChannelManager* manager)
{
    CLLChannelManager* used = manager ? manager : m_channelManager.get();
    return used ? used->GetFirstListNode() : nullptr;
}

CChannelNode* CUIMainFrame::GetFirstChannelNode(CLLChannelManager* manager)
{
    CLLChannelManager* used = manager ? manager : m_channelManager.get();
    return used ? used->GetFirstChannelNode() : nullptr;
}

wxString CUIMainFrame::GetFreeChannelName(const wxArrayString& reserved)
{
    return FindFreeChannelNameOfList(m_channelManager ? m_channelManager->GetChannelList() : nullptr,
                                     reserved);
}

wxString CUIMainFrame::MakeChannelNameUnique(CChannelNode* node, const wxString& name)
{
    return MakeChannelNameUniqueOfList(m_channelManager ? m_channelManager->GetChannelList() : nullptr, node,
                                       name);
}

void CUIMainFrame::OnDeviceChanged()
{
    if (m_closing)
        return;
    ++m_pendingDeviceChanges;
    QueueNotification(NOTIFY_DEVICE_LIST_CHANGED, 0, 0);
}

void CUIMainFrame::OnDeviceListChanged(wxCommandEvent&)
{
    CChannelList* newList = m_sensorComm->GetDeviceList();

    // The merge reads the VISA sensors again, which must not measure then.
    if (newList && !m_mergerThread)
        StopIfVisaSensorsMeasure();

    if (newList)
    {
        m_removedSensorCount = m_channelManager->CountRemovedDevices(newList);
        m_newSensorCount = m_channelManager->CountNewDevices(newList);
        if (m_removedSensorCount > 0)
            StopIfActiveSensorRemoved(newList);
        m_channelManager->MergeDeviceList(newList);
    }
    // A merge that runs (this scan's or an earlier one) ends through
    // OnChannelListRebuilt; without one the chain ends here.
    if (m_mergerThread)
        m_deviceChainRunning = true;
    else
        EndDeviceChain();
}

bool CUIMainFrame::IsUserCommand(int id) const
{
    // Exit waits for the merge itself.
    if (id == ID_MENU_EXIT)
        return false;
    return (m_menuBar && m_menuBar->FindItem(id)) || (m_toolBar && m_toolBar->FindById(id));
}

bool CUIMainFrame::ProcessEvent(wxEvent& event)
{
    if (m_deviceChainRunning && !m_closing && event.GetEventType() == wxEVT_MENU && IsUserCommand(event.GetId()))
    {
        m_deferredCommands.emplace_back(event.Clone());
        return true;
    }
    return wxAuiMDIParentFrame::ProcessEvent(event);
}

void CUIMainFrame::EndDeviceChain()
{
    m_deviceChainRunning = false;
    std::vector<std::unique_ptr<wxEvent>> deferred;
    deferred.swap(m_deferredCommands);
    if (m_closing)
        return;
    // The start's first chain has built the windows: the main window goes
    // up with them, and the messages of the start in front of it.
    m_firstShow.Finish();
    // Queued behind what the chain's last step queued; one that finds a new
    // chain running waits again.
    for (std::unique_ptr<wxEvent>& command : deferred)
        GetEventHandler()->QueueEvent(command.release());
}

void CUIMainFrame::StopIfActiveSensorRemoved(const CChannelList* newList)
{
    CChannelList* channels = m_channelManager->GetChannelList();
    if (!channels || !newList)
        return;
    IMeasWindow* active = GetActiveMeasWindowEntry();
    const bool recorded = active && active->IsRecording();
    // Told once: a sensor counts only while the active window measures on
    // it. Its going stops the measurement as Stop would: Start is offered
    // again, and the sensor plugged back measures only after Start.
    std::vector<SGoneSensor> gone;
    for (CChannelNode* node = channels->GetFirstNode(); node; node = node->FindNextPresentNode())
    {
        if (!node->IsPresent())
            continue;
        const wxString description = node->GetSensorDescription(false);
        bool stillThere = false;
        for (CChannelNode* other = newList->GetFirstNode(); other && !stillThere; other = other->GetNext())
            stillThere = other->GetSensorDescription(false) == description;
        if (stillThere && node->IsConnected())
            continue;
        active = GetActiveMeasWindowEntry();
        if (active && active->UsesChannel(node))
        {
            const wxString channelName = SensorTextToString(node->Settings.ChannelName.Get().c_str());
            if (m_measuring && node->RunState.Running)
            {
                gone.push_back({description, channelName});
                continue;
            }
            wxCommandEvent stop(wxEVT_MENU, ID_MENU_STOP);
            stop.SetString(channelName);
            OnStopMeasurement(stop);
        }
    }
    if (!gone.empty())
    {
        wxCommandEvent stop(wxEVT_MENU, ID_MENU_STOP);
        OnStopMeasurement(stop);
    }
    const bool recordingStopped = recorded && !(active && active->IsRecording());
    if (!gone.empty())
        ShowSensorMessageWindow(wxS("Attention"), DescribeSensorsGone(gone, recordingStopped));
}

void CUIMainFrame::StopIfVisaSensorsMeasure()
{
    if (!m_measuring)
        return;
    for (CChannelNode* node = GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
    {
        if (node->CheckResourceText())
        {
            IMeasWindow* active = GetActiveMeasWindowEntry();
            const bool recorded = active && active->IsRecording();
            wxCommandEvent stop(wxEVT_MENU, ID_TOOL_STOP);
            OnStopMeasurement(stop);
            active = GetActiveMeasWindowEntry();
            // Told as the going of a sensor is: the user did not stop it.
            ShowSensorMessageWindow(wxS("Attention"),
                                    DescribeVisaMeasurementStopped(recorded && !(active && active->IsRecording())));
            return;
        }
    }
}

void CUIMainFrame::OnMergerMessages(wxCommandEvent& event)
{
    m_pendingSensorMessage = event.GetString();
    if (m_closing || m_pendingSensorMessage.empty())
        return;
    ShowSensorMessageWindow(PRODUCT_TITLE, m_pendingSensorMessage);
}

void CUIMainFrame::ShowSensorMessageWindow(const wxString& title, const wxString& message)
{
    // Each message in a window of its own that stays until the user closes
    // it; the chain, the measurement threads and the user's work go on
    // meanwhile.
    std::vector<CSensorMessageWindow*> open = GetSensorMessageWindows();
    m_sensorMessageWindows.assign(open.begin(), open.end());
    m_sensorMessageWindows.emplace_back(
        new CSensorMessageWindow(this, title, message, static_cast<int>(open.size())));
}

std::vector<CSensorMessageWindow*> CUIMainFrame::GetSensorMessageWindows() const
{
    std::vector<CSensorMessageWindow*> open;
    for (const wxWeakRef<CSensorMessageWindow>& window : m_sensorMessageWindows)
        if (window && !window->IsBeingDeleted())
            open.push_back(window.get());
    return open;
}

void CUIMainFrame::OnChannelListRebuilt(wxCommandEvent&)
{
    m_mergerThread = nullptr;
    RefreshAfterDeviceChange();
    // The rows of an open assignment dialog name nodes of the old list; its
    // NOTIFY_DIALOG_CHANNELS_CHANGED builds them again.
    if (auto* assignment = dynamic_cast<CUIChannelAssignmentDlgNew*>(m_settingsDialogs[DIALOG_CHANNEL_ASSIGNMENT]))
        assignment->ClearRows();
    QueueNotification(NOTIFY_CHANNEL_LIST_REBUILT_STEP2, 0, 0);
}

void CUIMainFrame::RefreshAfterDeviceChange()
{
    if (m_closing)
        return;
    for (CChannelNode* node = GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
    {
        if (!node->HasSettings())
            m_channelManager->CopyCapabilitiesToSettings(node->SensorType, node->SerialNumber,
                                                         node->Settings.ChannelName.Get().c_str());
    }
}

void CUIMainFrame::OnChannelListRebuiltStep2(wxCommandEvent&)
{
    if (m_pendingDeviceChanges != 0)
        ApplyDeviceChange();
    QueueNotification(NOTIFY_CHECK_SENSOR_FIRMWARE, 1, 0);
}

void CUIMainFrame::ApplyDeviceChange()
{
    if (m_closing)
        return;
    // New sensors take the places the open windows kept for them.
    const bool merged = m_newSensorCount > 0 && ChannelConfigMergeAll(*this);
    NotifyOnChannelSettingsChange(true);
    NotifySettingsDialogs();
    if (merged && m_measuring)
        RefreshActiveMeasWindow(*this);
    RefreshChannelFrequencies();
}

void CUIMainFrame::NotifySettingsDialogs()
{
    static const ESettingsDialog ORDER[] = {DIALOG_STATISTICS,         DIALOG_FREQUENCY,        DIALOG_BURST_AVERAGE,
                                            DIALOG_CONTINUOUS_AVERAGE, DIALOG_TRIGGER,          DIALOG_CHANNEL_SETTINGS,
                                            DIALOG_CHANNEL_ASSIGNMENT};
    const wxCommandEvent changed(wxEVT_BUTTON, NOTIFY_DIALOG_CHANNELS_CHANGED);
    for (ESettingsDialog which : ORDER)
        if (wxDialog* dialog = m_settingsDialogs[which])
            dialog->GetEventHandler()->AddPendingEvent(changed);
    // The firmware reminder is the one dialog that stays open.
    if (m_fwUpdateReminder && m_fwUpdateReminder->IsShown())
        m_fwUpdateReminder->GetEventHandler()->AddPendingEvent(changed);
}

void CUIMainFrame::CheckSensorFirmware(wxCommandEvent& event)
{
    if (!m_channelManager->GetChannelList())
    {
        EndDeviceChain();
        return;
    }

    wxCommandEvent started(event);
    started.SetId(NOTIFY_CHANNELS_STARTED);
    OnChannelsStarted(started);

    m_mergerThread = nullptr;
    // Decremented only while above 0: the driver's increments never get
    // lost against this.
    int pending = m_pendingDeviceChanges.load();
    while (pending > 0 && !m_pendingDeviceChanges.compare_exchange_weak(pending, pending - 1))
    {
    }
    if (pending > 1)
    {
        QueueNotification(NOTIFY_DEVICE_LIST_CHANGED, 0, 0);
        return;
    }

    const bool startupTaskQueued = m_firstScan;
    if (m_firstScan)
    {
        m_firstScan = false;
        QueueNotification(NOTIFY_OPEN_STARTUP_TASK, 0, 0);
    }
    RemindOfOutdatedFirmware(m_channelManager->GetChannelList());
    // After the first scan the chain ends with the start-up task.
    if (!startupTaskQueued)
        EndDeviceChain();
}

void CUIMainFrame::OnOpenStartupTask(wxCommandEvent&)
{
    const wxString taskFile = CUIMainFrameApp::GetStartupTaskFile();
    CUIMainFrameApp::SetStartupTaskFile(wxEmptyString);
    // A task named on the command line that cannot be opened (missing or
    // damaged) is told, and the program comes up as it would have without
    // it. A missing, empty or damaged start-up choice leaves one continuous
    // window, measuring when a sensor is present.
    const bool named = !taskFile.empty() && taskFile != m_startupChoice;
    // The kept set-up holds changes no file has: a named task that can open
    // replaces it only after the save question, as File > Open does.
    // Cancelled, or when the task does not load after all, the kept set-up
    // stays. (One that cannot open is told as before, with no question.)
    if (named && m_keptSetUpUnsaved && IsKeptSetUp(m_startupChoice) && wxFileName::FileExists(taskFile) &&
        CTaskFile().VerifyCRC(taskFile) == TASK_FILE_OK && LoadTaskFile(m_startupChoice, false))
    {
        const int saveAnswer = AskSaveModifiedTask(true);
        if (saveAnswer == wxCANCEL || !LoadTaskFile(taskFile, false))
            KeepDeclinedChanges(saveAnswer);
    }
    else if (!named || !LoadTaskFile(taskFile, false))
        LoadTaskFile(named ? m_startupChoice : taskFile, true);
    // A merge begun meanwhile ends the chain when it is over.
    if (!m_mergerThread)
        EndDeviceChain();
}

void CUIMainFrame::OnChannelsStarted(wxCommandEvent& event)
{
    CChannelList* channels = m_channelManager->GetChannelList();
    if (!channels)
        return;
    m_statusBar->UpdateSensorSymbols(channels);
    if (event.GetInt() == 1)
    {
        UpdateZeroChannelMenu();
        UpdateChannelDependentControls();
    }
    UpdateRefreshTimer(channels);
    Refresh(true);
}

bool CUIMainFrame::WaitForDeviceMerge(int timeoutMs)
{
    // The merger is released by queued events (NOTIFY_MERGER_FINISHED to the
    // manager, NOTIFY_CHANNEL_LIST_REBUILT to the frame), so the wait serves
    // the event queue; the merger itself never waits for this thread beyond
    // its bounded stop wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    m_channelManager->RequestMergerStop();
    while (m_mergerThread || m_channelManager->IsMergerRunning())
    {
        // A merge stuck in a sensor call takes no stop request.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        m_channelManager->WaitForMergerEnd(10);
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        if (!m_channelManager->IsMergerRunning() && m_mergerThread)
        {
            // Its end events are queued by now; should they have been
            // dropped, the merge is over all the same.
            if (wxTheApp)
                wxTheApp->ProcessPendingEvents();
            m_mergerThread = nullptr;
        }
    }
    return true;
}
