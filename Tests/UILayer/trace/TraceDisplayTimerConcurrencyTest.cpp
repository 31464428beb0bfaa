// The trace display's redraw timer ticks only while blocks come: after a few
// empty ticks it stops (a window that measures nothing wakes nobody), and a
// block from the data thread starts it again, so the block is drawn.
#include "TraceDisplayFixture.h"

#include <thread>

using HvTest::TraceDisplayTest;

TEST_F(TraceDisplayTest, TheRedrawTimerStopsWhenIdleAndABlockFromTheDataThreadStartsIt)
{
    const wxTimer& timer = m_display->GetRedrawTimer();
    ASSERT_TRUE(timer.IsRunning());
    m_window->tableRepaints = 0;
    for (int tick = 0; tick < HvZOR::CUITraceDisplay::IDLE_TICKS_BEFORE_STOP; ++tick)
        Tick();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(m_window->tableRepaints, 0);

    m_window->Bind(0, wxS("A"));
    std::thread dataThread([this] { Feed(0, {-20.0, -21.0, -22.0}); });
    dataThread.join();
    ASSERT_TRUE(HvTest::WaitUntil([&timer] { return timer.IsRunning(); }));
    Tick();
    EXPECT_EQ(m_window->tableRepaints, 1);
    EXPECT_EQ(Stored(0, 3), (std::vector<double>{-20.0, -21.0, -22.0}));
}
