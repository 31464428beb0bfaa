// A burst of result blocks from a worker thread: the window coalesces them
// into few notices, touches no window off the GUI thread and shows the
// newest values.
#include "../MeasWindowTestSupport.h"

#include "SynchronizedSheet.h"
#include "UITimeSlotCanvas.h"
#include "UITimeSlotFrame.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace HvTest;

namespace
{
constexpr int BLOCKS = 1000;
constexpr int SLOTS = 8;

class TimeSlotBurstTest : public CMeasWindowsTest
{
protected:
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
        CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_TIMESLOT);
        DispatchPendingEvents();
        m_window = record ? dynamic_cast<CUITimeSlotFrame*>(record->GetWindow()) : nullptr;
    }
    // Blocks as the data thread hands them over; the last one holds 0, -10,
    // -20 and -30 dBm in slots 1 to 4, every earlier one 10 dBm throughout.
    std::thread SendBurst(std::atomic<bool>& done)
    {
        return std::thread([this, &done] {
            std::vector<double> block(SLOTS, 1e-2);
            for (int n = 0; n < BLOCKS; ++n)
            {
                if (n == BLOCKS - 1)
                    block = {1e-3, 1e-4, 1e-5, 1e-6, 1e-6, 1e-6, 1e-6, 1e-6};
                m_window->UpdateMeasurementData(block.data(), SLOTS, 0, 0);
            }
            done = true;
        });
    }
    bool ShowsLastBlock()
    {
        const wxString expected[4] = {wxS("0.00 dBm"), wxS("-10.00 dBm"), wxS("-20.00 dBm"), wxS("-30.00 dBm")};
        for (int k = 0; k < 4; ++k)
            if (m_window->GetTable()->GetCellValue(wxSheetCoords(0, k)) != expected[k])
                return false;
        return true;
    }

    CUITimeSlotFrame* m_window = nullptr;
};
} // namespace

TEST_F(TimeSlotBurstTest, BurstIsCoalescedAndTheNewestValuesAreShown)
{
    ASSERT_NE(m_window, nullptr);
    ASSERT_EQ(m_window->GetMeasConfig().SelectedChannel, wxS("A"));

    // The GUI thread serves its queue while the blocks arrive.
    std::atomic<bool> done{false};
    std::thread worker = SendBurst(done);
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }, std::chrono::seconds(60)));
    worker.join();
    EXPECT_TRUE(WaitUntil([&] { return ShowsLastBlock(); }));
    const int notices = m_window->GetDataNoticeCount();
    EXPECT_GE(notices, 1);
    EXPECT_LT(notices, BLOCKS);
    EXPECT_LE(m_window->GetCanvas()->GetPaintCount(), notices + 5);

    // Blocks that arrive while the GUI thread is busy share one notice.
    m_window->GetTable()->SetCellValue(wxSheetCoords(0, 0), wxS("--"));
    done = false;
    SendBurst(done).join();
    DispatchPendingEvents();
    EXPECT_EQ(m_window->GetDataNoticeCount(), notices + 1);
    EXPECT_TRUE(ShowsLastBlock());
}

// The windows of a task just loaded are painted in one frame while the first
// results' notice still waits its turn: the diagram's paint shows them, the
// table with it, and the notice, when it runs, finds nothing more to do.
TEST_F(TimeSlotBurstTest, APaintShowsTheResultsWhoseNoticeStillWaits)
{
    ASSERT_NE(m_window, nullptr);
    m_window->GetTable()->SetCellValue(wxSheetCoords(0, 0), wxS("--"));
    std::atomic<bool> done{false};
    SendBurst(done).join();
    // Only the paint: no queued event runs meanwhile.
    const int notices = m_window->GetDataNoticeCount();
    m_window->GetCanvas()->Refresh(false);
    m_window->GetCanvas()->Update();
    EXPECT_TRUE(ShowsLastBlock());
    EXPECT_EQ(m_window->GetDataNoticeCount(), notices + 1);
    DispatchPendingEvents();
    EXPECT_EQ(m_window->GetDataNoticeCount(), notices + 1);
    EXPECT_TRUE(ShowsLastBlock());
}
