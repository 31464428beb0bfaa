// The answers the main window gives the sensor configuration, in particular
// the mouse state that VISA acquisition threads read without the toolkit.
#include "../MainFrameFixture.h"

#include "MainFrameSensorConfigureHost.h"

#include <wx/dialog.h>
#include <wx/panel.h>

using HvTest::CMainFrameTest;

namespace
{
void SendMouse(wxWindow* window, wxEventType type)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}
} // namespace

TEST_F(CMainFrameTest, SensorConfigureHostFollowsTheLeftButtonOnAnyWindowAndAnswersFromTheFrame)
{
    ISensorConfigureHost* host = m_frame->GetSensorConfigureHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetGlobalConfig(), m_frame->GetGlobalConfig());
    EXPECT_EQ(host->GetSensorErrorStore(), &m_frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS));
    EXPECT_FALSE(host->IsMeasuring());
    EXPECT_EQ(host->GetActiveGatedWindowGate(), 0);

    // A child window stands in for a measurement window's plot.
    wxPanel* plot = new wxPanel(m_frame);
    EXPECT_FALSE(host->IsLeftMouseButtonDown());
    SendMouse(plot, wxEVT_LEFT_DOWN);
    EXPECT_TRUE(host->IsLeftMouseButtonDown());
    SendMouse(plot, wxEVT_MOTION);
    EXPECT_TRUE(host->IsLeftMouseButtonDown());
    SendMouse(plot, wxEVT_LEFT_UP);
    EXPECT_FALSE(host->IsLeftMouseButtonDown());

    auto* frameHost = static_cast<CMainFrameSensorConfigureHost*>(host);
    EXPECT_FALSE(host->IsTriggerDialogOpen());
    frameHost->SetTriggerDialogOpen(true);
    EXPECT_TRUE(host->IsTriggerDialogOpen());
    frameHost->SetTriggerDialogOpen(false);
    EXPECT_FALSE(host->IsTriggerDialogOpen());

    // The trigger dialog of the main window is known while it is open.
    wxDialog* dialog = new wxDialog(m_frame, wxID_ANY, wxS("Trigger"));
    m_frame->SetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER, dialog);
    EXPECT_TRUE(host->IsTriggerDialogOpen());
    m_frame->SetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER, nullptr);
    EXPECT_FALSE(host->IsTriggerDialogOpen());
    dialog->Destroy();
}
