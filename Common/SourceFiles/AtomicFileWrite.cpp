#include "AtomicFileWrite.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
long SystemWrite(int descriptor, const void* data, std::size_t length)
{
    return static_cast<long>(::write(descriptor, data, length));
}

int SystemLink(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    return ::linkat(fromFolder, from, toFolder, to, flags);
}

std::atomic<FileChunkWriter> g_chunkWriter{&SystemWrite};
std::atomic<FileLinker> g_linker{&SystemLink};
std::atomic<bool> g_namedTemporaryOnly{false};

// Pieces small enough that a full disk shows part-way, as it would.
constexpr std::size_t ChunkSize = 64 * 1024;

// Short, so that a target name of 255 bytes still has a temporary beside it.
constexpr char TemporaryPrefix[] = ".hvmeva~";
constexpr std::size_t TemporaryPrefixLength = sizeof(TemporaryPrefix) - 1;
constexpr std::size_t TemporaryRandomLength = 6;
constexpr char TemporaryAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Links followed before the chain counts as a loop, as the kernel does.
constexpr int MaximumLinkHops = 40;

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
        const long written = g_chunkWriter.load()(descriptor, bytes.data() + done, part);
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

std::string TargetFolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string TargetNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path leads to through its chain of symbolic links; also where
// the last link dangles (the file is then made there). The path itself when
// it is no link. False with ELOOP for a chain without end.
bool FollowLinks(std::string path, std::string& final, int& error)
{
    for (int hop = 0; hop <= MaximumLinkHops; ++hop)
    {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        {
            final = path;
            return true;
        }
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), &target[0], target.size());
        if (length < 0)
        {
            error = errno;
            return false;
        }
        target.resize(static_cast<std::size_t>(length));
        if (target.empty() || target[0] != '/')
            target = TargetFolderOf(path) + "/" + target;
        path = target;
    }
    error = ELOOP;
    return false;
}

// Whether the user may write the file at the path, asked with the effective
// rights (a root that gave up its override is bound like anyone); also false
// on a read-only file system. A path that names no file yet counts as
// writable: there is nothing to keep.
bool MayWriteExisting(const std::string& path, int& error)
{
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0)
        return true;
    if (errno == EACCES || errno == EPERM || errno == EROFS)
    {
        error = errno;
        return false;
    }
    return true;
}

std::string RandomTemporaryName()
{
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(TemporaryAlphabet) - 2);
    std::string name(TemporaryPrefix);
    for (std::size_t i = 0; i < TemporaryRandomLength; ++i)
        name += TemporaryAlphabet[pick(generator)];
    return name;
}

bool IsOwnTemporaryName(const char* name)
{
    if (std::strlen(name) != TemporaryPrefixLength + TemporaryRandomLength ||
        std::strncmp(name, TemporaryPrefix, TemporaryPrefixLength) != 0)
        return false;
    for (const char* c = name + TemporaryPrefixLength; *c; ++c)
        if (!std::strchr(TemporaryAlphabet, *c))
            return false;
    return true;
}

// Removes what saves that died between writing and renaming left in the
// folder: only regular files of the program's own name pattern, of this
// user and older than a save can take, never anything else.
void SweepStaleTemporaries(int folder)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (!entries)
    {
        ::close(listing);
        return;
    }
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    while (const dirent* entry = ::readdir(entries))
    {
        if (!IsOwnTemporaryName(entry->d_name))
            continue;
        struct stat info;
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid() && now - info.st_mtime > StaleTemporaryFileSeconds)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

// A named temporary file in the folder, made with the mode (less the umask).
int CreateNamedTemporary(int folder, mode_t mode, std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = RandomTemporaryName();
        const int descriptor = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

// Gives the unnamed temporary file a short name in the folder, for the
// rename over the target: through /proc, or where that is not mounted by the
// descriptor itself (which kernels before 6.10 allow only to a process that
// may read any file).
bool LinkUnnamedTemporary(int descriptor, int folder, std::string& name, int& error)
{
    const FileLinker link = g_linker.load();
    const std::string procPath = "/proc/self/fd/" + std::to_string(descriptor);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = RandomTemporaryName();
        if (link(AT_FDCWD, procPath.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == ENOENT && link(descriptor, "", folder, name.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EEXIST)
        {
            error = errno;
            name.clear();
            return false;
        }
    }
    error = EEXIST;
    name.clear();
    return false;
}

// The replaced file's owner, group and mode on the new one. An owner or
// group the program may not give is left as it is, and with it goes the
// right the old file's set-user-ID or set-group-ID bit gave to its owner or
// group: a file of another user must not run as ours.
bool TakeOverOwnerAndMode(int descriptor, const struct stat& old, int& error)
{
    struct stat now;
    if (!Succeeded(::fstat(descriptor, &now) == 0, error))
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(descriptor, old.st_uid, old.st_gid) != 0 && now.st_gid != old.st_gid)
        static_cast<void>(::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid));
    if (!Succeeded(::fstat(descriptor, &now) == 0, error))
        return false;
    mode_t mode = old.st_mode & 07777;
    if (now.st_uid != old.st_uid)
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    if (now.st_gid != old.st_gid)
        mode &= ~static_cast<mode_t>(S_ISGID);
    return Succeeded(::fchmod(descriptor, mode) == 0, error);
}

