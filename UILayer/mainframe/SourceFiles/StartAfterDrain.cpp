/*
 * Delays a window's start until the channel manager's pending drains are over. HoldDrains comes
 * first, then StartWhenDrained or EndWhenDrained sets the one-shot timer, and StartNow ends the
 * hold and runs the start.
 */
#include "StartAfterDrain.h"

#include "DrawingHold.h"

#include <algorithm>
#include <chrono>

CStartAfterDrain::CStartAfterDrain() = default;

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

void CStartAfterDrain::StartWhenDrained(wxWindow& window, std::function<void()> start, bool holdDrawing)
{
    // With nothing draining, start is dropped without being called.
    if (!IsDraining())
    {
        End();
        return;
    }
    m_start = std::move(start);
    m_window = &window;
    if (!holdDrawing)
        m_drawingHold.reset();
    else if (!m_drawingHold)
        m_drawingHold = std::make_unique<CDrawingHold>(&window);
    NotifyAtDrainEnd();
}

void CStartAfterDrain::EndWhenDrained()
{
    // With m_start empty, StartNow only ends the hold.
    m_start = nullptr;
    m_window = nullptr;
    if (!IsDraining())
    {
        End();
        return;
    }
    NotifyAtDrainEnd();
}

void CStartAfterDrain::NotifyAtDrainEnd()
{
    // The stops of this switch may have moved the drain's end.
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(m_manager->PendingDrainsEnd() -
                                                                        std::chrono::steady_clock::now());
    // Rounded up so the timer does not fire before the drain's end; an end already past still
    // gives 1 ms.
    StartOnce(static_cast<int>(std::max<std::chrono::milliseconds::rep>(1, remaining.count())));
}

void CStartAfterDrain::End()
{
    Stop();
    m_start = nullptr;
    m_window = nullptr;
    m_drains.reset();
    // What the window's start holds in its place is taken before the thaw
    // comes: the thaw waits for the next frame.
    m_drawingHold.reset();
}

void CStartAfterDrain::StartNow()
{
    std::function<void()> start;
    // Both the start and the window's state are taken before End clears them. The start runs last,
    // so it finds this object free for a new hold.
    start.swap(m_start);
    const bool windowLives = m_window.get() != nullptr;
    End();
    if (start && windowLives)
        start();
}
