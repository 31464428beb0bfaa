// The trace window's configuration dialogs in the real window with the
// simulated sensors "A" and "B": the math dialog, the trace dialog and its
// apply, the diagram dialog, the marker panel with its templates, and
// closing with every dialog open.
#include "../NoNumberTexts.h"
#include "TraceWindowFixture.h"

#include "MarkerParamsXml.h"
#include "PulseParams.h"
#include "RecordingFileChoosers.h"
#include "TraceDialogEvents.h"
#include "TraceDisplayOverlays.h"
#include "UIMarkerPanel.h"
#include "UIMathDlg.h"
#include "UITraceConfigDlg.h"
#include "UITraceDiagramDlg.h"
#include "UITraceMarkerEntity.h"

#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/propgrid/propgrid.h>
#include <wx/spinctrl.h>
#include <wx/stdpaths.h>
#include <wx/treectrl.h>

#include <fstream>

using namespace HvTest;
using namespace std::chrono_literals;

namespace
{
// A count typed (Enter) or stepped by the arrows to value.
void TypeCount(wxWindow* dialog, int id, int value)
{
    // Setting the value by code does not raise the control's own event, so the Enter key's event
    // is built and sent by hand. The pending events are run before returning, so the caller sees
    // the count the dialog settled on, not the one typed.
    auto* spin = Control<wxSpinCtrl>(dialog, id);
    ASSERT_NE(spin, nullptr);
    spin->SetValue(value);
    wxCommandEvent event(wxEVT_TEXT_ENTER, id);
    event.SetEventObject(spin);
    spin->GetEventHandler()->ProcessEvent(event);
    DispatchPendingEvents();
}
// Differs from TypeCount in the event alone: wxEVT_SPINCTRL with the new position is what the
// arrows send. The dialog treats the two differently: 5 typed becomes 4, while 5 reached by an
// arrow from 4 becomes 8.
void StepCount(wxWindow* dialog, int id, int value)
{
    auto* spin = Control<wxSpinCtrl>(dialog, id);
    ASSERT_NE(spin, nullptr);
    spin->SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, id);
    event.SetPosition(value);
    event.SetEventObject(spin);
    spin->GetEventHandler()->ProcessEvent(event);
    DispatchPendingEvents();
}
// The id must name a spin control of the dialog. ASSERT_ macros need a function returning void, so
// there is no check here as in the two helpers above.
int CountShown(wxWindow* dialog, int id)
{
    return Control<wxSpinCtrl>(dialog, id)->GetValue();
}

// Takes a trace out of use by writing the window's records directly, with no dialog involved. Call
// it before a dialog is opened that is to start from these records.
void Unbind(CUITraceFrame* window, int trace)
{
    window->SetTraceSensorName(trace, wxS("None"));
    window->GetTraceRecord(trace).IsSelected = false;
    window->GetTraceRecord(trace).View = false;
}

// The prefix keeps the files apart from others in the shared temporary folder. Nothing deletes
// them here: each test removes what it wrote.
wxString TempPath(const wxString& name)
{
    return wxFileName(wxStandardPaths::Get().GetTempDir(), wxS("w215b-") + name).GetFullPath();
}
} // namespace

namespace HvTest
{
// The dialogs of one window, opened from its buttons.
class TraceDialogsTest : public TraceWindowTest
{
protected:
    // Like the three openers below, goes through the window's button, so the button's handler is
    // tested too. The cast gives null when no dialog came up or it has another type, hence the
    // ASSERT_NE after each call.
    CUIMathDlg* OpenMath(CUITraceFrame* window)
    {
        Click(window, CUITraceFrame::ID_MATH_BUTTON);
        return dynamic_cast<CUIMathDlg*>(window->GetMathDialog());
    }
    CUITraceConfigDlg* OpenTraces(CUITraceFrame* window)
    {
        Click(window, CUITraceFrame::ID_TRACE_BUTTON);
        return dynamic_cast<CUITraceConfigDlg*>(window->GetTraceConfigDialog());
    }
    CUITraceDiagramDlg* OpenDiagram(CUITraceFrame* window)
    {
        Click(window, CUITraceFrame::ID_DIAGRAM_BUTTON);
        return dynamic_cast<CUITraceDiagramDlg*>(window->GetDiagramDialog());
    }
    CUIMarkerPanel* OpenPanel(CUITraceFrame* window)
    {
        Click(window, CUITraceFrame::ID_MARKER_BUTTON);
        return dynamic_cast<CUIMarkerPanel*>(window->GetMarkerPanel());
    }
    // The recorder keeps earlier boxes, so a test takes this count before an action and expects it
    // to be one higher afterwards, rather than expecting a fixed number.
    size_t BoxesWithCaption(const wxString& start)
    {
        size_t count = 0;
        for (const SRecordedBox& box : m_boxes.Boxes())
            count += box.caption.StartsWith(start) ? 1 : 0;
        return count;
    }
};
} // namespace HvTest

