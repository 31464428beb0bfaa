#include "HislipLocks.h"

#include <chrono>

namespace HvKylSim
{
using HvHislip::LockResponse;

bool CHislipLocks::IsFreeFor(std::uint16_t session, const std::string& key) const
{
    if (m_exclusiveOwner != 0 && m_exclusiveOwner != session)
        return false;
    if (key.empty())
    {
        // The exclusive lock: no other session may hold the shared one.
        for (std::uint16_t holder : m_sharedHolders)
            if (holder != session)
                return false;
        return true;
    }
    return m_sharedHolders.empty() || m_sharedKey == key;
}

LockResponse CHislipLocks::Request(std::uint16_t session, const std::string& key, std::uint32_t timeoutMs,
                                   const std::atomic<bool>& sessionGone)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool exclusive = key.empty();
    if (exclusive ? m_exclusiveOwner == session : m_sharedHolders.count(session) != 0)
        return LockResponse::Error;
    const auto ready = [&] { return m_stopping || sessionGone || IsFreeFor(session, key); };
    if (timeoutMs == 0xFFFFFFFFu)
        m_changed.wait(lock, ready);
    else
        m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    if (m_stopping || sessionGone || !IsFreeFor(session, key))
        return LockResponse::Failure;
    if (exclusive)
    {
        m_exclusiveOwner = session;
    }
    else
    {
        m_sharedKey = key;
        m_sharedHolders.insert(session);
    }
    return LockResponse::Success;
}

LockResponse CHislipLocks::Release(std::uint16_t session)
{
    LockResponse released = LockResponse::Error;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_exclusiveOwner == session)
        {
            m_exclusiveOwner = 0;
            released = LockResponse::Success;
        }
        else if (m_sharedHolders.erase(session) != 0)
        {
            if (m_sharedHolders.empty())
                m_sharedKey.clear();
            released = LockResponse::SuccessShared;
        }
    }
    m_changed.notify_all();
    return released;
}

void CHislipLocks::Forget(std::uint16_t session)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_exclusiveOwner == session)
            m_exclusiveOwner = 0;
        m_sharedHolders.erase(session);
        if (m_sharedHolders.empty())
            m_sharedKey.clear();
    }
    // Also wakes the session's own waits, which see it gone.
    m_changed.notify_all();
}

CHislipLocks::Info CHislipLocks::Query() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Info info;
    info.exclusive = m_exclusiveOwner != 0;
    std::set<std::uint16_t> holders = m_sharedHolders;
    if (m_exclusiveOwner != 0)
        holders.insert(m_exclusiveOwner);
    info.holders = static_cast<std::uint32_t>(holders.size());
    return info;
}

void CHislipLocks::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
}
} // namespace HvKylSim
