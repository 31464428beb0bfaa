// Every dialog and window kind laid out with the toolkit's own control sizes,
// over a main window with four simulated sensors (so that channel lists and
// pages are full): each is shown, and then every shown control must be whole,
// inside its parent and the screen, clear of its siblings, and the toolkit
// must have logged no warning or critical meanwhile.
#include "LayoutTestFixture.h"

#include "../ZeroingTestSupport.h"
#include "ColourSettingsDlg.h"
#include "MEVASensorSymbol.h"
#include "RecorderFrame.h"
#include "StartupConfig.h"
#include "TriggerMasterSlaveDlg.h"
#include "UIAboutDlg.h"
#include "UIBurstAverageDlg.h"
#include "UIChannelAssignmentDlg.h"
#include "UIChannelSettingsDlg.h"
#include "UIContinuousAverageDlg.h"
#include "UIFrequencyDlg.h"
#include "UIGatesDlg.h"
#include "UILoadSingalTemplateDlg.h"
#include "UIPulseMeasDlg.h"
#include "UIStatisticsDlg.h"
#include "UIStatusBar.h"
#include "UITimeslotDlg.h"
#include "UITriggerDlg.h"
#include "UIZeroFrame.h"
#include "VisaSensorConfigDlg.h"

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

using namespace HvTest;