// Rows 1 to 3 are given different feeds in turn: row 1 a trace over a constant, row 2 an SWR pair,
// row 3 a pair that is never viewed. The later steps depend on this set-up, so the order of the
// edits matters.
TEST_F(TraceDialogsTest, MathDialogChecksRowsAndWritesTheRecords)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    CUIMathDlg* dialog = OpenMath(window);
    ASSERT_NE(dialog, nullptr);
    // The button stays disabled as long as its dialog is open, which keeps a second one from being
    // opened. The end of the test checks that Cancel enables it again.
    EXPECT_FALSE(window->FindWindow(CUITraceFrame::ID_MATH_BUTTON)->IsEnabled());
    EXPECT_EQ(dialog->GetTitle(),
              wxS("Math Configuration [") + window->GetDiagramRecord().WindowName + wxS("]"));
    auto* feed1 = Control<wxComboBox>(dialog, CUIMathDlg::FeedOneIds[0]);
    auto* feed2 = Control<wxComboBox>(dialog, CUIMathDlg::FeedTwoIds[0]);
    auto* view = Control<wxCheckBox>(dialog, CUIMathDlg::ViewIds[0]);
    // The feed lists offer the two bound traces and "None".
    ASSERT_EQ(feed1->GetCount(), 3u);
    EXPECT_EQ(feed1->GetString(2), wxS("None"));

    // Setting a combo box's text raises a text event, so the dialog checks the row as if the user
    // had typed. With the second feed at "None" the row is incomplete and View cannot be ticked.
    feed1->SetValue(wxS("Trace 1"));
    feed2->SetValue(wxS("None"));
    DispatchPendingEvents();
    EXPECT_FALSE(view->IsEnabled());
    SelectText(dialog, CUIMathDlg::OperationIds[0], wxS("Ratio"));
    feed2->SetValue(wxS("0"));
    DispatchPendingEvents();
    EXPECT_FALSE(view->IsEnabled()) << "a Ratio divisor of 0 is refused";
    // A constant may carry a unit. "1 mW" is accepted here, stored in the record as "0.001"
    // (watts) and shown as "1.000 mW" once the feeds are reloaded.
    feed2->SetValue(wxS("1 mW"));
    DispatchPendingEvents();
    ASSERT_TRUE(view->IsEnabled());
    Check(dialog, CUIMathDlg::ViewIds[0], true);

    // SWR viewed beside Ratio: message 420, the box just ticked goes off.
    Control<wxComboBox>(dialog, CUIMathDlg::FeedOneIds[1])->SetValue(wxS("Trace 2"));
    Control<wxComboBox>(dialog, CUIMathDlg::FeedTwoIds[1])->SetValue(wxS("Trace 1"));
    SelectText(dialog, CUIMathDlg::OperationIds[1], wxS("SWR"));
    DispatchPendingEvents();
    const size_t infos = BoxesWithCaption(wxS("Information"));
    Check(dialog, CUIMathDlg::ViewIds[1], true);
    // One box for one click. The first row's tick survives, as the record's View shows after
    // Apply.
    EXPECT_EQ(BoxesWithCaption(wxS("Information")), infos + 1);
    EXPECT_FALSE(Control<wxCheckBox>(dialog, CUIMathDlg::ViewIds[1])->GetValue());

    // Row 3 has the same two traces as row 2 but in the opposite order. The detach step below
    // needs both orders, as they come out differently.
    Control<wxComboBox>(dialog, CUIMathDlg::FeedOneIds[2])->SetValue(wxS("Trace 1"));
    Control<wxComboBox>(dialog, CUIMathDlg::FeedTwoIds[2])->SetValue(wxS("Trace 2"));
    Click(dialog, wxID_APPLY);
    // A reference to the window's record, not to the dialog's row, so these checks show what Apply
    // handed over.
    const CUITraceMathDlgEntity& m1 = window->GetMathRecord(0);
    EXPECT_TRUE(m1.Enabled);
    EXPECT_TRUE(m1.View);
    EXPECT_EQ(m1.Feed1, wxS("Trace 1"));
    EXPECT_EQ(m1.Feed2, wxS("0.001"));
    EXPECT_EQ(m1.OperationCode, 0);
    // The rebuild (ID_REBUILD_TABLES) reloads the feeds, which enables Apply again.
    DispatchPendingEvents();
    EXPECT_EQ(Control<wxComboBox>(dialog, CUIMathDlg::FeedTwoIds[0])->GetValue(), wxS("1.000 mW"));

    // Trace 2 leaves use: the feeds on it go to "None".
    window->GetTraceRecord(1).IsSelected = false;
    // The index counts from 0, so 1 is "Trace 2". The record is taken out of use first, and the
    // dialog is told afterwards.
    dialog->DetachTraceFromFeeds(1);
    // Row 2 had "Trace 2" as its first feed and "Trace 1" as its second. Losing the first feed
    // clears the second as well, though trace 1 is still in use. In row 3 only the second feed was
    // on trace 2, so the first keeps "Trace 1".
    EXPECT_EQ(Control<wxComboBox>(dialog, CUIMathDlg::FeedOneIds[1])->GetValue(), wxS("None"));
    EXPECT_EQ(Control<wxComboBox>(dialog, CUIMathDlg::FeedTwoIds[1])->GetValue(), wxS("None"));
    EXPECT_EQ(Control<wxComboBox>(dialog, CUIMathDlg::FeedOneIds[2])->GetValue(), wxS("Trace 1"));
    EXPECT_EQ(Control<wxComboBox>(dialog, CUIMathDlg::FeedTwoIds[2])->GetValue(), wxS("None"));

    Click(dialog, wxID_CANCEL);
    // The pending events are run before the window is asked whether it still holds the dialog.
    DispatchPendingEvents();
    EXPECT_EQ(window->GetMathDialog(), nullptr);
    EXPECT_TRUE(window->FindWindow(CUITraceFrame::ID_MATH_BUTTON)->IsEnabled());
}

