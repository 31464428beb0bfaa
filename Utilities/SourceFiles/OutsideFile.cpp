/*
 * Reads files that other programs may change meanwhile, with a limit on their size, and takes
 * stamps by which a changed or replaced file can be recognised. ReadRegularFile opens the file
 * first and asks the descriptor for its kind and stamp, so both belong to the file that is read
 * even if the name is given to another one. The shorter overload treats a file that is too large
 * as a failure.
 */
#include "OutsideFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
SFileStamp StampOf(const struct stat& status)
{
    SFileStamp stamp;
    stamp.size = status.st_size;
    // Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005.
    stamp.time = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.device = static_cast<uint64_t>(status.st_dev);
    stamp.file = static_cast<uint64_t>(status.st_ino);
    return stamp;
}
} // namespace

bool ReadFileStamp(const wxString& fileName, SFileStamp& stamp)
{
    struct stat status = {};
    if (::stat(static_cast<const char*>(fileName.fn_str()), &status) != 0)
        return false;
    stamp = StampOf(status);
    return true;
}

bool ReadRegularFile(const wxString& fileName, size_t limit, std::string& content, SFileStamp& stamp,
                     bool& tooLarge, int* error)
{
    content.clear();
    tooLarge = false;
    int failure = 0;
    // Without a caller's variable the error goes into a local one, so the code below can write it
    // unconditionally.
    if (!error)
        error = &failure;
    *error = 0;
    // Non-blocking, so that opening a FIFO never waits for a writer.
    const int fd =
        ::open(static_cast<const char*>(fileName.fn_str()), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        *error = errno;
        return false;
    }
    struct stat status = {};
    bool ok = false;
    // A directory reports EISDIR. Anything else that is not a regular file, such as a FIFO,
    // returns false with the error left at 0.
    if (::fstat(fd, &status) != 0)
        *error = errno;
    else if (S_ISDIR(status.st_mode))
        *error = EISDIR;
    else
        ok = S_ISREG(status.st_mode);
    if (ok)
    {
        stamp = StampOf(status);
        if (static_cast<unsigned long long>(status.st_size) > limit)
        {
            tooLarge = true;
        }
        else
        {
            // The file may grow while it is read: never beyond the limit.
            content.resize(static_cast<size_t>(status.st_size) + 1);
            // The one byte beyond the reported size lets the end be seen without growing the
            // buffer: for 100 bytes the first read can fill 100 of 101 and the next returns 0.
            size_t filled = 0;
            for (;;)
            {
                if (filled == content.size())
                {
                    // The buffer grows to limit + 1 at most, and filling that last byte proves the
                    // file too large. Example: with a limit of 1000, a buffer of 601 grows to
                    // 1001; 1000 bytes still fit.
                    if (content.size() > limit)
                    {
                        tooLarge = true;
                        break;
                    }
                    content.resize(std::min(limit + 1, content.size() * 2));
                }
                const ssize_t got = ::read(fd, content.data() + filled, content.size() - filled);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                {
                    ok = got == 0;
                    if (!ok)
                        *error = errno;
                    break;
                }
                filled += static_cast<size_t>(got);
            }
            content.resize(ok ? filled : 0);
        }
    }
    ::close(fd);
    // A file that is too large returns true with empty content, so callers of this overload must
    // check tooLarge as well.
    if (tooLarge)
        content.clear();
    return ok;
}

bool ReadRegularFile(const wxString& fileName, size_t limit, std::string& content)
{
    SFileStamp stamp;
    bool tooLarge = false;
    return ReadRegularFile(fileName, limit, content, stamp, tooLarge) && !tooLarge;
}
