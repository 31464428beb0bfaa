// The channel manager's measurement controls: which channels they reach and
// what they send; the stop's notification; the adaptation to the CPU load.
#include "ChannelManagerTestSupport.h"
#include "CountedSleep.h"
#include "GuiEvents.h"
#include "SensorCommTestSupport.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using HvTest::AddDriverChannel;
using HvTest::Support;

namespace
{
using Commands = std::vector<std::string>;

// A manager whose CPU load the test sets.
class CLoadedChannelManager : public CLLChannelManager
{
public:
    using CLLChannelManager::CLLChannelManager;
    int m_load = 0;

protected:
    int ReadCpuLoad() override { return m_load; }
};

class ChannelManagerControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_manager.Initialize();
        m_node = AddDriverChannel(m_manager, "100001", "A", 7);
    }
    void TearDown() override { m_manager.DeleteChannelList(); }

    static void Measure(CChannelNode* node, int mode)
    {
        node->RunState.Running = mode != 0;
        node->RunState.MeasurementMode = mode;
    }

    HvTest::CRecordingSensorComm m_comm;
    HvTest::CTestChannelManagerHost m_host{&m_comm};
    CLoadedChannelManager m_manager{&m_host};
    CChannelNode* m_node = nullptr;
};

TEST_F(ChannelManagerControlsTest, ControlsReachOnlyAMeasuringChannel)
{
    m_manager.SetTraceAverageCount("A", 8);
    m_manager.SetTriggerLevel("A", 1e-3);
    m_manager.ResetAveraging("Z");
    EXPECT_TRUE(m_comm.Commands().empty());

    Measure(m_node, 1);
    m_manager.SetTraceAverageCount("A", 8);
    m_manager.SetTriggerLevel("A", 1e-3);
    m_manager.SetAverageCount("A", 32);
    m_manager.ResetAveraging("A");
    EXPECT_EQ(m_comm.Commands(),
              (Commands{"SENS:TRAC:AVER:COUN 8", "TRIG:LEV 0.001", "SENS:AVER:COUN 32", "SENS:AVER:RES"}));
    EXPECT_EQ(m_node->Settings.ContinuousAverage.AverageCount, 32);
}

TEST_F(ChannelManagerControlsTest, GatedMeasurementsAlwaysUseOneSlotAndNoEndExclusion)
{
    struct SCase
    {
        int mode;
        Commands sent;
    };
    const SCase cases[] = {
        {4, {"SENS:POW:TSL:AVG:COUN 1", "SENS:TIM:EXCL:STOP 0", "SENS:POW:TSL:AVG:WIDT 2e-05"}},
        {5, {"SENS:POW:TSL:AVG:COUN 6", "SENS:TIM:EXCL:STOP 1e-06", "SENS:POW:TSL:AVG:WIDT 2e-05"}},
        {2, {}},
        {1, {}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mode);
        Measure(m_node, test.mode);
        m_comm.Clear();
        m_manager.SetTimeslotCount(wxT("A"), 6);
        m_manager.SetExcludeStop(wxT("A"), 1e-6);
        m_manager.SetTimeslotWidth(wxT("A"), 2e-5);
        EXPECT_EQ(m_comm.Commands(), test.sent);
    }
}

TEST_F(ChannelManagerControlsTest, AllChannelControlsSkipUnconnectedNodesAndReachTheOnesBehind)
{
    m_node->SetConnected(false);
    m_node->SetPresent(false);
    Measure(m_node, 4);
    CChannelNode* gated = AddDriverChannel(m_manager, "100002", "B", 8);
    CChannelNode* timeslot = AddDriverChannel(m_manager, "100003", "C", 9);
    Measure(gated, 4);
    Measure(timeslot, 5);

    m_manager.SetExcludeStartOnAllChannels(3e-6);
    m_manager.SetTimeslotWidthOnAllChannels(4e-5);
    EXPECT_EQ(m_comm.Commands(), (Commands{"SENS:TIM:EXCL:STAR 3e-06", "SENS:POW:TSL:AVG:WIDT 4e-05"}));
    EXPECT_EQ(m_comm.Handles(), (std::vector<int32_t>{8, 8}));
}

