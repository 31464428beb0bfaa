// Channel start and stop against the simulated driver sensors, through the
// real driver wrapper: the acquisition and processing threads fill the
// window's buffers, and a stop ends both threads before their buffers go.
#include "Buffers.h"
#include "CSRepository.h"
#include "ChannelManagerTestSupport.h"
#include "DataChannelRecord.h"
#include "DataPathTestSupport.h"
#include "DriverChannelFixture.h"
#include "GuiEvents.h"
#include "MeasurementStartConfig.h"
#include "SensorCommTestSupport.h"
#include "StatisticEntities.h"
#include "TestDisplay.h"
#include "UnitConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
using SConsumer = HvTest::SChannelConsumer;

class ChannelStartTest : public HvTest::CDriverChannelTest
{
};

TEST_F(ChannelStartTest, TraceChannelFillsTheProcessedBufferInItsUnitAndTheVisualisationBufferInWatts)
{
    m_start.TracePoints = 100;
    m_start.TraceTime = 1e-3;
    const size_t nodeLocks = CCSRepository::GetInstance()->GetLockCount(CS_CATEGORY_PROCESSED_BUFFER);
    SConsumer consumer;
    consumer.UnitMode = 2; // dBm
    consumer.Processed = Start("A", 1, consumer, 1);
    ASSERT_NE(consumer.Processed, nullptr);
    // The processed buffer shares the node's buffer lock with its
    // visualisation buffer.
    EXPECT_EQ(consumer.ProcessedLock, m_trace->GetBufferLock());
    EXPECT_STREQ(consumer.Processed->GetName(), "ProcessedDataBuffer for ");
    EXPECT_TRUE(m_trace->RunState.Running);
    EXPECT_EQ(m_trace->RunState.MeasurementMode, 1);
    EXPECT_EQ(HvTest::ThreadsStartedSince(m_baselineThreads), 2);

    // A trace block is three arrays of the point count.
    ASSERT_TRUE(HvTest::WaitUntil([&] { return consumer.Count(consumer.Processed) >= 300; }, 20s));
    // The sensor was stopped first; its acceptance let acquisition begin.
    const std::string log = HvTest::CommandLog("100001");
    EXPECT_EQ(log.rfind("INIT:CONT OFF\nABOR\n*RST\n", 0), 0u) << log;
    // The flag and the wake follow the block once the lock is let go.
    EXPECT_TRUE(HvTest::WaitUntil([&] { return consumer.NewData.load() == 1; }, 20s));
    EXPECT_EQ(consumer.Wake.WaitTimeout(20000), wxSEMA_NO_ERROR);
    const std::vector<double> dbm = consumer.Take(consumer.Processed, 300);
    const std::vector<double> watts = consumer.Take(m_trace->VisualizationBuffer, 300);
    ASSERT_EQ(dbm.size(), 300u);
    ASSERT_EQ(watts.size(), 300u);
    for (size_t i = 0; i < dbm.size(); ++i)
    {
        ASSERT_GT(watts[i], 0.0) << i;
        EXPECT_NEAR(dbm[i], ConvertWattToDbm(watts[i]), 1e-9) << i;
    }

    HvTest::DispatchPendingEvents();
    const int notified = m_host.CountIds(NOTIFY_CHANNELS_STARTED);
    EXPECT_EQ(notified, 1);

    m_manager.StopChannel("A", true, 1);
    // Both threads were joined: none of them is left.
    EXPECT_EQ(HvTest::ThreadsStartedSince(m_baselineThreads), 0);
    EXPECT_FALSE(m_trace->RunState.Running);
    EXPECT_EQ(m_trace->RunState.MeasurementMode, -1);
    EXPECT_EQ(CCSRepository::GetInstance()->GetLockCount(CS_CATEGORY_RAW_BUFFER), 0u);
    EXPECT_EQ(CCSRepository::GetInstance()->GetLockCount(CS_CATEGORY_PROCESSED_BUFFER), nodeLocks);
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(m_host.CountIds(NOTIFY_CHANNELS_STARTED), notified + 1);
}

