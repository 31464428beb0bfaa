// When a worker gathers work instead of waking once per unit.
#include "WorkGatherer.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace
{
// The time the gatherer of a case reads, moved on by the case.
CWorkGatherer::Clock::time_point g_gathererNow = CWorkGatherer::Clock::time_point() + 1h;
CWorkGatherer::Clock::time_point GathererNow()
{
    return g_gathererNow;
}
} // namespace

// Passes that find work, each at least one interval after the one before,
// never nap and gather nothing: every wake post stays for the worker's own
// wait. Passes closer together than one interval are gathered.
TEST(WorkGathererTest, WorkThatComesSlowlyIsNeverGathered)
{
    CWorkGatherer gatherer(1000us, &GathererNow);
    wxSemaphore wake;
    std::atomic<bool> stop{false};
    int passes = 0;
    for (int result = 0; result < 5; ++result)
    {
        wake.Post();
        gatherer.AfterPass([&] { return ++passes, true; }, wake, stop);
        g_gathererNow += 1000us;
    }
    EXPECT_EQ(passes, 0);
    for (int result = 0; result < 5; ++result)
        EXPECT_EQ(wake.TryWait(), wxSEMA_NO_ERROR);

    // A pass less than one interval after the one before.
    g_gathererNow -= 1us;
    gatherer.AfterPass([&] { return ++passes, false; }, wake, stop);
    EXPECT_EQ(passes, 1);
}

TEST(WorkGathererTest, WorkThatComesFastIsGatheredUntilAPassFindsNone)
{
    CWorkGatherer gatherer(100ms);
    wxSemaphore wake;
    std::atomic<bool> stop{false};
    int passes = 0;
    // The first of two passes within one interval.
    gatherer.AfterPass([&] { return ++passes, true; }, wake, stop);
    wake.Post();
    wake.Post();
    gatherer.AfterPass(
        [&]
        {
            ++passes;
            return passes < 3;
        },
        wake, stop);
    EXPECT_EQ(passes, 3);
    // The posts of the gathered work were let go of.
    EXPECT_EQ(wake.TryWait(), wxSEMA_BUSY);
}

TEST(WorkGathererTest, AStopEndsTheGathering)
{
    CWorkGatherer gatherer(100ms);
    wxSemaphore wake;
    std::atomic<bool> stop{false};
    int passes = 0;
    gatherer.AfterPass([&] { return true; }, wake, stop);
    gatherer.AfterPass(
        [&]
        {
            ++passes;
            stop = true;
            return true;
        },
        wake, stop);
    EXPECT_EQ(passes, 1);
}