namespace
{
// There is no resize border, so the user cannot change the size of a dialog in this style. A case
// that needs to be resizable adds wxRESIZE_BORDER, as SignalFrequency does.
const long DIALOG_STYLE = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

// Each entry pairs a test name with a function that only builds its window; showing it is left to
// the test. The name becomes part of the test's full name, so it must be unique within the table
// and hold only letters, digits or underscores. The window is returned as a raw pointer, which the
// fixture destroys in TearDown.
const SLayoutCase MAIN_WINDOW_DIALOGS[] = {
    {"Trigger",
     [](LayoutTest& test) -> wxWindow* {
         return new CUITriggerDlg(test.Frame(), 1, wxS("Trigger"), wxDefaultPosition, wxDefaultSize, DIALOG_STYLE);
     }},
    {"TriggerMasterAndSync",
     [](LayoutTest& test) -> wxWindow* {
         return new CTriggerMasterSlaveDlg(test.Frame(), test.Frame()->GetChannelManager(),
                                           wxS("MASTER-Trigger & SYNC Configuration"));
     }},
    {"Gates",
     [](LayoutTest& test) -> wxWindow* {
         return new CUIGatesDlg(test.Frame(), 1, wxS("Gates"), wxDefaultPosition, wxDefaultSize, DIALOG_STYLE);
     }},
    {"ContinuousAverage",
     [](LayoutTest& test) -> wxWindow* {
         return new CUIContinuousAverageDlg(test.Frame(), 1, wxS("Continuous Average"), wxDefaultPosition,
                                            wxDefaultSize, DIALOG_STYLE);
     }},
    {"BurstAverage",
     [](LayoutTest& test) -> wxWindow* {
         return new CUIBurstAverageDlg(test.Frame(), 1, wxS("Burst Average"), wxDefaultPosition, wxDefaultSize,
                                       DIALOG_STYLE);
     }},
    {"VisaSensorConfiguration",
     [](LayoutTest& test) -> wxWindow* {
         return new CVisaSensorConfigDlg(test.Frame(), wxS("VISA Sensor Configuration"));
     }},
    {"ColourSettings",
     [](LayoutTest& test) -> wxWindow* {
         // The position handed over is the main window's own corner, yet the dialog must still
         // pass the same placement check as the others.
         return new CColourSettingsDlg(test.Frame(), wxS("Colour Settings"), test.Frame()->GetPosition());
     }},
    {"ChannelAssignment",
     [](LayoutTest& test) -> wxWindow* {
         auto* dialog = new CUIChannelAssignmentDlgNew(test.Frame(), 1, wxS("Channel Assignment"),
                                                       wxDefaultPosition, wxDefaultSize, DIALOG_STYLE);
         // Called before the test shows the dialog, so that what it changes is in place by the
         // first paint; a move or resize on screen after that is reported by the fixture's
         // teardown.
         dialog->Populate();
         return dialog;
     }},
    {"ChannelSettings",
     [](LayoutTest& test) -> wxWindow* {
         return new CUIChannelSettingsDlg(test.Frame(), 1, wxS("UIChannelSettingsDlg"), wxDefaultPosition,
                                          wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
     }},
    {"SignalFrequency",
     [](LayoutTest& test) -> wxWindow* {
         return new CUIFrequencyDlg(test.Frame(), wxID_ANY, wxS("Signal Frequency"), wxDefaultPosition,
                                    wxDefaultSize, DIALOG_STYLE | wxRESIZE_BORDER);
     }},
    {"Timeslots",
     [](LayoutTest& test) -> wxWindow* { return new CUITimeslotDlg(test.Frame(), 1, wxS("Timeslots")); }},
    {"PulseMeasurement",
     [](LayoutTest& test) -> wxWindow* { return new CUIPulseMeasDlg(test.Frame(), 1, wxS("Pulse Measurement")); }},
    {"Statistics",
     [](LayoutTest& test) -> wxWindow* { return new CUIStatisticsDlg(test.Frame(), 1, wxS("Statistics")); }},
    {"LoadTemplate",
     [](LayoutTest& test) -> wxWindow* {
         return new CUILoadSingalTemplateDlg(test.Frame(), 1, wxS("Load Signal Templates"));
     }},
    // Shown without a run: the dialog's frame and log as zeroing opens them.
    {"Zero",
     [](LayoutTest& test) -> wxWindow* {
         return new CUIZeroFrame(test.Frame()->GetChannelManager(), wxString(), test.Frame());
     }},
    {"StartupConfiguration",
     [](LayoutTest& test) -> wxWindow* {
         return new CStartupConfig(test.Frame(), wxS("Startup Configuration"), 0, wxString());
     }},
    {"About",
     [](LayoutTest& test) -> wxWindow* {
         return new CUIAboutDlg(test.Frame(), wxID_ANY, wxS("About H&V MEVA"), wxDefaultPosition,
                                wxSize(400, 175), wxDEFAULT_DIALOG_STYLE);
     }},
};

TEST_P(LayoutTest, EveryControlIsWholeInsideItsParentAndClearOfItsSiblings)
{
    // Kept in the fixture before anything is checked, so that TearDown destroys the window even if
    // an assertion below ends the test early.
    m_opened = GetParam().open(*this);
    ASSERT_NE(m_opened, nullptr);
    m_opened->Show();
    DispatchPendingEvents();
    // Show() only asks for the window, and the display may map it some time later, so the layout
    // is judged only after it is on screen.
    ASSERT_TRUE(WaitUntil([this] { return m_opened->IsShownOnScreen(); }, std::chrono::seconds(30)));
    DispatchPendingEvents();

    // A dialog or window belonging to the main window opens centred over it.
    ExpectWholeLayoutOver(m_frame);
}

// Each zeroing builds its dialog anew; every one opens centred over the
// main window, not only the first (a failed zeroing keeps the dialog open
// until it is closed).
TEST_F(LayoutTest, TheZeroDialogOpensCentredOverTheMainWindowEveryTime)
{
    for (int opening = 1; opening <= 3; ++opening)
    {
        // The failure is armed for one zeroing only, so each round arms it again. The serial is
        // that of the second sensor on the fixture's bench. The failed run is what keeps the
        // dialog open for measuring.
        ASSERT_EQ(KylSimFailNextZeroing("100002"), KYL_SUCCESS);
        std::vector<std::string> problems;
        RunZeroingCommand(m_frame, ID_MENU_ZERO_ALL,
                          [this, &problems](CUIZeroFrame* dialog)
                          {
                              WaitUntil([dialog] { return dialog->GetRun().GetOutstanding() == 0; },
                                        std::chrono::seconds(30));
                              WaitUntil(
                                  [&]
                                  {
                                      SettleDisplay();
                                      DispatchPendingEvents();
                                      // Overwritten at each look, so only the last one counts: a
                                      // dialog off centre twice and centred the third time leaves
                                      // the list empty, while one still off after 20 seconds
                                      // leaves its latest problems to be reported below.
                                      problems = FindPlacementProblems(dialog, m_frame);
                                      return problems.empty();
                                  },
                                  std::chrono::seconds(20));
                              // The close button's event is sent straight to the dialog and
                              // handled before ProcessEvent returns; without it the failed run
                              // would keep the dialog open.
                              wxCommandEvent close(wxEVT_BUTTON, ZEROFRAME_CLOSE);
                              close.SetEventObject(dialog->GetCloseButton());
                              dialog->GetEventHandler()->ProcessEvent(close);
                          });
        for (const std::string& problem : problems)
            ADD_FAILURE() << "opening " << opening << ": " << problem;
    }
    // The recorder is emptied only by this check, so the one call covers all three openings.
    ExpectNoToolkitWarnings();
}

// A table of its own lets the recorder run through the same parameterised test under another
// prefix, Windows. Its recordings would go to the fixture's temporary folder.
const SLayoutCase RECORDER_WINDOW[] = {
    {"Recorder",
     [](LayoutTest& test) -> wxWindow* {
         return new CRecorderFrame(test.Frame(), wxID_ANY, wxS("Recorder"), wxDefaultPosition, wxDefaultSize,
                                   CRecorderFrame::RECORDER_STYLE, test.RecordFolder());
     }},
};

// The main window itself: shown with its menu, tool bar and status bar, laid
// out across its width, without the toolkit complaining about any of them;
// the status bar shows each sensor's slot whole, its symbol included.
TEST_F(LayoutTest, MainWindowShowsItsBarsWithoutToolkitWarnings)
{
    ASSERT_TRUE(WaitUntil([this] { return m_frame->IsShownOnScreen(); }, std::chrono::seconds(30)));
    DispatchPendingEvents();
    wxToolBar* toolBar = m_frame->GetToolBar();
    ASSERT_NE(toolBar, nullptr);
    // The bar gets its width from the toolkit's layout, which may come after the window is on
    // screen, so it is awaited. The fixture asks for a window at most 1000 wide; the bar must
    // reach the client width that results.
    ASSERT_TRUE(WaitUntil([this, toolBar] { return toolBar->GetSize().x >= m_frame->GetClientSize().x; },
                          std::chrono::seconds(30)));
    EXPECT_GE(toolBar->GetSize().y, toolBar->GetBestSize().y);
    auto* statusBar = dynamic_cast<CUIStatusBar*>(m_frame->GetStatusBar());
    ASSERT_NE(statusBar, nullptr);
    EXPECT_GT(statusBar->GetSize().x, 0);
    // Awaited because the layout check is about shown controls: run earlier, it could pass over a
    // symbol that is not on screen yet.
    ASSERT_TRUE(WaitUntil([statusBar] { return statusBar->GetSlotSymbol(0)->IsShownOnScreen(); },
                          std::chrono::seconds(30)));
    for (const std::string& problem : FindLayoutProblems(statusBar))
        ADD_FAILURE() << problem;
    ExpectNoToolkitWarnings();
}

// Without the name function the cases would be numbered 0, 1, 2 and so on; with it the first one
// ends in /Trigger, which can be used in a test filter.
INSTANTIATE_TEST_SUITE_P(MainWindowDialogs, LayoutTest, testing::ValuesIn(MAIN_WINDOW_DIALOGS),
                         [](const testing::TestParamInfo<SLayoutCase>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest, testing::ValuesIn(RECORDER_WINDOW),
                         [](const testing::TestParamInfo<SLayoutCase>& info) { return std::string(info.param.name); });
} // namespace
