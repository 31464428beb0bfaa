/*
 * Hands out one recursive mutex per session number, made on first request under a lock that covers
 * only the lookup.
 */
#include "VisaSessionLock.h"

#include <map>
#include <memory>

std::recursive_mutex& GetVisaSessionLock(uint32_t session)
{
    static std::mutex mapLock;
    // Never freed, and no entry is erased, so returned references stay valid until the process
    // ends.
    static std::map<uint32_t, std::unique_ptr<std::recursive_mutex>>* locks =
        new std::map<uint32_t, std::unique_ptr<std::recursive_mutex>>();
    std::lock_guard<std::mutex> guard(mapLock);
    std::unique_ptr<std::recursive_mutex>& lock = (*locks)[session];
    if (!lock)
        lock = std::make_unique<std::recursive_mutex>();
    return *lock;
}
