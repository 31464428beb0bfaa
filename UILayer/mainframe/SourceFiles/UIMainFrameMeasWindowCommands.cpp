// The main window's commands around the measurement windows: opening one of
// a kind, Start and Stop of the active window, the activation of a window,
// closing, the data recorder, help, and the update-UI of the Start/Stop and
// dialog commands.
#include "UIMainFrame.h"

#include "DrawingHold.h"
#include "GlobalGateTimes.h"
#include "HVLog.h"
#include "HelpTopic.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"
#include "MainFrameIds.h"
#include "MeasWindowEvents.h"
#include "VisaLibrary.h"

#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <vector>

namespace
{
struct SOpenCommand
{
    int Id;
    int Kind;
};

const SOpenCommand OPEN_COMMANDS[] = {
    {ID_MENU_TRACE_WINDOW, MEAS_WINDOW_TRACE},           {ID_TOOL_TRACE, MEAS_WINDOW_TRACE},
    {ID_MENU_CONTINUOUS_WINDOW, MEAS_WINDOW_CONTINUOUS}, {ID_TOOL_CONTINUOUS, MEAS_WINDOW_CONTINUOUS},
    {ID_MENU_BURST_AVERAGE_WINDOW, MEAS_WINDOW_BURST},   {ID_TOOL_BURST_AVERAGE, MEAS_WINDOW_BURST},
    {ID_MENU_GATED_WINDOW, MEAS_WINDOW_GATED},           {ID_TOOL_GATED, MEAS_WINDOW_GATED},
    {ID_MENU_TIMESLOT_WINDOW, MEAS_WINDOW_TIMESLOT},     {ID_TOOL_TIMESLOT, MEAS_WINDOW_TIMESLOT},
    {ID_MENU_STATISTICS_WINDOW, MEAS_WINDOW_STATISTICS}, {ID_TOOL_STATISTICS, MEAS_WINDOW_STATISTICS},
};

bool WindowTitleIsPending(IMeasWindow* window)
{
    return window->GetFrame()->GetTitle().Contains(PENDING_TITLE_SUFFIX);
}

// Enables the item of the menu bar, when there is one, only when it differs.
void EnableMenuItem(wxMenuBar* menuBar, int id, bool enable)
{
    wxMenuItem* item = menuBar ? menuBar->FindItem(id) : nullptr;
    if (item && item->IsEnabled() != enable)
        item->Enable(enable);
}

void EnableTool(wxToolBar* toolBar, int id, bool enable)
{
    if (toolBar && toolBar->FindById(id) && toolBar->GetToolEnabled(id) != enable)
        toolBar->EnableTool(id, enable);
}
} // namespace

