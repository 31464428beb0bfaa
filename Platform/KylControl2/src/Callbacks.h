// The five notification callbacks the caller registered, read as one
// consistent snapshot before each delivery.
#pragma once

#include "KylControl2.h"

#include <mutex>

namespace KylSim
{
struct CallbackSet
{
    KylCommandAcceptedCallback commandAccepted = nullptr;
    void* commandAcceptedContext = nullptr;
    KylDataAvailableCallback dataAvailable = nullptr;
    void* dataAvailableContext = nullptr;
    KylErrorOccurredCallback errorOccurred = nullptr;
    void* errorOccurredContext = nullptr;
    KylStateChangedCallback stateChanged = nullptr;
    void* stateChangedContext = nullptr;
    KylDeviceChangedCallback deviceChanged = nullptr;
    void* deviceChangedContext = nullptr;
};

class CCallbackRegistry
{
public:
    // Returns a copy, so the lock is already free when the caller invokes a callback from it. That
    // callback may then register others here without deadlock.
    CallbackSet Snapshot()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_set;
    }
    // Runs change on the live set under the lock, so a callback and its context are replaced
    // together. change must not call back into this registry, because the mutex is not recursive.
    template <typename Change> void Update(Change change)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        change(m_set);
    }

private:
    std::mutex m_mutex;
    CallbackSet m_set;
};
} // namespace KylSim
