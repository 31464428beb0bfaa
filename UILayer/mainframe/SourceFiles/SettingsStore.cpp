#include "SettingsStore.h"

#include "HVLog.h"
#include "OutsideFile.h"

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace
{
wxString GetConfigHome()
{
    wxString home;
    if (wxGetEnv(wxS("XDG_CONFIG_HOME"), &home) && !home.empty())
        return home;
    return wxFileName::GetHomeDir() + wxS("/.config");
}

// Whether every line is one the store writes: empty, a comment, a group
// "[...]" or an entry "name=value", and there are not too many. The store's
// own parser would take anything, slowly and with a complaint per line.
bool LooksLikeSettings(const std::string& text)
{
    size_t lines = 0;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t first = start;
        while (first < end && (text[first] == ' ' || text[first] == '\t' || text[first] == '\r'))
            ++first;
        if (first < end)
        {
            const char lead = text[first];
            const std::string line = text.substr(first, end - first);
            const bool comment = lead == '#' || lead == ';';
            const bool group = lead == '[' && line.find(']') != std::string::npos;
            const bool entry = lead != '=' && line.find('=') != std::string::npos;
            if (!comment && !group && !entry)
                return false;
            if (!comment && ++lines > SettingsMaxLines)
                return false;
        }
        start = end + 1;
    }
    return text.find('\0') == std::string::npos;
}

// A settings file that exists but is no readable settings file (too large,
// not a regular file, not text of settings) is renamed aside, so that the
// defaults are used and written anew; the user can still look at it.
void SetAsideWhenUnreadable(const wxString& path)
{
    struct stat status = {};
    if (::lstat(static_cast<const char*>(path.fn_str()), &status) != 0)
        return; // no file: the defaults, quietly
    std::string text;
    SFileStamp stamp;
    bool tooLarge = false;
    if (ReadRegularFile(path, SettingsMaxFileSize, text, stamp, tooLarge) && !tooLarge && LooksLikeSettings(text))
        return;
    const wxString aside = path + SettingsSetAsideSuffix;
    if (std::rename(static_cast<const char*>(path.fn_str()), static_cast<const char*>(aside.fn_str())) == 0)
        HVLog::Error("The settings file %s could not be read; it was renamed to %s and the default settings are used",
                     path, aside);
    else
        HVLog::Error("The settings file %s could not be read nor renamed (%s); the default settings are used", path,
                     wxSysErrorMsgStr(static_cast<unsigned long>(errno)));
}
} // namespace

wxString GetSettingsFilePath()
{
    return GetConfigHome() + wxS("/Halvik/Halvik.conf");
}

std::unique_ptr<wxFileConfig> CreateSettingsStore(SFolderFailure* folderFailure)
{
    const wxString path = GetSettingsFilePath();
    MakeFolderPath(wxPathOnly(path), 0700, folderFailure);
    SetAsideWhenUnreadable(path);
    auto store = std::make_unique<wxFileConfig>(wxS("Halvik"), wxEmptyString, path, wxEmptyString,
                                                wxCONFIG_USE_LOCAL_FILE);
    // Texts are kept as typed: no environment variables expanded in paths.
    store->SetExpandEnvVars(false);
    return store;
}
