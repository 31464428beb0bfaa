#include "MainFrameTaskFileHost.h"

#include "LLChannelManager.h"
#include "MeasWindow.h"
#include "MeasWindowEvents.h"
#include "MeasWindowList.h"
#include "MessageBoxes.h"
#include "TaskFile.h"
#include "UIMainFrame.h"
#include "UIStatusBar.h"

#include <wx/aui/tabmdi.h>

CChannelList* CMainFrameTaskFileHost::GetTaskChannelList()
{
    CLLChannelManager* manager = m_frame.GetChannelManager();
    return manager ? manager->GetChannelList() : nullptr;
}

wxString CMainFrameTaskFileHost::MakeChannelNameUnique(CChannelNode* node, const wxString& name)
{
    return m_frame.MakeChannelNameUnique(node, name);
}

wxString CMainFrameTaskFileHost::GetFreeChannelName(const wxArrayString& reserved)
{
    return m_frame.GetFreeChannelName(reserved);
}

void CMainFrameTaskFileHost::ChannelAssignmentLoaded()
{
    if (CUIStatusBar* statusBar = m_frame.GetUIStatusBar())
        statusBar->UpdateSensorSymbols(GetTaskChannelList());
    m_frame.UpdateZeroChannelMenu();
}

CGlobalConfig* CMainFrameTaskFileHost::GetGlobalConfig()
{
    return m_frame.GetGlobalConfig();
}

void CMainFrameTaskFileHost::SetMasterTriggerChannel(const wxString& name)
{
    m_frame.GetGlobalConfig()->SetText(name);
}

bool CMainFrameTaskFileHost::IsMeasuring() const
{
    return m_frame.IsMeasuring();
}

void CMainFrameTaskFileHost::SetMeasuring(bool measuring)
{
    m_frame.SetMeasuring(measuring);
}

wxString CMainFrameTaskFileHost::GetStartupUserFile() const
{
    return m_frame.GetStartupUserFile();
}

