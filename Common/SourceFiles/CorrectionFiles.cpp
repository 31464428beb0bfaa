/*
 * Keeps one process-wide manager pointer without owning it; it stays null until the setter is
 * called.
 */
#include "CorrectionFiles.h"

#include <atomic>

namespace
{
std::atomic<ICorrectionFileManager*> g_manager{nullptr};
} // namespace

void SetCorrectionFileManager(ICorrectionFileManager* manager)
{
    g_manager = manager;
}

ICorrectionFileManager* GetCorrectionFileManager()
{
    return g_manager;
}
