// Sensors come and go while the GUI thread reads the channel nodes as the
// refresh tick, the status bar and an open channel assignment dialog do:
// USB sensors are plugged in and out, and a LAN sensor that was silent when
// the program started answers, so that its channel (known by its resource
// alone until then) takes the sensor's identity and session. Each device
// merge opens and reads its sensors on its own thread; the nodes are written
// on the GUI thread only, which ThreadSanitizer watches. A suite of its own:
// the VISA layer stays loaded with our library until the process ends.
#include "LanSensorsFixture.h"

#include "UIChannelAssignmentDlg.h"
#include "UIStatusBar.h"

#include <wx/timer.h>

#include <functional>
#include <string>

using namespace HvTest;

namespace
{
class DeviceMergeReadersTest : public CLanSensorsTest
{
protected:
    // Reads the nodes as the window's readers do, again and again, until the
    // device chain has ended and the condition holds.
    bool ReadNodesUntilSettled(CUIChannelAssignmentDlgNew& assignment, const std::function<bool()>& condition)
    {
        wxTimer refreshTimer(m_frame, ID_TIMER_REFRESH);
        return WaitUntil(
            [&]
            {
                wxTimerEvent tick(refreshTimer);
                m_frame->ProcessWindowEvent(tick);
                m_frame->GetUIStatusBar()->UpdateSensorSymbols(
                    m_frame->GetChannelManager()->GetChannelList());
                assignment.ClearRows();
                assignment.Populate();
                return m_frame->GetMergerThread() == nullptr && !m_frame->IsDeviceChainRunning() &&
                       m_frame->GetPendingDeviceChangeCount() == 0 && condition();
            },
            LONG_WAIT);
    }
    void PlugOrUnplug(bool plug)
    {
        for (const char* serial : {"100002", "100003"})
            ASSERT_EQ(plug ? KylSimPlug("KYL-18P", serial) : KylSimUnplug(serial), KYL_SUCCESS) << serial;
    }
};
} // namespace

TEST_F(DeviceMergeReadersTest, NodesAreReadOnTheGuiThreadWhileSensorsComeAndGo)
{
    const char* const lanSerials[] = {"300001", "300002", "300003"};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(StartLanSensor("127.0.0." + std::to_string(2 + i), {"--serial", lanSerials[i]}));
        ASSERT_TRUE(Lan(i).Pause());
    }
    BuildFrameWithSensors("KYL-18P:100001\n", 4);
    if (HasFatalFailure())
        return;
    CLLChannelManager* manager = m_frame->GetChannelManager();
    for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
        ASSERT_EQ(node->RunState.NotAnswering.Get(), node->IsVisaConnection()) << node->GetName();
    CUIChannelAssignmentDlgNew assignment(m_frame, wxID_ANY, wxS("Channel Assignment"));
    assignment.Populate();

    // The LAN sensors answer; the USB sensors plugged in bring the scan that
    // merges them.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Lan(i).Resume());
    PlugOrUnplug(true);
    const auto allAnswer = [&]
    {
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
            if (node->RunState.NotAnswering || !node->HasSettings())
                return false;
        return manager->GetChannelCount() == 6;
    };
    ASSERT_TRUE(ReadNodesUntilSettled(assignment, allAnswer));

    // Out and in again: the nodes stay, lose and regain their sensors.
    PlugOrUnplug(false);
    ASSERT_TRUE(ReadNodesUntilSettled(assignment, [&] { return manager->GetChannelCount() == 4; }));
    PlugOrUnplug(true);
    ASSERT_TRUE(ReadNodesUntilSettled(assignment, [&] { return manager->GetChannelCount() == 6; }));
    // Every channel under its name, on its sensor, with its session or handle.
    const char* const serials[] = {"100001", "300001", "300002", "300003", "100002", "100003"};
    const char* const names[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i)
    {
        CChannelNode* node = manager->GetConnectedChannelNode(names[i]);
        ASSERT_NE(node, nullptr) << names[i];
        EXPECT_STREQ(node->SerialNumber, serials[i]) << names[i];
        EXPECT_FALSE(node->RunState.NotAnswering) << names[i];
        EXPECT_NE(node->SensorHandle, 0u) << names[i];
    }
    EXPECT_EQ(assignment.GetRowCount(), 6);
}
