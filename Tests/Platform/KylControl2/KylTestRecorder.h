// Records every callback of the driver library with the thread it came on,
// so that tests can wait for callbacks and check their order.
#pragma once

#include "KylSimControl.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace KylTest
{
enum class EventKind
{
    Accepted,
    Data,
    Error,
    State,
    Device
};

// The value depends on the kind: the status for Accepted, the result type for Data, the error code
// for Error and the new state for State. Device events carry 0 for both handle and value.
struct Event
{
    EventKind kind;
    std::int32_t handle;
    std::int64_t value;
    std::thread::id thread;
};

class CRecorder
{
public:
    // Registers the five callbacks with this recorder as their context.
    void Install()
    {
        // The library gets a plain pointer to this recorder, so the recorder must outlive the
        // callbacks.
        KylSetNotifyCallbackCommandAccepted(&CRecorder::OnAccepted, this);
        KylSetNotifyCallbackDataAvailable(&CRecorder::OnData, this);
        KylSetNotifyCallbackErrorOccurred(&CRecorder::OnError, this);
        KylSetNotifyCallbackStateChanged(&CRecorder::OnState, this);
        KylSetNotifyCallbackDeviceChanged(&CRecorder::OnDevice, this);
    }

    // Returns a copy, which the caller can go through while further callbacks are being recorded.
    std::vector<Event> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

    std::size_t Count(EventKind kind, std::int32_t handle = 0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return CountLocked(kind, handle);
    }

    // Waits until at least count events of the kind (for the handle; 0: any) arrived.
    bool WaitForCount(EventKind kind, std::size_t count, std::int32_t handle = 0,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(60000))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Events are never removed, so the count runs from the recorder's creation. To wait for a
        // new event, take Count first and wait for one more.
        return m_changed.wait_for(lock, timeout, [&] { return CountLocked(kind, handle) >= count; });
    }

    // Waits until the events recorded so far satisfy the condition.
    bool WaitUntil(const std::function<bool(const std::vector<Event>&)>& condition,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(10000))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition runs with m_mutex held and must use only the events passed to it; calling
        // Count or Events from it would deadlock.
        return m_changed.wait_for(lock, timeout, [&] { return condition(m_events); });
    }

    // Called on the library thread inside the acceptance callback, before it is recorded.
    void OnAcceptance(std::function<void(std::int32_t)> hook)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Replaces the previous hook; an empty function turns it off.
        m_acceptanceHook = std::move(hook);
    }

private:
    // The caller must hold m_mutex. Handle 0 matches events of every handle, including Device
    // events, which are stored with 0.
    std::size_t CountLocked(EventKind kind, std::int32_t handle) const
    {
        return static_cast<std::size_t>(std::count_if(
            m_events.begin(), m_events.end(),
            [&](const Event& e) { return e.kind == kind && (handle == 0 || e.handle == handle); }));
    }

    // Must run on the thread of the callback itself, since it stores the current thread's id with
    // the event.
    void Record(EventKind kind, std::int32_t handle, std::int64_t value)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(Event{kind, handle, value, std::this_thread::get_id()});
        }
        m_changed.notify_all();
    }

    static void OnAccepted(std::int32_t handle, KylStatus status, void* context)
    {
        auto* self = static_cast<CRecorder*>(context);
        std::function<void(std::int32_t)> hook;
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            // The hook is copied under the lock and called after its release, so it may itself use
            // the recorder, even to set another hook.
            hook = self->m_acceptanceHook;
        }
        if (hook)
            hook(handle);
        // Recorded only after the hook returns, so a test waiting for this acceptance knows that
        // its hook has finished.
        self->Record(EventKind::Accepted, handle, status);
    }
    static void OnData(std::int32_t handle, std::int32_t type, void* context)
    {
        static_cast<CRecorder*>(context)->Record(EventKind::Data, handle, type);
    }
    static void OnError(std::int32_t handle, KylStatus code, void* context)
    {
        static_cast<CRecorder*>(context)->Record(EventKind::Error, handle, code);
    }
    static void OnState(std::int32_t handle, std::int32_t state, void* context)
    {
        static_cast<CRecorder*>(context)->Record(EventKind::State, handle, state);
    }
    static void OnDevice(void* context) { static_cast<CRecorder*>(context)->Record(EventKind::Device, 0, 0); }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
    std::function<void(std::int32_t)> m_acceptanceHook;
};
} // namespace KylTest