// A good constant, 1 mW, is applied first so that there is one to fall back on. Each bad text is
// then tried twice: once with the focus leaving the box, once with Apply clicked while the text
// still stands in it.
TEST_F(TraceDialogsTest, MathConstantThatIsNoNumberOrOutOfRangeKeepsTheLastAcceptedOne)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    CUIMathDlg* dialog = OpenMath(window);
    ASSERT_NE(dialog, nullptr);
    auto* feed2 = Control<wxComboBox>(dialog, CUIMathDlg::FeedTwoIds[0]);
    auto* view = Control<wxCheckBox>(dialog, CUIMathDlg::ViewIds[0]);
    Control<wxComboBox>(dialog, CUIMathDlg::FeedOneIds[0])->SetValue(wxS("Trace 1"));
    SelectText(dialog, CUIMathDlg::OperationIds[0], wxS("Ratio"));
    feed2->SetValue(wxS("1 mW"));
    Check(dialog, CUIMathDlg::ViewIds[0], true);
    Click(dialog, wxID_APPLY);
    DispatchPendingEvents();
    ASSERT_EQ(window->GetMathRecord(0).Feed2, wxS("0.001"));
    ASSERT_TRUE(window->GetMathRecord(0).View);

    // The texts cover three kinds of refusal: "--5", "abc" and the empty text are no numbers,
    // 1e999 is beyond the largest double (about 1.8e308), and 0 and -2 are numbers that a Ratio
    // divisor may not have.
    for (const wxChar* text : {wxS("--5"), wxS("abc"), wxS(""), wxS("1e999"), wxS("0"), wxS("-2")})
    {
        SCOPED_TRACE(testing::Message() << "'" << text << "'");
        feed2->SetValue(text);
        DispatchPendingEvents();
        // In the test above, 0 disabled View because the row had no accepted constant yet. Here 1
        // mW is in force, so the row stays valid and keeps its tick while the bad text is in the
        // box.
        EXPECT_TRUE(view->IsEnabled());
        EXPECT_TRUE(view->GetValue());
        // Leaving the box shows the constant in force again.
        wxFocusEvent lost(wxEVT_KILL_FOCUS, feed2->GetId());
        // The event is sent by hand, so the check does not depend on the window system giving the
        // box the focus.
        lost.SetEventObject(feed2);
        feed2->ProcessWindowEvent(lost);
        EXPECT_EQ(feed2->GetValue(), wxS("1.000 mW"));
        // Losing the focus has just put "1.000 mW" back, so the bad text is entered again. Without
        // this, Apply would only meet the good constant.
        feed2->SetValue(text);
        Click(dialog, wxID_APPLY);
        DispatchPendingEvents();
        const CUITraceMathDlgEntity& m1 = window->GetMathRecord(0);
        EXPECT_EQ(m1.Feed2, wxS("0.001"));
        EXPECT_TRUE(m1.View);
        EXPECT_TRUE(m1.Enabled);
        EXPECT_EQ(feed2->GetValue(), wxS("1.000 mW"));
    }
    Click(dialog, wxID_CANCEL);
    DispatchPendingEvents();
}

// A ratio in decibels is 10 * log10(P / 1 mW), so a pulse top of 1 mW reads 0 dB. The test follows
// that value from the dialog through the measurement to the stored samples.
TEST_F(TraceDialogsTest, MathChannelOfTraceOneOverOneMilliwattReadsZeroDecibelOnThePulse)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    CUIMathDlg* dialog = OpenMath(window);
    ASSERT_NE(dialog, nullptr);
    Control<wxComboBox>(dialog, CUIMathDlg::FeedOneIds[0])->SetValue(wxS("Trace 1"));
    // Typed as a plain number, in the form the record uses for 1 mW.
    Control<wxComboBox>(dialog, CUIMathDlg::FeedTwoIds[0])->SetValue(wxS("0.001"));
    SelectText(dialog, CUIMathDlg::OperationIds[0], wxS("Ratio"));
    Check(dialog, CUIMathDlg::ViewIds[0], true);
    Click(dialog, wxID_OK);
    DispatchPendingEvents();
    EXPECT_EQ(window->GetMathDialog(), nullptr);
    // M1 now reads trace 1: the data thread computes it from trace 1's blocks.
    ASSERT_EQ(window->GetFlags().MathUseCount[0].load(), 1);

    // Started only after the channel is set up and its use count is checked, so the measurement
    // computes M1 from its beginning.
    Start();
    // Index 4 is M1: the four sensor traces have the indices 0 to 3 and the math channels follow
    // them.
    ASSERT_TRUE(WaitUntil([&] { return HasTrace(window, 4); }, 60s));
    ASSERT_TRUE(WaitForNewBlock(window, 0));
    std::vector<double> samples = Stored(window, 4, 500);
    // Only samples above -10 dB are kept, which drops the time between the pulses. Those taken on
    // a pulse's edges may still pass, for instance one at -8 dB.
    std::vector<double> tops;
    for (double v : samples)
        if (v > -10.0)
            tops.push_back(v);
    // Besides asking for enough samples to judge by, this keeps the median below from reading an
    // empty vector.
    ASSERT_GT(tops.size(), 50u);
    // Puts the median in the middle position without sorting the whole vector. A few samples on
    // the edges hardly move a median, while they would pull a mean down.
    std::nth_element(tops.begin(), tops.begin() + tops.size() / 2, tops.end());
    // Half a decibel either way is about 12 % in power.
    EXPECT_NEAR(tops[tops.size() / 2], 0.0, 0.5);
}

