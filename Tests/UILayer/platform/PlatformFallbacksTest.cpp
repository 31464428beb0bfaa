// Where the mechanism behind a platform interface is not there, each keeps
// the toolkit's own behaviour: a window not on screen is not held, a control
// that is no one-line field keeps the toolkit's best size, a window without
// scroll bars of GTK's is left as it is, a hidden window's place is the
// toolkit's, a dialog of the toolkit's own is no native one, a window the
// toolkit has not realised keeps its first-show size as set.
#include "DrawingHold.h"
#include "FirstShowSize.h"
#include "FramePlaceOnScreen.h"
#include "GuiEvents.h"
#include "NativeModalLoops.h"
#include "ScrollBarsInSight.h"
#include "SteadyBestSize.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <gtk/gtk.h>

namespace
{
class PlatformFallbacksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Fallbacks"), wxPoint(40, 30), wxSize(400, 300));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        HvTest::DispatchPendingEvents();
    }

    wxFrame* m_frame = nullptr;
};

TEST_F(PlatformFallbacksTest, AWindowNotOnScreenIsNotHeldAndDrawsOnceShown)
{
    {
        CDrawingHold nothing(nullptr);
        CDrawingHold hidden(m_frame);
        // Its drawable is not frozen: shown meanwhile, it is drawn.
        m_frame->Show();
        HvTest::SettleDisplay();
        GdkWindow* surface = gtk_widget_get_window(m_frame->GetHandle());
        ASSERT_NE(surface, nullptr);
        int draws = 0;
        const gulong handler =
            g_signal_connect(m_frame->GetHandle(), "draw",
                             G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer counted) -> gboolean
                                        {
                                            ++*static_cast<int*>(counted);
                                            return FALSE;
                                        }),
                             &draws);
        m_frame->Refresh();
        EXPECT_TRUE(HvTest::WaitUntil([&draws] { return draws > 0; }));
        g_signal_handler_disconnect(m_frame->GetHandle(), handler);
    }
}

TEST_F(PlatformFallbacksTest, ControlsWithoutTheMechanismKeepTheToolkitsWays)
{
    auto* panel = new wxPanel(m_frame);
    auto* button = new wxButton(panel, wxID_ANY, wxS("Button"));
    // No one-line field: the toolkit's best size.
    EXPECT_EQ(button->GetBestSize(), SteadyBestSize(button));
    EXPECT_EQ(button->GetBestSize(), MeasureSteadyBestSize(button));
    EXPECT_EQ(wxDefaultSize, SteadyBestSize(nullptr));
    // No scrolled window of GTK's: nothing to change, nothing broken.
    KeepScrollBarsInSight(button);
    KeepScrollBarsInSight(nullptr);
    EXPECT_EQ(button->GetBestSize(), SteadyBestSize(button));
    EXPECT_EQ(wxSize(0, 0), ScrollBarsLeastSize(button));
    EXPECT_EQ(wxSize(0, 0), ScrollBarsLeastSize(nullptr));
    // Not shown: the toolkit's own position.
    EXPECT_EQ(m_frame->GetPosition(), GetFramePlaceOnScreen(*m_frame));
}

TEST_F(PlatformFallbacksTest, ADialogOfTheToolkitsOwnIsNoNativeOne)
{
    auto* dialog = new wxDialog(m_frame, wxID_ANY, wxS("Own"));
    EXPECT_FALSE(EndNativeDialog(*dialog));
    dialog->Destroy();
}

TEST_F(PlatformFallbacksTest, AWindowShownBeforeKeepsItsSize)
{
    m_frame->Show();
    HvTest::SettleDisplay();
    const wxSize shown = m_frame->GetSize();
    GiveFirstShowItsSize(*m_frame);
    HvTest::SettleDisplay();
    EXPECT_EQ(shown, m_frame->GetSize());
}
} // namespace
