#include "VisaZeroingRegistry.h"

#include <mutex>
#include <set>

namespace
{
struct SRegistry
{
    std::mutex mutex;
    // A session may be zeroed twice at once.
    std::multiset<uint32_t> zeroing;
};

// Never destroyed: a detached zeroing thread may still end while the
// process exits.
SRegistry& Registry()
{
    static SRegistry* registry = new SRegistry();
    return *registry;
}
} // namespace

CVisaZeroingMark::CVisaZeroingMark(uint32_t session) : m_session(session)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    registry.zeroing.insert(session);
}

CVisaZeroingMark::~CVisaZeroingMark()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    const auto found = registry.zeroing.find(m_session);
    if (found != registry.zeroing.end())
        registry.zeroing.erase(found);
}

bool IsVisaZeroingRunning(uint32_t session)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    return registry.zeroing.count(session) != 0;
}
