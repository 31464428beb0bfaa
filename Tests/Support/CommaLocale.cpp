#include "CommaLocale.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HvTest
{
namespace
{
const char* const kCommaLocaleName = "de_DE.UTF-8";

// The folder that holds the compiled locale for every test process of this
// user: below TMPDIR, named after the user so that no other user's folder is
// taken for ours.
std::string SharedCommaLocaleFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    return base + "/hvmeva-comma-locale-" + std::to_string(static_cast<long>(getuid()));
}

// Compiles the locale into the shared folder unless a process did so before.
// Processes that start together wait on one lock file for the first one; the
// locale is compiled into a folder of its own and renamed into place, so a
// process never loads a half-written locale.
std::string BuildSharedCommaLocale(const std::string& folder)
{
    const std::string ready = folder + "/" + kCommaLocaleName;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return "no folder for the locale";
    // A folder of that name that is not this user's own (or a link) is not used.
    struct stat status = {};
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != getuid())
        return "the locale's folder " + folder + " is not the user's own";
    if (wxDirExists(ready))
        return {};
    const std::string lockPath = folder + "/build.lock";
    const int lockFile = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFile < 0)
        return "no lock file for the locale";
    flock(lockFile, LOCK_EX);
    std::string problem;
    if (!wxDirExists(ready))
    {
        const std::string building = folder + "/building." + std::to_string(static_cast<long>(getpid()));
        const std::string command = "localedef -i de_DE -f UTF-8 " + building + " >/dev/null 2>&1";
        (void)std::system(command.c_str());
        if (!wxDirExists(building) || std::rename(building.c_str(), ready.c_str()) != 0)
        {
            wxFileName::Rmdir(building, wxPATH_RMDIR_RECURSIVE);
            problem = "the German locale cannot be built on this machine";
        }
    }
    flock(lockFile, LOCK_UN);
    close(lockFile);
    return problem;
}
} // namespace

CCommaLocale::CCommaLocale()
{
    m_folder = SharedCommaLocaleFolder();
    m_problem = BuildSharedCommaLocale(m_folder);
}

CCommaLocale::~CCommaLocale()
{
    Leave();
}

bool CCommaLocale::Use()
{
    if (!m_problem.empty())
        return false;
    setenv("LOCPATH", m_folder.c_str(), 1);
    if (std::setlocale(LC_NUMERIC, kCommaLocaleName) == nullptr)
    {
        unsetenv("LOCPATH");
        m_problem = "the German locale cannot be loaded";
        return false;
    }
    return true;
}

void CCommaLocale::Leave()
{
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
}
} // namespace HvTest