TEST_F(ChannelManagerControlsTest, UnchangedTraceOffsetProcessesTheCompletionAtOnceWithZero)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    HvTest::CCompletionRecorder completions;
    Support(*m_node, {{7, 2}});
    m_node->ParamTable.SetNumericRange(7, 2, 5, 0.0f, 1.0f, -1.0f);
    Measure(m_node, 1);
    // Exact in single precision, as the parameter table keeps it.
    const double offset = 1.0 / (1 << 20);

    wxCommandEvent changed = completions.Event(11);
    changed.SetInt(1);
    m_manager.SetTraceOffsetTime("A", offset, &changed);
    EXPECT_EQ(m_comm.Commands(), (Commands{"SENS:TRAC:OFFS:TIME 9.53674e-07"}));
    EXPECT_EQ(m_comm.WithEvent(), (std::vector<bool>{true}));
    EXPECT_TRUE(completions.Ids().empty());

    wxCommandEvent unchanged = completions.Event(12);
    unchanged.SetInt(1);
    m_manager.SetTraceOffsetTime("A", offset, &unchanged);
    EXPECT_EQ(m_comm.Commands().size(), 1u);
    EXPECT_EQ(unchanged.GetInt(), 0);
    EXPECT_EQ(completions.Ids(), (std::vector<int>{12}));

    // An idle channel sends nothing either.
    Measure(m_node, 0);
    wxCommandEvent idle = completions.Event(13);
    m_manager.SetTraceOffsetTime("A", 5e-6, &idle);
    EXPECT_EQ(completions.Ids(), (std::vector<int>{12, 13}));
    EXPECT_EQ(m_comm.Commands().size(), 1u);
}

TEST_F(ChannelManagerControlsTest, SingleTriggerInitiatesOnlyAnIdleContinuousAverage)
{
    Measure(m_node, 2);
    m_manager.TriggerSingle("A", 2);
    m_node->RunState.SensorState = 2;
    m_manager.TriggerSingle("A", 2);
    m_manager.TriggerSingle("A", 1);
    m_manager.SetContinuousInit("A", 2);
    m_manager.SetContinuousInit("A", 1);
    EXPECT_EQ(m_comm.Commands(), (Commands{"INIT:IMM", "TRIG:IMM", "TRIG:IMM", "INIT:CONT ON"}));
}

TEST_F(ChannelManagerControlsTest, AnAbortReachesTheChannelsDriverSensorAndNeverOneOfTheSameNumber)
{
    // The LAN sensor's session carries the number of A's driver handle.
    HvTest::AddVisaChannel(m_manager, "TCPIP0::127.0.0.2::hislip0::INSTR", "L", 7);
    AddDriverChannel(m_manager, "100002", "B", 8);

    m_manager.AbortMeasurement("L");
    m_manager.AbortMeasurement("Z");
    EXPECT_TRUE(m_comm.Commands().empty());

    m_manager.AbortMeasurement("B");
    EXPECT_EQ(m_comm.Commands(), (Commands{"INIT:CONT OFF", "ABOR"}));
    EXPECT_EQ(m_comm.Handles(), (std::vector<int32_t>{8, 8}));
}

TEST_F(ChannelManagerControlsTest, TriggerMasterAndSourceGoToEveryConnectedChannel)
{
    Support(*m_node, {{9, 17}});
    CChannelNode* other = AddDriverChannel(m_manager, "100002", "B", 8);
    m_node->Settings.Trigger.TriggerMaster = true;
    m_node->Settings.Trigger.TriggerSource = 0;
    other->Settings.Trigger.TriggerSource = 1;

    m_manager.SetTriggerSourceAndMaster(false);
    EXPECT_EQ(m_comm.Commands(), (Commands{"TRIG:MAST:STAT OFF"}));

    m_comm.Clear();
    m_manager.SetTriggerSourceAndMaster(true);
    EXPECT_EQ(m_comm.Commands(),
              (Commands{"TRIG:MAST:STAT OFF", "TRIG:MAST:STAT ON", "TRIG:SOUR INT", "TRIG:SOUR EXT"}));
    EXPECT_EQ(m_comm.Handles(), (std::vector<int32_t>{7, 7, 7, 8}));
}

