#include "ProcessThreads.h"

#include <dirent.h>

#include <fstream>
#include <thread>

namespace HvTest
{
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
    std::ifstream status("/proc/self/task/" + threadId + "/status");
    std::string line;
    const std::string key = "voluntary_ctxt_switches:";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

bool IsThreadAsleep(const std::string& threadId)
{
    std::ifstream status("/proc/self/task/" + threadId + "/status");
    std::string line;
    const std::string key = "State:";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
        {
            const std::size_t state = line.find_first_not_of(" \t", key.size());
            return state != std::string::npos && line[state] == 'S';
        }
    return false;
}
} // namespace HvTest
