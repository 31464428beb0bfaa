// The start sequences and single commands of the sensor configuration on a
// driver sensor, read back from the simulated driver's command log (the
// commands travel through the wrapper's send thread).
#include "DLSensorComm.h"
#include "GuiEvents.h"
#include "LLSensorConfigure.h"
#include "SensorCommTestSupport.h"
#include "StartSequenceGoldens.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace
{
// Runs the real wrapper against the simulated driver. TEST_F tests share this fixture but must not
// call GetParam, which works only in the TEST_P test.
class SensorConfigureDriverTest : public ::testing::TestWithParam<HvTest::SStartCase>
{
protected:
    void SetUp() override
    {
        // Clears what an earlier test left in the simulated sensor. The serial 100001 appears
        // here, in the resource name and in the log calls, and has to be the same in all of them.
        ASSERT_EQ(KylSimReset("KYL-18P:100001"), KYL_SUCCESS);
        m_comm.OpenComm(&m_events);
        int32_t handle = 0;
        ASSERT_EQ(m_comm.OpenSensor(&handle, "HVKYL::KYL-18P::100001"), 0u);
        m_handle = static_cast<uint32_t>(handle);
        m_configure.SetDriver(&m_comm);
        m_configure.SetHost(&m_host);
    }

    // Waits until the sensor received count commands; returns its log.
    HvTest::CommandList ReceivedCommands(std::size_t count)
    {
        // The commands arrive on another thread, so the log is polled. After 20 s without enough
        // commands the log is returned as it is, and the caller's comparison shows what is
        // missing.
        HvTest::WaitUntil([&] { return HvTest::SplitLines(HvTest::CommandLog("100001")).size() >= count; }, 20s);
        return HvTest::SplitLines(HvTest::CommandLog("100001"));
    }

    // Declared before m_comm, which gets its address in OpenComm, so the handler is destroyed
    // after the wrapper.
    HvTest::CRecordingSensorEventHandler m_events;
    CDLSensorComm m_comm;
    HvTest::CTestSensorConfigureHost m_host;
    CLLSensorConfigure m_configure;
    uint32_t m_handle = 0;
};
} // namespace

TEST_P(SensorConfigureDriverTest, StartSendsTheModesCommandList)
{
    const HvTest::SStartCase& startCase = GetParam();
    CChannelNode node;
    HvTest::SetUpGoldenNode(node, SENSOR_CONNECTION_DRIVER, m_handle, startCase.mode);
    CMeasurementStartConfig start;
    CUIStatisticMeasEntityContainer statistics;
    HvTest::SetUpGoldenStart(start, statistics, startCase);
    const CGlobalConfig timeslots = HvTest::GoldenTimeslots();
    // Drops commands logged before the start, so the log can be compared from its first line.
    KylSimClearCommandLog("100001");

    m_configure.ConfigureForMeasurement(&timeslots.m_timeslotParams, &node, &start);

    const HvTest::CommandList expected = HvTest::GoldenStartCommands(startCase);
    EXPECT_EQ(ReceivedCommands(expected.size()), expected);
}

// The case names become test names and therefore have to be unique.
INSTANTIATE_TEST_SUITE_P(EveryStartMode, SensorConfigureDriverTest, ::testing::ValuesIn(HvTest::StartCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SensorConfigureDriverTest, TraceStartHandsItsWakeEventBackOnceTheOffsetIsAccepted)
{
    CChannelNode node;
    HvTest::SetUpGoldenNode(node, SENSOR_CONNECTION_DRIVER, m_handle, 1);
    HvTest::CCompletionRecorder recorder;
    wxCommandEvent wake = recorder.Event(77);
    CMeasurementStartConfig start;
    CUIStatisticMeasEntityContainer statistics;
    HvTest::SetUpGoldenStart(start, statistics, HvTest::StartCases()[0]);
    start.TraceCompletionEvent = &wake;
    const CGlobalConfig timeslots = HvTest::GoldenTimeslots();

    m_configure.ConfigureForMeasurement(&timeslots.m_timeslotParams, &node, &start);

    // The event's value is already set when the start returns; the event itself arrives later and
    // has to be waited for.
    EXPECT_EQ(wake.GetInt(), 1);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return recorder.Ids().size() == 1; }, 20s));
    EXPECT_EQ(recorder.Ids()[0], 77);
}

TEST_F(SensorConfigureDriverTest, MissingStartPiecesAndUnknownConnectionsSendNothing)
{
    CChannelNode node;
    HvTest::SetUpGoldenNode(node, SENSOR_CONNECTION_DRIVER, m_handle, 2);
    CMeasurementStartConfig start;
    const CGlobalConfig timeslots = HvTest::GoldenTimeslots();
    KylSimClearCommandLog("100001");

    m_configure.ConfigureForMeasurement(nullptr, &node, &start);
    m_configure.ConfigureForMeasurement(&timeslots.m_timeslotParams, nullptr, &start);
    m_configure.ConfigureForMeasurement(&timeslots.m_timeslotParams, &node, nullptr);
    // Neither 0 nor 3 is a driver or VISA connection, so the single commands have to ignore the
    // node as well as the start does.
    for (int type : {0, 3})
    {
        node.ConnectionType = type;
        m_configure.ConfigureForMeasurement(&timeslots.m_timeslotParams, &node, &start);
        m_configure.SetFrequency(&node, 1e9);
        m_configure.ZeroSensor(&node, nullptr);
        m_configure.SetSystemSut(&node, 0.1);
    }
    // A marker that does go out shows the sensor's log is complete.
    node.ConnectionType = SENSOR_CONNECTION_DRIVER;
    // Commands reach the log in the order they were sent. One that slipped out earlier would stand
    // before this one and break the comparison, so no fixed waiting time is needed.
    m_configure.ResetAveraging(&node);
    EXPECT_EQ(ReceivedCommands(1), HvTest::CommandList{"SENS:AVER:RES"});
}
