// Unplugging the sensor the active window measures on stops the measurement
// as Stop would: the box says so, Start is offered again and Stop greyed,
// and the sensor plugged back in measures nothing until Start.
#include "../MeasWindowTestSupport.h"

#include "KylSimControl.h"
#include "MainFrameIds.h"
#include "SensorMessageWindow.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

using namespace HvTest;

namespace
{
class UnpluggedSensorStopsMeasurementTest : public CMeasWindowsTest
{
protected:
    bool Connected(const char* serial)
    {
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
            if (node->GetSensorDescription(false).Contains(wxString::FromAscii(serial)))
                return true;
        return false;
    }
    bool SettledWith(int channels, const char* serial, bool connected)
    {
        return Settled(channels) && !m_frame->IsDeviceChainRunning() && Connected(serial) == connected;
    }
    bool RunningOn(const char* channel)
    {
        CChannelNode* node = Channel(channel);
        return node && node->RunState.Running;
    }
    // Start and Stop as the menu and the tool bar show them now.
    void ExpectStartOffered(bool offered)
    {
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_EQ(m_frame->GetMenuBar()->IsEnabled(ID_MENU_START), offered);
        EXPECT_EQ(m_frame->GetToolBar()->GetToolEnabled(ID_TOOL_START), offered);
        EXPECT_EQ(m_frame->GetMenuBar()->IsEnabled(ID_MENU_STOP), !offered);
        EXPECT_EQ(m_frame->GetToolBar()->GetToolEnabled(ID_TOOL_STOP), !offered);
    }
};
} // namespace

TEST_F(UnpluggedSensorStopsMeasurementTest, TheMeasurementStaysStoppedUntilStartAlsoWhenTheSensorComesBack)
{
    CTestNumericWindow* window = OpenNumeric();
    ASSERT_NE(window, nullptr);
    window->UnbindAll();
    window->BindMeasurement(0, wxS("A"));
    window->BindMeasurement(1, wxS("B"));
    ASSERT_TRUE(StartAndAwaitSetUp("100001"));
    ASSERT_TRUE(RunningOn("A"));
    ExpectStartOffered(false);

    ASSERT_EQ(KylSimUnplug("100001"), KYL_SUCCESS);
    ASSERT_TRUE(WaitUntil([&] { return SettledWith(1, "100001", false); }, std::chrono::seconds(30)));
    DispatchPendingEvents();
    const std::vector<CSensorMessageWindow*> shown = m_frame->GetSensorMessageWindows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0]->GetMessageText().Contains(wxS("Its measurement has stopped.")))
        << shown[0]->GetMessageText();
    shown[0]->Close();
    DispatchPendingEvents();
    EXPECT_FALSE(m_frame->IsMeasuring());
    EXPECT_FALSE(RunningOn("B"));
    ExpectStartOffered(true);

    // Plugged back in: the sensor gets its channel again, and nothing starts.
    const int startsOfA = CountInLog("100001", START_COMMAND);
    const int startsOfB = CountInLog("100002", START_COMMAND);
    ASSERT_EQ(KylSimPlug("KYL-18P", "100001"), KYL_SUCCESS);
    ASSERT_TRUE(WaitUntil([&] { return SettledWith(2, "100001", true); }, std::chrono::seconds(30)));
    DispatchPendingEvents();
    EXPECT_FALSE(m_frame->IsMeasuring());
    EXPECT_FALSE(RunningOn("A"));
    EXPECT_FALSE(RunningOn("B"));
    EXPECT_LE(CountInLog("100001", START_COMMAND), startsOfA);
    EXPECT_EQ(CountInLog("100002", START_COMMAND), startsOfB);
    ExpectStartOffered(true);

    // Start measures both again.
    ASSERT_TRUE(StartAndAwaitSetUp("100001"));
    EXPECT_TRUE(RunningOn("A"));
    EXPECT_TRUE(RunningOn("B"));
    ExpectStartOffered(false);
}
