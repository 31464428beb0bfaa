// Closing trace windows while their sensors deliver traces as fast as the
// simulator can: the channels stop, the data thread ends before the display
// goes, and no block reaches a window that is gone.
#include "TraceWindowFixture.h"

using namespace HvTest;
using namespace std::chrono_literals;

namespace
{
class TraceWindowCloseTest : public TraceWindowTest
{
protected:
    // Sensor time runs 20 times faster: the default 10 ms traces arrive at
    // 2,000 per second and sensor, more than the data path takes under a
    // sanitizer, so the window always has blocks in flight. (Much shorter
    // traces only make the simulated sensors spin: the machine's cores go to
    // the simulator, not to the path under test.)
    const char* SensorBench() const override
    {
        return "KYL-18P:100001 period=1e-4\nKYL-18P:100002 period=1e-4\nspeedup=20\n";
    }
};
} // namespace

TEST_F(TraceWindowCloseTest, ClosingWhileTracesStreamIsClean)
{
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        CUITraceFrame* window = OpenTraceWindow();
        ASSERT_NE(window, nullptr);
        Start();
        ASSERT_TRUE(WaitForNewBlock(window, 0));
        ASSERT_TRUE(WaitForNewBlock(window, 1));
        if (round == 2)
        {
            // The close box: the window asks the main window to close it.
            window->Close();
        }
        else
        {
            Command(ID_MENU_WINDOW_CLOSE);
        }
        EXPECT_TRUE(WaitUntil([this] { return m_frame->GetMeasWindowCount() == 0; }, 30s));
        EXPECT_FALSE(Channel("A")->RunState.Running);
        EXPECT_FALSE(Channel("B")->RunState.Running);
    }
}

TEST_F(TraceWindowCloseTest, ClosingTheMainWindowWithTwoStreamingWindowsIsClean)
{
    CUITraceFrame* first = OpenTraceWindow();
    ASSERT_NE(first, nullptr);
    Start();
    ASSERT_TRUE(WaitForNewBlock(first, 0));
    CUITraceFrame* second = OpenTraceWindow();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(WaitForNewBlock(second, 1));
    // TearDown closes the main window, which closes both.
}
