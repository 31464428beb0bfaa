// The main window's list of measurement windows: opening a window of a kind
// through the factory, its first set-up, the counts and serial numbers per
// kind, closing one window or all of them, and the list as the channels'
// stored configurations see it (IMeasWindowHost).
#include "UIMainFrame.h"

#include "CSRepository.h"
#include "ChannelList.h"
#include "ChannelNode.h"
#include "GlobalGateTimes.h"
#include "HVLog.h"
#include "LLChannelManager.h"
#include "MainFrameIds.h"
#include "MainFrameSensorConfigureHost.h"
#include "MeasWindowEvents.h"
#include "MeasWindowPlacement.h"
#include "PaintAttributes.h"
#include "DrawingHold.h"

#include <wx/dialog.h>

#include <wx/aui/tabmdi.h>

namespace
{
// Re-entry guard of CloseAllMeasWindows (GUI thread only).
bool g_closingAllWindows = false;

// The list the host offers while the channel manager has none.
class CEmptyChannelList : public IMeasConfigChannelList
{
public:
    IMeasConfigChannel* GetFirstConnectedNode() const override { return nullptr; }
};
} // namespace

CMeasWindowData* CUIMainFrame::GetMeasWindowRecord(size_t position) const
{
    return position < m_measWindows.size() ? m_measWindows[position].get() : nullptr;
}

CMeasWindowData* CUIMainFrame::GetChildWindowNode(const IMeasWindow* window, size_t& position)
{
    CCSLock lock(CS_CATEGORY_WINDOW_LIST, m_windowListLock, "CUIMainFrame::GetChildWindowNode", __LINE__);
    for (position = 0; position < m_measWindows.size(); ++position)
    {
        if (window && m_measWindows[position]->GetWindow() == window)
            return m_measWindows[position].get();
    }
    return nullptr;
}

IMeasWindow* CUIMainFrame::FindMeasWindow(const wxWindow* frame)
{
    for (const auto& record : m_measWindows)
    {
        if (frame && record->GetWindow() && record->GetFrame() == frame)
            return record->GetWindow();
    }
    return nullptr;
}

IMeasWindow* CUIMainFrame::GetActiveMeasWindowEntry()
{
    return FindMeasWindow(GetActiveChild());
}

CMeasWindowData* CUIMainFrame::FindOtherWindowOfSameKind(const IMeasWindow* window)
{
    const int kind = GetMeasWindowKind(window);
    for (auto record = m_measWindows.rbegin(); record != m_measWindows.rend(); ++record)
    {
        IMeasWindow* other = (*record)->GetWindow();
        // The same kind means the same window id as well.
        if (other && other != window && (*record)->GetWindowKind() == kind)
            return record->get();
    }
    return nullptr;
}

// --- Counts ---

int CUIMainFrame::GetOpenWindowCount(int kind) const
{
    const auto found = m_openWindowCounts.find(kind);
    return found == m_openWindowCounts.end() ? 0 : found->second;
}

int CUIMainFrame::GetWindowSerial(int kind) const
{
    const auto found = m_windowSerials.find(kind);
    return found == m_windowSerials.end() ? 0 : found->second;
}

void CUIMainFrame::ResetWindowCounts()
{
    for (int kind = MEAS_WINDOW_NONE; kind <= MEAS_WINDOW_STATISTICS; ++kind)
        m_openWindowCounts[kind] = 0;
}

void CUIMainFrame::ResetWindowCount(int kind)
{
    m_openWindowCounts[kind] = 0;
}

void CUIMainFrame::CountOpenWindow(int kind)
{
    ++m_openWindowCounts[kind];
    ++m_openWindowCount;
}

void CUIMainFrame::UncountOpenWindow(int kind)
{
    if (m_openWindowCounts[kind] <= 0)
        return;
    --m_openWindowCounts[kind];
    --m_openWindowCount;
}

void CUIMainFrame::IncrementWindowSerial(int kind)
{
    ++m_windowSerials[kind];
}

wxPoint CUIMainFrame::GetNextWindowPosition()
{
    const wxSize clientSize = GetClientWindow() ? GetClientWindow()->GetClientSize() : GetClientSize();
    return NextNewWindowPosition(m_cascadeIndex, clientSize);
}