bool CMainFrameTaskFileHost::ConfirmStartupFileOverwrite()
{
    return ShowMessageBoxStyled(TASK_FILE_STARTUP_OVERWRITE_TEXT, wxS("Attention"),
                                wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxYES;
}

void CMainFrameTaskFileHost::TellSaveFailed(const wxString& path, const wxString& reason)
{
    ShowMessageBoxStyled(TaskFileSaveErrorText(path, reason), wxS("Error"), wxOK | wxICON_ERROR);
}

wxColour CMainFrameTaskFileHost::GetSchemeColour(int id) const
{
    const CColourScheme* scheme = CColourScheme::GetScheme();
    return scheme ? scheme->GetColour(id) : CColourScheme::GetDefaultColour(id);
}

void CMainFrameTaskFileHost::SetSchemeColour(int id, const wxColour& colour)
{
    if (CColourScheme* scheme = CColourScheme::GetScheme())
        scheme->SetColour(id, colour);
}

CColourScheme::CustomColours& CMainFrameTaskFileHost::GetCustomColours()
{
    CColourScheme* scheme = CColourScheme::GetScheme();
    return scheme ? scheme->GetCustomColours() : m_spareCustomColours;
}

IMeasWindow* CMainFrameTaskFileHost::WindowAt(int index) const
{
    const CMeasWindowData* record = index >= 0 ? m_frame.GetMeasWindowRecord(static_cast<size_t>(index)) : nullptr;
    return record ? record->GetWindow() : nullptr;
}

int CMainFrameTaskFileHost::GetMeasWindowCount() const
{
    return static_cast<int>(m_frame.GetMeasWindowCount());
}

int CMainFrameTaskFileHost::GetMeasWindowGroup(int index) const
{
    const CMeasWindowData* record = index >= 0 ? m_frame.GetMeasWindowRecord(static_cast<size_t>(index)) : nullptr;
    return record && record->GetWindow() ? record->GetGroup() : 0;
}

int CMainFrameTaskFileHost::GetMeasWindowKind(int index) const
{
    const CMeasWindowData* record = index >= 0 ? m_frame.GetMeasWindowRecord(static_cast<size_t>(index)) : nullptr;
    return record ? record->GetWindowKind() : 0;
}

int CMainFrameTaskFileHost::GetActiveMeasWindowIndex() const
{
    IMeasWindow* active = m_frame.GetActiveMeasWindowEntry();
    for (int index = 0; active && index < GetMeasWindowCount(); ++index)
        if (WindowAt(index) == active)
            return index;
    return -1;
}

std::vector<int> CMainFrameTaskFileHost::GetMeasWindowTabOrder() const
{
    // The notebook's pages are the tabs, in the order the user left them.
    const int count = GetMeasWindowCount();
    std::vector<int> order;
    std::vector<bool> placed(static_cast<size_t>(count), false);
    if (wxAuiMDIClientWindow* tabs = m_frame.GetClientWindow())
    {
        for (size_t page = 0; page < tabs->GetPageCount(); ++page)
        {
            for (int index = 0; index < count; ++index)
            {
                IMeasWindow* window = WindowAt(index);
                if (!placed[static_cast<size_t>(index)] && window && window->GetFrame() == tabs->GetPage(page))
                {
                    order.push_back(index);
                    placed[static_cast<size_t>(index)] = true;
                }
            }
        }
    }
    // A window without a tab (none is expected) comes after the tabs.
    for (int index = 0; index < count; ++index)
        if (!placed[static_cast<size_t>(index)])
            order.push_back(index);
    return order;
}

void CMainFrameTaskFileHost::CloseAllMeasWindows()
{
    m_frame.CloseAllMeasWindows();
}

void CMainFrameTaskFileHost::SetTaskLoading(bool loading)
{
    m_frame.SetLoadingTask(loading);
}

void CMainFrameTaskFileHost::UpdateWindowMenuState()
{
    m_frame.UpdateWindowMenuState(m_frame.GetMeasWindowCount() > 0);
}

void CMainFrameTaskFileHost::ActivateMeasWindow(int index, bool active)
{
    IMeasWindow* window = WindowAt(index);
    if (!window)
        return;
    wxAuiMDIChildFrame* child = window->GetFrame();
    if (!active)
    {
        wxActivateEvent deactivated(wxEVT_ACTIVATE, false, child->GetId());
        deactivated.SetEventObject(child);
        child->GetEventHandler()->ProcessEvent(deactivated);
        return;
    }
    // The tab is selected (the window hears of it as from a click); the
    // main window then makes it the measuring one at once rather than when
    // the window's queued notice arrives.
    child->Activate();
    wxCommandEvent activated(wxEVT_BUTTON, NOTIFY_FRAME_WINDOW_ACTIVATED);
    activated.SetInt(1);
    activated.SetEventObject(child);
    m_frame.GetEventHandler()->ProcessEvent(activated);
}

void CMainFrameTaskFileHost::MaximizeMeasWindow(int index)
{
    if (IMeasWindow* window = WindowAt(index))
        window->GetFrame()->Maximize(true);
}

bool CMainFrameTaskFileHost::AreMeasWindowsTiled() const
{
    return m_frame.AreMeasWindowsTiled();
}

void CMainFrameTaskFileHost::TileMeasWindows()
{
    m_frame.TileMeasWindows();
}

void CMainFrameTaskFileHost::UpdateChannelDependentControls()
{
    m_frame.UpdateChannelDependentControls();
}

void CMainFrameTaskFileHost::NotifyOnTriggerLevelChange(const wxArrayString& channelNames)
{
    if (!channelNames.empty())
        m_frame.NotifyOnTriggerLevelChange(static_cast<int>(channelNames.size()), &channelNames[0]);
}

void CMainFrameTaskFileHost::UpdateWindowMenu()
{
    m_frame.UpdateWindowMenu();
}

void CMainFrameTaskFileHost::UpdateStartStopControls()
{
    m_frame.UpdateStartStopControls();
}

void CMainFrameTaskFileHost::RefreshMeasWindowColours()
{
    m_frame.RefreshMeasWindowColours();
}

void CMainFrameTaskFileHost::RefreshChannelFrequencies()
{
    m_frame.RefreshChannelFrequencies();
}
