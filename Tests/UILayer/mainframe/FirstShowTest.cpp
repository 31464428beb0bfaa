// The main window's first appearance at the program's start, with the
// program's own windows on the simulated sensors "A" and "B": it goes on
// screen once the first device scan and the start-up task have built its
// windows, so that its first drawing already holds them, laid out in the
// client area it has on screen; a box of the start opens over it, shown
// first; and a start that takes too long shows it all the same.
#include "../numerical/NumericalWindowFixture.h"

#include "ProgramDialog.h"
#include "ScreenColour.h"
#include "ShowWhenStarted.h"
#include "WindowDraws.h"

#include <wx/frame.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace HvTest;

namespace
{
// What one drawing of the main window showed.
struct SStartDrawing
{
    size_t Windows = 0;
    bool Tiled = false;
    wxSize ClientSize;
    // The first measurement window's size, when there is one.
    wxSize WindowSize;
    // What the screen showed in the middle of the client area as the
    // drawing began (red, green and blue), before the toolkit drew anything.
    wxColour ScreenBefore;
};

class FirstShowTest : public CNumericalWindowTest
{
protected:
    // The main window built again as the program starts it: not shown, its
    // first appearance left to the start.
    void StartAgain(bool keepSetUp = false)
    {
        CloseAndBuildAgain(keepSetUp);
        if (HasFatalFailure())
            return;
        m_draws = std::make_unique<CWindowDraws>(
            m_frame,
            [this]
            {
                const size_t windows = m_frame->GetMeasWindowCount();
                IMeasWindow* first = windows > 0 ? m_frame->GetMeasWindowRecord(0)->GetWindow() : nullptr;
                const wxSize client = m_frame->GetClientSize();
                m_drawn.push_back({windows, m_frame->AreMeasWindowsTiled(),
                                   m_frame->GetClientWindow()->GetClientSize(),
                                   first ? first->GetFrame()->GetSize() : wxSize(),
                                   ScreenColourAt(m_frame, wxPoint(client.x / 2, client.y / 2))});
            });
        // A start slower than the program's longest wait (a loaded machine
        // opening the simulated sensors) shows the window before its
        // windows, as it should (ShowWhenStartedTest): these cases look at a
        // start that ends within the wait.
        m_frame->ShowWhenStarted(std::chrono::seconds(30));
    }
    void TearDown() override
    {
        m_draws.reset();
        CNumericalWindowTest::TearDown();
    }

    std::unique_ptr<CWindowDraws> m_draws;
    std::vector<SStartDrawing> m_drawn;
};
} // namespace

TEST_F(FirstShowTest, TheMainWindowGoesUpDrawnWithTheWindowsOfTheStart)
{
    StartAgain();
    EXPECT_FALSE(m_frame->IsShown());
    ASSERT_TRUE(
        WaitUntil([this] { return m_frame->IsShown() && !m_drawn.empty(); }, std::chrono::seconds(30)));
    ASSERT_EQ(1u, m_frame->GetMeasWindowCount());
    EXPECT_EQ(1u, m_drawn.front().Windows);
    ASSERT_TRUE(WaitUntil([this] { return Settled(ExpectedChannels()) && m_frame->IsMeasuring(); }));
    DispatchPendingEvents();
    // Laid out in the client area it has on screen: nothing moves after its
    // first drawing.
    EXPECT_EQ(m_drawn.front().ClientSize, m_frame->GetClientWindow()->GetClientSize());
}

TEST_F(FirstShowTest, AKeptSetUpOfFourTiledWindowsIsInTheFirstDrawingTiled)
{
    for (int id : {ID_MENU_CONTINUOUS_WINDOW, ID_MENU_TRACE_WINDOW, ID_MENU_STATISTICS_WINDOW,
                   ID_MENU_TIMESLOT_WINDOW})
        Command(id);
    Command(ID_MENU_WINDOW_TILE);
    ASSERT_EQ(4u, m_frame->GetMeasWindowCount());
    ASSERT_TRUE(m_frame->AreMeasWindowsTiled());
    StartAgain(true);
    ASSERT_TRUE(
        WaitUntil([this] { return m_frame->IsShown() && !m_drawn.empty(); }, std::chrono::seconds(30)));
    ASSERT_EQ(4u, m_drawn.front().Windows);
    ASSERT_TRUE(m_frame->AreMeasWindowsTiled());
    // Drawn first as they stand: tiled.
    EXPECT_TRUE(m_drawn.front().Tiled);
}

// A main window that was maximised comes up maximised: laid out at that
// size before its first frame, not first at its normal size. (On a display
// without a window manager nothing is maximised; the window then comes up as
// it was.)
TEST_F(FirstShowTest, AMaximisedStartIsDrawnFirstAtItsMaximisedSize)
{
    m_frame->Maximize(true);
    const bool maximised = WaitUntil([this] { return m_frame->IsMaximized(); }, std::chrono::seconds(2));
    // The close keeps the window's state for the next start.
    StartAgain();
    ASSERT_TRUE(
        WaitUntil([this] { return m_frame->IsShown() && !m_drawn.empty(); }, std::chrono::seconds(30)));
    ASSERT_EQ(1u, m_drawn.front().Windows);
    ASSERT_TRUE(WaitUntil([this] { return Settled(ExpectedChannels()) && m_frame->IsMeasuring(); }));
    DispatchPendingEvents();
    EXPECT_EQ(maximised, m_frame->IsMaximized());
    EXPECT_EQ(m_drawn.front().ClientSize, m_frame->GetClientWindow()->GetClientSize());
    EXPECT_EQ(m_drawn.front().WindowSize, m_frame->GetMeasWindowRecord(0)->GetWindow()->GetFrame()->GetSize());
}

