// Gathers work that arrives in quick succession, so that a worker woken once
// per result does not sleep and wake once per result at high rates.
//
// A worker calls AfterPass after a pass (woken by its semaphore) that found
// work. When the previous such pass was less than one interval ago, results
// are arriving fast: the worker naps for the interval, lets go of the wake
// posts that the gathered work made, and runs the next pass, until a pass
// finds nothing or a stop is requested; then it waits on its semaphore again.
// Slow work (traces at a few hundred per second) never naps and keeps the
// latency of one wake-up; fast work waits at most one interval longer.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include <wx/thread.h>

class CWorkGatherer
{
public:
    using Clock = std::chrono::steady_clock;
    // Where the gatherer reads the time (tests give it a clock of their own).
    using Now = Clock::time_point (*)();
    static constexpr std::chrono::microseconds DefaultInterval{500};

    explicit CWorkGatherer(std::chrono::microseconds interval = DefaultInterval, Now now = &Clock::now)
        : m_interval(interval), m_now(now)
    {
    }

    // pass(): one pass over the work waiting; true when it found any.
    // The wake posts are let go of before each further pass, never after it,
    // so a post for work that arrives after the pass's look stays posted.
    template <typename Pass> void AfterPass(Pass pass, wxSemaphore& wakeSignal, const std::atomic<bool>& stop)
    {
        const Clock::time_point now = m_now();
        const bool fast = now - m_lastWork < m_interval;
        m_lastWork = now;
        if (!fast)
            return;
        while (!stop.load())
        {
            std::this_thread::sleep_for(m_interval);
            while (wakeSignal.TryWait() == wxSEMA_NO_ERROR)
            {
            }
            // A stop request's post may have been let go of: its flag is set
            // before it posts, so the caller's loop sees it.
            if (stop.load() || !pass())
                break;
            m_lastWork = m_now();
        }
    }

private:
    const std::chrono::microseconds m_interval;
    const Now m_now;
    Clock::time_point m_lastWork{};
};
