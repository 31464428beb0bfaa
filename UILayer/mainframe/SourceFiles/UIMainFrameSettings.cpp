// The main window's settings that outlive a run, and the task-file folder.
#include "DialogFrame.h"
#include "FolderCreation.h"
#include "FramePlaceOnScreen.h"
#include "MainFrameIds.h"
#include "MessageBoxes.h"
#include "RecentTaskLabel.h"
#include "UIMainFrame.h"
#include "UIMainFrameApp.h"
#include "UserDataFolder.h"
#include "WindowGeometry.h"

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/thread.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <climits>

namespace
{
// Place and size of the main window when nothing (usable) is stored.
const wxRect DEFAULT_FRAME(0, 0, 1028, 738);

// A stored number as an int; one outside the int range counts as missing.
int ReadInt(const wxFileConfig& store, const wxString& key, int defaultValue)
{
    const long value = store.ReadLong(key, defaultValue);
    if (value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return static_cast<int>(value);
}

wxString HistoryKey(int index)
{
    return wxString::Format(wxS("/MEVA/History/TaskFile%02d"), index);
}

// Transparency costs drawing time: on a current system it is on by default
// only with at least two processors.
bool DefaultUseAlpha()
{
    int major = 0;
    wxGetOsVersion(&major);
    if (major >= 6)
        return wxThread::GetCPUCount() >= 2;
    return true;
}

// A default set-up shipped with the program: the candidate's file name in
// the program folder's "TaskFiles" folder, when it exists.
wxString ShippedTaskFile(const wxString& candidate)
{
    const wxString name = wxFileName(candidate).GetFullName();
    if (name.empty())
        return wxEmptyString;
    const wxString shipped = CUIMainFrameApp::GetExecutableDirectory() + wxS("/TaskFiles/") + name;
    return wxFileName::FileExists(shipped) ? shipped : wxString();
}
} // namespace

int CUIMainFrame::LoadSettings()
{
    if (!m_settingsStore)
        return -1;
    wxFileConfig& store = *m_settingsStore;
    const bool useAlphaDefault = DefaultUseAlpha();

    m_windowMaximized = store.ReadBool(wxS("/MEVA/WindowMaximized"), false);
    m_windowIconized = store.ReadBool(wxS("/MEVA/WindowIconized"), false);
    m_hasLogWindow = store.ReadBool(wxS("/MEVA/HasLogWindow"), false);
    const wxRect storedFrame(ReadInt(store, wxS("/MEVA/WindowPosX"), DEFAULT_FRAME.x),
                             ReadInt(store, wxS("/MEVA/WindowPosY"), DEFAULT_FRAME.y),
                             ReadInt(store, wxS("/MEVA/WindowSizeX"), DEFAULT_FRAME.width),
                             ReadInt(store, wxS("/MEVA/WindowSizeY"), DEFAULT_FRAME.height));
    // The members take the fitted values, so that a stored value that fits
    // no display is never written back (also not by a close while iconized).
    const wxRect frame = FitFrameToDisplays(storedFrame, DEFAULT_FRAME, GetDisplayAreas());
    m_windowPosX = frame.x;
    m_windowPosY = frame.y;
    m_windowSizeX = frame.width;
    m_windowSizeY = frame.height;
    m_defaultTaskFolder = store.Read(wxS("/MEVA/DefaultTaskDir"), wxEmptyString);
    m_lastTaskFile = store.Read(wxS("/MEVA/LastTaskFile"), wxEmptyString);
    m_keptSetUpUnsaved = store.ReadBool(wxS("/MEVA/LastTaskModified"), false);
    m_startupMode = static_cast<int>(store.ReadLong(wxS("/MEVA/StartupMode"), STARTUP_MODE_LAST_ACTIVE));
    m_startupUserFile = store.Read(wxS("/MEVA/StartupUserFile"), wxEmptyString);
    m_useAlpha = store.ReadBool(wxS("/MEVA/UseAlpha"), useAlphaDefault);

    Move(m_windowPosX, m_windowPosY);
    SetSize(wxDefaultCoord, wxDefaultCoord, m_windowSizeX, m_windowSizeY, wxSIZE_USE_EXISTING);
    Maximize(m_windowMaximized);
    if (m_windowIconized)
        Iconize(true);

    for (int n = 0; n < RECENT_TASK_COUNT; ++n)
        store.Read(HistoryKey(n), &m_recentTaskFiles[n]);
    return 0;
}

void CUIMainFrame::InitFromSettings()
{
    LoadSettings();
    UpdateRecentTaskMenu();

    // The start-up mode's choice is made also when the command line names a
    // task: should that one not open, the program comes up with the choice
    // (the default window of mode 2 then drops the last task file).
    m_startupChoice.clear();
    if (m_startupMode == STARTUP_MODE_LAST_ACTIVE || m_startupMode == STARTUP_MODE_USER_DEFINED)
    {
        EnsureTaskDirectory(wxEmptyString);
        const wxString candidate = m_startupMode == STARTUP_MODE_USER_DEFINED
                                       ? m_startupUserFile
                                       : GetTaskFilesDirectory() + CURRENT_TASK_FILE_NAME;
        if (!candidate.empty() && wxFileName::FileExists(candidate))
            m_startupChoice = candidate;
        else
            m_startupChoice = ShippedTaskFile(candidate);
    }
    if (CUIMainFrameApp::GetStartupTaskFile().empty())
    {
        CUIMainFrameApp::SetStartupTaskFile(m_startupChoice);
        if (m_startupMode == STARTUP_MODE_DEFAULT)
            m_lastTaskFile.clear();
    }
    m_secondTimer.Start(1000, wxTIMER_CONTINUOUS);
}

void CUIMainFrame::ShowWhenStarted(std::chrono::milliseconds longestWait)
{
    m_firstShow.Begin(longestWait);
    // A window that comes up maximised is laid out at its maximised size
    // before the start builds its windows, not first at its normal size.
    if (m_windowMaximized && m_firstShow.IsWaiting())
        TakeMaximizedSizeBeforeShow(*this);
}

int CUIMainFrame::SaveSettings(bool keptSetUpWritten)
{
    m_windowMaximized = IsMaximized();
    m_windowIconized = IsIconized();
    if (!m_windowIconized)
    {
        const wxPoint position = GetFramePlaceOnScreen(*this);
        const wxSize size = GetSize();
        m_windowPosX = position.x;
        m_windowPosY = position.y;
        m_windowSizeX = size.x;
        m_windowSizeY = size.y;
    }
    // The program has no log window.
    m_hasLogWindow = false;

    if (m_settingsStore)
    {
        wxFileConfig& store = *m_settingsStore;
        store.Write(wxS("/MEVA/WindowMaximized"), m_windowMaximized);
        store.Write(wxS("/MEVA/WindowIconized"), m_windowIconized);
        store.Write(wxS("/MEVA/HasLogWindow"), m_hasLogWindow);
        store.Write(wxS("/MEVA/WindowPosX"), static_cast<long>(m_windowPosX));
        store.Write(wxS("/MEVA/WindowPosY"), static_cast<long>(m_windowPosY));
        store.Write(wxS("/MEVA/WindowSizeX"), static_cast<long>(m_windowSizeX));
        store.Write(wxS("/MEVA/WindowSizeY"), static_cast<long>(m_windowSizeY));
        store.Write(wxS("/MEVA/DefaultTaskDir"), m_defaultTaskFolder);
        // The name and mark go with the kept set-up: when it could not be
        // written, the kept file still holds the set-up of the names stored.
        if (keptSetUpWritten)
        {
            store.Write(wxS("/MEVA/LastTaskFile"), m_lastTaskFile);
            // Whether the set-up kept at the close differs from that file,
            // or, unnamed, holds changes that were never saved (declined at
            // the close, or closed without a question).
            store.Write(wxS("/MEVA/LastTaskModified"),
                        m_taskModified ||
                            (m_unsavedChanges && (!m_lastTaskFile.empty() || !m_measWindows.empty())));
        }
        store.Write(wxS("/MEVA/StartupMode"), static_cast<long>(m_startupMode));
        store.Write(wxS("/MEVA/StartupUserFile"), m_startupUserFile);
        store.Write(wxS("/MEVA/UseAlpha"), m_useAlpha);
        for (int n = 0; n < RECENT_TASK_COUNT; ++n)
            store.Write(HistoryKey(n), m_recentTaskFiles[n]);
    }
    return 0;
}

wxString CUIMainFrame::GetTaskFilesDirectory() const
{
    return GetUserDataDirectory() + wxS("TaskFiles") + wxFILE_SEP_PATH;
}

void CUIMainFrame::EnsureTaskDirectory(const wxString& folder)
{
    // Not reported here: the start-up check tells of the task-file folder.
    MakeFolderPath(folder.empty() ? GetTaskFilesDirectory() : folder, 0777);
}

void CUIMainFrame::CheckDataFolder()
{
    SFolderFailure failure;
    if (!MakeFolderPath(GetUserDataFolder(), 0777, &failure) ||
        !MakeFolderPath(GetTaskFilesDirectory(), 0777, &failure))
        m_unusableFolders.push_back({EKeptFolder::Data, failure});
}

void CUIMainFrame::ReportUnusableFolders()
{
    if (m_closing || m_unusableFolders.empty())
        return;
    ShowErrorMessageDetail(MESSAGE_FOLDER_CANNOT_BE_CREATED, this, PRODUCT_TITLE,
                           DescribeUnusableFolders(m_unusableFolders));
}

void CUIMainFrame::UpdateRecentTaskMenu()
{
    if (!m_recentTaskMenu)
        return;
    while (m_recentTaskMenu->GetMenuItemCount() > 0)
        m_recentTaskMenu->Destroy(m_recentTaskMenu->FindItemByPosition(0));
    // The item of entry n has the id 8246 + n, whatever entries are empty;
    // the id names the entry, the label only shows it (shortened).
    for (int n = 0; n < RECENT_TASK_COUNT && n < static_cast<int>(m_recentTaskFiles.size()); ++n)
    {
        if (!m_recentTaskFiles[n].empty())
            m_recentTaskMenu->Append(ID_MENU_RECENT_TASK_FIRST + n, MakeRecentTaskLabel(n + 1, m_recentTaskFiles[n]));
    }
}

wxString CUIMainFrame::GetRecentTaskFileOfMenuItem(int menuId) const
{
    const int entry = menuId - ID_MENU_RECENT_TASK_FIRST;
    if (entry < 0 || entry >= RECENT_TASK_COUNT || entry >= static_cast<int>(m_recentTaskFiles.size()))
        return wxString();
    return m_recentTaskFiles[entry];
}
