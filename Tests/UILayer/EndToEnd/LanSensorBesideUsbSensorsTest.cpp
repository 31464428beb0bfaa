// A LAN sensor (hvkylsim, through our VISA library) measured beside two USB
// sensors of the driver simulator in one continuous window. The two
// libraries number their sensors independently, so a VISA session may carry
// the number of a USB sensor's handle; whatever befalls the LAN sensor stays
// on its own channel. A suite of its own: the VISA layer stays loaded with
// our library until the process ends.
#include "LanSensorsFixture.h"

#include "CSRepository.h"
#include "ContinuousNumericDisplayDCPanel.h"
#include "ContinuousNumericalDisplay.h"
#include "MEVASensorSymbol.h"
#include "MessageStore.h"
#include "SensorMessageWindow.h"
#include "SensorConfigureHost.h"
#include "StaleValues.h"
#include "UIStatusBar.h"

#include <string>
#include <vector>

using namespace HvTest;

namespace
{
class LanSensorBesideUsbSensorsTest : public CLanSensorsTest
{
protected:
    void SetUp() override
    {
        CLanSensorsTest::SetUp();
        ASSERT_TRUE(StartLanSensor("127.0.0.2", {"--serial", "300001"}));
        BuildFrameWithSensors("KYL-18P:100001\nKYL-18P:100002\n", 3);
        int slot = 0;
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node;
             node = node->GetNextConnectedNode(), ++slot)
        {
            if (node->IsVisaConnection())
                m_lan = {node, slot};
            else
                m_usb.push_back({node, slot});
        }
        ASSERT_NE(m_lan.Node, nullptr);
        ASSERT_EQ(m_usb.size(), 2u);
    }

    struct SChannel
    {
        CChannelNode* Node = nullptr;
        int StatusSlot = 0;
    };

    // The panel of the window that shows the channel's measurement.
    static CUIContinuousNumericDisplayDCPanel* PanelOf(CUIContinuousNumericalFrame* window,
                                                       const SChannel& channel)
    {
        CUIContinuousNumericalDisplay* display = window->GetDisplay();
        for (int k = 0; k < CUIContinuousNumericalDisplay::PANEL_COUNT; ++k)
        {
            CUIContinuousNumericDisplayDCPanel* panel = display->GetPanel(k);
            if (panel && panel->GetFeedName(0) == channel.Node->GetName())
                return panel;
        }
        return nullptr;
    }
    static bool ErrorIconShown(CUIContinuousNumericalFrame* window, const SChannel& channel)
    {
        CUIContinuousNumericDisplayDCPanel* panel = PanelOf(window, channel);
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "test", __LINE__);
        return panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_ERROR).IsShown();
    }
    wxColour SymbolColour(const SChannel& channel) const
    {
        return m_frame->GetUIStatusBar()->GetSlotSymbol(channel.StatusSlot)->GetBackgroundColour();
    }
    HvZOR::CMessageStorage& Errors() const
    {
        return m_frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS);
    }

    bool LanShownAsLost(CUIContinuousNumericalFrame* window) const
    {
        return Errors().IsMessageAvailable(SENSOR_MESSAGE_NOT_ANSWERING, m_lan.Node->GetSensorId()) &&
               ErrorIconShown(window, m_lan) &&
               SymbolColour(m_lan) == CUIStatusBar::GetStateColour(CUISensors::STATE_NOT_ANSWERING);
    }
    // What the USB channel shows that it should not; empty when it shows a
    // healthy, measuring sensor.
    std::string WronglyShown(CUIContinuousNumericalFrame* window, const SChannel& usb) const
    {
        std::string wrong;
        if (Errors().IsSensorMessageAvailable(usb.Node->GetSensorId()))
            wrong += "an error entry; ";
        if (IsSensorInError(*m_frame, *usb.Node))
            wrong += "in error; ";
        if (ErrorIconShown(window, usb))
            wrong += "the error icon; ";
        if (SymbolColour(usb) != CUIStatusBar::GetStateColour(CUISensors::STATE_STARTED))
            wrong += "a status symbol other than the measuring one; ";
        return wrong;
    }
    static bool GetsValues(CUIContinuousNumericalFrame* window, CUIContinuousNumericDisplayDCPanel* panel)
    {
        CUIContinuousNumericalDisplay* display = window->GetDisplay();
        int shown = -1;
        for (int k = 0; k < CUIContinuousNumericalDisplay::PANEL_COUNT; ++k)
            if (display->GetPanel(k) == panel)
                shown = display->DisplayIndexOfPanel(k);
        const uint64_t start = display->GetUpdateCount(shown);
        return WaitUntil([&] { return display->GetUpdateCount(shown) >= start + 3; }, LONG_WAIT);
    }

    SChannel m_lan;
    std::vector<SChannel> m_usb;
};
} // namespace

