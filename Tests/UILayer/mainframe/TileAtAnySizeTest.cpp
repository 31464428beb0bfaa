// Window > Tile with the program's own measurement windows at main-window
// sizes from its usual one down to 200 x 150: the toolkit is never handed a
// size it refuses (a negative one), nor tabs or a scroll bar less room than
// they need, so it writes no critical line. Where the cells would be too
// small for their windows, the windows stay gathered, one in view; a window
// smaller than its least layout keeps that layout and shows what fits.
#include "../MeasWindowTestSupport.h"

#include "GuiEvents.h"
#include "LayoutCheck.h"
#include "MainFrameIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace HvTest;

namespace
{
class TileAtAnySizeTest : public CMeasWindowsTest
{
protected:
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    }

    // Lets the toolkit lay out and draw what the last command left, once the
    // display server has answered (on a busy machine a new size arrives
    // later, and what it lays out must not be taken for the next command's).
    void Settle()
    {
        SettleDisplay();
        DispatchPendingEvents();
        m_frame->Update();
        DispatchPendingEvents();
    }

    int ShownWindows() const
    {
        int shown = 0;
        for (size_t index = 0; index < m_frame->GetMeasWindowCount(); ++index)
            shown += m_frame->GetMeasWindowRecord(index)->GetWindow()->GetFrame()->IsShownOnScreen() ? 1 : 0;
        return shown;
    }

    // The toolkit's failed assertions among what it logged.
    static std::string Criticals(const CGLibWarningRecorder& recorder)
    {
        std::string text;
        for (const std::string& message : recorder.Messages())
            if (message.find("assertion") != std::string::npos)
                text += message + "\n";
        return text;
    }
};
} // namespace

TEST_F(TileAtAnySizeTest, TilingOneToFourWindowsAtAnySizeWritesNoCriticalLine)
{
    const int kinds[] = {ID_MENU_CONTINUOUS_WINDOW, ID_MENU_TRACE_WINDOW, ID_MENU_STATISTICS_WINDOW,
                         ID_MENU_TIMESLOT_WINDOW};
    // The critical lines come at the toolkit's own allocation pass, which on
    // a quiet machine may come after the check: the sizes it would be handed
    // are checked as well.
    const wxSize sizes[] = {wxSize(1000, 700), wxSize(820, 640), wxSize(720, 560), wxSize(500, 400),
                           wxSize(400, 300), wxSize(320, 240), wxSize(200, 150)};
    CGLibWarningRecorder criticals;
    for (int count = 1; count <= 4; ++count)
    {
        Command(kinds[count - 1]);
        for (const wxSize& size : sizes)
        {
            SCOPED_TRACE(testing::Message() << count << " windows in " << size.x << "x" << size.y);
            criticals.Clear();
            m_frame->SetSize(size);
            Settle();
            EXPECT_EQ("", Criticals(criticals)) << "resized";
            EXPECT_EQ(std::vector<std::string>(), FindControlsGivenTooLittle(m_frame)) << "resized";
            criticals.Clear();
            Command(ID_MENU_WINDOW_TILE);
            Settle();
            EXPECT_EQ("", Criticals(criticals));
            EXPECT_EQ(std::vector<std::string>(), FindControlsGivenTooLittle(m_frame));
            // At the usual size every window is in view, side by side.
            if (size == sizes[0])
            {
                EXPECT_EQ(count, ShownWindows());
            }
        }
        m_frame->SetSize(wxSize(1000, 700));
        Settle();
    }
    // Grown again, the windows are tiled again, side by side.
    criticals.Clear();
    Command(ID_MENU_WINDOW_TILE);
    Settle();
    EXPECT_EQ("", Criticals(criticals));
    EXPECT_EQ(4, ShownWindows());
    EXPECT_EQ(4u, m_frame->GetMeasWindowCount());
}
