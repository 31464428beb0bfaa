// The status bar, the firmware reminder and the sensor-state refresh of the
// main window against the simulated driver sensors, through the whole
// device-change chain (the driver's and the device merger's threads).
#include "ChannelNode.h"
#include "FWUpdateReminder.h"
#include "KylSimControl.h"
#include "MEVASensorSymbol.h"
#include "../MainFrameFixture.h"
#include "SensorMessageAgeing.h"
#include "UIStatusBar.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

namespace
{
class SensorSymbolsWithSimulatorTest : public HvTest::CMainFrameTest
{
protected:
    bool BuildsFrameAtSetUp() const override { return false; }
    void TearDown() override
    {
        HvTest::CMainFrameTest::TearDown();
        KylSimReset(nullptr);
    }

    void StartWithBench(const char* bench)
    {
        ASSERT_EQ(KylSimReset(bench), KYL_SUCCESS);
        BuildFrame(wxSize(1200, 600));
        m_frame->Show();
        m_statusBar = m_frame->GetUIStatusBar();
    }
    bool ListsSensors(size_t count) const { return m_statusBar->GetSensorList().size() == count; }

    CUIStatusBar* m_statusBar = nullptr;
};

wxString ReminderText(CFWUpdateReminder* reminder)
{
    auto* text = dynamic_cast<wxTextCtrl*>(reminder->FindWindow(CFWUpdateReminder::ID_SENSOR_LIST));
    return text ? text->GetValue() : wxString();
}
} // namespace

TEST_F(SensorSymbolsWithSimulatorTest, TwoSensorsShowTwoSymbolsAndOldFirmwareIsRemindedOnce)
{
    StartWithBench("KYL-18P:100001 firmware=3.5.12\nKYL-18P:100002 firmware=4.13.0\n");
    ASSERT_TRUE(HvTest::WaitUntil([this] { return ListsSensors(2); }, std::chrono::seconds(20)));

    for (int slot = 0; slot < 2; ++slot)
    {
        EXPECT_TRUE(m_statusBar->GetSlotPanel(slot)->IsShown()) << slot;
        EXPECT_FALSE(m_statusBar->GetSlotSymbol(slot)->GetInfoText().empty()) << slot;
    }
    EXPECT_EQ(m_statusBar->GetSlotLabel(0)->GetLabelText(), wxS("A"));
    EXPECT_EQ(m_statusBar->GetSlotLabel(1)->GetLabelText(), wxS("B"));
    EXPECT_FALSE(m_statusBar->GetSlotPanel(2)->IsShown());
    ASSERT_NE(m_statusBar->GetSlotSymbol(0)->GetToolTip(), nullptr);
    EXPECT_EQ(m_statusBar->GetSlotSymbol(0)->GetToolTip()->GetTip(),
              wxS("Sensor Type: H&V KYL-18P || Serial No: 100001"));
    EXPECT_TRUE(m_frame->IsRefreshTimerRunning());

    ASSERT_TRUE(HvTest::WaitUntil([this] { return m_frame->GetFirmwareReminder() != nullptr; }));
    CFWUpdateReminder* reminder = m_frame->GetFirmwareReminder();
    EXPECT_EQ(reminder->GetTitle(), wxS("Check Firmware Version"));
    EXPECT_TRUE(reminder->IsShown());
    const wxString line = wxS("KYL-18P S/N 100001requires at least firmware V4.13.0");
    EXPECT_EQ(ReminderText(reminder), line);

    // A further sensor (current firmware) runs the chain again: the old one
    // is not listed twice, the new one not at all.
    ASSERT_EQ(KylSimPlug("KYL-18P", "100003"), KYL_SUCCESS);
    ASSERT_TRUE(HvTest::WaitUntil([this] { return ListsSensors(3); }, std::chrono::seconds(20)));
    EXPECT_EQ(m_statusBar->GetSlotLabel(2)->GetLabelText(), wxS("C"));
    ASSERT_EQ(reminder->GetSensorList().size(), 1u);
    EXPECT_EQ(reminder->GetSensorList()[0], line);
}