// Fills a new temporary file: the bytes, the replaced file's owner and mode
// (old null: a new file), synced to the disk.
bool FillTemporary(int descriptor, const std::string& bytes, const struct stat* old, int& error)
{
    return WriteAll(descriptor, bytes, error) && (!old || TakeOverOwnerAndMode(descriptor, *old, error)) &&
           Succeeded(::fsync(descriptor) == 0, error);
}

// Closes the descriptor; false, with the error, when the close fails after
// a good write (a failing close can mean lost data).
bool CloseTemporary(int descriptor, bool written, int& error)
{
    if (::close(descriptor) != 0 && written)
        return Succeeded(false, error);
    return written;
}

// The unnamed way: a temporary file without a name, written and then linked
// into the folder. False with `unavailable` set where this way cannot serve
// though a named file may (a file system without unnamed files, a link
// refused); false without it on a real failure (a full disk), which the
// named way would meet as well.
bool WriteUnnamedTemporary(int folder, mode_t createMode, const std::string& bytes, const struct stat* old,
                           std::string& temporaryName, int& error, bool& unavailable)
{
    unavailable = false;
    const int descriptor = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode);
    if (descriptor < 0)
    {
        error = errno;
        unavailable = error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
        return false;
    }
    bool written = FillTemporary(descriptor, bytes, old, error);
    if (written && !LinkUnnamedTemporary(descriptor, folder, temporaryName, error))
    {
        written = false;
        unavailable = true;
    }
    written = CloseTemporary(descriptor, written, error);
    if (!written && !temporaryName.empty())
    {
        ::unlinkat(folder, temporaryName.c_str(), 0);
        temporaryName.clear();
    }
    return written;
}

// The named way: a file of the program's temporary name pattern, which the
// sweep removes should the program die before the rename.
bool WriteNamedTemporary(int folder, mode_t createMode, const std::string& bytes, const struct stat* old,
                         std::string& temporaryName, int& error)
{
    const int descriptor = CreateNamedTemporary(folder, createMode, temporaryName);
    if (descriptor < 0)
    {
        error = errno;
        temporaryName.clear();
        return false;
    }
    const bool written = CloseTemporary(descriptor, FillTemporary(descriptor, bytes, old, error), error);
    if (!written)
    {
        ::unlinkat(folder, temporaryName.c_str(), 0);
        temporaryName.clear();
    }
    return written;
}

void SyncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

class CFolderHandle
{
public:
    explicit CFolderHandle(const std::string& folder)
        : m_descriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~CFolderHandle()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    CFolderHandle(const CFolderHandle&) = delete;
    CFolderHandle& operator=(const CFolderHandle&) = delete;
    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};
} // namespace

void SetFileChunkWriter(FileChunkWriter writer)
{
    g_chunkWriter = writer ? writer : &SystemWrite;
}

void SetFileLinker(FileLinker linker)
{
    g_linker = linker ? linker : &SystemLink;
}

void SetNamedTemporaryFilesOnly(bool namedOnly)
{
    g_namedTemporaryOnly = namedOnly;
}

bool MayReplaceFile(const wxString& path, wxString& reason)
{
    std::string final;
    int error = 0;
    if (!FollowLinks(std::string(path.utf8_str()), final, error) || !MayWriteExisting(final, error))
    {
        reason = ErrnoText(error);
        return false;
    }
    return true;
}

bool WriteFileAtomically(const wxString& path, const std::string& bytes, wxString& reason)
{
    if (wxFileName(path).GetFullName().empty())
    {
        reason = wxS("The file name is empty.");
        return false;
    }
    std::string finalPath;
    int error = 0;
    if (!FollowLinks(std::string(path.utf8_str()), finalPath, error) || !MayWriteExisting(finalPath, error))
    {
        reason = ErrnoText(error);
        return false;
    }
    const std::string folderPath = TargetFolderOf(finalPath);
    const std::string name = TargetNameOf(finalPath);
    const CFolderHandle folder(folderPath);
    if (folder.Get() < 0)
    {
        reason = ErrnoText(errno);
        return false;
    }

    struct stat old;
    const bool replacing =
        ::fstatat(folder.Get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    SweepStaleTemporaries(folder.Get());

    // A new file is made 0666 and the kernel takes off the umask (or applies
    // the folder's default permissions); a replaced one stays private until
    // it has the old file's mode.
    const mode_t createMode = replacing ? 0600 : 0666;
    const struct stat* replaced = replacing ? &old : nullptr;
    std::string temporaryName;
    bool written = false;
    bool unnamedUnavailable = true;
    if (!g_namedTemporaryOnly)
        written = WriteUnnamedTemporary(folder.Get(), createMode, bytes, replaced, temporaryName, error,
                                        unnamedUnavailable);
    if (!written && unnamedUnavailable)
        written = WriteNamedTemporary(folder.Get(), createMode, bytes, replaced, temporaryName, error);
    if (written)
        written = Succeeded(::renameat(folder.Get(), temporaryName.c_str(), folder.Get(), name.c_str()) == 0,
                            error);
    if (!written)
    {
        if (!temporaryName.empty())
            ::unlinkat(folder.Get(), temporaryName.c_str(), 0);
        reason = ErrnoText(error);
        return false;
    }
    SyncFolder(folderPath);
    return true;
}