// The GUI thread may be busy (drawing the window just switched to) when the
// sensor takes the stop of the start: what the sensor measures for the start
// meanwhile reaches the window, not only what it measures once the wake has
// been served.
TEST_F(ChannelStartTest, ResultsReachTheWindowWhileTheWakeOfTheStartStillWaitsForTheGuiThread)
{
    m_start.TracePoints = 100;
    m_start.TraceTime = 1e-3;
    SConsumer consumer;
    consumer.Processed = Start("A", 1, consumer, 1);
    ASSERT_NE(consumer.Processed, nullptr);

    // No event is served here: the wake stays in the manager's queue.
    ASSERT_EQ(consumer.Wake.WaitTimeout(20000), wxSEMA_NO_ERROR);
    EXPECT_GE(consumer.Count(consumer.Processed), 300u);

    HvTest::DispatchPendingEvents();
    m_manager.StopChannel("A", true, 1);
    EXPECT_EQ(HvTest::ThreadsStartedSince(m_baselineThreads), 0);
}

TEST_F(ChannelStartTest, TheSensorsTriggerLevelAnswerReachesTheChannelSettingsAndIsNotified)
{
    // The sensor sets the level itself (auto level): it answers the query of
    // the start with the middle of its pulse, not with the level it was sent.
    KylSimSignal signal{};
    ASSERT_EQ(KylSimGetSignal("100001", &signal), KYL_SUCCESS);
    const float expected =
        static_cast<float>(0.5 * (signal.pulsePowerW + signal.offPowerW) + signal.noisePowerW);
    m_trace->Settings.Trigger.TriggerMode = false;
    m_trace->Settings.Trigger.TriggerLevel = 1e-9;
    m_start.TriggerLevel = 1e-9;
    m_start.TracePoints = 100;
    m_start.TraceTime = 1e-3;
    SConsumer consumer;
    ASSERT_NE(Start("A", 1, consumer, 1), nullptr);

    ASSERT_TRUE(
        HvTest::WaitUntil([&] { return m_trace->Settings.Trigger.TriggerLevel == double(expected); }, 20s))
        << m_trace->Settings.Trigger.TriggerLevel << " instead of " << expected;
    // The notice follows the stored level on the acquisition thread.
    EXPECT_TRUE(HvTest::WaitUntil(
        [&]
        {
            const std::vector<std::string> calls = m_host.m_paramSink.Calls();
            return std::find(calls.begin(), calls.end(), "6759:A") != calls.end();
        },
        20s));
    // The other channel keeps its own level.
    EXPECT_EQ(m_second->Settings.Trigger.TriggerLevel, 0.0001);
    m_manager.StopChannel("A", true, 1);
}

// The sensor answers the queries of the start sequence on a thread of its
// own, possibly before the channel's acquisition thread runs: the driver's
// result queues are emptied before the first command of the start, never
// after it, so that no answer is thrown away with the leftovers.
TEST(ChannelStartOrderTest, TheResultQueuesAreEmptiedBeforeTheStartSequenceIsSent)
{
    HvTest::CRecordingSensorComm comm;
    HvTest::CTestChannelManagerHost host{&comm};
    CLLChannelManager manager{&host};
    manager.Initialize();
    HvTest::AddDriverChannel(manager, "100001", "A", 7);
    CMeasurementStartConfig start;
    start.TracePoints = 100;
    for (const int mode : {1, 2, 6})
    {
        SCOPED_TRACE(mode);
        CUIStatisticMeasEntityContainer statistics;
        start.Statistics = &statistics;
        comm.Clear();
        SConsumer consumer;
        consumer.StartOn(manager, "A", mode, start, 1);
        const std::vector<std::string> sent = comm.Commands();
        ASSERT_FALSE(sent.empty());
        EXPECT_NE(std::find(sent.begin(), sent.end(), "TRIG:LEV?"), sent.end());
        // Once, before anything was sent; the thread does not empty them again.
        EXPECT_EQ(comm.EmptiedAfter(), std::vector<size_t>{0});
        manager.StopChannel("A", true, 1);
    }
    manager.DeleteChannelList();
}

