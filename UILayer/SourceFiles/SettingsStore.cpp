/*
 * Opens the settings file in the user's configuration directory and hands the store to the caller,
 * who owns it.
 */
#include "SettingsStore.h"

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace
{
wxString GetConfigHome()
{
    wxString home;
    // A variable that is set but empty counts as unset.
    if (wxGetEnv(wxS("XDG_CONFIG_HOME"), &home) && !home.empty())
        return home;
    return wxFileName::GetHomeDir() + wxS("/.config");
}
} // namespace

wxString GetSettingsFilePath()
{
    return GetConfigHome() + wxS("/Halvik/Halvik.conf");
}

std::unique_ptr<wxFileConfig> CreateSettingsStore()
{
    const wxString path = GetSettingsFilePath();
    // Creates missing parents too, open to the owner only, since the store does not create
    // directories when it saves.
    wxFileName::Mkdir(wxPathOnly(path), 0700, wxPATH_MKDIR_FULL);
    auto store = std::make_unique<wxFileConfig>(wxS("Halvik"), wxEmptyString, path, wxEmptyString,
                                                wxCONFIG_USE_LOCAL_FILE);
    // Texts are kept as typed: no environment variables expanded in paths.
    store->SetExpandEnvVars(false);
    return store;
}
