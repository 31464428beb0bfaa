// One lock per VISA session, so that a query's write and its read are not
// interleaved with another thread's query on the same session (the GUI
// thread's settings, the acquisition thread's wait and fetch and a zeroing
// thread may all talk to one sensor). Held only for one exchange.
#pragma once

#include <cstdint>
#include <mutex>

// The lock of the session; lives until the process ends.
std::recursive_mutex& GetVisaSessionLock(uint32_t session);