TEST_F(ChannelManagerControlsTest, StopNotifiesTheWindowUnlessTheNameIsNone)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    Measure(m_node, 3);
    m_manager.StopChannel("None", true, 1);
    m_manager.StopChannel("", true, 1);
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(m_host.CountIds(NOTIFY_CHANNELS_STARTED), 0);
    EXPECT_TRUE(m_node->RunState.Running);

    m_manager.StopChannel("A", false, 1);
    m_manager.StopChannel("Z", true, 1);
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(m_host.CountIds(NOTIFY_CHANNELS_STARTED), 2);
    EXPECT_FALSE(m_node->RunState.Running);
    EXPECT_EQ(m_node->RunState.MeasurementMode, -1);
    // Without the stop flag the sensor goes on.
    EXPECT_TRUE(m_comm.Commands().empty());

    m_manager.StopChannel("A", true, 1);
    EXPECT_EQ(m_comm.Commands(), (Commands{"INIT:CONT OFF", "ABOR"}));
    EXPECT_EQ(m_comm.Emptied(), 2);
}

// The stop of a running channel waits for the results the sensor still
// sends and drops them; a channel that does not run has none on their way
// and is stopped without a wait (the windows a task file opens stop
// channels they never started). Both stop the sensor.
TEST_F(ChannelManagerControlsTest, OnlyTheStopOfARunningChannelWaitsForItsLastResults)
{
    for (const bool running : {false, true})
    {
        SCOPED_TRACE(running);
        Measure(m_node, running ? 3 : 0);
        m_comm.Clear();
        const int emptied = m_comm.Emptied();
        const std::chrono::nanoseconds sleptBefore = CountedSleep::ThisThreadTotal();
        m_manager.StopChannel("A", true, 1);
        const std::chrono::nanoseconds slept = CountedSleep::ThisThreadTotal() - sleptBefore;
        EXPECT_EQ(m_comm.Commands(), (Commands{"INIT:CONT OFF", "ABOR"}));
        EXPECT_EQ(m_comm.Emptied() - emptied, 2);
        EXPECT_FALSE(m_node->RunState.Running);
        if (running)
            EXPECT_GE(slept, std::chrono::milliseconds(50));
        else
            EXPECT_EQ(slept.count(), 0);
    }
}

// Channels stopped together are all stopped before the first wait and
// emptied together, twice each: their drains overlap instead of following
// one another.
TEST_F(ChannelManagerControlsTest, ChannelsStoppedTogetherDrainAtTheSameTime)
{
    CChannelNode* second = AddDriverChannel(m_manager, "100002", "B", 8);
    Measure(m_node, 3);
    Measure(second, 3);
    m_comm.Clear();
    m_manager.StopChannels({{"A", true, 1}, {"None", true, 1}, {"B", true, 1}});
    EXPECT_EQ(m_comm.Commands(), (Commands{"INIT:CONT OFF", "ABOR", "INIT:CONT OFF", "ABOR"}));
    EXPECT_EQ(m_comm.Handles(), (std::vector<int32_t>{7, 7, 8, 8}));
    EXPECT_EQ(m_comm.EmptiedAfter(), (std::vector<size_t>{4, 4, 4, 4}));
    EXPECT_FALSE(m_node->RunState.Running);
    EXPECT_FALSE(second->RunState.Running);
}