// Starts with no trace bound, where choosing a channel is the only edit possible, then binds one
// trace and looks at which controls that opens.
TEST_F(TraceDialogsTest, TraceDialogOffersOnlyWhatTheTracesAllow)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // Done before the dialog is opened, so that it comes up with all four traces unbound.
    for (int t = 0; t < 4; ++t)
        Unbind(window, t);
    CUITraceConfigDlg* dialog = OpenTraces(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(window->FindWindow(CUITraceFrame::ID_TRACE_BUTTON)->IsEnabled());
    for (int t = 0; t < 4; ++t)
    {
        EXPECT_TRUE(dialog->FindWindow(CUITraceConfigDlg::ChannelIds[t])->IsEnabled());
        // Each array holds one control id per trace, so index t picks the row's control of every
        // kind. The id is printed on failure because the loop would not show which control it was.
        for (const int* ids :
             {CUITraceConfigDlg::MeasurandIds, CUITraceConfigDlg::MaxHoldIds, CUITraceConfigDlg::ViewIds,
              CUITraceConfigDlg::AveragingIds, CUITraceConfigDlg::AvgCountIds, CUITraceConfigDlg::PulseIds,
              CUITraceConfigDlg::GateAvgIds, CUITraceConfigDlg::GatePeakIds,
              CUITraceConfigDlg::GatePeakAvgIds, CUITraceConfigDlg::TimeslotIds})
            EXPECT_FALSE(dialog->FindWindow(ids[t])->IsEnabled()) << ids[t];
    }
    EXPECT_TRUE(dialog->FindWindow(wxID_OK)->IsEnabled());
    EXPECT_TRUE(dialog->FindWindow(wxID_CANCEL)->IsEnabled());
    // Apply is disabled until something has been edited. Choosing a channel below is the first
    // edit and enables it.
    EXPECT_FALSE(dialog->FindWindow(wxID_APPLY)->IsEnabled());

    // In Auto the count shows 2 and averaging cannot be had.
    SelectText(dialog, CUITraceConfigDlg::ChannelIds[0], wxS("A"));
    EXPECT_TRUE(dialog->FindWindow(wxID_APPLY)->IsEnabled());
    EXPECT_EQ(CountShown(dialog, CUITraceConfigDlg::AvgCountIds[0]), 2);
    EXPECT_FALSE(dialog->FindWindow(CUITraceConfigDlg::AvgCountIds[0])->IsEnabled());
    EXPECT_FALSE(dialog->FindWindow(CUITraceConfigDlg::AveragingIds[0])->IsEnabled());

    // View is refused while an SWR result is shown.
    window->SetMathState(2);
    const size_t infos = BoxesWithCaption(wxS("Information"));
    Check(dialog, CUITraceConfigDlg::ViewIds[0], true);
    EXPECT_EQ(BoxesWithCaption(wxS("Information")), infos + 1);
    // The click did set the tick. The dialog takes it back after the message.
    EXPECT_FALSE(Control<wxCheckBox>(dialog, CUITraceConfigDlg::ViewIds[0])->GetValue());
    window->SetMathState(0);
}

// A count is held to a power of two, but the way there depends on the input: an arrow step goes on
// to the next power in its direction, a typed value goes to the nearest one.
TEST_F(TraceDialogsTest, AveragingCountsStepRoundAndAreShared)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // Averaging cannot be had in Auto, so another trigger mode is chosen before the dialog is
    // opened.
    Select(window->GetTriggerCombo(), 1);
    ASSERT_EQ(window->GetTriggerMode(), 1);
    CUITraceConfigDlg* dialog = OpenTraces(window);
    ASSERT_NE(dialog, nullptr);
    const int count = CUITraceConfigDlg::AvgCountIds[0];
    Check(dialog, CUITraceConfigDlg::AveragingIds[0], true);
    ASSERT_TRUE(dialog->FindWindow(count)->IsEnabled());

    struct SStep
    {
        int from;
        int to;
        int expected;
    };
    // From 4 an arrow gives 5, which is moved up to 8. From 8 it gives 7, which is moved down to
    // 4. From 1 up and from 2 down the stepped value is itself a power of two and stays.
    for (const SStep& s : {SStep{4, 5, 8}, SStep{1, 2, 2}, SStep{8, 7, 4}, SStep{2, 1, 1}})
    {
        // The direction of a step follows from the count before it, so the start is typed in
        // first. The starts are powers of two and are therefore kept as typed, which the next line
        // makes sure of.
        TypeCount(dialog, count, s.from);
        ASSERT_EQ(CountShown(dialog, count), s.from);
        StepCount(dialog, count, s.to);
        EXPECT_EQ(CountShown(dialog, count), s.expected) << s.from << " -> " << s.to;
        // The corrected count must also be in the dialog's working data, not only in the control.
        EXPECT_EQ(dialog->GetWorkingEntity(0).AveragingCount, s.expected);
    }
    // Here only the typed value counts, so the first number of each entry is unused. 5 is nearer
    // to 4 than to 8. 6 and 3 lie midway between two powers and go to the upper one. 0 becomes 1,
    // the lowest count.
    for (const SStep& s : {SStep{0, 5, 4}, SStep{0, 6, 8}, SStep{0, 3, 4}, SStep{0, 0, 1}})
    {
        TypeCount(dialog, count, s.to);
        EXPECT_EQ(CountShown(dialog, count), s.expected) << "typed " << s.to;
    }
    // Averaging edits reach the window at once.
    EXPECT_EQ(window->GetTraceRecord(0).AveragingCount, 1);
    // Apply has not been clicked. The count of 1 in the window is what the last typed value, 0,
    // was turned into.
    EXPECT_TRUE(window->GetTraceRecord(0).AveragingEnabled);

    // A second trace on the same channel shares the averaging.
    SelectText(dialog, CUITraceConfigDlg::ChannelIds[2], wxS("A"));
    // Another measurand than trace 1 has, since two traces with the same channel and measurand are
    // refused on Apply.
    SelectText(dialog, CUITraceConfigDlg::MeasurandIds[2], wxS("Peak"));
    // Typed in the row of trace 1 and read in the row of trace 3; the switch below is checked
    // across the same two rows.
    TypeCount(dialog, count, 16);
    EXPECT_EQ(CountShown(dialog, CUITraceConfigDlg::AvgCountIds[2]), 16);
    Check(dialog, CUITraceConfigDlg::AveragingIds[0], false);
    EXPECT_FALSE(Control<wxCheckBox>(dialog, CUITraceConfigDlg::AveragingIds[2])->GetValue());
    // Switching on again restores the count chosen before.
    Check(dialog, CUITraceConfigDlg::AveragingIds[0], true);
    EXPECT_EQ(CountShown(dialog, count), 16);
}

