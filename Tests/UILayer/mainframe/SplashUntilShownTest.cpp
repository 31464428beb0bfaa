// The start-up picture stands until the main window goes up, so that no
// bare desktop shows between them.
#include "SplashUntilShown.h"

#include "GuiEvents.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
// The toolkit's weak reference uses std::is_base_of without its header.
#include <type_traits>
#include <wx/weakref.h>

using HvTest::DispatchPendingEvents;

TEST(SplashUntilShownTest, ThePictureGoesWhenTheMainWindowIsShownNotBefore)
{
    auto* mainWindow = new wxFrame(nullptr, wxID_ANY, wxS("main"), wxDefaultPosition, wxSize(400, 300));
    auto* picture = new wxFrame(mainWindow, wxID_ANY, wxS("picture"), wxDefaultPosition, wxSize(200, 100));
    picture->Show();
    wxWeakRef<wxFrame> standing(picture);
    CloseSplashWhenShown(*picture, *mainWindow);
    DispatchPendingEvents();
    EXPECT_TRUE(standing);

    mainWindow->Show();
    // Under a window manager the toolkit holds a window's first show back
    // until the manager has told the window's frame.
    EXPECT_TRUE(HvTest::WaitUntil([&standing] { return !standing; }));
    // Shown again later, nothing is left to close.
    mainWindow->Hide();
    mainWindow->Show();
    DispatchPendingEvents();
    mainWindow->Destroy();
    DispatchPendingEvents();
}
