/*
 * Opens a folder in the desktop's file browser, through a launcher set by the program or else
 * through xdg-open. A failed start leaves its cause in reason, which OpenFolderOrSayWhy puts into
 * an error box.
 */
#include "FolderLauncher.h"

#include "MessageBoxes.h"

#include <wx/filefn.h>
#include <wx/utils.h>

namespace
{
FolderLauncher g_launcher = nullptr;

bool LaunchWithDesktopOpener(const wxString& folder, wxString& reason)
{
    const wxString opener = wxS("xdg-open");
    wxString path;
    wxString program;
    if (!wxGetEnv(wxS("PATH"), &path) || !wxFindFileInPath(&program, path, opener))
    {
        reason = wxS("no file browser can be started (the program \"") + opener + wxS("\" was not found)");
        return false;
    }
    // The folder is an argument of its own, so spaces in it need no quoting. The strings must live
    // until wxExecute returns, as argv only points into them.
    const wxString arguments[] = {program, folder};
    const wchar_t* argv[] = {arguments[0].wc_str(), arguments[1].wc_str(), nullptr};
    if (wxExecute(argv, wxEXEC_ASYNC) <= 0)
    {
        reason = wxS("no file browser can be started (\"") + program + wxS("\" could not be run)");
        return false;
    }
    return true;
}
} // namespace

// Null brings back the start through xdg-open.
void SetFolderLauncher(FolderLauncher launcher)
{
    g_launcher = launcher;
}

bool OpenFolderInFileBrowser(const wxString& folder, wxString& reason)
{
    reason.clear();
    return g_launcher ? g_launcher(folder, reason) : LaunchWithDesktopOpener(folder, reason);
}

void OpenFolderOrSayWhy(const wxString& folder, wxWindow* parent)
{
    wxString reason;
    if (!OpenFolderInFileBrowser(folder, reason))
        ShowMessageBoxEx(wxString::Format(wxS("The folder \"%s\" could not be opened: %s."), folder, reason),
                         wxS("Error"), wxOK | wxICON_ERROR, parent);
}