// Under a deferral (a task load) the stop of a running channel sends the
// sensor's stop and ends the channel without waiting; the results the sensor
// still sends are dropped when the deferral ends, twice, never earlier than
// 30 and 40 ms after the stop, and the drain ends 50 ms after it. Time spent
// meanwhile (the new windows being built) is taken off the wait.
TEST_F(ChannelManagerControlsTest, ADeferredDrainEndsTheStopAtOnceAndDropsTheLastResultsLater)
{
    using std::chrono::milliseconds;
    for (const milliseconds meanwhile : {milliseconds(0), milliseconds(60)})
    {
        SCOPED_TRACE(meanwhile.count());
        Measure(m_node, 3);
        m_comm.Clear();
        const int emptied = m_comm.Emptied();
        const auto stopped = std::chrono::steady_clock::now();
        std::chrono::nanoseconds sleptInStop{0};
        std::chrono::nanoseconds sleptAtEnd{0};
        {
            CLLChannelManager::CDeferredDrains deferred(&m_manager);
            const std::chrono::nanoseconds before = CountedSleep::ThisThreadTotal();
            m_manager.StopChannel("A", true, 1);
            sleptInStop = CountedSleep::ThisThreadTotal() - before;
            EXPECT_EQ(m_comm.Commands(), (Commands{"INIT:CONT OFF", "ABOR"}));
            EXPECT_FALSE(m_node->RunState.Running);
            EXPECT_EQ(m_comm.Emptied(), emptied);
            std::this_thread::sleep_for(meanwhile);
            sleptAtEnd = CountedSleep::ThisThreadTotal();
        }
        sleptAtEnd = CountedSleep::ThisThreadTotal() - sleptAtEnd;
        EXPECT_EQ(sleptInStop.count(), 0);
        EXPECT_EQ(m_comm.Emptied() - emptied, 2);
        EXPECT_GE(std::chrono::steady_clock::now() - stopped, milliseconds(50));
        if (meanwhile > milliseconds(50))
            EXPECT_EQ(sleptAtEnd.count(), 0);
        else
            EXPECT_GT(sleptAtEnd.count(), 0);
    }
}

TEST_F(ChannelManagerControlsTest, UpdateTimesFollowTheCpuLoadWithinTheirRange)
{
    struct SCase
    {
        int load;
        double before, after;
        Commands sent;
    };
    const SCase cases[] = {
        {50, 0.3, 0.3, {}},
        {60, 0.3, 0.3, {}},
        {49, 0.3, 0.29, {"SYST:RUT 0.29", "SYST:SUT 0.29"}},
        {61, 0.3, 0.31, {"SYST:RUT 0.31", "SYST:SUT 0.31"}},
        {10, 0.1, 0.1, {}},
        {10, 0.105, 0.095, {"SYST:RUT 0.095", "SYST:SUT 0.095"}},
        {90, 9.99, 9.99, {}},
        {90, 9.985, 9.995, {"SYST:RUT 9.995", "SYST:SUT 9.995"}},
    };
    Measure(m_node, 2);
    CChannelNode* idle = AddDriverChannel(m_manager, "100002", "B", 8);
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.load << " " << test.before);
        m_node->RunState.ResultUpdateTime = test.before;
        m_node->RunState.StatusUpdateTime = test.before;
        idle->RunState.ResultUpdateTime = test.before;
        m_comm.Clear();
        m_manager.m_load = test.load;

        m_manager.AdaptToCpuUsage();
        EXPECT_NEAR(m_node->RunState.ResultUpdateTime, test.after, 1e-12);
        EXPECT_NEAR(m_node->RunState.StatusUpdateTime, test.after, 1e-12);
        EXPECT_DOUBLE_EQ(idle->RunState.ResultUpdateTime, test.before);
        EXPECT_EQ(m_comm.Commands(), test.sent);
        EXPECT_EQ(m_host.m_statusText, wxString::Format(wxT("CPUUSAGE: %d\r\n"), test.load));
        EXPECT_EQ(m_host.m_statusField, 0);
    }
}
} // namespace
