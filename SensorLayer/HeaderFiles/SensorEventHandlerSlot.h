// The place where the sensor-driver wrapper keeps its event handler. The
// driver calls back on its own threads, and the handler (the main window)
// may go while the driver stays open: a call takes the handler and counts
// itself under the slot's lock, and Detach takes the handler away and then
// waits until no call is left inside it. So once Detach has returned the
// handler is never called again, nor is any call of it still running, and
// its owner may destroy it.
//
// Detach must not be called from inside the handler, and a handler must
// never wait for the thread that detaches it (the handlers only queue what
// they receive), or the wait would never end.
#pragma once

#include <condition_variable>
#include <mutex>

class ISensorEventHandler;

class CSensorEventHandlerSlot
{
public:
    void Attach(ISensorEventHandler* handler);
    // Returns once the handler is gone and no call of it runs.
    void Detach();
    bool HasHandler() const;
    // A Detach is waiting for calls in flight (read by tests).
    bool IsDetachWaiting() const;

    // Calls call(handler) unless no handler is attached.
    template <typename Function> void Call(Function&& call)
    {
        ISensorEventHandler* handler = Enter();
        if (!handler)
            return;
        const SLeaveAtEnd leave{*this};
        call(*handler);
    }

private:
    struct SLeaveAtEnd
    {
        CSensorEventHandlerSlot& slot;
        ~SLeaveAtEnd() { slot.Leave(); }
    };

    // The handler, counted as called; null (and nothing counted) when none.
    ISensorEventHandler* Enter();
    void Leave();

    mutable std::mutex m_mutex;
    std::condition_variable m_callsEnded;
    ISensorEventHandler* m_handler = nullptr;
    int m_callsInFlight = 0;
    bool m_detachWaiting = false;
};