// --- Opening ---

CMeasWindowData* CUIMainFrame::NewMeasurementFrame(unsigned kindArgument)
{
    const int kind = kindArgument <= MEAS_WINDOW_STATISTICS ? static_cast<int>(kindArgument) : -1;
    if (m_openWindowCount >= MAX_MEAS_WINDOWS)
    {
        UpdateWindowMenu();
        UpdateStartStopControls();
        return nullptr;
    }
    const int group = MeasWindowGroupOfKind(kind);
    if (group == 0 || !m_measWindowFactory.HasCreator(kind))
        return nullptr;

    // The tabbed client makes a new window the active one while it is
    // built; the window to copy from is the one active before.
    IMeasWindow* previousActive = GetActiveMeasWindowEntry();
    CountOpenWindow(kind);
    IncrementWindowSerial(kind);
    const wxString title = MeasWindowKindName(kind) + wxString::Format(wxS(" %d"), GetWindowSerial(kind));
    IMeasWindow* window = CreateMeasWindow(kind, title);
    if (!window)
    {
        UncountOpenWindow(kind);
        --m_windowSerials[kind];
        return nullptr;
    }

    CMeasWindowData* record = nullptr;
    {
        CCSLock lock(CS_CATEGORY_WINDOW_LIST, m_windowListLock, "CUIMainFrame::NewMeasurementFrame", __LINE__);
        m_measWindows.push_back(std::make_unique<CMeasWindowData>(group, window, kind));
        record = m_measWindows.back().get();
    }
    window->GetFrame()->Bind(wxEVT_DESTROY, &CUIMainFrame::OnMeasWindowDestroyed, this);
    // Painted under every repaint of its displays and tables: it keeps the
    // theme's font and colours rather than asking for them each time.
    KeepPaintAttributes(window->GetFrame());
    // The tabbed client places its pages itself; the cascade index is kept
    // for the arrangement commands.
    GetNextWindowPosition();
    UpdateWindowMenuState(true);

    InitNewWindowConfig(*record, previousActive);
    window->GetFrame()->Show();
    if (m_measuring)
        AwaitFirstActivation(*window);

    UpdateWindowMenu();
    UpdateStartStopControls();
    UpdateRecorderControls();
    return record;
}

// A window opened while a measurement runs is pending until its activation
// (queued by the tabbed client) arrives: the activation first stops the
// window that measured and then starts this one on the channels that frees.
// Unmarked, the activation would stop the other window and leave this one
// idle, with Stop the only command offered.
void CUIMainFrame::AwaitFirstActivation(IMeasWindow& window)
{
    wxAuiMDIChildFrame* frame = window.GetFrame();
    if (frame && !frame->GetTitle().Contains(PENDING_TITLE_SUFFIX))
        frame->SetTitle(frame->GetTitle() + PENDING_TITLE_SUFFIX);
}

IMeasWindow* CUIMainFrame::CreateMeasWindow(int kind, const wxString& title)
{
    SMeasWindowParams params;
    params.Parent = this;
    params.Kind = kind;
    params.Title = title;
    params.Id = MeasWindowIdOfKind(kind);
    params.Size = MeasWindowInitialSize(kind);
    return m_measWindowFactory.Create(params);
}

void CUIMainFrame::InitNewWindowConfig(CMeasWindowData& record, IMeasWindow* previousActive)
{
    IMeasWindow* window = record.GetWindow();
    if (!window)
        return;
    const int kind = record.GetWindowKind();
    const int open = GetOpenWindowCount(kind);
    if (open == 1)
    {
        window->LoadSetupFromChannels(GetChannelList());
        return;
    }
    if (open < 2 || !previousActive || previousActive == window)
        return;
    IMeasWindow* source = previousActive;
    if (GetMeasWindowKind(previousActive) != kind)
    {
        CMeasWindowData* other = FindOtherWindowOfSameKind(window);
        source = other ? other->GetWindow() : nullptr;
    }
    if (source && GetMeasWindowKind(source) == kind)
        window->CopySetupFrom(*source);
}