// One dialog stays open through four applies: a refused one, one that drops a channel, one that
// adds it to another trace, and one that moves a channel. Each starts from the state the one
// before it left.
TEST_F(TraceDialogsTest, ApplyRefusesADuplicateAndRebindsChannelsWhileMeasuring)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    CUITraceConfigDlg* dialog = OpenTraces(window);
    ASSERT_NE(dialog, nullptr);

    // Both "Average" on A: error 91, nothing applied, the dialog stays.
    SelectText(dialog, CUITraceConfigDlg::ChannelIds[1], wxS("A"));
    SelectText(dialog, CUITraceConfigDlg::MeasurandIds[1], wxS("Average"));
    const size_t errors = BoxesWithCaption(wxS("Error"));
    Click(dialog, wxID_OK);
    EXPECT_EQ(BoxesWithCaption(wxS("Error")), errors + 1);
    EXPECT_EQ(window->GetTraceConfigDialog(), dialog);
    // The working data already says "A" for trace 2, but the window's name and record must both
    // still say "B" after the refusal.
    EXPECT_EQ(window->GetTraceSensorName(1), wxS("B"));
    EXPECT_EQ(window->GetTraceRecord(1).SelectedChannel, wxS("B"));

    // B off trace 2 while measuring: B stops, A measures on.
    SelectText(dialog, CUITraceConfigDlg::ChannelIds[1], wxS("None"));
    // The choice of "None" is still only in the dialog, so B is bound and starts too. It must be
    // running for the apply to have something to stop.
    Start();
    ASSERT_TRUE(Channel("B")->RunState.Running);
    Click(dialog, wxID_APPLY);
    EXPECT_EQ(window->GetTraceSensorName(1), wxS("None"));
    // The binding changes within the click, but the channel may take a while to stop, so its state
    // is waited for.
    EXPECT_TRUE(WaitUntil([&] { return !Channel("B")->RunState.Running; }, 10s));
    EXPECT_TRUE(Channel("A")->RunState.Running);
    EXPECT_TRUE(m_frame->IsMeasuring());

    // B onto trace 3: it starts, and the measurement restarts.
    SelectText(dialog, CUITraceConfigDlg::ChannelIds[2], wxS("B"));
    ClearLogs();
    Click(dialog, wxID_APPLY);
    EXPECT_EQ(window->GetTraceSensorName(2), wxS("B"));
    EXPECT_TRUE(WaitUntil([&] { return Channel("B")->RunState.Running; }, 10s));
    EXPECT_TRUE(m_frame->IsMeasuring());
    // A running channel is not enough: a block must arrive for trace 3, which shows that B's data
    // goes to its new trace.
    ASSERT_TRUE(WaitForNewBlock(window, 2));

    // A moved from trace 1 to trace 4 takes its trigger marks along.
    Stop();
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    // Read before the apply, as values and not as references, because the marks of trace 1 are
    // what the move works on.
    const double delay = display->GetTriggerDelayMark(0).m_delay;
    const double level = display->GetTriggerLevelMark(0).m_level;
    const bool locked = display->GetTriggerLevelMark(0).m_locked;
    // Both ends of the move are set before the single click on OK, so the apply sees A leave trace
    // 1 and arrive on trace 4 together.
    SelectText(dialog, CUITraceConfigDlg::ChannelIds[0], wxS("None"));
    SelectText(dialog, CUITraceConfigDlg::ChannelIds[3], wxS("A"));
    Click(dialog, wxID_OK);
    DispatchPendingEvents();
    EXPECT_EQ(window->GetTraceConfigDialog(), nullptr);
    EXPECT_EQ(window->GetTraceSensorName(3), wxS("A"));
    EXPECT_DOUBLE_EQ(display->GetTriggerDelayMark(3).m_delay, delay);
    EXPECT_DOUBLE_EQ(display->GetTriggerLevelMark(3).m_level, level);
    EXPECT_EQ(display->GetTriggerLevelMark(3).m_locked, locked);
    EXPECT_TRUE(window->FindWindow(CUITraceFrame::ID_TRACE_BUTTON)->IsEnabled());
}

