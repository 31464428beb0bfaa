// Loading and saving the set-up as task files: the save question, the load
// with its messages, the kept set-up "_currtsk.tmp" and the recent files.
#include "UIMainFrame.h"

#include "AfterNextFrame.h"
#include "DrawingHold.h"
#include "FileChooser.h"
#include "HVLog.h"
#include "LLChannelManager.h"
#include "MainFrameIds.h"
#include "MainFrameTaskFileHost.h"
#include "MessageBoxes.h"
#include "TaskFile.h"
#include "UIStatusBar.h"
#include "WritableTaskPath.h"

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

namespace
{
// Message of the message catalogue for a task file that cannot be loaded.
constexpr int MESSAGE_TASK_FILE_DAMAGED = 85;

// The full path with links resolved when the file is there; made absolute
// and normalised otherwise.
wxString CanonicalTaskPath(const wxString& path)
{
    if (char* resolved = ::realpath(path.fn_str(), nullptr))
    {
        const wxString canonical(resolved, *wxConvFileName);
        std::free(resolved);
        return canonical;
    }
    wxFileName file(path);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return file.GetFullPath();
}

// The one box of a refused file: its path and the real reason. A file too
// old for the program is not damaged and is not called so.
void TellRefusedTaskFile(const CTaskFile& taskFile, const wxString& path, wxWindow* parent)
{
    wxFileName file(path);
    file.MakeAbsolute();
    const wxString detail = file.GetFullPath() + wxS(": ") + taskFile.GetFailure();
    if (taskFile.IsRefusedAsOld())
        ShowMessageBoxEx(TASK_FILE_OLD_VERSION_TEXT + (wxS("\n") + detail + wxS(".")), wxS("Message"),
                         wxOK | wxICON_EXCLAMATION, parent);
    else
        ShowErrorMessageDetail(MESSAGE_TASK_FILE_DAMAGED, parent, PRODUCT_TITLE, wxS("\n\n") + detail);
}

// One message for every sensor of a loaded task that is not connected.
void TellAbsentSensors(const wxArrayString& sensors, wxWindow* parent)
{
    if (sensors.empty())
        return;
    wxString text = wxS("These sensors of the task are not connected:\n");
    for (const wxString& sensor : sensors)
        text += wxS("\n    ") + sensor;
    text += wxS("\n\nTheir measurements stay unbound; saving the task keeps them as they were.");
    ShowMessageBoxEx(text, PRODUCT_TITLE, wxOK | wxICON_INFORMATION, parent);
}
} // namespace

bool CUIMainFrame::IsKeptSetUp(const wxString& path) const
{
    return !path.empty() &&
           CanonicalTaskPath(path) == CanonicalTaskPath(GetTaskFilesDirectory() + CURRENT_TASK_FILE_NAME);
}

CTaskWindowBlocks& CUIMainFrame::GetTaskWindowBlocks()
{
    return m_taskFileHost->GetWindowBlocks();
}

void CUIMainFrame::EnableTaskItem(int id, bool enable)
{
    if (m_menuBar && m_menuBar->FindItem(id))
        m_menuBar->Enable(id, enable);
    if (m_toolBar && m_toolBar->FindById(id))
        m_toolBar->EnableTool(id, enable);
}

void CUIMainFrame::TakeTaskFolderOf(const wxString& path)
{
    m_defaultTaskFolder = wxFileName(path).GetPathWithSep(wxPATH_NATIVE);
}

int CUIMainFrame::AskSaveModifiedTask(bool withCancel)
{
    if (!m_taskModified)
        return wxYES;
    const wxString question = wxS("Taskfile was modified.\n\n"
                                  "Do you want to save the modified file?\n\n"
                                  "Click 'Cancel' to abort the operation.\n");
    const long buttons = wxYES_NO | (withCancel ? wxCANCEL : 0) | wxICON_EXCLAMATION;
    const int answer = ShowMessageBoxEx(question, PRODUCT_TITLE, buttons, this);
    if (answer == wxCANCEL)
        return wxCANCEL;
    if (answer == wxYES)
    {
        wxString path = m_lastTaskFile;
        if (path.empty())
        {
            SFileChooserRequest request;
            request.Title = wxS("Save Modified Task");
            request.Folder = m_defaultTaskFolder;
            request.Wildcard = TASK_FILE_WILDCARD;
            request.Style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
            request.DefaultExtension = TASK_FILE_EXTENSION;
            path = ChooseFile(request, this);
            if (path.empty())
                return wxCANCEL;
        }
        // A file the user may not write is kept as it is: they are told and
        // may save under another name.
        path = ChooseWritableTaskPath(path, this);
        if (path.empty())
            return wxCANCEL;
        // A save that did not happen (declined over the start-up file, or
        // failed with its error box) leaves the task as it was.
        if (CTaskFile().Save(path, *m_taskFileHost) != TASK_FILE_OK)
            return wxCANCEL;
        m_lastTaskFile = path;
    }
    if (!m_lastTaskFile.empty())
        TakeTaskFolderOf(m_lastTaskFile);
    SetTaskModified(false);
    // Declined: no more questions, but the changes are not in the file.
    m_unsavedChanges = answer == wxNO;
    AddRecentTaskFile();
    return answer == wxNO ? wxNO : wxYES;
}

void CUIMainFrame::KeepDeclinedChanges(int saveAnswer)
{
    // The set-up whose saving was declined is still on screen: it differs
    // from its file as before, and a later command asks again.
    if (saveAnswer == wxNO)
        SetTaskModified(true);
}