int CUIMainFrame::OpenDefaultWindow()
{
    if (!GetFirstChannelNode())
        return 0;
    if (!NewMeasurementFrame(MEAS_WINDOW_CONTINUOUS))
        return 0;
    // The program's own choice, no change of the user's: the task can be
    // saved or closed, but nothing asks to save it.
    EnableTaskItem(ID_MENU_SAVE_TASK_AS, true);
    EnableTaskItem(ID_MENU_CLOSE_TASK, true);
    if (!m_measuring)
    {
        wxCommandEvent start(wxEVT_MENU, ID_MENU_START);
        StartActiveWindow(start);
    }
    return 1;
}

// --- Closing ---

void CUIMainFrame::CloseMeasWindow(IMeasWindow* window, const wxString& reason, bool deleteRecord)
{
    size_t position = 0;
    CMeasWindowData* record = GetChildWindowNode(window, position);
    if (record)
    {
        const int group = record->GetGroup();
        const bool known = group == MEAS_WINDOW_GROUP_TRACE || group == MEAS_WINDOW_GROUP_OTHER;
        if (known)
        {
            window->StoreSetupInChannels(GetChannelList(), static_cast<int>(position));
            // Every stop of the closing window is on its way to the sensors
            // before the window that takes over sends its start.
            window->StopAcquisition(wxEmptyString);
        }
        const bool closingAll = reason == CLOSE_ALL_REASON;
        if (!closingAll)
        {
            IMeasWindow* successor = nullptr;
            for (const auto& other : m_measWindows)
            {
                if (other->GetWindow() && other->GetWindow() != window)
                {
                    successor = other->GetWindow();
                    break;
                }
            }
            if (successor)
            {
                successor->GetFrame()->Activate();
                ActivateMeasWindow(successor);
            }
        }
        if (known)
        {
            const int kind = record->GetWindowKind();
            window->CloseConfigDialogs();
            // Channels stopped and threads ended before the window goes.
            window->ShutDown();
            UncountOpenWindow(kind);
            DestroyChildFrame(position, deleteRecord);
        }
        else
        {
            HVLog::Error(wxT("No window found"));
        }
    }
    if (m_openWindowCount <= 0)
    {
        m_cascadeIndex = 0;
        m_windowsTiled = false;
    }
    else if (m_cascadeIndex > 0)
        --m_cascadeIndex;
    UpdateWindowMenuState(m_openWindowCount > 0);
    UpdateWindowMenu();
    UpdateStartStopControls();
    UpdateRecorderControls();
}

void CUIMainFrame::DestroyChildFrame(size_t position, bool deleteRecord)
{
    wxAuiMDIChildFrame* frame = nullptr;
    {
        CCSLock lock(CS_CATEGORY_WINDOW_LIST, m_windowListLock, "CUIMainFrame::DestroyChildFrame", __LINE__);
        if (position >= m_measWindows.size())
            return;
        frame = m_measWindows[position]->GetFrame();
        if (deleteRecord)
            m_measWindows.erase(m_measWindows.begin() + static_cast<std::ptrdiff_t>(position));
        else
            m_measWindows[position]->ForgetWindow();
    }
    if (!frame)
        return;
    frame->Unbind(wxEVT_DESTROY, &CUIMainFrame::OnMeasWindowDestroyed, this);
    // Outside the lock: the toolkit tells the other windows of the new
    // active tab at once. The tab goes now, the window object at the next
    // idle time, so a close that came from the window's own handler returns
    // into a window that still exists; a window a task load replaces goes
    // once the task's own windows stand.
    frame->Destroy();
    if (m_loadingTask)
        m_retiredWindows.Retire(frame);
}

void CUIMainFrame::OnMeasWindowDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    // A window destroyed behind the list's back leaves it (its children's
    // destroy events pass by here too).
    CCSLock lock(CS_CATEGORY_WINDOW_LIST, m_windowListLock, "CUIMainFrame::OnMeasWindowDestroyed", __LINE__);
    for (auto record = m_measWindows.begin(); record != m_measWindows.end(); ++record)
    {
        if ((*record)->GetWindow() && static_cast<wxObject*>((*record)->GetFrame()) == event.GetEventObject())
        {
            const int kind = (*record)->GetWindowKind();
            m_measWindows.erase(record);
            UncountOpenWindow(kind);
            return;
        }
    }
}

