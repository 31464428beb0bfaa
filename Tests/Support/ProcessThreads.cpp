#include "ProcessThreads.h"

#include <dirent.h>

#include <chrono>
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
    // A joined thread can still be listed for a moment: the join returns
    // once the thread has woken its joiner on its way out, before the
    // kernel drops it, and on a busy machine it may lose the processor
    // right there. A thread that is not asleep may be such a thread; such
    // readings are taken again for a short while, until every new thread
    // listed is asleep (a worker waiting for its work) or the while is up.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    for (;;)
    {
        int count = 0;
        bool allAsleep = true;
        for (const std::string& id : ProcessThreadIds())
        {
            if (before.count(id) != 0)
                continue;
            const std::string state = StatusValue(id, "State:");
            if (state.empty())
                continue; // gone since the listing
            ++count;
            allAsleep = allAsleep && (state[0] == 'S' || state[0] == 'D');
        }
        if (allAsleep || std::chrono::steady_clock::now() >= giveUp)
            return count;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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
