// The help window, and the modeless dialogs that the control strips of the
// trace, numerical, time-slot and statistics windows open, shown over the
// main window without the toolkit logging a warning or a critical: the help
// window at its first opening and once more after it was closed, each dialog
// as its button opens it.
#include "LayoutTestFixture.h"

#include "FirstShowSize.h"
#include "MEVAHelp.h"
#include "UIContinuousNumericalDisplayConfigDlg.h"
#include "UIContinuousNumericalFrame.h"
#include "UIContinuousNumericalMathDlg.h"
#include "UIContinuousNumericalMeasurementConfigDlg.h"
#include "UIStatisticalConfigDlg.h"
#include "UIStatisticalDiagramDlg.h"
#include "UIStatisticalFrame.h"
#include "UITimeSlotFrame.h"
#include "TimeslotDiagConfigDlg.h"
#include "TimeslotMeasConfigDlg.h"
#include "UITraceFrame.h"

#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>

using namespace HvTest;
using HvZOR::CUIStatisticalFrame;

namespace
{
// Opens measurement windows and presses the buttons of their strips. Nothing here sets m_opened,
// so the base teardown has no dialog to destroy for these tests and they close their own; its
// first-paint check still covers what they showed.
class StripDialogsLayoutTest : public LayoutTest
{
protected:
    void TearDown() override
    {
        // The help instance is shared and was made with this test's main window, so it is dropped
        // before the base teardown. This runs even when an assertion ended the test early.
        CMEVAHelp::DestroyInstance();
        LayoutTest::TearDown();
    }

    // Returns null when no record was made, when the window is of another class than Window, or
    // when it is not on screen within 30 seconds, so callers must assert the result.
    template <typename Window>
    Window* OpenWindow(unsigned kind)
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(kind);
        DispatchPendingEvents();
        auto* window = record ? dynamic_cast<Window*>(record->GetWindow()) : nullptr;
        if (window == nullptr || !WaitUntil([window] { return window->IsShownOnScreen(); }, std::chrono::seconds(30)))
            return nullptr;
        SettleDisplay();
        DispatchPendingEvents();
        return window;
    }

    // Presses the strip's button, waits for the dialog it opens and lets the
    // toolkit lay it out on screen.
    void OpenFromStrip(wxWindow* window, int buttonId, const std::function<wxWindow*()>& opened)
    {
        // The assertions in here end only this helper, not the test that called it. After one
        // failed button the test goes on to the next, which is why the loops that close the
        // dialogs check for null.
        wxWindow* button = window->FindWindow(buttonId);
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(DescribeControl(button));
        // As a click: from the button up to the window.
        wxCommandEvent click(wxEVT_BUTTON, buttonId);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        // Asked for only after the click, because the handler creates or shows the dialog; a
        // pointer taken by the caller beforehand could be out of date.
        wxWindow* dialog = opened();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(WaitUntil([dialog] { return dialog->IsShownOnScreen(); }, std::chrono::seconds(30)));
        // This also empties the recorder, so a message is reported under the button that caused it
        // and not again under the next one.
        ExpectNoToolkitWarnings();
    }
};

TEST_F(StripDialogsLayoutTest, HelpWindowOpensWithoutToolkitWarnings)
{
    // As the application prepares the viewer.
    CMEVAHelp::PrepareViewersWith(&GiveFirstShowItsSize);
    CMEVAHelp* help = CMEVAHelp::GetInstance(m_frame);
    ASSERT_TRUE(help->IsBookLoaded());
    for (int opening = 1; opening <= 2; ++opening)
    {
        SCOPED_TRACE("opening " + std::to_string(opening));
        ASSERT_TRUE(help->DisplaySection(HELP_TOPIC_MAIN_WINDOW));
        // Fetched again in each round, since closing the frame ends the previous viewer.
        wxHtmlHelpWindow* viewer = help->GetHelpWindow();
        ASSERT_NE(viewer, nullptr);
        wxWindow* frame = wxGetTopLevelParent(viewer);
        ASSERT_TRUE(WaitUntil([frame] { return frame->IsShownOnScreen(); }, std::chrono::seconds(30)));
        ExpectNoToolkitWarnings();
        // Closed as its close box does: the next opening builds it anew.
        frame->Close();
        // Close() may leave the frame to be deleted later, from the event loop. Without this wait
        // the second opening could meet the old viewer and would not prove that a new one is
        // built.
        ASSERT_TRUE(WaitUntil([help] { return help->GetHelpWindow() == nullptr; }, std::chrono::seconds(30)));
        DispatchPendingEvents();
    }
}