TEST_F(LanSensorBesideUsbSensorsTest, ALanSensorLostTwentyTimesMarksOnlyItsOwnChannel)
{
    CUIContinuousNumericalFrame* window = OpenMeasuringContinuousWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetDisplay()->CountShownPanels(), 3);
    ASSERT_TRUE(GetsValues(window, PanelOf(window, m_lan)));
    const std::uint16_t port = Lan(0).Port();
    // Whether the LAN sensor's session ever had a USB sensor's number: the
    // case this test is about.
    bool numberShared = false;

    for (int round = 1; round <= 20; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const SChannel& usb : m_usb)
            numberShared = numberShared || usb.Node->SensorHandle == m_lan.Node->SensorHandle;

        // The instrument goes away with its connection.
        Lan(0).Stop();
        ASSERT_TRUE(WaitUntil([&] { return LanShownAsLost(window); }, LONG_WAIT));
        DispatchPendingEvents();
        for (const SChannel& usb : m_usb)
            EXPECT_EQ(WronglyShown(window, usb), "") << "USB channel " << usb.Node->GetName();

        // It comes back at the same address; Stop and Start reconnect it.
        ASSERT_TRUE(Lan(0).Start("127.0.0.2", {"--serial", "300001", "--port", std::to_string(port)}));
        Command(ID_MENU_STOP);
        Command(ID_MENU_START);
        ASSERT_TRUE(GetsValues(window, PanelOf(window, m_lan)));
    }
    for (const SChannel& usb : m_usb)
    {
        EXPECT_TRUE(GetsValues(window, PanelOf(window, usb)));
        EXPECT_EQ(WronglyShown(window, usb), "") << "USB channel " << usb.Node->GetName();
    }
    Command(ID_MENU_STOP);
    EXPECT_TRUE(numberShared) << "the LAN sensor never had a USB sensor's number: the bench misses the case";
}

// The device merge reads the LAN sensor again, so a USB sensor plugged in
// stops the measurement: a box says so, as the unplug's does.
TEST_F(LanSensorBesideUsbSensorsTest, AUsbSensorPluggedInStopsTheMeasurementAndSaysSo)
{
    CUIContinuousNumericalFrame* window = OpenMeasuringContinuousWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(GetsValues(window, PanelOf(window, m_lan)));
    ASSERT_TRUE(m_frame->IsMeasuring());
    ASSERT_TRUE(m_frame->GetSensorMessageWindows().empty());

    ASSERT_EQ(KylSimPlug("KYL-18P", "100009"), KYL_SUCCESS);
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            return m_frame->GetChannelManager()->GetChannelCount() == 4 && m_frame->GetMergerThread() == nullptr &&
                   !m_frame->IsDeviceChainRunning() && m_frame->GetPendingDeviceChangeCount() == 0;
        },
        LONG_WAIT));
    DispatchPendingEvents();
    EXPECT_FALSE(m_frame->IsMeasuring());
    const std::vector<CSensorMessageWindow*> shown = m_frame->GetSensorMessageWindows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->GetTitle(), wxS("Attention"));
    EXPECT_EQ(shown[0]->GetMessageText(),
              wxS("A sensor was connected or disconnected while sensors reached through VISA measured. They are "
                  "read again at such a change, so the measurement has stopped. Start (F10) measures again."));
}