bool CUIMainFrame::LoadTaskFile(const wxString& path, bool openDefaultWindow)
{
    int saveAnswer = wxYES;
    while (m_taskModified)
    {
        const int answer = ShowMessageBoxEx(wxS("Do you want to save the current task?"), PRODUCT_TITLE,
                                            wxYES_NO | wxCANCEL | wxICON_EXCLAMATION, this);
        if (answer == wxCANCEL)
            return false;
        if (answer == wxYES)
            SaveTaskWithChooser(false);
        else
        {
            SetTaskModified(false);
            m_unsavedChanges = true;
            saveAnswer = wxNO;
        }
    }

    // A window switched to within a drain starts before the load: the load
    // replaces it, or, refused, leaves it measuring.
    m_startAfterDrain.StartNow();
    SetLoadingTask(true);
    const bool keptSetUp = IsKeptSetUp(path);
    bool loaded = false;
    wxArrayString absentSensors;
    if (!path.empty() && !wxFileName::Exists(path))
    {
        // Not there at all: a file is not damaged for missing.
        if (!keptSetUp)
        {
            wxFileName file(path);
            file.MakeAbsolute();
            ShowMessageBoxEx(file.GetFullPath() + wxS(" was not found."), PRODUCT_TITLE,
                             wxOK | wxCENTRE | wxICON_EXCLAMATION, this);
        }
    }
    else if (!path.empty())
    {
        CTaskFile taskFile;
        // The old windows stand still meanwhile: the cursor says that the
        // program works, until the new windows are on screen.
        wxBeginBusyCursor();
        {
            // The windows of the task before stay on screen until the
            // task's own stand complete; then they are drawn once.
            CDrawingHold oneDrawing(this);
            // The windows of the task are built while the sensors of the
            // one before send their last results.
            CLLChannelManager::CDeferredDrains drainsMeanwhile(GetChannelManager());
            m_loadDrawsWindows = true;
            loaded =
                taskFile.VerifyCRC(path) == TASK_FILE_OK && taskFile.Load(path, *m_taskFileHost) == TASK_FILE_OK;
            m_loadDrawsWindows = false;
        }
        // The windows are drawn in the main window's next frame; a box that
        // follows comes with the ordinary cursor (its own loop draws them).
        if (loaded && taskFile.GetAbsentSensors().empty())
            AfterNextFrame(this, [] { wxEndBusyCursor(); });
        else
            wxEndBusyCursor();
        if (!loaded && !keptSetUp)
            TellRefusedTaskFile(taskFile, path, this);
        // The kept set-up brought back at start tells its absent sensors as
        // File > Open does: their measurements wait under the task's names.
        if (loaded)
            absentSensors = taskFile.GetAbsentSensors();
    }
    // A load that failed never got to clear the flag; the windows must not
    // wait for a load that is over.
    SetLoadingTask(false);

    if (loaded)
    {
        if (!keptSetUp)
        {
            wxFileName file(path);
            file.MakeAbsolute();
            m_lastTaskFile = file.GetFullPath();
            TakeTaskFolderOf(m_lastTaskFile);
            EnableTaskItem(ID_MENU_CLOSE_TASK, true);
            SetTaskModified(false);
            AddRecentTaskFile();
        }
        else if (m_keptSetUpUnsaved)
        {
            // The kept set-up holds changes its task file lacks, or was
            // never saved at all: it comes back marked, and a plain Save
            // must not take it for the file.
            SetTaskModified(true);
        }
        m_keptSetUpUnsaved = false;
        EnableTaskItem(ID_MENU_SAVE_TASK_AS, true);
    }
    else if (openDefaultWindow)
    {
        // The program's own set-up, loaded from no file: a save question
        // must not write it into the last task file.
        m_lastTaskFile.clear();
        m_keptSetUpUnsaved = false;
        OpenDefaultWindow();
    }
    else
    {
        // Nothing was replaced: the set-up on screen keeps its name and,
        // should the user have declined to save it above, its mark.
        KeepDeclinedChanges(saveAnswer);
    }
    RefreshChannelFrequencies();
    if (m_statusBar)
        m_statusBar->UpdateTaskName();
    // Told once the set-up stands, so the box's own event loop meets no
    // half-loaded window.
    TellAbsentSensors(absentSensors, this);
    return loaded;
}

int CUIMainFrame::SaveCurrentTask()
{
    // A task-file folder that could not be made was told at start-up; when
    // it still cannot be made, the set-up is not kept, without a word more.
    if (HasUnusableFolder(m_unusableFolders, EKeptFolder::Data) && !MakeFolderPath(GetTaskFilesDirectory(), 0777))
        return TASK_FILE_FAILED;
    EnsureTaskDirectory(wxEmptyString);
    return CTaskFile().Save(GetTaskFilesDirectory() + CURRENT_TASK_FILE_NAME, *m_taskFileHost);
}

void CUIMainFrame::AddRecentTaskFile()
{
    if (!m_lastTaskFile.empty())
    {
        // Letter case tells two files apart here: only the same path is
        // replaced.
        auto& list = m_recentTaskFiles;
        const auto kept = std::remove_if(list.begin(), list.end(), [this](const wxString& entry)
                                         { return entry.empty() || entry == m_lastTaskFile; });
        // The toolkit's array refuses an empty range at its end (a full
        // list of other files leaves nothing to erase).
        if (kept != list.end())
            list.erase(kept, list.end());
        list.insert(list.begin(), m_lastTaskFile);
        list.resize(RECENT_TASK_COUNT);
    }
    UpdateRecentTaskMenu();
}