TEST_F(StripDialogsLayoutTest, TraceStripDialogsOpenWithoutToolkitWarnings)
{
    auto* window = OpenWindow<CUITraceFrame>(MEAS_WINDOW_TRACE);
    ASSERT_NE(window, nullptr);
    OpenFromStrip(window, CUITraceFrame::ID_TRACE_BUTTON, [window] { return window->GetTraceConfigDialog(); });
    OpenFromStrip(window, CUITraceFrame::ID_MATH_BUTTON, [window] { return window->GetMathDialog(); });
    OpenFromStrip(window, CUITraceFrame::ID_DIAGRAM_BUTTON, [window] { return window->GetDiagramDialog(); });
    OpenFromStrip(window, CUITraceFrame::ID_MARKER_BUTTON, [window] { return window->GetMarkerPanel(); });
    // The dialogs are modeless and have stayed open side by side until here. A braced list without
    // a named type needs all its elements alike, hence the cast for the marker panel. Close(true)
    // tells the dialog that it may not veto.
    for (wxWindow* dialog : {window->GetTraceConfigDialog(), window->GetMathDialog(), window->GetDiagramDialog(),
                             static_cast<wxWindow*>(window->GetMarkerPanel())})
        if (dialog != nullptr)
            dialog->Close(true);
    DispatchPendingEvents();
}

TEST_F(StripDialogsLayoutTest, NumericalStripDialogsOpenWithoutToolkitWarnings)
{
    auto* window = OpenWindow<CUIContinuousNumericalFrame>(MEAS_WINDOW_CONTINUOUS);
    ASSERT_NE(window, nullptr);
    OpenFromStrip(window, CUIContinuousNumericalFrame::ID_MEAS_BUTTON,
                  [window] { return window->GetMeasConfigDialog(); });
    OpenFromStrip(window, CUIContinuousNumericalFrame::ID_MATH_BUTTON,
                  [window] { return window->GetMathConfigDialog(); });
    OpenFromStrip(window, CUIContinuousNumericalFrame::ID_DISPLAY_BUTTON,
                  [window] { return window->GetDisplayConfigDialog(); });
    // Naming the list's element type lets each getter return its own dialog class, as each pointer
    // converts to wxWindow*.
    for (wxWindow* dialog : std::initializer_list<wxWindow*>{window->GetMeasConfigDialog(),
                                                            window->GetMathConfigDialog(),
                                                            window->GetDisplayConfigDialog()})
        if (dialog != nullptr)
            dialog->Close(true);
    DispatchPendingEvents();
}
TEST_F(StripDialogsLayoutTest, StatisticsStripDialogsOpenWithoutToolkitWarnings)
{
    auto* window = OpenWindow<CUIStatisticalFrame>(MEAS_WINDOW_STATISTICS);
    ASSERT_NE(window, nullptr);
    OpenFromStrip(window, HvZOR::ID_STAT_MEAS_BUTTON, [window] { return window->GetMeasDialog(); });
    OpenFromStrip(window, HvZOR::ID_STAT_DIAGRAM_BUTTON,
                  [window] { return window->GetDiagramDialog(); });
    // The marker dialog is modal: the statistics suite opens it.
    for (wxWindow* dialog : std::initializer_list<wxWindow*>{window->GetMeasDialog(), window->GetDiagramDialog()})
        if (dialog != nullptr)
            dialog->Close(true);
    DispatchPendingEvents();
}

TEST_F(StripDialogsLayoutTest, TimeSlotStripDialogsOpenWithoutToolkitWarnings)
{
    auto* window = OpenWindow<CUITimeSlotFrame>(MEAS_WINDOW_TIMESLOT);
    ASSERT_NE(window, nullptr);
    OpenFromStrip(window, CUITimeSlotFrame::ID_MEAS_BUTTON, [window] { return window->GetMeasDialog(); });
    OpenFromStrip(window, CUITimeSlotFrame::ID_DIAGRAM_BUTTON, [window] { return window->GetDiagDialog(); });
    for (wxWindow* dialog : std::initializer_list<wxWindow*>{window->GetMeasDialog(), window->GetDiagDialog()})
        if (dialog != nullptr)
            dialog->Close(true);
    // Lets deletions queued by the closing take place before the teardown makes its own checks.
    DispatchPendingEvents();
}
} // namespace
