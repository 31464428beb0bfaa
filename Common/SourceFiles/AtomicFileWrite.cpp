#include "AtomicFileWrite.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
long SystemWrite(int descriptor, const void* data, std::size_t length)
{
    return static_cast<long>(::write(descriptor, data, length));
}

FileChunkWriter g_chunkWriter = &SystemWrite;

// Pieces small enough that a full disk shows part-way, as it would.
constexpr std::size_t ChunkSize = 64 * 1024;

wxString ErrnoText(int error)
{
    return wxSysErrorMsgStr(static_cast<unsigned long>(error));
}

bool WriteAll(int descriptor, const std::string& bytes, int& error)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const std::size_t part = std::min(ChunkSize, bytes.size() - done);
        const long written = g_chunkWriter(descriptor, bytes.data() + done, part);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (written == 0)
        {
            error = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Keeps errno as the error of a failed step.
bool Succeeded(bool succeeded, int& error)
{
    if (!succeeded)
        error = errno;
    return succeeded;
}

// Mode of the new file: the old file's, else read and write for the owner
// and read for everyone else.
mode_t TargetMode(const char* path)
{
    struct stat info;
    if (::stat(path, &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    return 0644;
}

void SyncFolder(const wxString& folder)
{
    const int descriptor = ::open(folder.utf8_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}
} // namespace

void SetFileChunkWriter(FileChunkWriter writer)
{
    g_chunkWriter = writer ? writer : &SystemWrite;
}

bool WriteFileAtomically(const wxString& path, const std::string& bytes, wxString& reason)
{
    const wxFileName target(path);
    if (target.GetFullName().empty())
    {
        reason = wxS("The file name is empty.");
        return false;
    }
    wxString folder = target.GetPath();
    if (folder.empty())
        folder = wxS(".");

    const wxScopedCharBuffer targetPath = path.utf8_str();
    const std::string pattern = std::string(folder.utf8_str()) + "/." +
                                std::string(target.GetFullName().utf8_str()) + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');

    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
    {
        reason = ErrnoText(errno);
        return false;
    }

    int error = 0;
    bool written = WriteAll(descriptor, bytes, error) &&
                   Succeeded(::fchmod(descriptor, TargetMode(targetPath)) == 0, error) &&
                   Succeeded(::fsync(descriptor) == 0, error);
    // Closed whatever happened; a failing close can mean lost data.
    if (::close(descriptor) != 0 && written)
        written = Succeeded(false, error);
    if (written)
        written = Succeeded(::rename(temporary.data(), targetPath) == 0, error);
    if (!written)
    {
        ::unlink(temporary.data());
        reason = ErrnoText(error);
        return false;
    }
    SyncFolder(folder);
    return true;
}
