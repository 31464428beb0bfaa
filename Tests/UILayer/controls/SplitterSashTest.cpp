// The splitters draw their sash on screen in their paint only: one laid out
// anew while its main window's drawing is held (a window switched to, built
// up unseen until its first results) puts no sash on the screen before the
// window is drawn, and its next frame draws the sash where it now stands.
#include "AfterNextFrame.h"
#include "DrawingHold.h"
#include "GuiEvents.h"
#include "ScreenColour.h"
#include "TestDisplay.h"
#include "UISplitterWindows.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <memory>

using namespace HvTest;

namespace
{
const wxColour PANE_COLOUR(0, 0, 255);
const wxString PANE = PANE_COLOUR.GetAsString(wxC2S_HTML_SYNTAX);
// The sash's grey.
const wxString SASH = wxColour(128, 128, 128).GetAsString(wxC2S_HTML_SYNTAX);

class SplitterSashTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasDisplay());
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Sashes"), wxPoint(40, 30), wxSize(700, 400));
        m_frame->SetBackgroundColour(PANE_COLOUR);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        DispatchPendingEvents();
    }

    // Two panes of the pane colour in the splitter, which takes the frame's
    // upper left part.
    void Split(wxSplitterWindow& splitter, bool vertically)
    {
        auto* first = new wxPanel(&splitter);
        auto* second = new wxPanel(&splitter);
        first->SetBackgroundColour(PANE_COLOUR);
        second->SetBackgroundColour(PANE_COLOUR);
        splitter.SetSize(0, 0, 400, 300);
        if (vertically)
            splitter.SplitVertically(first, second, 400 - CUIVerticalSplitterWindow::DEFAULT_PANEL_WIDTH);
        else
            splitter.SplitHorizontally(first, second, 150);
        m_frame->Show();
    }

    // What the screen shows at the splitter's client point, once a frame of
    // the main window has passed ("#0000FF").
    wxString ShownAfterAFrame(wxSplitterWindow& splitter, const wxPoint& point)
    {
        bool framePassed = false;
        AfterNextFrame(m_frame, [&framePassed] { framePassed = true; });
        EXPECT_TRUE(WaitUntil([&framePassed] { return framePassed; }));
        return ScreenColourAt(m_frame, m_frame->ScreenToClient(splitter.ClientToScreen(point)))
            .GetAsString(wxC2S_HTML_SYNTAX);
    }

    wxFrame* m_frame = nullptr;
};
} // namespace

// Each splitter grows by 60 pixels while its main window is held: its sash
// moves 60 pixels on (the vertical splitter's side panel keeps its width;
// the horizontal one's lower pane keeps its share), onto pane colour.
TEST_F(SplitterSashTest, ASashLaidOutWhileHeldIsDrawnOnlyWithTheWindow)
{
    for (const bool vertically : {true, false})
    {
        wxSplitterWindow* splitter =
            vertically ? static_cast<wxSplitterWindow*>(new CUIVerticalSplitterWindow(m_frame, false))
                       : new CUIHorizontalSplitterWindow(m_frame, false);
        Split(*splitter, vertically);
        const auto movedSash = [&]
        {
            const int sash = splitter->GetSashPosition() + splitter->GetSashSize() / 2;
            return vertically ? wxPoint(sash, 100) : wxPoint(100, sash);
        };
        const wxPoint before = movedSash();
        ASSERT_EQ(SASH, ShownAfterAFrame(*splitter, before)) << (vertically ? "vertical" : "horizontal");

        std::unique_ptr<CDrawingHold> hold = std::make_unique<CDrawingHold>(m_frame);
        if (vertically)
            splitter->SetSize(0, 0, 460, 300);
        else
            splitter->SetSize(0, 0, 400, 360);
        const wxPoint after = movedSash();
        ASSERT_NE(before, after);
        DispatchPendingEvents();
        EXPECT_EQ(PANE, ShownAfterAFrame(*splitter, after)) << "a sash drawn past the hold";

        hold.reset();
        EXPECT_TRUE(WaitUntil([&] { return ShownAfterAFrame(*splitter, after) == SASH; }))
            << (vertically ? "vertical" : "horizontal");
        splitter->Destroy();
    }
}
