// The File menu's task commands: New (one per starting window kind), Open,
// Save, Save As, Close Task and the recent task files.
#include "UIMainFrame.h"

#include "ChannelList.h"
#include "DrawingHold.h"
#include "FileChooser.h"
#include "LLChannelManager.h"
#include "MainFrameIds.h"
#include "MainFrameTaskFileHost.h"
#include "MessageBoxes.h"
#include "ProgramPictures.h"
#include "TaskFile.h"
#include "UIStatusBar.h"
#include "WritableTaskPath.h"

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace
{
struct SNewTaskCommand
{
    int Id;
    int Kind;
    const wxChar* Label;
    EProgramPicture Picture;
};

const SNewTaskCommand NEW_TASK_COMMANDS[] = {
    {ID_MENU_NEW_TRACE, MEAS_WINDOW_TRACE, wxS("&Trace Window"), PICTURE_TRACE},
    {ID_MENU_NEW_STATISTICS, MEAS_WINDOW_STATISTICS, wxS("&Statistics Window"), PICTURE_STATISTICS},
    {ID_MENU_NEW_CONTINUOUS, MEAS_WINDOW_CONTINUOUS, wxS("&Continuous Window"), PICTURE_CONTINUOUS},
    {ID_MENU_NEW_GATED, MEAS_WINDOW_GATED, wxS("&Gated Window"), PICTURE_GATED},
    {ID_MENU_NEW_BURST_AVERAGE, MEAS_WINDOW_BURST, wxS("&Burst Average Window"), PICTURE_BURST_AVERAGE},
    {ID_MENU_NEW_TIMESLOT, MEAS_WINDOW_TIMESLOT, wxS("T&imeslot Window"), PICTURE_TIMESLOT},
};
} // namespace

void CUIMainFrame::BindTaskCommands()
{
    Bind(wxEVT_MENU, &CUIMainFrame::OnNewTask, this, ID_TOOL_NEW_TASK);
    for (const SNewTaskCommand& command : NEW_TASK_COMMANDS)
        Bind(wxEVT_MENU, &CUIMainFrame::OnNewTaskOfKind, this, command.Id);
    Bind(wxEVT_MENU, &CUIMainFrame::OnOpenTask, this, ID_MENU_OPEN_TASK);
    Bind(wxEVT_MENU, &CUIMainFrame::OnOpenTask, this, ID_TOOL_LOAD_TASK);
    Bind(wxEVT_MENU, &CUIMainFrame::OnSaveTask, this, ID_MENU_SAVE_TASK);
    Bind(wxEVT_MENU, &CUIMainFrame::OnSaveTask, this, ID_MENU_SAVE_TASK_AS);
    Bind(wxEVT_MENU, &CUIMainFrame::OnSaveTask, this, ID_TOOL_SAVE_TASK);
    Bind(wxEVT_MENU, &CUIMainFrame::OnCloseTask, this, ID_MENU_CLOSE_TASK);
    Bind(wxEVT_MENU, &CUIMainFrame::OnRecentTaskFile, this, ID_MENU_RECENT_TASK_FIRST, ID_MENU_RECENT_TASK_LAST);
}

void CUIMainFrame::OnNewTask(wxCommandEvent&)
{
    // The File menu's submenu belongs to the menu bar; the tool pops up a
    // menu of its own with the same commands.
    wxMenu kinds;
    for (const SNewTaskCommand& command : NEW_TASK_COMMANDS)
    {
        auto* item = new wxMenuItem(&kinds, command.Id, command.Label);
        item->SetBitmap(GetProgramPicture(command.Picture));
        kinds.Append(item);
    }
    PopupMenu(&kinds, wxPoint(0, 25));
}

void CUIMainFrame::OnNewTaskOfKind(wxCommandEvent& event)
{
    if (AskSaveModifiedTask(true) == wxCANCEL)
        return;
    int kind = MEAS_WINDOW_NONE;
    for (const SNewTaskCommand& command : NEW_TASK_COMMANDS)
        if (command.Id == event.GetId())
            kind = command.Kind;
    bool opened = false;
    {
        CDrawingHold oneDrawing(this);
        wxCommandEvent close(wxEVT_MENU, ID_MENU_CLOSE_TASK);
        OnCloseTask(close);
        if (kind != MEAS_WINDOW_TRACE)
            ResetWindowCount(kind);
        opened = NewMeasurementFrame(static_cast<unsigned>(kind)) != nullptr;
    }
    if (opened)
        SetTaskModified(true);
}