void CUIMainFrame::InitMeasWindowSupport()
{
    for (const SOpenCommand& command : OPEN_COMMANDS)
        Bind(wxEVT_MENU, &CUIMainFrame::OnOpenMeasWindow, this, command.Id);
    for (int id : {ID_MENU_START, ID_TOOL_START})
        Bind(wxEVT_MENU, &CUIMainFrame::OnStartCommand, this, id);
    for (int id : {ID_MENU_STOP, ID_TOOL_STOP})
        Bind(wxEVT_MENU, &CUIMainFrame::OnStopCommand, this, id);
    for (int id : {ID_MENU_RECORDER, ID_TOOL_RECORDER})
        Bind(wxEVT_MENU, &CUIMainFrame::OnDataRecorder, this, id);
    Bind(wxEVT_MENU, &CUIMainFrame::OnTile, this, ID_MENU_WINDOW_TILE);
    Bind(wxEVT_MENU, &CUIMainFrame::OnCascade, this, ID_MENU_WINDOW_CASCADE);
    Bind(wxEVT_MENU, &CUIMainFrame::OnCloseWindowCommand, this, ID_MENU_WINDOW_CLOSE);
    Bind(wxEVT_MENU, &CUIMainFrame::OnCloseAll, this, ID_MENU_WINDOW_CLOSE_ALL);
    Bind(wxEVT_MENU, &CUIMainFrame::OnActivatePrevious, this, ID_MENU_WINDOW_PREVIOUS);
    Bind(wxEVT_MENU, &CUIMainFrame::OnActivateNext, this, ID_MENU_WINDOW_NEXT);
    Bind(wxEVT_MENU, &CUIMainFrame::OnActivateWindowItem, this, ID_MENU_ACTIVATE_WINDOW_FIRST,
         ID_MENU_ACTIVATE_WINDOW_LAST);
    Bind(wxEVT_MENU_OPEN, &CUIMainFrame::OnMenuOpen, this);
    Bind(wxEVT_CHAR_HOOK, &CUIMainFrame::OnMenuShortcutKey, this);
    for (int id : {ID_MENU_HELP_INDEX, ID_TOOL_HELP})
        Bind(wxEVT_MENU, &CUIMainFrame::OnHelpCommand, this, id);
    Bind(wxEVT_HELP, &CUIMainFrame::OnHelpEvent, this);
    Bind(wxEVT_MENU, &CUIMainFrame::OnVisaSensorConfiguration, this, ID_MENU_VISA_SENSORS);
    BindChannelDialogCommands();
    BindMeasurementSettingsCommands();
    BindSignalSettingsCommands();

    Bind(wxEVT_UPDATE_UI, &CUIMainFrame::OnUpdateStartStop, this, ID_MENU_START, ID_MENU_STOP);
    Bind(wxEVT_UPDATE_UI, &CUIMainFrame::OnUpdateStartStop, this, ID_TOOL_STOP, ID_TOOL_START);
    Bind(wxEVT_UPDATE_UI, &CUIMainFrame::OnUpdateDialogItems, this, ID_MENU_BURST_AVERAGE_DIALOG,
         ID_MENU_STATISTICS_DIALOG);
    Bind(wxEVT_UPDATE_UI, &CUIMainFrame::OnUpdateDialogItems, this, ID_MENU_TIMESLOT_DIALOG, ID_MENU_PULSE_DIALOG);
    Bind(wxEVT_UPDATE_UI, &CUIMainFrame::OnUpdateTriggerMenu, this, ID_MENU_TRIGGER_SETTINGS);

    Bind(wxEVT_BUTTON, &CUIMainFrame::OnSensorParamForActiveWindow, this, NOTIFY_FRAME_SENSOR_PARAM);
    Bind(EVT_TEXT_FOR_ACTIVE_WINDOW, &CUIMainFrame::OnTextForActiveWindow, this);
    Bind(wxEVT_BUTTON, &CUIMainFrame::OnTraceSensorTimeUpdate, this, NOTIFY_FRAME_TRACE_TIME_UPDATE);
    Bind(wxEVT_BUTTON, &CUIMainFrame::OnShowHint, this, NOTIFY_FRAME_SHOW_HINT);
    Bind(wxEVT_BUTTON, &CUIMainFrame::OnCloseSettingsDialogs, this, NOTIFY_FRAME_CLOSE_DIALOGS);
    Bind(wxEVT_BUTTON, &CUIMainFrame::OnCloseChildRequest, this, NOTIFY_FRAME_CLOSE_WINDOW);
    Bind(wxEVT_BUTTON, &CUIMainFrame::OnChildActivated, this, NOTIFY_FRAME_WINDOW_ACTIVATED);

    RegisterMeasWindowKinds(m_measWindowFactory);
    RegisterMeasWindowTaskBlocks(*this);
    ResetWindowCounts();
    SetGlobalGateTable(&m_globalConfig);
}

void CUIMainFrame::QueueToWindow(IMeasWindow* window, const wxCommandEvent& event)
{
    if (!window || !window->GetFrame())
        return;
    // Unhandled, the copy must not travel on to the main window (which
    // offers command events to its active window first).
    wxCommandEvent copy(event);
    copy.StopPropagation();
    window->GetFrame()->GetEventHandler()->AddPendingEvent(copy);
}

// --- Opening ---

