/*
 * Finds a folder for report work files that belongs to the current user alone. The bases TEMP,
 * TMPDIR and the toolkit's temporary folder are tried in that order, and the first one that yields
 * a folder wins. Below a base, a fixed per-user name is preferred; a unique folder, remembered for
 * the process, stands in when that name fails the ownership and mode check. An empty result means
 * that no base worked.
 */
#include "ReportWorkFolder.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* const FOLDER_PREFIX = "HvMevaReports-";

// lstat does not follow a symbolic link, so a link to a folder fails S_ISDIR. Mode 0700 passes,
// 0750 does not.
bool IsPrivateFolder(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & 077) == 0;
}

// This user's folder below the base: the named one when it is (or can be
// made) private, else a uniquely named one made once per process.
wxString PrivateFolderBelow(const wxString& base)
{
    const std::string baseText = std::string(base.utf8_str());
    const std::string named = baseText + "/" + FOLDER_PREFIX + std::to_string(geteuid());
    if ((mkdir(named.c_str(), 0700) == 0 || errno == EEXIST) && IsPrivateFolder(named))
        return wxString::FromUTF8(named);

    static std::mutex mutex;
    static std::map<std::string, std::string> madeFolders;
    // Held until the return, so two threads can't each make a folder for the same base.
    std::lock_guard<std::mutex> lock(mutex);
    auto made = madeFolders.find(baseText);
    if (made != madeFolders.end() && IsPrivateFolder(made->second))
        return wxString::FromUTF8(made->second);
    // mkdtemp writes the final name over the X characters, hence a modifiable string.
    std::string pattern = baseText + "/" + FOLDER_PREFIX + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return wxString();
    madeFolders[baseText] = pattern;
    return wxString::FromUTF8(pattern);
}

wxString AbsoluteFolderFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return wxString();
    const wxString folder = wxString::FromUTF8(value);
    return wxFileName::DirName(folder).IsAbsolute() ? folder : wxString();
}
} // namespace

wxString GetReportWorkFolder()
{
    const wxString candidates[] = {AbsoluteFolderFromEnvironment("TEMP"), AbsoluteFolderFromEnvironment("TMPDIR"),
                                   wxFileName::GetTempDir()};
    for (wxString base : candidates)
    {
        if (base.empty() || !wxFileName::DirName(base).IsAbsolute() || !wxDirExists(base))
            continue;
        // "/tmp//" becomes "/tmp", giving one map key per base; "/" itself stays.
        while (base.length() > 1 && base.EndsWith(wxS("/")))
            base.RemoveLast();
        const wxString folder = PrivateFolderBelow(base);
        if (!folder.empty())
            return folder;
    }
    return wxString();
}