// Ten divisions are shown and the reference position counts from the bottom: bottom = value -
// position * perDiv, top = value + (10 - position) * perDiv. The expected numbers keep this range
// between -160 and 140 dBm. A value or a step that would leave it is moved to the limit, while a
// position that would is refused.
TEST_F(TraceDialogsTest, DiagramDialogKeepsThePowerAxisInsideItsLimits)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    CUITraceDiagramDlg* dialog = OpenDiagram(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(window->FindWindow(CUITraceFrame::ID_DIAGRAM_BUTTON)->IsEnabled());
    auto* refPower = Control<wxTextCtrl>(dialog, CUITraceDiagramDlg::ID_REF_POWER);
    auto* perDiv = Control<wxTextCtrl>(dialog, CUITraceDiagramDlg::ID_POWER_PER_DIV);
    // Refers into the dialog's working copy, so each check below sees the edit just made.
    const CAxisAttribute& y = dialog->GetCopy().YAxis;

    Enter(perDiv, wxS("10"));
    Enter(refPower, wxS("-20"));
    SelectText(dialog, CUITraceDiagramDlg::ID_Y_REF_POSITION, wxS("7"));
    ASSERT_EQ(y.GetFocusPointPos(), 7);
    Enter(refPower, wxS("-100"));
    // At position 7 with 10 dB per division the bottom lies 70 dB below the reference. -100 would
    // put it at -170, so the value is raised to -90, where the bottom is exactly -160.
    EXPECT_DOUBLE_EQ(y.GetFocusPointValue(), -90.0);
    Enter(perDiv, wxS("0.001"));
    // 0.001 is below the smallest step taken, so the step becomes 0.009.
    EXPECT_DOUBLE_EQ(y.GetValPerDiv(), 0.009);
    Enter(perDiv, wxS("10"));
    SelectText(dialog, CUITraceDiagramDlg::ID_Y_REF_POSITION, wxS("5"));
    Enter(refPower, wxS("0"));
    Enter(perDiv, wxS("50"));
    // At position 5 around 0 dBm there are five divisions each way. The top allows 140 / 5 = 28
    // and the bottom 160 / 5 = 32, and the smaller one decides.
    EXPECT_DOUBLE_EQ(y.GetValPerDiv(), 28.0);
    // Positions that push the range out are refused.
    Enter(perDiv, wxS("10"));
    SelectText(dialog, CUITraceDiagramDlg::ID_Y_REF_POSITION, wxS("0"));
    Enter(refPower, wxS("130"));
    // At position 0 all ten divisions lie above the reference, so the value can be at most 140 -
    // 100 = 40.
    EXPECT_DOUBLE_EQ(y.GetFocusPointValue(), 40.0);
    Enter(refPower, wxS("-100"));
    SelectText(dialog, CUITraceDiagramDlg::ID_Y_REF_POSITION, wxS("10"));
    // Position 10 would put the bottom at -100 - 100 = -200, below -160. The axis keeps position
    // 0, and the list must show that again too.
    EXPECT_EQ(y.GetFocusPointPos(), 0);
    EXPECT_EQ(Control<wxComboBox>(dialog, CUITraceDiagramDlg::ID_Y_REF_POSITION)->GetSelection(), 0);

    // An accepted slot list reaches the display with its count; a refused
    // one changes neither.
    auto* slots = Control<wxTextCtrl>(dialog, CUITraceDiagramDlg::ID_ACTIVE_TIMESLOTS);
    // The list is put in order and neighbouring slots are joined: "3;1-2" becomes "1-3", which is
    // three slots with slot 3 as the last.
    Enter(slots, wxS("3;1-2"));
    EXPECT_EQ(dialog->GetCopy().ActiveTimeSlots, wxS("1-3"));
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    ASSERT_EQ(display->GetSelectedTimeSlotCount(), 3);
    EXPECT_EQ(display->GetSelectedTimeSlots()[2], 3);
    Enter(slots, wxS("0;9999"));
    EXPECT_EQ(slots->GetValue(), wxS("1-3"));
    EXPECT_EQ(display->GetSelectedTimeSlotCount(), 3);

    // Apply hands the copy over.
    Click(dialog, wxID_APPLY);
    // -100 is the last reference value that was accepted; the window's own record has it only
    // after this click.
    EXPECT_DOUBLE_EQ(window->GetDiagramRecord().YAxis.GetFocusPointValue(), -100.0);
    EXPECT_FALSE(dialog->FindWindow(wxID_APPLY)->IsEnabled());
}

TEST_F(TraceDialogsTest, DiagramDialogPulseTreeAndUnitChange)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    // Trace 1 is selected and trace 3 is not. Both marks start at the same level, so the unit
    // change at the end can show that only one of them is converted.
    display->SetTriggerLevelMark(0, -10.0, false, true);
    display->SetTriggerLevelMark(2, -10.0, false, true);
    CUITraceDiagramDlg* dialog = OpenDiagram(window);
    ASSERT_NE(dialog, nullptr);

    // "Pulse Times" (checked, can be marked): marked with its children that
    // can be, the others stay checked; a second click unchecks the group.
    wxTreeCtrl* tree = dialog->GetPulseTree();
    wxTreeItemId group;
    // Visits the whole tree, since the depth of the group is not assumed. A std::function is used
    // because a lambda has no name by which to call itself, and each level needs a cookie of its
    // own to go on with its children.
    std::function<void(const wxTreeItemId&)> find = [&](const wxTreeItemId& item)
    {
        if (tree->GetItemText(item) == wxS("Pulse Times"))
            group = item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie))
            find(child);
    };
    find(tree->GetRootItem());
    ASSERT_TRUE(group.IsOk());
    dialog->ClickPulseItem(group);
    EXPECT_EQ(tree->GetItemImage(group), CPulseTreeNode::STATE_MARKED);
    dialog->ClickPulseItem(group);
    EXPECT_EQ(tree->GetItemImage(group), CPulseTreeNode::STATE_UNCHECKED);
    // The root unchecked switches pulse measurement off.
    const wxTreeItemId root = tree->GetLastChild(tree->GetRootItem());
    // One click may only take the root from checked to marked, so it is clicked until the copy
    // says that pulse measurement is off.
    while (dialog->GetCopy().IsPulseMeasurementOn())
        dialog->ClickPulseItem(root);
    EXPECT_EQ(tree->GetItemImage(root), CPulseTreeNode::STATE_UNCHECKED);

    // dBm to W: the levels of the selected traces' marks follow, and a zoom
    // taken meanwhile is reset.
    display->ZoomToRect(10, 10, 100, 100);
    ASSERT_TRUE(display->IsZoomed());
    SelectText(dialog, CUITraceDiagramDlg::ID_UNIT_CHOICE, wxS("Watt, 1"));
    Click(dialog, wxID_OK);
    DispatchPendingEvents();
    EXPECT_EQ(window->GetDiagramDialog(), nullptr);
    EXPECT_EQ(window->GetDiagramRecord().YAxis.GetUnit(), wxS("Watt, 1"));
    // -10 dBm is 10^(-10 / 10) = 0.1 mW, which is 1e-4 W.
    EXPECT_NEAR(display->GetTriggerLevelMark(0).m_level, 1e-4, 1e-9);
    EXPECT_DOUBLE_EQ(display->GetTriggerLevelMark(2).m_level, -10.0) << "trace 3 is not selected";
    EXPECT_FALSE(window->GetDiagramRecord().IsPulseMeasurementOn());
    EXPECT_FALSE(display->IsZoomed());
    // The flag must be down again once the change of unit has been dealt with.
    EXPECT_FALSE(window->GetDiagramRecord().YUnitChanged);
}

