// The watcher thread of the correction file manager.
#include "SxPFileManager.h"

#include "HVLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <set>
#include <sys/inotify.h>
#include <unistd.h>

namespace
{
// A write closed in the folder, or a file moved in (how editors save).
constexpr uint32_t kWatchedChanges = IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR;
} // namespace

void CSxPFileManager::WatchLoop()
{
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stopRequested)
                return;
            UpdateWatches();
        }

        pollfd waits[2] = {{m_wakeFd, POLLIN, 0}, {m_notifyFd, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            // Nothing can be watched any more: sleep on the wake-up until Stop.
            HVLog::Error("The correction file watcher stopped watching (error %d)", errno);
            for (;;)
            {
                uint64_t count = 0;
                if (::read(m_wakeFd, &count, sizeof(count)) < 0 && errno != EINTR)
                    return;
                std::lock_guard<std::mutex> lock(m_lock);
                if (m_stopRequested)
                    return;
            }
        }
        if (waits[0].revents & POLLIN)
        {
            // Every wake-up posted so far is taken up by this round.
            uint64_t count = 0;
            while (::read(m_wakeFd, &count, sizeof(count)) < 0 && errno == EINTR)
            {
            }
        }
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stopRequested)
                return;
        }
        if ((waits[1].revents & POLLIN) && ReadEvents())
            CheckFiles();
    }
}

void CSxPFileManager::UpdateWatches()
{
    std::set<std::string> wanted;
    for (const SEntry& entry : m_entries)
    {
        if (entry.watched)
            wanted.insert(entry.folder);
    }

    for (auto watch = m_watches.begin(); watch != m_watches.end();)
    {
        if (wanted.count(watch->first) != 0)
        {
            ++watch;
            continue;
        }
        // One folder reached by two paths has one descriptor: it goes with
        // the last of them.
        const int descriptor = watch->second;
        watch = m_watches.erase(watch);
        const bool shared = std::any_of(m_watches.begin(), m_watches.end(),
                                        [&](const auto& other) { return other.second == descriptor; });
        if (!shared)
            ::inotify_rm_watch(m_notifyFd, descriptor);
    }

    for (const std::string& folder : wanted)
    {
        if (m_watches.count(folder) != 0)
            continue;
        const int descriptor = ::inotify_add_watch(m_notifyFd, folder.c_str(), kWatchedChanges);
        if (descriptor >= 0)
        {
            m_watches[folder] = descriptor;
            continue;
        }
        // A folder that cannot be watched leaves its files loaded, unwatched.
        for (SEntry& entry : m_entries)
        {
            if (entry.watched && entry.folder == folder)
            {
                entry.watched = false;
                --m_watchedFileCount;
            }
        }
    }
}

bool CSxPFileManager::ReadEvents()
{
    bool changes = false;
    alignas(inotify_event) char buffer[8192];
    for (;;)
    {
        const ssize_t length = ::read(m_notifyFd, buffer, sizeof(buffer));
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            return changes;
        for (ssize_t offset = 0; offset < length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO | IN_Q_OVERFLOW))
                changes = true;
            if (event->mask & IN_IGNORED)
            {
                // The folder went away; the next round watches it again if it
                // is back, else leaves its files unwatched.
                std::lock_guard<std::mutex> lock(m_lock);
                for (auto watch = m_watches.begin(); watch != m_watches.end();)
                    watch = watch->second == event->wd ? m_watches.erase(watch) : std::next(watch);
            }
        }
    }
}

void CSxPFileManager::CheckFiles()
{
    // The files are looked at outside the lock: loading and unloading never
    // wait for the file system.
    std::vector<std::pair<unsigned long, std::shared_ptr<CSxPFile>>> watched;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const SEntry& entry : m_entries)
        {
            if (entry.watched)
                watched.emplace_back(entry.serial, entry.file);
        }
    }
    std::vector<std::pair<unsigned long, wxString>> changed;
    for (const auto& [serial, file] : watched)
    {
        if (file->HasChanged())
            changed.emplace_back(serial, file->GetFileName());
    }
    if (!changed.empty())
        QueueHint(std::move(changed));
}