namespace
{
// A load holds the GUI thread for a while: what the file chooser covered is
// painted first, or the chooser stays on screen, frozen. User input and
// timers wait for the load.
void PaintAwayClosedChooser(wxWindow* frame)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop || loop->IsYielding() || !frame->IsShownOnScreen())
        return;
    frame->Update();
    loop->YieldFor(wxEVT_CATEGORY_UI);
    frame->Update();
}
} // namespace

void CUIMainFrame::OnOpenTask(wxCommandEvent&)
{
    const int saveAnswer = AskSaveModifiedTask(true);
    if (saveAnswer == wxCANCEL)
        return;
    SFileChooserRequest request;
    request.Title = wxS("Open Task");
    request.Folder = m_defaultTaskFolder;
    request.Wildcard = TASK_FILE_WILDCARD;
    request.Style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    const wxString path = ChooseFile(request, this);
    if (path.empty())
    {
        KeepDeclinedChanges(saveAnswer);
        return;
    }
    TakeTaskFolderOf(path);
    PaintAwayClosedChooser(this);
    // The task takes the file's name only when it loaded; a file that is
    // missing or damaged leaves the set-up on screen as it was.
    if (!LoadTaskFile(path, false))
        KeepDeclinedChanges(saveAnswer);
}

void CUIMainFrame::OnSaveTask(wxCommandEvent& event)
{
    const bool saveAs = event.GetId() == ID_MENU_SAVE_TASK_AS;
    if (!saveAs && !m_taskModified)
        return;
    SaveTaskWithChooser(saveAs);
}

bool CUIMainFrame::SaveTaskWithChooser(bool saveAs)
{
    SFileChooserRequest request;
    request.Title = saveAs ? wxS("Save Task As") : wxS("Save Task");
    request.Folder = m_defaultTaskFolder;
    if (!saveAs && !m_lastTaskFile.empty())
        request.FileName = wxFileName(m_lastTaskFile).GetFullName();
    request.Wildcard = TASK_FILE_WILDCARD;
    request.Style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    request.DefaultExtension = TASK_FILE_EXTENSION;
    const wxString path = ChooseWritableTaskPath(ChooseFile(request, this), this);
    if (path.empty())
        return false;
    // Declined or failed (with its error box): the task stays as it was.
    if (CTaskFile().Save(path, *m_taskFileHost) != TASK_FILE_OK)
        return false;
    m_lastTaskFile = path;
    SetTaskModified(false);
    TakeTaskFolderOf(path);
    EnableTaskItem(ID_MENU_SAVE_TASK_AS, true);
    EnableTaskItem(ID_MENU_CLOSE_TASK, true);
    AddRecentTaskFile();
    return true;
}

void CUIMainFrame::OnCloseTask(wxCommandEvent&)
{
    if (AskSaveModifiedTask(true) == wxCANCEL)
        return;
    CloseAllMeasWindows();
    // The task's sensors that are not connected belong to it: a set-up
    // started afresh neither lists nor saves them.
    if (CChannelList* list = m_channelManager->GetChannelList())
        list->TakeOutAbsentNodes({});
    m_lastTaskFile.clear();
    if (m_statusBar)
        m_statusBar->UpdateTaskName();
    for (int id : {ID_MENU_CLOSE_TASK, ID_MENU_SAVE_TASK_AS, ID_MENU_SAVE_TASK, ID_TOOL_SAVE_TASK})
        EnableTaskItem(id, false);
    UpdateChannelDependentControls();
    if (m_statusBar)
        m_statusBar->UpdateSensorSymbols(m_channelManager->GetChannelList());
}

void CUIMainFrame::OnRecentTaskFile(wxCommandEvent& event)
{
    // The item's id gives the entry: a label cannot carry every path
    // unchanged (the menu takes "&" as a mnemonic).
    const int index = event.GetId() - ID_MENU_RECENT_TASK_FIRST;
    if (index < 0 || index >= static_cast<int>(m_recentTaskFiles.size()) || m_recentTaskFiles[index].empty())
        return;
    const wxString path = m_recentTaskFiles[index];
    if (!wxFileName::FileExists(path))
    {
        ShowMessageBoxEx(path + wxS(" was not found."), PRODUCT_TITLE, wxOK | wxICON_EXCLAMATION, this);
        m_recentTaskFiles[index].clear();
        UpdateRecentTaskMenu();
        return;
    }
    const int saveAnswer = AskSaveModifiedTask(true);
    if (saveAnswer == wxCANCEL)
    {
        if (m_statusBar)
            m_statusBar->UpdateTaskName();
        return;
    }
    // A file that fails its check leaves the open task as it is.
    if (!LoadTaskFile(path, false))
        KeepDeclinedChanges(saveAnswer);
}
