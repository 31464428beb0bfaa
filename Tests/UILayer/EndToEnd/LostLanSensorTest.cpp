// A LAN sensor that stops answering in the middle of a measurement: the main
// window with one simulated LAN sensor (hvkylsim) reached through our VISA
// library and a continuous window measuring it. The sensor process is frozen
// (its connection stays open, its answers stop) and later thawed. A suite of
// its own: the VISA layer stays loaded with our library until the process
// ends.
#include "LanSensorsFixture.h"

#include "CSRepository.h"
#include "ChannelList.h"
#include "ContinuousNumericDisplayDCPanel.h"
#include "ContinuousNumericalDisplay.h"
#include "MEVASensorSymbol.h"
#include "MessageStore.h"
#include "SensorConfigureHost.h"
#include "UIStatusBar.h"

#include <string>

using namespace HvTest;

namespace
{
class LostLanSensorTest : public CLanSensorsTest
{
protected:
    void SetUp() override
    {
        CLanSensorsTest::SetUp();
        ASSERT_TRUE(StartLanSensor("127.0.0.2", {"--serial", "300002"}));
        UseMovableMessageClock();
        // No sensor of the driver: the LAN sensor is the only channel.
        BuildFrameWithSensors("", 1);
        m_node = m_frame->GetFirstChannelNode();
    }

    // A continuous window measuring the LAN sensor, with live values.
    CUIContinuousNumericalFrame* StartMeasuring()
    {
        CUIContinuousNumericalFrame* window = OpenMeasuringContinuousWindow();
        return window && GetsValues(window) ? window : nullptr;
    }
    // Three values more than now reach the display.
    static bool GetsValues(CUIContinuousNumericalFrame* window)
    {
        const uint64_t start = window->GetDisplay()->GetUpdateCount(0);
        return WaitUntil([&] { return window->GetDisplay()->GetUpdateCount(0) >= start + 3; }, LONG_WAIT);
    }

    bool ErrorIconShown(CUIContinuousNumericalFrame* window) const
    {
        CUIContinuousNumericDisplayDCPanel* panel = window->GetDisplay()->GetPanel(0);
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "test", __LINE__);
        return panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_ERROR).IsShown();
    }
    bool ErrorStored() const
    {
        return m_frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS)
            .IsMessageAvailable(SENSOR_MESSAGE_NOT_ANSWERING, m_node->GetSensorId());
    }
    wxColour SymbolColour() const
    {
        return m_frame->GetUIStatusBar()->GetSlotSymbol(0)->GetBackgroundColour();
    }
    // The sensor shows as lost everywhere: its error entry, the panel's
    // error icon and a status symbol that is no longer the measuring green.
    bool ShownAsLost(CUIContinuousNumericalFrame* window) const
    {
        return m_node->RunState.NotAnswering && ErrorStored() && ErrorIconShown(window) &&
               SymbolColour() == CUIStatusBar::GetStateColour(CUISensors::STATE_NOT_ANSWERING);
    }
    bool ShownAsLive(CUIContinuousNumericalFrame* window) const
    {
        return !m_node->RunState.NotAnswering && !ErrorStored() && !ErrorIconShown(window) &&
               SymbolColour() == CUIStatusBar::GetStateColour(CUISensors::STATE_STARTED);
    }

    CHvKylSimProcess& Sensor() { return Lan(0); }

    CChannelNode* m_node = nullptr;
};
} // namespace

TEST_F(LostLanSensorTest, ASilentSensorShowsAsLostAndComesBackLiveWhenItAnswersAgain)
{
    ASSERT_NE(m_node, nullptr);
    CUIContinuousNumericalFrame* window = StartMeasuring();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ShownAsLive(window));
    EXPECT_NE(CUIStatusBar::GetStateColour(CUISensors::STATE_NOT_ANSWERING),
              CUIStatusBar::GetStateColour(CUISensors::STATE_STARTED));

    ASSERT_TRUE(Sensor().Pause());
    EXPECT_TRUE(WaitUntil([&] { return ShownAsLost(window); }, LONG_WAIT))
        << m_node->RunState.NotAnswering.Get() << ErrorStored() << ErrorIconShown(window);
    // The error lasts while the sensor stays silent, beyond the age at which
    // sensor errors go.
    const uint64_t frozen = window->GetDisplay()->GetUpdateCount(0);
    EXPECT_TRUE(OutliveSensorErrors(SENSOR_MESSAGE_NOT_ANSWERING, m_node->GetSensorId()));
    EXPECT_TRUE(ShownAsLost(window));
    EXPECT_EQ(window->GetDisplay()->GetUpdateCount(0), frozen);

    ASSERT_TRUE(Sensor().Resume());
    EXPECT_TRUE(GetsValues(window));
    EXPECT_TRUE(WaitUntil([&] { return ShownAsLive(window); }, LONG_WAIT))
        << m_node->RunState.NotAnswering.Get() << ErrorStored() << ErrorIconShown(window);
    Command(ID_MENU_STOP);
}

TEST_F(LostLanSensorTest, StopAndStartBringBackASensorThatAnswersAgain)
{
    ASSERT_NE(m_node, nullptr);
    CUIContinuousNumericalFrame* window = StartMeasuring();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Sensor().Pause());
    ASSERT_TRUE(WaitUntil([&] { return ShownAsLost(window); }, LONG_WAIT));

    Command(ID_MENU_STOP);
    ASSERT_TRUE(Sensor().Resume());
    Command(ID_MENU_START);
    EXPECT_TRUE(GetsValues(window));
    EXPECT_TRUE(WaitUntil([&] { return ShownAsLive(window); }, LONG_WAIT))
        << m_node->RunState.NotAnswering.Get() << ErrorStored() << ErrorIconShown(window);
    Command(ID_MENU_STOP);
}

TEST_F(LostLanSensorTest, StopAndStartReconnectASensorWhoseInstrumentRestarted)
{
    ASSERT_NE(m_node, nullptr);
    CUIContinuousNumericalFrame* window = StartMeasuring();
    ASSERT_NE(window, nullptr);
    const uint32_t oldSession = m_node->GetVisaSession();
    const std::uint16_t port = Sensor().Port();

    // The instrument goes away with its connection and comes back at the
    // same address: the old session stays dead.
    Sensor().Stop();
    ASSERT_TRUE(WaitUntil([&] { return ShownAsLost(window); }, LONG_WAIT));
    ASSERT_TRUE(Sensor().Start("127.0.0.2", {"--serial", "300002", "--port", std::to_string(port)}));

    Command(ID_MENU_STOP);
    Command(ID_MENU_START);
    EXPECT_NE(m_node->GetVisaSession(), oldSession);
    EXPECT_TRUE(GetsValues(window));
    EXPECT_TRUE(WaitUntil([&] { return ShownAsLive(window); }, LONG_WAIT))
        << m_node->RunState.NotAnswering.Get() << ErrorStored() << ErrorIconShown(window);
    // The old session's error went with it.
    EXPECT_FALSE(m_frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS)
                     .IsMessageAvailable(SENSOR_MESSAGE_NOT_ANSWERING, VisaSensorId(oldSession)));
    Command(ID_MENU_STOP);
}