TEST_F(TraceDialogsTest, DiagramDialogOpenedWhileZoomedLeavesGatesAndPulse)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // The zoom must be in place before the dialog is opened, as it decides which pages come up
    // enabled.
    window->GetTraceDisplay()->ZoomToRect(10, 10, 100, 100);
    ASSERT_TRUE(window->GetTraceDisplay()->IsZoomed());
    CUITraceDiagramDlg* dialog = OpenDiagram(window);
    ASSERT_NE(dialog, nullptr);
    auto* book = Control<wxNotebook>(dialog, CUITraceDiagramDlg::ID_NOTEBOOK);
    ASSERT_EQ(book->GetPageCount(), 5u);
    const bool enabled[5] = {false, false, true, true, false};
    for (size_t page = 0; page < 5; ++page)
        EXPECT_EQ(book->GetPage(page)->IsEnabled(), enabled[page]) << page;
}

// The marker's time row: a text that is no number shows the time in force
// again and changes nothing; the time takes an exponent ("1e-3" is 1 ms).
TEST_F(TraceDialogsTest, MarkerTimeKeepsItsValueOnTextThatIsNoNumber)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    CUIMarkerPanel* panel = OpenPanel(window);
    ASSERT_NE(panel, nullptr);
    Click(panel, CUIMarkerPanel::ID_ADD);
    // Points into the panel's working list, so it follows the edits made through the grid without
    // an Apply.
    const CUITraceMarker* marker = panel->GetWorkingList().FindMarker(wxS("Marker1"));
    ASSERT_NE(marker, nullptr);
    ASSERT_EQ(marker->GetValueClass(), 1) << "a new marker reads at a time";
    wxPropertyGrid* grid = panel->GetGrid();
    // Types a text into the value row and returns what the row shows afterwards. The row is looked
    // up a second time, so the result does not depend on the property object outliving the change.
    const auto type = [&](const wxString& text)
    {
        grid->ChangePropertyValue(panel->FindRow(wxS("Marker1"), CUIMarkerPanel::RowValue), text);
        return panel->FindRow(wxS("Marker1"), CUIMarkerPanel::RowValue)->GetValueAsString();
    };
    // The unit may be left at its prefix: "2m" is 2 ms. This is the value that the refused texts
    // below must bring back.
    ASSERT_EQ(type(wxS("2m")), wxS("2.000 ms"));
    for (const wxChar* text : NO_NUMBER_TEXTS)
    {
        SCOPED_TRACE(testing::Message() << "'" << text << "'");
        EXPECT_EQ(type(text), wxS("2.000 ms"));
        // The stored time is checked as well as the text, since the row could show the old value
        // over a changed one.
        EXPECT_DOUBLE_EQ(marker->GetTimePosition(), 2e-3);
    }
    EXPECT_EQ(type(wxS("1e-3")), wxS("1.000 ms"));
    EXPECT_DOUBLE_EQ(marker->GetTimePosition(), 1e-3);
}

// Two lists are compared throughout: markers is the window's own, working is the panel's copy.
// Edits must show in the second at once and in the first only after Apply.
TEST_F(TraceDialogsTest, MarkerPanelEditsACopyUntilApplied)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    CUITraceMarkerList& markers = window->GetMarkerList();
    markers.AddMarker(wxS("Marker1"));
    markers.AddMarker(wxS("Marker2"));
    CUIMarkerPanel* panel = OpenPanel(window);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(window->FindWindow(CUITraceFrame::ID_MARKER_BUTTON)->IsEnabled());

    // Marker1 and Marker2 exist, so the new one is named Marker3 and the next Marker4.
    Click(panel, CUIMarkerPanel::ID_ADD);
    const CUITraceMarkerList& working = panel->GetWorkingList();
    ASSERT_EQ(working.GetCount(), 3u);
    const CUITraceMarker* added = working.FindMarker(wxS("Marker3"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetTraceIndex(), 0) << "the first active channel";
    Click(panel, CUIMarkerPanel::ID_ADD);
    EXPECT_NE(working.FindMarker(wxS("Marker4")), nullptr);
    EXPECT_EQ(markers.GetCount(), 2u) << "nothing reaches the window before Apply";

    // Rename through the grid; references follow.
    wxPropertyGrid* grid = panel->GetGrid();
    // The reference row is a choice and is set by index; 0 is its first entry, Marker1.
    grid->ChangePropertyValue(panel->FindRow(wxS("Marker3"), CUIMarkerPanel::RowReference), 0);
    ASSERT_EQ(working.FindMarker(wxS("Marker3"))->GetReferenceName(), wxS("Marker1"));
    // After this the row is found under "X" only, as FindRow goes by the marker's present name.
    grid->ChangePropertyValue(panel->FindRow(wxS("Marker1"), CUIMarkerPanel::RowName), wxS("X"));
    EXPECT_EQ(working.FindMarker(wxS("Marker3"))->GetReferenceName(), wxS("X"));
    ASSERT_NE(panel->FindRow(wxS("X"), CUIMarkerPanel::RowName), nullptr);
    // "None" is refused as a marker's name, so X must still be found.
    grid->ChangePropertyValue(panel->FindRow(wxS("X"), CUIMarkerPanel::RowName), wxS("None"));
    EXPECT_NE(working.FindMarker(wxS("X")), nullptr);

    // A Fixed Power line at 1 mW shows its level in the diagram's unit.
    CUITraceMarker* line = const_cast<CUITraceMarker*>(working.FindMarker(wxS("Marker2")));
    // The level is put straight into the working list, with the unit it is given in. Changing the
    // function afterwards turns the value row into a power row showing it.
    line->SetPowerLevel(wxS("W"), 0.001);
    grid->ChangePropertyValue(panel->FindRow(wxS("Marker2"), CUIMarkerPanel::RowFunction), 1);
    wxPGProperty* value = panel->FindRow(wxS("Marker2"), CUIMarkerPanel::RowValue);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetLabel(), wxS("   Power"));
    // Only the way the level is shown changes: 0.001 W is 0 dBm and 1 mW. The same property object
    // is used for both checks.
    panel->SetPowerUnit(wxS("dBm, dB"));
    EXPECT_EQ(value->GetValueAsString(), wxS("0.0 dBm"));
    panel->SetPowerUnit(wxS("Watt, 1"));
    EXPECT_EQ(value->GetValueAsString(), wxS("1.0 mW"));

    // Remove with nothing selected takes the last marker.
    grid->ClearSelection();
    Click(panel, CUIMarkerPanel::ID_REMOVE);
    EXPECT_EQ(working.FindMarker(wxS("Marker4")), nullptr);

    Click(panel, CUIMarkerPanel::ID_APPLY);
    DispatchPendingEvents();
    // Four markers less the removed one.
    EXPECT_EQ(markers.GetCount(), 3u);
    EXPECT_NE(markers.FindMarker(wxS("X")), nullptr);
    EXPECT_FALSE(panel->FindWindow(CUIMarkerPanel::ID_APPLY)->IsEnabled());

    // Cancel after edits leaves the window's list.
    Click(panel, CUIMarkerPanel::ID_ADD);
    // Had the new marker been applied, the window would hold four.
    Click(panel, CUIMarkerPanel::ID_CANCEL);
    DispatchPendingEvents();
    EXPECT_EQ(window->GetMarkerPanel(), nullptr);
    EXPECT_EQ(markers.GetCount(), 3u);
    EXPECT_TRUE(window->FindWindow(CUITraceFrame::ID_MARKER_BUTTON)->IsEnabled());
}

