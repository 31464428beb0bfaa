#include "ProcessThreads.h"

#include <dirent.h>

#include <fstream>
#include <thread>

namespace HvTest
{
namespace
{
// What the thread's status file gives for the key, without the spaces
// before it; empty when the thread is gone.
std::string StatusValue(const std::string& threadId, const std::string& key)
{
    std::ifstream status("/proc/self/task/" + threadId + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
        {
            const std::size_t value = line.find_first_not_of(" \t", key.size());
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    return std::string();
}
} // namespace

ThreadIds ProcessThreadIds()
{
    static const bool runtimeThreadsStarted = []
    {
        std::thread([] {}).join();
        return true;
    }();
    (void)runtimeThreadsStarted;
    ThreadIds ids;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                ids.insert(entry->d_name);
        closedir(tasks);
    }
    return ids;
}

int ThreadsStartedSince(const ThreadIds& before)
{
    int count = 0;
    for (const std::string& id : ProcessThreadIds())
        if (before.count(id) == 0)
            ++count;
    return count;
}

std::string ThreadStartedSince(const ThreadIds& before)
{
    std::string started;
    for (const std::string& id : ProcessThreadIds())
    {
        if (before.count(id) != 0)
            continue;
        if (!started.empty())
            return std::string();
        started = id;
    }
    return started;
}

long VoluntarySwitches(const std::string& threadId)
{
    const std::string value = StatusValue(threadId, "voluntary_ctxt_switches:");
    return value.empty() ? -1 : std::stol(value);
}

bool IsThreadAsleep(const std::string& threadId)
{
    return StatusValue(threadId, "State:").compare(0, 1, "S") == 0;
}
} // namespace HvTest
