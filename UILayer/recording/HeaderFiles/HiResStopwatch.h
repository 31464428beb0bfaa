// The recorder's time base: a monotonic counter in nanoseconds. Any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

class CHiResStopwatch
{
public:
    CHiResStopwatch() { Start(); }

    void Start() { m_startCount.store(Now()); }
    // Seconds since the last Start.
    double GetElapsedSeconds() const
    {
        return static_cast<double>(Now() - m_startCount.load()) / static_cast<double>(m_frequency);
    }

private:
    static int64_t Now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // Restarted on the GUI thread while producers read it.
    std::atomic<int64_t> m_startCount{0};
    // Counts per second.
    int64_t m_frequency = 1000000000;
};