void CUIMainFrame::CloseAllMeasWindows()
{
    if (g_closingAllWindows)
        return;
    g_closingAllWindows = true;
    CDrawingHold oneDrawing(this);
    for (size_t position = 0; position < m_measWindows.size(); ++position)
    {
        if (IMeasWindow* window = m_measWindows[position]->GetWindow())
            CloseMeasWindow(window, CLOSE_ALL_REASON, false);
    }
    {
        CCSLock lock(CS_CATEGORY_WINDOW_LIST, m_windowListLock, "CUIMainFrame::CloseAllMeasWindows", __LINE__);
        m_measWindows.clear();
    }
    // A window switched to within a drain went with the others: its start
    // is dropped, and the drains end (with those of the stops above).
    m_startAfterDrain.End();
    UpdateWindowMenuState(false);
    UpdateWindowMenu();
    UpdateStartStopControls();
    UpdateRecorderControls();
    g_closingAllWindows = false;
}

// --- Stored configurations ---

void CUIMainFrame::FillChannelMeasConfigFromAvailableMeasWindows(CChannelNode* node)
{
    if (!node)
        return;
    CCSLock lock(CS_CATEGORY_WINDOW_LIST, m_windowListLock,
                 "CUIMainFrame::FillChannelMeasConfigFromAvailableMeasWindows", __LINE__);
    for (size_t position = 0; position < m_measWindows.size(); ++position)
    {
        if (IMeasWindow* window = m_measWindows[position]->GetWindow())
            window->StoreSetupInChannel(*node, static_cast<int>(position));
    }
}

IMeasConfigWindow* CUIMainFrame::GetMeasWindowAt(int position)
{
    CMeasWindowData* record = position >= 0 ? GetMeasWindowRecord(static_cast<size_t>(position)) : nullptr;
    IMeasWindow* window = record ? record->GetWindow() : nullptr;
    return window ? window->GetConfigWindow() : nullptr;
}

bool CUIMainFrame::AssignChannelSlot(int position, IMeasConfigChannel& node)
{
    CMeasWindowData* record = position >= 0 ? GetMeasWindowRecord(static_cast<size_t>(position)) : nullptr;
    return record && record->AssignChannelSlot(node, position);
}

IMeasConfigChannelList& CUIMainFrame::GetChannelList()
{
    static CEmptyChannelList empty;
    CChannelList* channels = m_channelManager ? m_channelManager->GetChannelList() : nullptr;
    if (channels)
        return *channels;
    return empty;
}

IMeasConfigWindow* CUIMainFrame::GetActiveMeasWindow()
{
    IMeasWindow* window = GetActiveMeasWindowEntry();
    return window ? window->GetConfigWindow() : nullptr;
}

std::vector<IMeasWindow*> CUIMainFrame::SnapshotMeasWindows()
{
    std::vector<IMeasWindow*> windows;
    CCSLock lock(CS_CATEGORY_WINDOW_LIST, m_windowListLock, "CUIMainFrame::SnapshotMeasWindows", __LINE__);
    for (const auto& record : m_measWindows)
        if (record->GetWindow())
            windows.push_back(record->GetWindow());
    return windows;
}

// --- The frame's settings dialogs ---

void CUIMainFrame::SetSettingsDialog(ESettingsDialog which, wxDialog* dialog)
{
    if (which >= 0 && which < SETTINGS_DIALOG_COUNT)
        m_settingsDialogs[which] = dialog;
    // While the trigger dialog is open, VISA channels leave the trigger level
    // the user edits alone.
    if (which == DIALOG_TRIGGER && m_sensorConfigureHost)
        m_sensorConfigureHost->SetTriggerDialogOpen(dialog != nullptr);
}

wxDialog* CUIMainFrame::GetSettingsDialog(ESettingsDialog which) const
{
    return which >= 0 && which < SETTINGS_DIALOG_COUNT ? m_settingsDialogs[which] : nullptr;
}

int CUIMainFrame::RunSettingsDialog(ESettingsDialog which, wxDialog* dialog)
{
    SetSettingsDialog(which, dialog);
    const int result = dialog->ShowModal();
    SetSettingsDialog(which, nullptr);
    dialog->Destroy();
    return result;
}
