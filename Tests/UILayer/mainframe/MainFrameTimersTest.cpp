#include "UIMainFrame.h"

#include "ChannelList.h"
#include "../MainFrameFixture.h"
#include "SensorMessageAgeing.h"
#include "UIStatusBar.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>

#include <algorithm>
#include <vector>

namespace
{
class MainFrameTimersTest : public HvTest::CMainFrameTest
{
protected:
    void AddConnectedChannel(const char* serial)
    {
        CSensorIdentification identification;
        CSensorIdentification::CopyText(identification.SensorType, "KYL-18P");
        CSensorIdentification::CopyText(identification.SerialNumber, serial);
        identification.ConnectionType = SENSOR_CONNECTION_DRIVER;
        m_list.AddOrMarkPresent(identification)->SetConnected(true);
    }

    HvZOR::CMessageStorage& Store(int store) { return m_frame->GetMessageStore(store); }

    CChannelList m_list;
};

// A measurement window stand-in that records the notices it gets.
class CRecordingChild : public wxAuiMDIChildFrame
{
public:
    explicit CRecordingChild(wxAuiMDIParentFrame* parent)
        : wxAuiMDIChildFrame(parent, wxID_ANY, wxS("window"))
    {
        // The parent frame hands its own commands to the active child too:
        // only the two notices count here.
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent& event) {
                Notices.push_back({event.GetId(), event.GetInt(), event.GetExtraLong()});
            },
            6549);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent& event) {
                Notices.push_back({event.GetId(), event.GetInt(), event.GetExtraLong()});
            },
            6559);
    }
    struct SNotice
    {
        int Id;
        int Value;
        long Extra;
        bool operator==(const SNotice& other) const
        {
            return Id == other.Id && Value == other.Value && Extra == other.Extra;
        }
    };
    std::vector<SNotice> Notices;
};
} // namespace

TEST_F(MainFrameTimersTest, RefreshTimerRunsWhileAConnectedChannelExists)
{
    EXPECT_FALSE(m_frame->IsRefreshTimerRunning());
    m_frame->UpdateRefreshTimer(&m_list);
    EXPECT_FALSE(m_frame->IsRefreshTimerRunning());
    AddConnectedChannel("100001");
    m_frame->UpdateRefreshTimer(&m_list);
    EXPECT_TRUE(m_frame->IsRefreshTimerRunning());
    m_frame->UpdateRefreshTimer(&m_list);
    EXPECT_TRUE(m_frame->IsRefreshTimerRunning());
    m_frame->UpdateRefreshTimer(nullptr);
    EXPECT_FALSE(m_frame->IsRefreshTimerRunning());
}

TEST_F(MainFrameTimersTest, ALastingWaitForATriggerReachesTheStateStoreThroughTheTimer)
{
    auto* window = new CRecordingChild(m_frame);
    m_window = window;
    window->Activate();
    HvTest::DispatchPendingEvents();
    ASSERT_EQ(m_frame->GetActiveChild(), window);

    Store(CUIMainFrame::STORE_STAGING)
        .AddMessage(HvZOR::SMessageInfo(HvZOR::SENSOR_STATE_WAITING_FOR_TRIGGER, 42, wxS("Trigger"),
                                        wxS("Trigger Waiting"), 0));
    AddConnectedChannel("100001");
    m_frame->UpdateRefreshTimer(&m_list);
    ASSERT_TRUE(HvTest::WaitUntil(
        [this] { return Store(CUIMainFrame::STORE_SENSOR_STATES).IsMessageAvailable(2, 42); },
        std::chrono::seconds(5)));
    EXPECT_FALSE(Store(CUIMainFrame::STORE_STAGING).IsSensorMessageAvailable(42));
    EXPECT_EQ(Store(CUIMainFrame::STORE_SENSOR_STATES).GetMessageInfo(2, 42).m_text, wxS("Trigger Waiting"));
    // The active window was told of the new state.
    const CRecordingChild::SNotice stateNotice{6549, 42, 0};
    EXPECT_NE(std::find(window->Notices.begin(), window->Notices.end(), stateNotice), window->Notices.end());
}

TEST_F(MainFrameTimersTest, LoadTimerShowsTheProcessLoad)
{
    wxTimer loadTimer(m_frame, ID_TIMER_SECOND);
    wxTimerEvent tick(loadTimer);
    m_frame->ProcessWindowEvent(tick);
    const wxString shown = m_frame->GetUIStatusBar()->GetStatusText(CUIStatusBar::FIELD_TEXT);
    long load = -1;
    ASSERT_TRUE(shown.StartsWith(wxS("CPUUSAGE: ")) && shown.EndsWith(wxS("\r\n"))) << shown;
    EXPECT_TRUE(shown.Mid(10).BeforeFirst(wxS('\r')).ToLong(&load));
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
}

TEST_F(MainFrameTimersTest, NoticesGoToTheActiveWindowOnly)
{
    m_frame->NotifyOnSensorError(-1, false); // no window: nothing to tell
    auto* window = new CRecordingChild(m_frame);
    m_window = window;
    window->Activate();
    HvTest::DispatchPendingEvents();

    m_frame->NotifyOnSensorError(-1, false);
    m_frame->NotifyOnSensorError(7, true);
    m_frame->NotifyOnChannelStateChange(7);
    const std::vector<CRecordingChild::SNotice> expected = {{6559, -1, 0}, {6559, 7, 1}, {6549, 7, 0}};
    EXPECT_EQ(window->Notices, expected);
}

TEST_F(MainFrameTimersTest, AlarmFollowsTheLastCall)
{
    EXPECT_FALSE(m_frame->IsAlarmPlaying());
    m_frame->SwitchAlarmSound(true);
    EXPECT_TRUE(m_frame->IsAlarmPlaying());
    m_frame->SwitchAlarmSound(true);
    EXPECT_TRUE(m_frame->IsAlarmPlaying());
    m_frame->SwitchAlarmSound(false);
    EXPECT_FALSE(m_frame->IsAlarmPlaying());
    m_frame->SwitchAlarmSound(false);
    EXPECT_FALSE(m_frame->IsAlarmPlaying());
    m_frame->SwitchAlarmSound(true);
}
