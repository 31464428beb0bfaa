// When a worker gathers work instead of waking once per unit.
#include "WorkGatherer.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

TEST(WorkGathererTest, WorkThatComesSlowlyIsNeverGathered)
{
    CWorkGatherer gatherer(1000us);
    wxSemaphore wake;
    std::atomic<bool> stop{false};
    int passes = 0;
    gatherer.AfterPass([&] { return ++passes, true; }, wake, stop);
    EXPECT_EQ(passes, 0);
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
