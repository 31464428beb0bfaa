// A modal loop that begins while a window's drawing is held ends the hold
// first: the held window draws while the dialog over it is open, not only
// once the dialog has closed.
#include "DialogAnsweredWhen.h"
#include "DrawingHold.h"
#include "GuiEvents.h"
#include "ProgramDialog.h"
#include "TestDisplay.h"
#include "WindowDraws.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

TEST(DrawingHoldModalLoopTest, AHeldWindowDrawsWhileADialogOverItIsOpen)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Held"), wxPoint(40, 30), wxSize(500, 400));
    frame->Show();
    {
        HvTest::CWindowDraws draws(frame, nullptr);
        ASSERT_TRUE(draws.IsWatching());
        ASSERT_TRUE(HvTest::WaitUntil([&draws] { return draws.Count() > 0; }));

        CDrawingHold hold(frame);
        CProgramDialog dialog(frame, wxID_ANY, wxS("Over the held window"));
        // Once the dialog runs, the held window is asked to draw; the dialog
        // is answered when it has drawn.
        int drawsAtOpen = -1;
        int drawsWhileOpen = 0;
        HvTest::CDialogAnsweredWhen answer(
            [&]
            {
                if (drawsAtOpen < 0)
                {
                    drawsAtOpen = draws.Count();
                    frame->Refresh();
                }
                drawsWhileOpen = draws.Count() - drawsAtOpen;
                return drawsWhileOpen > 0;
            });
        dialog.ShowModal();
        ASSERT_TRUE(answer.DialogSeen());
        EXPECT_GT(drawsWhileOpen, 0) << "the held window did not draw while the dialog over it was open";
    }
    frame->Destroy();
    HvTest::DispatchPendingEvents();
}
