// Result holds that end although their sensor never confirms the setting:
// the command is dropped unsent when its sensor is unbound, or its
// completion never comes. Either way the channel's results flow again
// without a stop, and the gated window hears that its gate was taken.
#include "ChannelManagerTestSupport.h"
#include "DataPathTestSupport.h"
#include "DriverChannelFixture.h"
#include "GuiEvents.h"
#include "LoggedComplaints.h"
#include "MeasWindowKinds.h"
#include "MeasurementStartConfig.h"
#include "SensorCommTestSupport.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
constexpr double HeldFenceLength = 1e-4;
constexpr int GateTakenNoticeId = 7;

class ResultHoldTest : public HvTest::CDriverChannelTest
{
};

TEST_F(ResultHoldTest, AHoldWhoseCommandIsDroppedWhenItsSensorIsUnboundEnds)
{
    HvTest::SChannelConsumer gated;
    ASSERT_NE(Start("A", MEAS_WINDOW_GATED, gated, 1), nullptr);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return gated.NewData.load() == 1; }, 20s));
    // A zeroing keeps the sensor's command queue waiting: the sensor takes
    // it only once zeroing has ended (slowed down here beyond the test).
    const int32_t handle = m_trace->GetDriverHandle();
    ASSERT_EQ(KylSimSetSpeedUp(0.1), KYL_SUCCESS);
    m_comm.SendCommand(handle, "CAL:ZERO:AUTO ONCE", nullptr);
    ASSERT_TRUE(HvTest::WaitUntil([] { return HvTest::LogContains("100001", "CAL:ZERO:AUTO ONCE"); }));
    KylSimClearCommandLog("100001");

    HvTest::CCompletionRecorder window;
    const wxCommandEvent gateTaken = window.Event(GateTakenNoticeId);
    m_manager.SetTimeslotMidLength(wxS("A"), HeldFenceLength, &gateTaken);
    ASSERT_EQ(m_comm.GetQueuedCommandCount(handle), 1);

    // The sensor leaves with the gate still queued: the device merge closes
    // it, which drops its commands.
    m_comm.CloseSensor(handle);
    EXPECT_TRUE(HvTest::WaitUntil([&] { return !window.Ids().empty(); }, 10s));
    EXPECT_EQ(window.Ids(), std::vector<int>{GateTakenNoticeId});
    // The gate itself never reached the sensor.
    EXPECT_EQ(HvTest::CommandLog("100001"), "");
    m_manager.StopChannel("A", true, 1);
}

TEST(ResultHoldDeadlineTest, AHoldWhoseCompletionNeverComesEndsAtItsDeadlineWithALogEntry)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    // The recording driver keeps the commands and never answers them.
    HvTest::CRecordingSensorComm comm;
    HvTest::CTestChannelManagerHost host{&comm};
    CLLChannelManager manager{&host};
    manager.Initialize();
    HvTest::AddDriverChannel(manager, "100001", "A", 7);
    CMeasurementStartConfig start;
    HvTest::SChannelConsumer gated;
    ASSERT_NE(gated.StartOn(manager, "A", MEAS_WINDOW_GATED, start, 1), nullptr);
    manager.SetResultHoldDeadline(200ms);

    HvTest::CLoggedComplaints log;
    HvTest::CCompletionRecorder window;
    const wxCommandEvent gateTaken = window.Event(GateTakenNoticeId);
    manager.SetTimeslotMidLength(wxS("A"), HeldFenceLength, &gateTaken);
    ASSERT_FALSE(comm.WithEvent().empty());
    EXPECT_TRUE(comm.WithEvent().back());
    HvTest::DispatchPendingEvents();
    EXPECT_TRUE(window.Ids().empty());

    EXPECT_TRUE(HvTest::WaitUntil([&] { return !window.Ids().empty(); }, 10s));
    EXPECT_EQ(window.Ids(), std::vector<int>{GateTakenNoticeId});
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_TRUE(log.Texts()[0].Contains(wxS("channel A"))) << log.Texts()[0];
    manager.StopChannel("A", true, 1);
    manager.DeleteChannelList();
}
} // namespace
