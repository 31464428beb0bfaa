// A measurement window's frame is a page of the main window's tabs, a child
// widget: realised as one, it leaves GTK nothing to warn about, where the
// toolkit's steps for a top-level window (decorations, resize grip) fail on
// it with GLib warnings and criticals.
#include "TabPageFrame.h"

#include "GuiEvents.h"
#include "LayoutCheck.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TabPageFrameTest, APageIsRealisedAsTheChildItIsWithoutWarnings)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    auto* parent =
        new wxAuiMDIParentFrame(nullptr, wxID_ANY, wxS("Pages"), wxPoint(40, 30), wxSize(640, 480));
    parent->Show();
    HvTest::SettleDisplay();

    HvTest::CGLibWarningRecorder logged;
    std::vector<CTabPageFrame*> pages;
    for (const wxChar* title : {wxS("First page"), wxS("Second page")})
    {
        pages.push_back(new CTabPageFrame(parent, wxID_ANY, title));
        pages.back()->Show();
        HvTest::SettleDisplay();
        HvTest::DispatchPendingEvents();
        EXPECT_TRUE(pages.back()->IsShownOnScreen()) << title;
    }
    EXPECT_EQ(std::vector<std::string>(), logged.Messages());

    // The pages go while the tab area they live in is whole, as the main
    // window lets its measurement windows go.
    for (CTabPageFrame* page : pages)
        page->Destroy();
    HvTest::DispatchPendingEvents();
    parent->Destroy();
    HvTest::DispatchPendingEvents();
}
