// The alarm switched by several data threads at once, and window notices
// asked for off the GUI thread.
#include "../MainFrameFixture.h"

#include <wx/aui/tabmdi.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Adds nothing to the fixture it derives from; the empty class gives these tests a suite name of
// their own.
class MainFrameAlarmConcurrencyTest : public HvTest::CMainFrameTest
{
};
} // namespace

TEST_F(MainFrameAlarmConcurrencyTest, TheLastDataThreadToCallDecides)
{
    constexpr int PASSES = 200;
    // Holds both threads back until both exist. Without it the first could finish its 200 passes
    // before the second has started, and the calls would never overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> windows;
    // One window in alarm, one not, each switching after every data pass.
    for (const bool inAlarm : {true, false})
    {
        windows.emplace_back(
            [this, &go, inAlarm]
            {
                while (!go)
                    std::this_thread::yield();
                for (int pass = 0; pass < PASSES; ++pass)
                    m_frame->SwitchAlarmSound(inAlarm);
            });
    }
    go = true;
    for (std::thread& window : windows)
        window.join();

    // After the race either state is possible, so nothing is checked there. These two calls run on
    // threads joined one after the other, which fixes their order and makes the expected state
    // certain.
    std::thread([this] { m_frame->SwitchAlarmSound(true); }).join();
    EXPECT_TRUE(m_frame->IsAlarmPlaying());
    std::thread([this] { m_frame->SwitchAlarmSound(false); }).join();
    EXPECT_FALSE(m_frame->IsAlarmPlaying());
}

TEST_F(MainFrameAlarmConcurrencyTest, NoticesFromAWorkerThreadReachNoWindow)
{
    auto* window = new wxAuiMDIChildFrame(m_frame, wxID_ANY, wxS("window"));
    m_window = window;
    window->Activate();
    HvTest::DispatchPendingEvents();
    ASSERT_EQ(m_frame->GetActiveChild(), window);

    int notices = 0;
    window->Bind(
        wxEVT_BUTTON, [&notices](wxCommandEvent&) { ++notices; }, 6549);
    window->Bind(
        wxEVT_BUTTON, [&notices](wxCommandEvent&) { ++notices; }, 6559);
    // The join comes before the dispatch, so a notice the worker had queued would be delivered
    // below and counted. A count of zero therefore means that none was sent, not that one is still
    // on its way.
    std::thread(
        [this]
        {
            m_frame->NotifyOnSensorError(7, true);
            m_frame->NotifyOnChannelStateChange(7);
        })
        .join();
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(notices, 0);

    // The counter-check: the same call on the GUI thread arrives at once, without a dispatch,
    // which proves that the handlers are bound and the window can be reached.
    m_frame->NotifyOnChannelStateChange(7);
    EXPECT_EQ(notices, 1);
}
