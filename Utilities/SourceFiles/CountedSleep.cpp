#include "CountedSleep.h"

#include <thread>

namespace
{
thread_local std::chrono::nanoseconds t_slept{0};
thread_local long t_sleeps = 0;
} // namespace

namespace CountedSleep
{
void For(std::chrono::milliseconds time)
{
    if (time.count() <= 0)
        return;
    // What the clock says, not what was asked: the figure is the time the
    // thread was away.
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(time);
    t_slept += std::chrono::steady_clock::now() - start;
    ++t_sleeps;
}

std::chrono::nanoseconds ThisThreadTotal()
{
    return t_slept;
}

long ThisThreadCount()
{
    return t_sleeps;
}
} // namespace CountedSleep
