// The busy message window built for real under the test display.
#include "BusyInfo.h"
#include "GuiEvents.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/panel.h>
#include <wx/stattext.h>

// The window adds 60 by 40 pixels to the text and is raised to 400 by 80 where that is smaller:
// 340 by 40 lands exactly on the minimum, 341 by 41 gives 401 by 81.
TEST(BusyInfoTest, TheClientAreaFitsTheTextWithAMinimumOf400By80)
{
    struct
    {
        wxSize text, want;
    } cases[] = {
        {{120, 17}, {400, 80}}, {{340, 40}, {400, 80}}, {{500, 60}, {560, 100}}, {{341, 41}, {401, 81}}};
    for (const auto& c : cases)
        EXPECT_EQ(CInfoFrame::ClientSizeFor(c.text), c.want) << c.text.x << "x" << c.text.y;
}

TEST(BusyInfoTest, ShowsTheMessageOnAnOrangePanelWhileItLives)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    // Borrowed from busy and valid only inside the block below, so the check after the block
    // searches by name instead of using this pointer.
    CInfoFrame* frame = nullptr;
    {
        CBusyInfo busy("Sensor A was added", wxDefaultCoord, wxDefaultCoord, nullptr);
        frame = busy.GetFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(frame->GetTitle(), "Busy");
        EXPECT_EQ(frame->GetName(), "frame");
        EXPECT_TRUE(frame->HasFlag(wxFRAME_TOOL_WINDOW));
        EXPECT_EQ(frame->GetPanel()->GetName(), "panel");
        EXPECT_EQ(frame->GetPanel()->GetBackgroundColour(), wxColour(246, 150, 15));
        EXPECT_EQ(frame->GetText()->GetName(), "staticText");
        EXPECT_EQ(frame->GetText()->GetLabel(), "Sensor A was added");
        // A one-line message.
        EXPECT_EQ(frame->GetClientSize(), wxSize(400, 80));
        EXPECT_EQ(frame->GetPanel()->GetSize(), wxSize(400, 80));

        // Centred on the screen, the text centred on the panel.
        const wxRect screen = wxDisplay(frame).GetGeometry();
        const wxRect rect = frame->GetRect();
        EXPECT_NEAR(rect.x + rect.width / 2, screen.x + screen.width / 2, 2);
        EXPECT_NEAR(rect.y + rect.height / 2, screen.y + screen.height / 2, 2);
        const wxRect text = frame->GetText()->GetRect();
        // The panel is 400 by 80, so its centre is at 200, 40; halving odd sizes in integers can
        // shift a centre by a pixel.
        EXPECT_NEAR(text.x + text.width / 2, 200, 1);
        EXPECT_NEAR(text.y + text.height / 2, 40, 1);
    }
    // Gone with the object.
    HvTest::DispatchPendingEvents();
    // "frame" is also the default name of every wxFrame, so a frame that another test leaves alive
    // in this process would fail this check.
    EXPECT_EQ(wxWindow::FindWindowByName("frame"), nullptr);
}

TEST(BusyInfoTest, AnExplicitPositionPlacesTheTopLeftCornerAndTheParentsStayOnTopIsTaken)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "parent", wxDefaultPosition, wxDefaultSize,
                                  wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP);
    {
        CBusyInfo busy("Two lines\nof text", 30, 40, parent);
        EXPECT_EQ(busy.GetFrame()->GetPosition(), wxPoint(30, 40));
        EXPECT_TRUE(busy.GetFrame()->HasFlag(wxSTAY_ON_TOP));
        EXPECT_EQ(busy.GetFrame()->GetParent(), parent);
    }
    // The busy window is a child of this frame and has to be gone first. Destroy only schedules
    // the deletion of a top-level window; dispatching the events carries it out.
    parent->Destroy();
    HvTest::DispatchPendingEvents();
}
