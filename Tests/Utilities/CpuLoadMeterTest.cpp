#include "CpuLoadMeter.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
// A machine whose times the test advances by hand.
class CFakeCpuTimes : public ICpuTimeSource
{
public:
    bool ReadSystemTimes(uint64_t& kernel, uint64_t& user) override
    {
        kernel = m_systemKernel;
        user = m_systemUser;
        return m_readable;
    }
    bool ReadProcessTimes(uint64_t& kernel, uint64_t& user) override
    {
        kernel = m_processKernel;
        user = m_processUser;
        return m_readable;
    }

    // One period of 1000 units of machine time (split between kernel and
    // user) of which the process used the given percent.
    void Advance(int processPercent)
    {
        m_systemKernel += 600;
        m_systemUser += 400;
        m_processKernel += processPercent * 3;
        m_processUser += processPercent * 7;
    }

    uint64_t m_systemKernel = 50000, m_systemUser = 30000;
    uint64_t m_processKernel = 0, m_processUser = 0;
    bool m_readable = true;
};
} // namespace

TEST(CpuLoadMeter, RunningAverageOfFiveSamplesCountsUnfilledAsZero)
{
    CFakeCpuTimes times;
    CCpuLoadMeter meter(times);
    // The first call measures from the start of the (fake) system: the
    // process has used nothing of its 80000 units yet.
    EXPECT_EQ(0, meter.GetLoad());

    // That first sample (0) is the oldest; 10..40 fill the rest, then the
    // ring wraps.
    const struct
    {
        int percent;
        int average;
    } steps[] = {{10, 2}, {20, 6}, {30, 12}, {40, 20}, {50, 30}, {60, 40}};
    for (const auto& step : steps)
    {
        times.Advance(step.percent);
        EXPECT_EQ(step.average, meter.GetLoad()) << "after a sample of " << step.percent;
    }
}

TEST(CpuLoadMeter, NoSampleWithinOneTickOrWhenTimesCannotBeRead)
{
    CFakeCpuTimes times;
    CCpuLoadMeter meter(times);
    meter.GetLoad();
    times.Advance(50);
    EXPECT_EQ(10, meter.GetLoad());

    // Same system tick: the process time moved but no sample is stored, and
    // the times read become the previous ones all the same.
    times.m_processUser += 900;
    EXPECT_EQ(10, meter.GetLoad());

    // Unreadable times change nothing, not even the remembered times.
    times.m_readable = false;
    times.Advance(100);
    EXPECT_EQ(10, meter.GetLoad());
    times.m_readable = true;
    // The next sample covers the unread period only: samples 0, 50, 100.
    EXPECT_EQ(30, meter.GetLoad());
}

TEST(CpuLoadMeter, RealTimesOfABusyProcessGiveAPlausibleLoad)
{
    CCpuLoadMeter meter;
    meter.GetLoad();
    for (int i = 0; i < 5; ++i)
    {
        // Keep one processor busy for a while.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
        volatile unsigned long spin = 0;
        while (std::chrono::steady_clock::now() < end)
            spin = spin + 1;
        const int load = meter.GetLoad();
        EXPECT_GE(load, 0);
        EXPECT_LE(load, 100);
    }
    EXPECT_GT(meter.GetLoad(), 0);
}