// Until the toolkit has drawn the window's first frame, the display fills
// the window with the window's own colour, not with what lay beneath.
TEST_F(FirstShowTest, TheMainWindowShowsItsOwnColourUntilItsFirstFrameIsDrawn)
{
    StartAgain();
    ASSERT_TRUE(
        WaitUntil([this] { return m_frame->IsShown() && !m_drawn.empty(); }, std::chrono::seconds(30)));
    const wxColour own = m_frame->GetBackgroundColour();
    const wxColour shown = m_drawn.front().ScreenBefore;
    ASSERT_TRUE(shown.IsOk());
    EXPECT_EQ(own.GetRGB(), shown.GetRGB()) << own.GetAsString(wxC2S_HTML_SYNTAX) << " filled, "
                                            << shown.GetAsString(wxC2S_HTML_SYNTAX) << " shown";
}

TEST_F(FirstShowTest, ABoxOfTheStartOpensOverTheMainWindowShownFirst)
{
    CUIMainFrameApp::SetStartupTaskFile(m_folders.Root() + wxS("/gone.tsk"));
    bool shownUnderTheBox = false;
    m_boxes.SetWhileOpen([this, &shownUnderTheBox](const SRecordedBox&)
                         { shownUnderTheBox = m_frame->IsShown(); });
    StartAgain();
    ASSERT_TRUE(WaitUntil([this] { return !m_boxes.Boxes().empty(); }, std::chrono::seconds(30)));
    const SRecordedBox box = m_boxes.Boxes().front();
    EXPECT_TRUE(box.text.Contains(wxS("gone.tsk"))) << box.text;
    EXPECT_TRUE(shownUnderTheBox);
    EXPECT_EQ(static_cast<wxWindow*>(m_frame), box.parent);
}

// A dialog opened while the main window waits for its first appearance
// opens over it shown, not over a window still to come.
TEST_F(FirstShowTest, ADialogOpenedWhileTheStartWaitsFindsTheMainWindowShown)
{
    StartAgain();
    ASSERT_FALSE(m_frame->IsShown());
    CProgramDialog dialog(m_frame, wxID_ANY, wxS("Asked at the start"));
    bool shownUnderTheDialog = false;
    dialog.Bind(wxEVT_INIT_DIALOG,
                [&](wxInitDialogEvent& event)
                {
                    event.Skip();
                    shownUnderTheDialog = m_frame->IsShown();
                    dialog.CallAfter([&dialog] { dialog.EndModal(wxID_OK); });
                });
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_TRUE(shownUnderTheDialog);
    ASSERT_TRUE(WaitUntil([this] { return Settled(ExpectedChannels()); }, std::chrono::seconds(30)));
}

// Whatever dialog opens while the window waits, however it came (no box of
// the program's message path, no end of the start), the toolkit's modal
// hook shows the window before the dialog's modal run.
TEST(ShowWhenStartedTest, AModalDialogDuringTheWaitFindsTheWindowShown)
{
    ASSERT_TRUE(HasDisplay());
    auto* window = new wxFrame(nullptr, wxID_ANY, wxS("start"), wxDefaultPosition, wxSize(400, 300));
    {
        CShowWhenStarted firstShow(*window);
        firstShow.Begin(std::chrono::seconds(60));
        ASSERT_FALSE(window->IsShown());
        CProgramDialog dialog(window, wxID_ANY, wxS("Asked at the start"));
        // Looked at as the dialog's modal run begins.
        bool shownUnderTheDialog = false;
        dialog.CallAfter(
            [&]
            {
                shownUnderTheDialog = window->IsShown();
                dialog.EndModal(wxID_OK);
            });
        EXPECT_EQ(wxID_OK, dialog.ShowModal());
        EXPECT_TRUE(shownUnderTheDialog);
        EXPECT_FALSE(firstShow.IsWaiting());
    }
    window->Destroy();
    DispatchPendingEvents();
}

TEST(ShowWhenStartedTest, AStartThatTakesTooLongShowsTheWindowAfterTheLongestWait)
{
    ASSERT_TRUE(HasDisplay());
    auto* window = new wxFrame(nullptr, wxID_ANY, wxS("start"), wxDefaultPosition, wxSize(400, 300));
    {
        CShowWhenStarted firstShow(*window);
        firstShow.Begin(std::chrono::milliseconds(50));
        EXPECT_FALSE(window->IsShown());
        EXPECT_TRUE(firstShow.IsWaiting());
        EXPECT_TRUE(WaitUntil([window] { return window->IsShown(); }, std::chrono::seconds(10)));
        EXPECT_FALSE(firstShow.IsWaiting());
        // Once shown, the start's own end changes nothing.
        firstShow.ShowNow();
        EXPECT_TRUE(window->IsShown());
    }
    window->Destroy();
    DispatchPendingEvents();
}