void CUIMainFrame::OnOpenMeasWindow(wxCommandEvent& event)
{
    for (const SOpenCommand& command : OPEN_COMMANDS)
    {
        if (command.Id != event.GetId())
            continue;
        if (NewMeasurementFrame(static_cast<unsigned>(command.Kind)))
            SetTaskModified(true);
        return;
    }
}

// --- Start and stop ---

bool CUIMainFrame::CanStartMeasurement() const
{
    return !m_measWindows.empty() && !m_measuring;
}

bool CUIMainFrame::CanStopMeasurement() const
{
    return !m_measWindows.empty() && m_measuring;
}

// F10 and F11 reach Start and Stop through the window's accelerator table
// also while the menu disables them: the user's commands run only where the
// menu would run them.
void CUIMainFrame::OnStartCommand(wxCommandEvent& event)
{
    if (CanStartMeasurement())
        OnStartMeasurement(event);
}

void CUIMainFrame::OnStopCommand(wxCommandEvent& event)
{
    if (CanStopMeasurement())
        OnStopMeasurement(event);
}

void CUIMainFrame::OnStartMeasurement(wxCommandEvent& event)
{
    StartActiveWindow(event);
    SetTaskModified(true);
}

void CUIMainFrame::OnStopMeasurement(wxCommandEvent& event)
{
    StopActiveWindow(event);
    SetTaskModified(true);
}

void CUIMainFrame::StartActiveWindow(wxCommandEvent&)
{
    if (!m_measuring)
        ReconnectLostVisaSensors();
    m_measuring = true;
    UpdateStartStopControls();
    if (IMeasWindow* active = GetActiveMeasWindowEntry())
        active->StartAcquisition();
    UpdateStartStopControls();
}

void CUIMainFrame::StopActiveWindow(wxCommandEvent& event)
{
    wxString channelName = event.GetString();
    if (channelName == NoneText)
        channelName.clear();
    if (channelName.empty())
    {
        // A window switched to within a drain does not start after the stop.
        m_startAfterDrain.End();
        m_measuring = false;
    }
    UpdateStartStopControls();
    for (IMeasWindow* window : SnapshotMeasWindows())
    {
        window->PrepareMeasurementStop();
        window->StopAcquisition(channelName);
    }
    UpdateStartStopControls();
}

void CUIMainFrame::UpdateStartStopControls()
{
    if (m_measWindows.empty())
        m_measuring = false;
    const bool measuring = m_measuring;
    EnableMenuItem(m_menuBar, ID_MENU_START, CanStartMeasurement());
    EnableTool(m_toolBar, ID_TOOL_START, CanStartMeasurement());
    EnableMenuItem(m_menuBar, ID_MENU_STOP, CanStopMeasurement());
    EnableTool(m_toolBar, ID_TOOL_STOP, CanStopMeasurement());
    // The VISA library is asked for (and loaded on first use) only while
    // nothing measures.
    bool visaUsable = false;
    if (!measuring)
    {
        VisaLibrary* visa = VisaLibrary::GetInstance();
        visaUsable = visa && visa->IsInitialized();
    }
    if (m_visaSensorItem && m_visaSensorItem->IsEnabled() != visaUsable)
        m_visaSensorItem->Enable(visaUsable);
}

void CUIMainFrame::OnUpdateStartStop(wxUpdateUIEvent&)
{
    UpdateStartStopControls();
}

// --- Activation ---

void CUIMainFrame::OnChildActivated(wxCommandEvent& event)
{
    if (event.GetInt() == 0)
        return;
    // The event object is only compared, never used: the window may have
    // gone since it queued the event.
    IMeasWindow* activated = nullptr;
    for (const auto& record : m_measWindows)
    {
        if (record->GetWindow() && static_cast<wxObject*>(record->GetFrame()) == event.GetEventObject())
            activated = record->GetWindow();
    }
    // An activation that another one overtook meanwhile is stale.
    if (!activated || activated->GetFrame() != GetActiveChild())
        return;
    ActivateMeasWindow(activated);
}