TEST_F(ChannelStartTest, StatisticsChannelWritesTheVisualisationBufferWithoutAProcessingThread)
{
    CUIStatisticMeasEntityContainer statistics;
    m_start.Statistics = &statistics;
    m_start.StatisticsPoints = 64;
    SConsumer consumer;
    EXPECT_EQ(Start("A", 6, consumer, 1), nullptr);
    ASSERT_NE(consumer.ProcessedLock, nullptr);
    EXPECT_EQ(HvTest::ThreadsStartedSince(m_baselineThreads), 1);

    ASSERT_TRUE(HvTest::WaitUntil([&] { return consumer.Count(m_trace->VisualizationBuffer) >= 64; }, 20s));
    // The window's data thread is woken directly (once the block is stored).
    EXPECT_EQ(consumer.Wake.WaitTimeout(20000), wxSEMA_NO_ERROR);

    m_manager.StopChannel("A", true, 1);
    EXPECT_EQ(HvTest::ThreadsStartedSince(m_baselineThreads), 0);
}

TEST_F(ChannelStartTest, SettingsWhileMeasuringKeepTheLockOrderAndDataFlowing)
{
    m_start.TracePoints = 100;
    SConsumer consumer;
    consumer.Processed = Start("A", 1, consumer, 1);
    ASSERT_NE(consumer.Processed, nullptr);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return consumer.Count(consumer.Processed) >= 300; }, 20s));

    // Each clears the buffers under the data-channel mutex, lock 1 then lock 2.
    m_manager.ClearChBuffers("A");
    m_manager.SetTracePoints("A", 50);
    m_manager.SetTraceTime("A", 2e-3);
    EXPECT_TRUE(HvTest::WaitUntil([] { return HvTest::LogContains("100001", "SENS:TRAC:POIN 50"); }));

    // Only blocks of the new length arrive from now on.
    ASSERT_TRUE(HvTest::WaitUntil([&] { return consumer.Count(m_trace->VisualizationBuffer) >= 450; }, 20s));
    m_manager.StopChannel("A", true, 1);
    EXPECT_EQ(HvTest::ThreadsStartedSince(m_baselineThreads), 0);
}

TEST_F(ChannelStartTest, AnUnchangedTraceOffsetKeepsTheTracesOnTheirWayToTheWindow)
{
    m_start.TracePoints = 100;
    m_start.TraceTime = 1e-3;
    SConsumer consumer;
    consumer.Processed = Start("A", 1, consumer, 1);
    ASSERT_NE(consumer.Processed, nullptr);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return consumer.Count(consumer.Processed) >= 500; }, 20s));

    // The window repeats the offset the sensor has (as when the sensor
    // reports its offset range again): nothing is sent and nothing buffered
    // is dropped.
    double offset = 0.0;
    m_trace->GetParamG7P2(offset);
    const uint32_t buffered = consumer.Count(consumer.Processed);
    m_manager.SetTraceOffsetTime("A", offset, nullptr);
    EXPECT_GE(consumer.Count(consumer.Processed), buffered);
    m_manager.StopChannel("A", true, 1);
}

TEST_F(ChannelStartTest, DeletingTheChannelListEndsEveryRunningChannelFirst)
{
    m_start.TracePoints = 100;
    SConsumer first, second, third;
    first.UnitMode = 3;
    ASSERT_NE(Start("A", 1, first, 1), nullptr);
    EXPECT_TRUE(HvTest::WaitUntil([&] { return first.NewData.load() == 1; }, 20s));
    ASSERT_NE(Start("B", 2, second, 1), nullptr);
    // A second window on the same channel has a data channel of its own; the
    // sensor's results go to the newest acquisition thread.
    ASSERT_NE(Start("A", 1, third, 2), nullptr);
    EXPECT_EQ(HvTest::ThreadsStartedSince(m_baselineThreads), 6);
    EXPECT_TRUE(HvTest::WaitUntil([&] { return second.NewData.load() == 1; }, 20s));
    EXPECT_TRUE(HvTest::WaitUntil([&] { return third.NewData.load() == 1; }, 20s));

    // A stop from a window that holds no data channel of the sensor (the
    // late stop of a window that gave it up) changes nothing.
    m_manager.StopChannel("A", true, 3);
    EXPECT_TRUE(m_trace->RunState.Running);
    EXPECT_EQ(m_trace->RunState.MeasurementMode, 1);
    EXPECT_EQ(HvTest::ThreadsStartedSince(m_baselineThreads), 6);

    // Stopping one window's data channel leaves the other one running.
    m_manager.StopChannel("A", true, 2);
    EXPECT_EQ(HvTest::ThreadsStartedSince(m_baselineThreads), 4);

    m_manager.DeleteChannelList();
    EXPECT_EQ(HvTest::ThreadsStartedSince(m_baselineThreads), 0);
    EXPECT_EQ(CCSRepository::GetInstance()->GetLockCount(CS_CATEGORY_RAW_BUFFER), 0u);
}

