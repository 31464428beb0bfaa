/*
 * Keeps one process-wide access pointer, null until set; the release store pairs with the acquire
 * load.
 */
#include "VisaQueryAccess.h"

#include <atomic>

namespace
{
std::atomic<IVisaQueryAccess*> g_visaQueryAccess{nullptr};
}

IVisaQueryAccess* GetVisaQueryAccess()
{
    return g_visaQueryAccess.load(std::memory_order_acquire);
}

void SetVisaQueryAccess(IVisaQueryAccess* access)
{
    g_visaQueryAccess.store(access, std::memory_order_release);
}

bool IsVisaInitialized()
{
    // One load serves both test and call.
    IVisaQueryAccess* access = GetVisaQueryAccess();
    return access != nullptr && access->IsInitialized();
}
