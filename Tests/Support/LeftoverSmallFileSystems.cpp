/*
 * Keeps one small text file per mount, so that a later process can undo the mounts whose maker
 * ended without undoing them. Noting puts the process id at the front of the file name and writes
 * the folder flag, then the mount point; the cleanup parses both in that order, so the two sides
 * must change together.
 */
#include "LeftoverSmallFileSystems.h"

#include <dirent.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace HvTest
{
namespace
{
// Signal 0 delivers nothing and only tests for the process. One that may not be signalled gives
// EPERM and counts as running; ids of 0 and below would address groups.
bool ProcessHasEnded(long pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
} // namespace

std::string SmallFileSystemRecordFolder()
{
    return "/tmp/hvmeva-small-fs-records";
}

std::string NoteSmallFileSystem(const std::string& mountPoint, bool removeFolder)
{
    static std::atomic<int> s_count{0};
    const std::string folder = SmallFileSystemRecordFolder();
    ::mkdir(folder.c_str(), 0700);
    const std::string record =
        folder + "/" + std::to_string(::getpid()) + "-" + std::to_string(s_count.fetch_add(1)) + ".mount";
    std::ofstream out(record, std::ios::trunc);
    out << (removeFolder ? 1 : 0) << "\n" << mountPoint << "\n";
    out.close();
    return out ? record : std::string();
}

void RemoveLeftoverSmallFileSystems()
{
    const std::string folder = SmallFileSystemRecordFolder();
    DIR* records = ::opendir(folder.c_str());
    if (records == nullptr)
        return;
    while (dirent* entry = ::readdir(records))
    {
        const std::string name = entry->d_name;
        if (name.size() < 6 || name.compare(name.size() - 6, 6, ".mount") != 0)
            continue;
        const long pid = std::strtol(name.c_str(), nullptr, 10);
        if (!ProcessHasEnded(pid))
            continue;
        const std::string record = folder + "/" + name;
        std::ifstream in(record);
        int removeFolder = 0;
        std::string mountPoint;
        in >> removeFolder;
        // Skips the newline left behind the number; without this getline would return an empty
        // mount point.
        in.ignore(1);
        std::getline(in, mountPoint);
        // Only what the tests make below /tmp is touched.
        if (mountPoint.rfind("/tmp/", 0) == 0)
        {
            ::umount2(mountPoint.c_str(), MNT_DETACH);
            if (removeFolder == 1)
                ::rmdir(mountPoint.c_str());
        }
        std::remove(record.c_str());
    }
    ::closedir(records);
}
} // namespace HvTest
