// The statistics window and the dialogs it opens, laid out with the
// toolkit's own control sizes over a main window with four simulated sensors:
// every shown control whole, inside its parent and clear of its siblings, the
// control strip readable in the window, and no toolkit warning meanwhile.
#include "LayoutTestFixture.h"

#include "UIStatisticalConfigDlg.h"
#include "UIStatisticalDiagramDlg.h"
#include "UIStatisticalDisplay.h"
#include "UIStatisticalFrame.h"
#include "UIStatisticalMarkerDlg.h"

#include <wx/bookctrl.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

using namespace HvTest;
using HvZOR::CUIStatisticalFrame;
using HvZOR::ID_STAT_DIAGRAM_BUTTON;
using HvZOR::ID_STAT_MARKER_BUTTON;
using HvZOR::ID_STAT_MEAS_BUTTON;

namespace
{
class StatisticsWindowLayoutTest : public LayoutTest
{
protected:
    // A statistics window as the program opens it (F3), shown in its tab.
    CUIStatisticalFrame* OpenWindow()
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_STATISTICS);
        DispatchPendingEvents();
        auto* window = record ? dynamic_cast<CUIStatisticalFrame*>(record->GetWindow()) : nullptr;
        if (!window)
            return nullptr;
        if (!WaitUntil([window] { return window->IsShownOnScreen(); }, std::chrono::seconds(30)))
            return nullptr;
        DispatchPendingEvents();
        SettleDisplay();
        DispatchPendingEvents();
        return window;
    }
    // Presses one of the window's buttons as a click would.
    static void Press(CUIStatisticalFrame* window, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(window->FindWindow(id));
        window->GetEventHandler()->ProcessEvent(click);
    }
    // The toolkit gives the controls their places over a few rounds of its
    // own (a notebook's pages after the notebook): the layout is judged once
    // it holds, or as it stands after a generous wait.
    static void ExpectWholeLayout(wxWindow* window)
    {
        WaitUntil([window] { return FindLayoutProblems(window).empty(); }, std::chrono::seconds(30));
        for (const std::string& problem : FindLayoutProblems(window))
            ADD_FAILURE() << problem;
    }
    void ExpectWholeOverWindow(wxWindow* dialog, CUIStatisticalFrame* window)
    {
        if (!WaitUntil([dialog] { return dialog->IsShownOnScreen(); }, std::chrono::seconds(30)))
        {
            ADD_FAILURE() << "dialog not shown";
            return;
        }
        DispatchPendingEvents();
        SettleDisplay();
        DispatchPendingEvents();
        ExpectWholeLayout(dialog);
        const wxRect over = window->GetScreenRect();
        const wxRect rect = OuterScreenRect(dialog);
        const wxPoint centre = rect.GetPosition() + rect.GetSize() / 2;
        EXPECT_TRUE(over.Contains(centre)) << "dialog centre " << centre.x << "," << centre.y
                                           << " not over its window";
    }
};

TEST_F(StatisticsWindowLayoutTest, WindowShowsItsControlStripWhole)
{
    CUIStatisticalFrame* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    ExpectWholeLayout(window);

    // Every control of the strip can be seen: inside the strip's visible
    // part, or reachable through a scroll bar the strip shows (in sight, not
    // laid over the controls only while the pointer moves).
    auto* strip = dynamic_cast<wxScrolledWindow*>(window->FindWindow(ID_STAT_MEAS_BUTTON)->GetParent());
    ASSERT_NE(strip, nullptr);
    const int visible = strip->GetClientSize().y;
    ASSERT_TRUE(GTK_IS_SCROLLED_WINDOW(strip->GetHandle()));
    const bool barInSight =
        !gtk_scrolled_window_get_overlay_scrolling(GTK_SCROLLED_WINDOW(strip->GetHandle()));
    for (wxWindow* control : strip->GetChildren())
    {
        if (!control->IsShown())
            continue;
        const wxRect rect = control->GetRect();
        if (rect.GetBottom() >= visible)
        {
            EXPECT_TRUE(barInSight && strip->HasScrollbar(wxVERTICAL) && strip->GetScrollRange(wxVERTICAL) > 0 &&
                        strip->GetScrollThumb(wxVERTICAL) < strip->GetScrollRange(wxVERTICAL))
                << DescribeControl(control) << " below the strip's visible " << visible << " pixels, no scroll bar";
        }
    }
    ExpectNoToolkitWarnings();
}

