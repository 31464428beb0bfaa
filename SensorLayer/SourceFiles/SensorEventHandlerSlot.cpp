/*
 * Holds an event handler that can be detached while other threads call it. Callers bracket each
 * use with Enter and Leave.
 */
#include "SensorEventHandlerSlot.h"

void CSensorEventHandlerSlot::Attach(ISensorEventHandler* handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = handler;
}

// Must not be called between Enter and Leave on the same thread: it would wait for its own call.
void CSensorEventHandlerSlot::Detach()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_handler = nullptr;
    m_detachWaiting = m_callsInFlight > 0;
    m_callsEnded.wait(lock, [this] { return m_callsInFlight == 0; });
    m_detachWaiting = false;
}

bool CSensorEventHandlerSlot::HasHandler() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handler != nullptr;
}

bool CSensorEventHandlerSlot::IsDetachWaiting() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_detachWaiting;
}

ISensorEventHandler* CSensorEventHandlerSlot::Enter()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted only with a handler, so a null result needs no Leave.
    if (m_handler)
        ++m_callsInFlight;
    return m_handler;
}

void CSensorEventHandlerSlot::Leave()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_callsInFlight == 0)
        m_callsEnded.notify_all();
}
