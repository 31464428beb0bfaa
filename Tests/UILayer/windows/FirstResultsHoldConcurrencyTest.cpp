// The hold of a window's first frame until its first results: the drawing
// stays held while an awaited source has not delivered, and ends on the GUI
// thread once the last one has (from a data thread), whichever of the two
// sides comes last; what an earlier start delivered ends no later hold; and
// a source that never delivers holds the drawing no longer than the wait.
#include "AfterNextFrame.h"
#include "FirstResultsHold.h"
#include "GuiEvents.h"
#include "TestDisplay.h"
#include "WindowDraws.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace HvTest;

namespace
{
// Long enough that only results end a hold.
constexpr std::chrono::milliseconds UNTIL_RESULTS = std::chrono::hours(1);

class FirstResultsHoldConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasDisplay());
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("First results"), wxPoint(40, 30), wxSize(400, 300));
        m_frame->Show();
        m_draws = std::make_unique<CWindowDraws>(m_frame, nullptr);
        ASSERT_TRUE(m_draws->IsWatching());
        ASSERT_TRUE(WaitUntil([this] { return m_draws->Count() > 0; }));
    }
    void TearDown() override
    {
        // The notices a hold queued are served while it lives.
        DispatchPendingEvents();
        m_hold.reset();
        if (m_waitBefore)
            CFirstResultsHold::SetMaxWait(*m_waitBefore);
        m_draws.reset();
        m_frame->Destroy();
        DispatchPendingEvents();
    }

    // Whether the frame draws when asked to, within its next frame.
    bool DrawsWhenAsked()
    {
        const int before = m_draws->Count();
        m_frame->Refresh();
        bool framePassed = false;
        AfterNextFrame(m_frame, [&framePassed] { framePassed = true; });
        EXPECT_TRUE(WaitUntil([&framePassed] { return framePassed; }));
        DispatchPendingEvents();
        return m_draws->Count() > before;
    }

    CFirstResultsHold& MakeHold(std::chrono::milliseconds maxWait)
    {
        const std::chrono::milliseconds before = CFirstResultsHold::SetMaxWait(maxWait);
        if (!m_waitBefore)
            m_waitBefore = std::make_unique<std::chrono::milliseconds>(before);
        m_hold = std::make_unique<CFirstResultsHold>(*m_frame);
        return *m_hold;
    }

    static void NoteOnAnotherThread(CFirstResultsHold& hold, int source)
    {
        std::thread data([&hold, source] { hold.NoteResult(source); });
        data.join();
    }

    wxFrame* m_frame = nullptr;
    std::unique_ptr<CWindowDraws> m_draws;
    std::unique_ptr<CFirstResultsHold> m_hold;
    std::unique_ptr<std::chrono::milliseconds> m_waitBefore;
};
} // namespace

TEST_F(FirstResultsHoldConcurrencyTest, TheDrawingIsHeldUntilEveryAwaitedSourceDelivered)
{
    CFirstResultsHold& hold = MakeHold(UNTIL_RESULTS);
    hold.Restart();
    // Delivered before the hold: not waited for.
    NoteOnAnotherThread(hold, 1);
    hold.Hold(0b111);
    ASSERT_TRUE(hold.IsHolding());
    EXPECT_FALSE(DrawsWhenAsked());

    // A source not waited for, and one of the two still awaited.
    NoteOnAnotherThread(hold, 3);
    NoteOnAnotherThread(hold, 0);
    DispatchPendingEvents();
    EXPECT_TRUE(hold.IsHolding());

    NoteOnAnotherThread(hold, 2);
    ASSERT_TRUE(WaitUntil([&hold] { return !hold.IsHolding(); }));
    EXPECT_TRUE(DrawsWhenAsked());
}

// Holds nothing: every source named delivered already, or none named.
TEST_F(FirstResultsHoldConcurrencyTest, NothingIsHeldForWhatDeliveredAlready)
{
    CFirstResultsHold& hold = MakeHold(UNTIL_RESULTS);
    hold.Restart();
    NoteOnAnotherThread(hold, 0);
    NoteOnAnotherThread(hold, 1);
    hold.Hold(0b11);
    EXPECT_FALSE(hold.IsHolding());
    hold.Hold(0);
    EXPECT_FALSE(hold.IsHolding());
    // A new start forgets what the last one delivered.
    hold.Restart();
    hold.Hold(0b1);
    EXPECT_TRUE(hold.IsHolding());
    hold.End();
    EXPECT_FALSE(hold.IsHolding());
    EXPECT_TRUE(DrawsWhenAsked());
}

// The result of an earlier start, its notice served only after a new start
// took its hold, ends nothing of the later hold.
TEST_F(FirstResultsHoldConcurrencyTest, AResultOfAnEarlierStartLeavesALaterHoldOn)
{
    CFirstResultsHold& hold = MakeHold(UNTIL_RESULTS);
    hold.Restart();
    hold.Hold(0b1);
    NoteOnAnotherThread(hold, 0);
    // Not served yet: a new start and its hold come first.
    hold.Restart();
    hold.Hold(0b1);
    DispatchPendingEvents();
    EXPECT_TRUE(hold.IsHolding());

    NoteOnAnotherThread(hold, 0);
    EXPECT_TRUE(WaitUntil([&hold] { return !hold.IsHolding(); }));
}

// A source that never delivers (a sensor in error, a long average).
TEST_F(FirstResultsHoldConcurrencyTest, ASourceThatNeverDeliversHoldsNoLongerThanTheWait)
{
    CFirstResultsHold& hold = MakeHold(std::chrono::milliseconds(20));
    hold.Restart();
    hold.Hold(0b1);
    ASSERT_TRUE(hold.IsHolding());
    EXPECT_TRUE(WaitUntil([&hold] { return !hold.IsHolding(); }));
    EXPECT_TRUE(DrawsWhenAsked());
}

// The last result and the hold race: the data thread delivers the last
// awaited result while the GUI thread takes the hold. Whichever comes
// last, the hold ends by the results (the wait is far too long to end it).
TEST_F(FirstResultsHoldConcurrencyTest, AResultRacingTheHoldNeverLeavesItOn)
{
    CFirstResultsHold& hold = MakeHold(UNTIL_RESULTS);
    for (int round = 0; round < 500; ++round)
    {
        hold.Restart();
        std::atomic<bool> go{false};
        std::thread data(
            [&hold, &go]
            {
                for (int source = 0; source < 3; ++source)
                    hold.NoteResult(source);
                while (!go.load())
                    std::this_thread::yield();
                hold.NoteResult(3);
            });
        go.store(true);
        hold.Hold(0b1111);
        data.join();
        ASSERT_TRUE(WaitUntil([&hold] { return !hold.IsHolding(); })) << "round " << round;
    }
}
