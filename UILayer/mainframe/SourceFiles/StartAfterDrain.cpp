#include "StartAfterDrain.h"

#include <algorithm>
#include <chrono>

CStartAfterDrain::~CStartAfterDrain()
{
    End();
}

void CStartAfterDrain::HoldDrains(CLLChannelManager* manager)
{
    if (m_drains || !manager)
        return;
    m_manager = manager;
    m_drains = std::make_unique<CLLChannelManager::CDeferredDrains>(manager);
}

bool CStartAfterDrain::IsDraining() const
{
    return m_drains && m_manager->HasPendingDrains();
}

void CStartAfterDrain::StartWhenDrained(std::function<void()> start)
{
    if (!IsDraining())
    {
        End();
        return;
    }
    m_start = std::move(start);
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(m_manager->PendingDrainsEnd() -
                                                                        std::chrono::steady_clock::now());
    StartOnce(static_cast<int>(std::max<std::chrono::milliseconds::rep>(1, remaining.count())));
}

void CStartAfterDrain::End()
{
    Stop();
    m_start = nullptr;
    m_drains.reset();
}

void CStartAfterDrain::Notify()
{
    std::function<void()> start;
    start.swap(m_start);
    m_drains.reset();
    if (start)
        start();
}