TEST_F(SensorSymbolsWithSimulatorTest, TheDefaultSimulatedSensorsNeedNoFirmwareReminder)
{
    // No firmware given: the simulator's own.
    StartWithBench("KYL-18P:100001\nKYL-18P:100002\n");
    ASSERT_TRUE(HvTest::WaitUntil([this] { return ListsSensors(2); }, std::chrono::seconds(20)));
    // The check runs in the same step of the chain that lists the sensors.
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(m_frame->GetFirmwareReminder(), nullptr);
}

TEST_F(SensorSymbolsWithSimulatorTest, AnUnpluggedSensorLosesItsSymbolAndGetsItBackWhenPluggedIn)
{
    StartWithBench("KYL-18P:100001\nKYL-18P:100002\n");
    ASSERT_TRUE(HvTest::WaitUntil([this] { return ListsSensors(2); }, std::chrono::seconds(20)));

    ASSERT_EQ(KylSimUnplug("100001"), KYL_SUCCESS);
    ASSERT_TRUE(HvTest::WaitUntil([this] { return ListsSensors(1); }, std::chrono::seconds(20)));
    EXPECT_EQ(m_statusBar->GetSlotLabel(0)->GetLabelText(), wxS("B"));
    EXPECT_FALSE(m_statusBar->GetSlotPanel(1)->IsShown());

    ASSERT_EQ(KylSimPlug("KYL-18P", "100001"), KYL_SUCCESS);
    ASSERT_TRUE(HvTest::WaitUntil([this] { return ListsSensors(2); }, std::chrono::seconds(20)));
    EXPECT_EQ(m_statusBar->GetSlotLabel(0)->GetLabelText(), wxS("A"));
    EXPECT_EQ(m_statusBar->GetSlotLabel(1)->GetLabelText(), wxS("B"));
    EXPECT_TRUE(m_statusBar->GetSlotPanel(1)->IsShown());
}

TEST_F(SensorSymbolsWithSimulatorTest, OneSensorShowsOneSymbol)
{
    StartWithBench("KYL-18P:100001 firmware=4.13.0\n");
    ASSERT_TRUE(HvTest::WaitUntil([this] { return ListsSensors(1); }, std::chrono::seconds(20)));
    EXPECT_TRUE(m_statusBar->GetSlotPanel(0)->IsShown());
    EXPECT_EQ(m_statusBar->GetSlotLabel(0)->GetLabelText(), wxS("A"));
    for (int slot = 1; slot < CUIStatusBar::SLOT_COUNT; ++slot)
        EXPECT_FALSE(m_statusBar->GetSlotPanel(slot)->IsShown()) << slot;
    EXPECT_EQ(m_frame->GetFirmwareReminder(), nullptr);
}

TEST_F(SensorSymbolsWithSimulatorTest, OnlyAWaitForATriggerThatLastsBecomesTheSensorsState)
{
    StartWithBench("KYL-18P:100001 firmware=4.13.0\n");
    ASSERT_TRUE(HvTest::WaitUntil([this] { return ListsSensors(1); }, std::chrono::seconds(20)));
    ASSERT_TRUE(m_frame->IsRefreshTimerRunning());
    const int handle = m_frame->GetFirstChannelNode()->GetDriverHandle();
    ASSERT_NE(handle, 0);
    HvZOR::CMessageStorage& states = m_frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_STATES);
    HvZOR::CMessageStorage& staging = m_frame->GetMessageStore(CUIMainFrame::STORE_STAGING);
    const int waiting = HvZOR::SENSOR_STATE_WAITING_FOR_TRIGGER;

    // A short wait: the next state takes it out of the staging store before
    // the refresh timer can promote it.
    ASSERT_EQ(KylSimInjectState("100001", waiting), KYL_SUCCESS);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return staging.IsMessageAvailable(waiting, handle); }));
    ASSERT_EQ(KylSimInjectState("100001", 0), KYL_SUCCESS);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return states.IsMessageAvailable(0, handle); }));
    EXPECT_FALSE(staging.IsSensorMessageAvailable(handle));
    EXPECT_FALSE(states.IsMessageAvailable(waiting, handle));

    // A lasting wait becomes the state at a tick two whole seconds on.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(KylSimInjectState("100001", waiting), KYL_SUCCESS);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return states.IsMessageAvailable(waiting, handle); },
                                  std::chrono::seconds(6)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(states.IsMessageAvailable(0, handle));
    EXPECT_EQ(states.GetMessageInfo(waiting, handle).m_title, wxS("Trigger"));
}
