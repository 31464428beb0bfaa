/*
 * Counts command acceptances under one mutex so that a sender can wait for its own. A Post first
 * pays off a wait that timed out earlier, and only then counts for a new one. A generation number
 * taken before sending lets Reset turn away waits that belong to the time before it.
 */
#include "AcceptanceSignal.h"

void CAcceptanceSignal::Post()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // The late acceptance of a command whose sender gave up is not the
        // next command's.
        if (m_late > 0)
            --m_late;
        else
            ++m_pending;
    }
    m_changed.notify_all();
}

uint64_t CAcceptanceSignal::GetGeneration() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_generation;
}

bool CAcceptanceSignal::Wait(uint64_t generation, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, timeout,
                       [&] { return m_shutdown || m_generation != generation || m_pending > 0; });
    // Tested before the pending count, so a wait ended by a reset or shutdown uses up no
    // acceptance and adds nothing to m_late.
    if (m_shutdown || m_generation != generation)
        return false;
    if (m_pending == 0)
    {
        // The driver still owes this command its acceptance.
        ++m_late;
        return false;
    }
    --m_pending;
    return true;
}

void CAcceptanceSignal::Reset()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_generation;
        m_pending = 0;
        m_late = 0;
    }
    m_changed.notify_all();
}

void CAcceptanceSignal::Shutdown()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_shutdown = true;
    }
    m_changed.notify_all();
}