TEST_F(TraceDialogsTest, MarkerTemplatesRoundTripAndFailuresAreReported)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // Trace index 1 is not what a marker added in the panel gets, which is 0. Finding it after
    // loading shows that it came from the file.
    window->GetMarkerList().AddMarker(wxS("Peak"))->SetTraceIndex(1);
    window->GetMarkerList().SetTitle(wxS("Mine"));
    CUIMarkerPanel* panel = OpenPanel(window);
    ASSERT_NE(panel, nullptr);
    CRecordingFileChoosers choosers;

    const wxString path = TempPath(wxS("template.mrt"));
    // Removes a file left by an earlier run, so that its existence after the click shows that this
    // save wrote it.
    wxRemoveFile(path);
    // The answer has to be queued before the click, because the click asks for the file name and
    // goes on with it at once.
    choosers.QueueAnswer(path);
    Click(panel, CUIMarkerPanel::ID_SAVE);
    ASSERT_EQ(choosers.Requests().size(), 1u);
    EXPECT_EQ(choosers.Requests()[0].Title, wxS("Save Marker Template"));
    EXPECT_EQ(choosers.Requests()[0].FileName, wxS("Mine"));
    ASSERT_TRUE(wxFileExists(path));

    // Makes the working list differ from the file. One marker after loading then shows that the
    // file replaces the list and is not added to it.
    Click(panel, CUIMarkerPanel::ID_ADD);
    choosers.QueueAnswer(path);
    Click(panel, CUIMarkerPanel::ID_LOAD);
    EXPECT_EQ(panel->GetWorkingList().GetCount(), 1u);
    ASSERT_NE(panel->GetWorkingList().FindMarker(wxS("Peak")), nullptr);
    EXPECT_EQ(panel->GetWorkingList().FindMarker(wxS("Peak"))->GetTraceIndex(), 1);
    EXPECT_TRUE(panel->FindWindow(CUIMarkerPanel::ID_APPLY)->IsEnabled());

    // A malformed file: the parser's text in an "Error" box, nothing changes.
    const wxString broken = TempPath(wxS("broken.mrt"));
    // The stream is a temporary and is closed at the end of the statement, so the text is in the
    // file before it is loaded. It breaks off inside an open element.
    std::ofstream(broken.ToStdString()) << "<?xml version=\"1.0\"?><MarkerParams><MarkerCount>";
    const size_t errors = BoxesWithCaption(wxS("Error"));
    choosers.QueueAnswer(broken);
    Click(panel, CUIMarkerPanel::ID_LOAD);
    EXPECT_EQ(BoxesWithCaption(wxS("Error")), errors + 1);
    EXPECT_EQ(panel->GetWorkingList().GetCount(), 1u);

    // A folder that cannot be written: an "Error" box naming the file.
    const wxString unwritable = wxS("/proc/w215b-no-such-folder/x.mrt");
    // No folder can be created under /proc, even by root, so the save fails whatever rights the
    // test runs with.
    choosers.QueueAnswer(unwritable);
    Click(panel, CUIMarkerPanel::ID_SAVE);
    ASSERT_EQ(BoxesWithCaption(wxS("Error")), errors + 2);
    // The latest box is the one just raised, which the count above has made sure of.
    EXPECT_NE(m_boxes.Boxes().back().text.Find(unwritable), wxNOT_FOUND);
    wxRemoveFile(path);
    wxRemoveFile(broken);
}

// The two rounds differ in who closes the window: its own Close, or the program's close in the
// tear-down. In both, a measurement is running and all four dialogs are open.
TEST_F(TraceDialogsTest, ClosingTheWindowWithEveryDialogOpenIsClean)
{
    for (int round = 0; round < 2; ++round)
    {
        CUITraceFrame* window = OpenTraceWindow();
        ASSERT_NE(window, nullptr);
        // All four can be open side by side, as none of them keeps the window's other buttons from
        // being used.
        ASSERT_NE(OpenMath(window), nullptr);
        ASSERT_NE(OpenTraces(window), nullptr);
        ASSERT_NE(OpenDiagram(window), nullptr);
        ASSERT_NE(OpenPanel(window), nullptr);
        Start();
        if (round == 0)
        {
            window->Close();
            DispatchPendingEvents();
            // The window may go some time after Close. Waiting until no window is left also lets
            // the second round begin without the first one's.
            EXPECT_TRUE(WaitUntil([&] { return m_frame->GetMeasWindowCount() == 0; }, 10s));
        }
        // The second round leaves the window open: the program's close in
        // the tear-down takes it with its dialogs.
    }
}
