#include "UserDataFolder.h"

#include "FolderCreation.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

wxString GetUserDataFolder()
{
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
    wxString base;
    if (!wxGetEnv(wxS("XDG_DATA_HOME"), &base) || !wxIsAbsolutePath(base))
        base = wxFileName::GetHomeDir() + wxS("/.local/share");
    if (!base.EndsWith(wxS("/")))
        base += wxS("/");
    return base + wxS("Halvik/MEVA/");
}

namespace
{
// A folder that cannot be made is told once, at start-up (the main
// window's check); here the caller meets it when it writes there.
wxString EnsureFolder(const wxString& folder)
{
    MakeFolderPath(folder, 0777);
    return folder;
}
} // namespace

wxString GetUserDataDirectory()
{
    return EnsureFolder(GetUserDataFolder());
}

wxString GetUserDataSubdirectory(const wxString& name)
{
    return EnsureFolder(GetUserDataDirectory() + name + wxFILE_SEP_PATH);
}
