// Measuring windows are closed by their close box, by Close, by Close All
// and by the main window's close while another thread keeps sending the
// parameter notifications that the sensors' answers cause: every channel
// stops, every thread ends, nothing deadlocks.
#include "../MeasWindowTestSupport.h"

#include "SensorParamServices.h"

#include <atomic>
#include <thread>

using namespace HvTest;

namespace
{
class MeasWindowCloseTest : public CMeasWindowsTest
{
protected:
    void TearDown() override
    {
        StopStreaming();
        CMeasWindowsTest::TearDown();
    }

    // Notifications as an acquisition thread sends them, until stopped.
    void StartStreaming()
    {
        ISensorParamNotificationSink* sink = m_frame->GetParamNotificationSink();
        ASSERT_EQ(sink, static_cast<ISensorParamNotificationSink*>(m_frame));
        m_streaming = true;
        m_streamer = std::thread([this, sink] {
            while (m_streaming)
            {
                sink->NotifyOnTriggerLevelChange(wxS("A"));
                sink->NotifyOnNumericalSensorUpdate(wxS("3,1"));
                sink->ForwardSensorParamToActiveWindow(wxS("3,1"));
                sink->NotifyOnTraceSensorUpdate(wxS("9,8"));
                sink->PostTextToActiveWindow(wxS("16,25"));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    void StopStreaming()
    {
        m_streaming = false;
        if (m_streamer.joinable())
            m_streamer.join();
    }
    CTestNumericWindow* OpenMeasuring(const char* channel)
    {
        CTestNumericWindow* window = OpenNumeric();
        if (window)
        {
            window->UnbindAll();
            window->BindMeasurement(0, wxString::FromUTF8(channel));
        }
        return window;
    }
    bool Running(const char* channel)
    {
        CChannelNode* node = Channel(channel);
        return node && node->RunState.Running;
    }

    std::atomic<bool> m_streaming{false};
    std::thread m_streamer;
};
} // namespace

TEST_F(MeasWindowCloseTest, EveryWayOfClosingStopsTheChannelsWhileNotificationsStream)
{
    CTestNumericWindow* first = OpenMeasuring("A");
    CTestNumericWindow* second = OpenMeasuring("B");
    CTestNumericWindow* third = OpenMeasuring("A");
    CTestNumericWindow* fourth = OpenMeasuring("B");
    ASSERT_TRUE(first && second && third && fourth);
    StartStreaming();

    // The close box of the active, measuring window.
    Command(ID_MENU_START);
    ASSERT_TRUE(Running("B"));
    fourth->Close();
    EXPECT_FALSE(fourth->IsMeasuring(0));
    EXPECT_TRUE(fourth->IsShutDown());
    DispatchPendingEvents();

    // Close: the active window (the first in the list took over), started
    // once the sensor of the window closed has drained.
    Activate(second);
    ASSERT_TRUE(WaitUntil([this] { return Running("B"); }));
    wxCommandEvent close(wxEVT_MENU, ID_MENU_WINDOW_CLOSE);
    m_frame->GetEventHandler()->ProcessEvent(close);
    EXPECT_FALSE(Running("B"));
    EXPECT_TRUE(second->IsShutDown());
    DispatchPendingEvents();

    // Close All while measuring.
    Activate(third);
    ASSERT_TRUE(WaitUntil([this] { return Running("A"); }));
    wxCommandEvent closeAll(wxEVT_MENU, ID_MENU_WINDOW_CLOSE_ALL);
    m_frame->GetEventHandler()->ProcessEvent(closeAll);
    EXPECT_FALSE(Running("A"));
    EXPECT_EQ(m_frame->GetMeasWindowCount(), 0u);
    for (CTestNumericWindow* window : {first, third})
        EXPECT_TRUE(window->IsShutDown());
    DispatchPendingEvents();

    // The main window closes while a window measures.
    CTestNumericWindow* last = OpenMeasuring("A");
    ASSERT_NE(last, nullptr);
    Command(ID_MENU_START);
    ASSERT_TRUE(Running("A"));
    m_frame->Close(true);
    EXPECT_FALSE(Running("A"));
    EXPECT_TRUE(last->IsShutDown());
    // The frame itself goes at the next idle time: the notifications end before.
    StopStreaming();
    ASSERT_TRUE(WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }, std::chrono::seconds(30)));
}