// The canvas of the diagram shows no tooltip while nothing under the
// pointer has one: an empty-looking text would show as an empty box.
TEST_F(StatisticsWindowLayoutTest, DiagramShowsNoEmptyTooltipBox)
{
    CUIStatisticalFrame* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    HvZOR::CUIStatisticalDisplay* display = window->GetDisplay();
    ASSERT_NE(display, nullptr);
    const wxString tip = display->wxWindow::GetToolTipText();
    EXPECT_TRUE(tip.empty() || !wxString(tip).Trim(true).Trim(false).empty())
        << "the diagram carries a tooltip of blank lines";
    ExpectNoToolkitWarnings();
}

TEST_F(StatisticsWindowLayoutTest, MeasurementDialogIsWholeOverTheWindow)
{
    CUIStatisticalFrame* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    Press(window, ID_STAT_MEAS_BUTTON);
    ASSERT_NE(window->GetMeasDialog(), nullptr);
    ExpectWholeOverWindow(window->GetMeasDialog(), window);
    ExpectNoToolkitWarnings();
}

TEST_F(StatisticsWindowLayoutTest, DiagramDialogIsWholeOnBothPagesOverTheWindow)
{
    CUIStatisticalFrame* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    Press(window, ID_STAT_DIAGRAM_BUTTON);
    HvZOR::CUIStatisticalDiagramDlg* dialog = window->GetDiagramDialog();
    ASSERT_NE(dialog, nullptr);
    ExpectWholeOverWindow(dialog, window);
    auto* notebook = dynamic_cast<wxBookCtrlBase*>(dialog->FindWindow(HvZOR::ID_STATDIAG_NOTEBOOK));
    ASSERT_NE(notebook, nullptr);
    for (size_t page = 1; page < notebook->GetPageCount(); ++page)
    {
        SCOPED_TRACE(notebook->GetPageText(page).ToStdString());
        notebook->SetSelection(page);
        DispatchPendingEvents();
        ExpectWholeOverWindow(dialog, window);
    }
    ExpectNoToolkitWarnings();
}

// A longer window name entered in the diagram dialog lengthens its title
// ("Diagram Configuration [name]"): the open dialog, already as wide as its
// first title needs, widens with it where its controls leave it too narrow,
// so that a title bar still shows the whole title (the layout check measures
// the title), and its controls stay whole. The name is the longest the name
// field shows whole.
TEST_F(StatisticsWindowLayoutTest, DiagramDialogWidensForALongerWindowName)
{
    CUIStatisticalFrame* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    Press(window, ID_STAT_DIAGRAM_BUTTON);
    HvZOR::CUIStatisticalDiagramDlg* dialog = window->GetDiagramDialog();
    ASSERT_NE(dialog, nullptr);
    ExpectWholeOverWindow(dialog, window);
    // Its opening only: the new title below widens it on purpose.
    ExpectDrawnInPlace();
    const int before = dialog->GetSize().x;
    auto* name = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(HvZOR::ID_STATDIAG_NAME));
    ASSERT_NE(name, nullptr);
    const wxString longName = wxS("Statistics Window 10");
    name->ChangeValue(longName);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, HvZOR::ID_STATDIAG_NAME);
    enter.SetEventObject(name);
    name->GetEventHandler()->ProcessEvent(enter);
    ASSERT_TRUE(dialog->GetTitle().Contains(longName));
    DispatchPendingEvents();
    EXPECT_GE(dialog->GetSize().x, before);
    ExpectWholeOverWindow(dialog, window);
    ExpectNoToolkitWarnings();
}

// The marker dialog runs modally: it is looked at from inside its own loop
// and cancelled.
TEST_F(StatisticsWindowLayoutTest, MarkerDialogIsWholeOverTheWindow)
{
    CUIStatisticalFrame* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    bool looked = false;
    window->CallAfter([&] {
        HvZOR::CUIStatisticalMarkerDlg* dialog = window->GetMarkerDialog();
        if (!dialog)
            return;
        looked = true;
        ExpectWholeOverWindow(dialog, window);
        dialog->EndModal(5101);
    });
    Press(window, ID_STAT_MARKER_BUTTON);
    EXPECT_TRUE(looked);
    EXPECT_EQ(window->GetMarkerDialog(), nullptr);
    ExpectNoToolkitWarnings();
}
} // namespace
