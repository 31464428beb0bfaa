#include "FolderCreation.h"

#include <wx/log.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace
{
bool Fail(SFolderFailure* failure, const wxString& folder, const std::string& blocking, int error)
{
    if (failure)
    {
        failure->Folder = folder;
        failure->Blocking = wxString(blocking.c_str(), wxConvFile);
        failure->Error = error != 0 ? error : EIO;
    }
    return false;
}
} // namespace

bool MakeFolderPath(const wxString& folder, int mode, SFolderFailure* failure)
{
    const std::string path(static_cast<const char*>(folder.fn_str()));
    if (path.empty())
        return Fail(failure, folder, path, ENOENT);
    // Each part of the path in turn, from the first below the root.
    size_t end = path.find_first_not_of('/');
    while (end != std::string::npos)
    {
        end = path.find('/', end);
        const std::string part = path.substr(0, end);
        struct stat status = {};
        if (::stat(part.c_str(), &status) == 0)
        {
            if (!S_ISDIR(status.st_mode))
                return Fail(failure, folder, part, EEXIST);
        }
        else if (errno != ENOENT)
        {
            return Fail(failure, folder, part, errno);
        }
        else if (::mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0)
        {
            const int error = errno;
            // Made meanwhile by someone else: as good.
            if (!(error == EEXIST && ::stat(part.c_str(), &status) == 0 && S_ISDIR(status.st_mode)))
                return Fail(failure, folder, part, error);
        }
        if (end != std::string::npos)
            end = path.find_first_not_of('/', end);
    }
    return true;
}

wxString DescribeFolderFailure(const SFolderFailure& failure)
{
    const wxString quoted = wxS("'") + failure.Blocking + wxS("'");
    switch (failure.Error)
    {
    case EEXIST:
    case ENOTDIR:
        return quoted + wxS(" exists as a file");
    case EACCES:
    case EPERM:
        return quoted + wxS(" cannot be created: permission denied");
    case EROFS:
        return quoted + wxS(" cannot be created: the file system is read-only");
    case ENOSPC:
        return quoted + wxS(" cannot be created: the disk is full");
    default:
        return quoted + wxS(" cannot be created: ") +
               wxSysErrorMsgStr(static_cast<unsigned long>(failure.Error));
    }
}
