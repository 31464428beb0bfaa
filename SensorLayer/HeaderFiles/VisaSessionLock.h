// One lock per VISA session, so that nothing another thread sends on the
// same session falls between a query's write and its read (the GUI
// thread's settings, the acquisition thread's wait and fetch and a zeroing
// thread may all talk to one sensor). Queries hold it for their exchange,
// plain writes and clears for the call. Held only for one exchange.
#pragma once

#include <cstdint>
#include <mutex>

// The lock of the session; lives until the process ends.
std::recursive_mutex& GetVisaSessionLock(uint32_t session);