void CUIMainFrame::ActivateMeasWindow(IMeasWindow* activated)
{
    const auto isOurs = [this](IMeasWindow* window) { return FindMeasWindow(window->GetFrame()) == window; };
    const std::vector<IMeasWindow*> windows = SnapshotMeasWindows();
    const bool arriving = isOurs(activated) && WindowTitleIsPending(activated);
    const bool leaving = std::any_of(windows.begin(), windows.end(), [&](IMeasWindow* window)
                                     { return window != activated && isOurs(window) && !WindowTitleIsPending(window); });
    // Measuring there already (the notices of a page switch the main
    // window made measure at once, or of a tile, come after): nothing is
    // stopped, started or drawn again.
    if (!arriving && !leaving)
        return;
    // Each window's title changes (" (pending)" goes to the window left and
    // from the one activated), and the tabbed client repaints its tabs at
    // once for each title: held, they are drawn once, with the page.
    CDrawingHold oneDrawing(this);
    // The windows left stop at once; while their sensors drain, the window
    // activated is drawn, and it starts when the drain is over.
    if (IsMeasuring())
        m_startAfterDrain.HoldDrains(GetChannelManager());
    for (IMeasWindow* window : windows)
    {
        if (window != activated && isOurs(window) && !WindowTitleIsPending(window))
            window->SetMeasurementActive(false);
    }
    if (isOurs(activated) && WindowTitleIsPending(activated))
    {
        // A load's windows start within it: the sensors of the task before
        // drained while they were built.
        if (m_startAfterDrain.IsDraining() && !m_loadDrawsWindows)
        {
            // A window with nothing of the measurement to show yet is laid
            // out unseen meanwhile, and drawn once its start has its
            // sensors' first results.
            const bool unseen = !activated->CanShowActiveBeforeStart();
            activated->ShowActiveBeforeStart();
            m_startAfterDrain.StartWhenDrained(
                *activated->GetFrame(), [this, activated, unseen] { StartActivatedWindow(*activated, unseen); },
                unseen);
        }
        else
        {
            m_startAfterDrain.End();
            activated->SetMeasurementActive(true);
            if (!m_loadDrawsWindows)
                activated->HoldDrawingForFirstResults();
        }
    }
    else
        m_startAfterDrain.EndWhenDrained();
    // The titles changed.
    UpdateWindowMenu();
    UpdateRecorderControls();
}

void CUIMainFrame::StartActivatedWindow(IMeasWindow& activated, bool unseen)
{
    // Closed (not yet destroyed) or left again meanwhile: nothing starts.
    if (FindMeasWindow(activated.GetFrame()) != &activated || activated.GetFrame() != GetActiveChild() ||
        WindowTitleIsPending(&activated))
        return;
    activated.SetMeasurementActive(true);
    if (unseen)
        activated.HoldDrawingForFirstResults();
    UpdateWindowMenu();
    UpdateRecorderControls();
}

void CUIMainFrame::MeasureInActiveWindow()
{
    // The notice the window's activation queued comes only after the
    // toolkit has drawn the page and served what else waits; the window
    // would show nothing new until then. When it comes, the window measures
    // already and it changes nothing.
    if (IMeasWindow* active = GetActiveMeasWindowEntry())
        ActivateMeasWindow(active);
}

// --- Closing ---

void CUIMainFrame::OnCloseWindowCommand(wxCommandEvent&)
{
    wxAuiMDIChildFrame* active = GetActiveChild();
    const int id = active ? active->GetId() : wxID_NONE;
    if (!active || (id != MEAS_WINDOW_ID_TRACE && id != MEAS_WINDOW_ID_NUMERIC))
    {
        HVLog::Error(wxT("No window found"));
        return;
    }
    wxCommandEvent close(wxEVT_BUTTON, NOTIFY_FRAME_CLOSE_WINDOW);
    close.SetEventObject(active);
    GetEventHandler()->ProcessEvent(close);
}