TEST_F(ChannelStartTest, AHeldRangeEndsAlsoWhenTheWindowThatGaveTheSensorUpLetsGoOfItLate)
{
    // A trace window measures A; a statistics window takes the sensor over
    // and asks for a range around the first average it gets.
    m_start.TracePoints = 100;
    SConsumer trace, statistics;
    ASSERT_NE(Start("A", 1, trace, 1), nullptr);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return trace.NewData.load() == 1; }, 20s));
    CUIStatisticMeasEntityContainer entity;
    m_start.Statistics = &entity;
    m_start.StatisticsPoints = 64;
    EXPECT_EQ(Start("A", 6, statistics, 2), nullptr);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return statistics.Wake.TryWait() == wxSEMA_NO_ERROR; }, 20s));
    m_manager.SetStatisticsScaleRange("A", -65.0, 40.0, -1);
    // From here on only a curve in the making can still wake the window.
    while (statistics.Wake.TryWait() == wxSEMA_NO_ERROR)
    {
    }

    // The trace window's data channel goes while the range is on its way:
    // the statistics window's curves must come back once the sensor took it.
    m_manager.RemoveDataChannel(m_trace->GetSensorId(), 1);
    int curves = 0;
    EXPECT_TRUE(HvTest::WaitUntil(
        [&]
        {
            while (statistics.Wake.TryWait() == wxSEMA_NO_ERROR)
                ++curves;
            return curves >= 5;
        },
        20s));
    EXPECT_TRUE(HvTest::LogContains("100001", "SENS:STAT:SCAL:X:RANG 40"));
    m_manager.StopChannel("A", true, 2);
}

TEST_F(ChannelStartTest, TheWindowThatGaveTheSensorUpReadsItsBufferUnderTheLockItsWritersTake)
{
    // A trace window measures A; a statistics window takes the sensor over
    // and asks for a range: its acquisition writes A's visualisation buffer,
    // and its hold empties it when it ends. The trace window keeps its data
    // channel, and its data thread still looks at A's visualisation buffer
    // under the lock its start handed out.
    m_start.TracePoints = 100;
    SConsumer trace, statistics;
    ASSERT_NE(Start("A", 1, trace, 1), nullptr);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return trace.NewData.load() == 1; }, 20s));
    CUIStatisticMeasEntityContainer entity;
    m_start.Statistics = &entity;
    m_start.StatisticsPoints = 64;
    EXPECT_EQ(Start("A", 6, statistics, 2), nullptr);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return statistics.Wake.TryWait() == wxSEMA_NO_ERROR; }, 20s));
    m_manager.SetStatisticsScaleRange("A", -65.0, 40.0, -1);

    int curves = 0;
    EXPECT_TRUE(HvTest::WaitUntil(
        [&]
        {
            trace.Count(m_trace->VisualizationBuffer);
            while (statistics.Wake.TryWait() == wxSEMA_NO_ERROR)
                ++curves;
            return curves >= 5;
        },
        20s));
    EXPECT_TRUE(HvTest::LogContains("100001", "SENS:STAT:SCAL:X:RANG 40"));
    m_manager.StopChannel("A", true, 2);
    m_manager.RemoveDataChannel(m_trace->GetSensorId(), 1);
}

TEST_F(ChannelStartTest, NamesWithoutAChannelOrTooLongForADataChannelStartNothing)
{
    SConsumer consumer;
    EXPECT_EQ(Start("Z", 1, consumer, 1), nullptr);
    const std::string longName(CDataChannelRecord::SensorNameSize, 'L');
    m_trace->Settings.ChannelName.Set(longName.c_str());
    EXPECT_EQ(Start(longName.c_str(), 1, consumer, 1), nullptr);
    EXPECT_FALSE(m_trace->RunState.Running);
    EXPECT_EQ(HvTest::ThreadsStartedSince(m_baselineThreads), 0);
    EXPECT_EQ(consumer.ProcessedLock, nullptr);
}
} // namespace
