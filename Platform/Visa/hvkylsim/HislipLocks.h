// The locks of one instrument as HiSLIP keeps them, per client session: one
// exclusive lock, and one shared lock that every session asking with the
// same lock string holds together. A request waits for its lock up to its
// time-out; whatever a session holds goes when it releases it or when its
// connection ends. Requests and releases are answered with the control code
// of HiSLIP's AsyncLockResponse.
#pragma once

#include "HislipMessage.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

namespace HvKylSim
{
class CHislipLocks
{
public:
    struct Info
    {
        bool exclusive = false;    // some session holds the exclusive lock
        std::uint32_t holders = 0; // sessions that hold a lock of either kind
    };

    // An empty key asks for the exclusive lock, another for the shared lock
    // of that key. Waits at most timeoutMs (0xFFFFFFFF: without limit) and
    // no longer than sessionGone stays false: Success, Failure (not granted
    // in time, the session ended or the server stops) or Error (the session
    // holds that kind of lock already).
    HvHislip::LockResponse Request(std::uint16_t session, const std::string& key, std::uint32_t timeoutMs,
                                   const std::atomic<bool>& sessionGone);
    // Success (the exclusive lock went; it goes first when the session holds
    // both), SuccessShared or Error (none held).
    HvHislip::LockResponse Release(std::uint16_t session);
    // Everything the session holds goes, and its waits end.
    void Forget(std::uint16_t session);
    Info Query() const;
    // Ends every wait at once.
    void Stop();

private:
    bool IsFreeFor(std::uint16_t session, const std::string& key) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint16_t m_exclusiveOwner = 0; // session ids start at 1
    std::string m_sharedKey;
    std::set<std::uint16_t> m_sharedHolders;
    bool m_stopping = false;
};
} // namespace HvKylSim