void CUIMainFrame::OnCloseChildRequest(wxCommandEvent& event)
{
    IMeasWindow* window = nullptr;
    for (const auto& record : m_measWindows)
    {
        if (record->GetWindow() && static_cast<wxObject*>(record->GetFrame()) == event.GetEventObject())
            window = record->GetWindow();
    }
    if (!window)
        return;
    CloseMeasWindow(window, event.GetString(), true);
    SetTaskModified(true);
}

void CUIMainFrame::OnCloseAll(wxCommandEvent&)
{
    // The windows close also when the user cancels saving the task.
    AskSaveModifiedTask(true);
    CloseAllMeasWindows();
}

// --- Recorder ---

void CUIMainFrame::OnDataRecorder(wxCommandEvent&)
{
    IMeasWindow* active = GetActiveMeasWindowEntry();
    if (active && MeasWindowGroupOfKind(active->GetWindowType()) == MEAS_WINDOW_GROUP_OTHER &&
        active->HasRecorderWindow())
        active->ToggleRecorderWindow();
}

void CUIMainFrame::UpdateRecorderControls()
{
    IMeasWindow* active = GetActiveMeasWindowEntry();
    const bool enable = active && MeasWindowGroupOfKind(active->GetWindowType()) == MEAS_WINDOW_GROUP_OTHER &&
                        active->HasRecorderWindow();
    EnableMenuItem(m_menuBar, ID_MENU_RECORDER, enable);
    EnableTool(m_toolBar, ID_TOOL_RECORDER, enable);
}

// --- Help ---

void CUIMainFrame::OnHelpCommand(wxCommandEvent&)
{
    ShowHelpTopic(HELP_TOPIC_MAIN_WINDOW);
}

void CUIMainFrame::OnHelpEvent(wxHelpEvent&)
{
    ShowHelpTopic(HELP_TOPIC_MAIN_WINDOW);
}

// --- Update-UI of the dialog commands ---

void CUIMainFrame::OnUpdateDialogItems(wxUpdateUIEvent& event)
{
    wxAuiMDIChildFrame* active = GetActiveChild();
    if (!active || !m_channelManager->IsAnySensorConnected())
        return;
    IMeasWindow* window = FindMeasWindow(active);
    const int kind = window ? GetMeasWindowKind(window) : MEAS_WINDOW_NONE;
    bool enable = false;
    switch (event.GetId())
    {
    case ID_MENU_TIMESLOT_DIALOG:
        enable = kind == MEAS_WINDOW_TRACE || kind == MEAS_WINDOW_TIMESLOT;
        break;
    case ID_MENU_GATES_DIALOG:
        enable = kind == MEAS_WINDOW_TRACE || kind == MEAS_WINDOW_GATED || kind == MEAS_WINDOW_STATISTICS;
        break;
    case ID_MENU_PULSE_DIALOG:
        enable = kind == MEAS_WINDOW_TRACE;
        break;
    case ID_MENU_BURST_AVERAGE_DIALOG:
        enable = kind == MEAS_WINDOW_BURST;
        break;
    case ID_MENU_CONTINUOUS_DIALOG:
        enable = kind == MEAS_WINDOW_CONTINUOUS;
        break;
    case ID_MENU_STATISTICS_DIALOG:
        enable = kind == MEAS_WINDOW_STATISTICS;
        break;
    default:
        return;
    }
    event.Enable(enable);
}

void CUIMainFrame::OnUpdateTriggerMenu(wxUpdateUIEvent&)
{
    if (!m_triggerMenu || m_triggerMenu->GetMenuItemCount() < 2)
        return;
    IMeasWindow* active = GetActiveMeasWindowEntry();
    const int kind = GetMeasWindowKind(active);
    bool enable = !m_measWindows.empty() && kind != MEAS_WINDOW_CONTINUOUS && kind != MEAS_WINDOW_BURST;
    if (enable && kind == MEAS_WINDOW_STATISTICS)
        enable = active->AllowsTriggerSettings();
    wxMenuItem* item = m_triggerMenu->FindItemByPosition(1);
    if (item && item->IsEnabled() != enable)
        item->Enable(enable);
}
