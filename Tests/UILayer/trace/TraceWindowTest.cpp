// The trace window in the main window with the simulated sensors: opening
// and the first measurement, the control panel, the scale controls, the
// trigger modes and what the sensors are sent, the pending state, and the
// notifications.
#include "TraceWindowFixture.h"

#include "LayoutCheck.h"
#include "SynchronizedSheet.h"
#include "UISplitterWindows.h"

#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>

#include <functional>

using namespace HvTest;
using namespace std::chrono_literals;

// Follows one window from its defaults through a start and real samples to its close. The window
// takes its traces from the two simulated sensors by itself: A and B are assigned, the third trace
// stays at "None".
TEST_F(TraceWindowTest, OpeningAndStartingDrawsTheSimulatedPulse)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), wxS("Trace Window 1"));
    EXPECT_EQ(window->GetTraceSensorName(0), wxS("A"));
    EXPECT_EQ(window->GetTraceSensorName(1), wxS("B"));
    EXPECT_EQ(window->GetTraceSensorName(2), wxS("None"));
    EXPECT_TRUE(window->GetEntitySet().IsTraceAssigned(0));
    EXPECT_TRUE(window->GetEntitySet().IsTraceAssigned(1));
    EXPECT_FALSE(window->GetEntitySet().IsTraceAssigned(2));
    // The defaults: 0..10 ms, 500 points, -70..+30 dBm, Auto.
    const CUITraceDiagDlgEntity& diagram = window->GetDiagramRecord();
    EXPECT_DOUBLE_EQ(diagram.XAxis.GetRangeStart(), 0.0);
    EXPECT_NEAR(diagram.XAxis.GetRangeEnd(), 0.01, 1e-12);
    EXPECT_EQ(diagram.GetHorResolution(), 500);
    EXPECT_DOUBLE_EQ(diagram.YAxis.GetRangeStart(), -70.0);
    EXPECT_DOUBLE_EQ(diagram.YAxis.GetRangeEnd(), 30.0);
    // The mode is the index in the trigger box: 0 is Auto, 1 is Normal and 2 is Single. The tests
    // below use these numbers.
    EXPECT_EQ(window->GetTriggerMode(), 0);

    Start();
    ASSERT_TRUE(Channel("A")->RunState.Running);
    ASSERT_TRUE(Channel("B")->RunState.Running);
    ASSERT_TRUE(WaitForNewBlock(window, 0));
    ASSERT_TRUE(WaitUntil([&] { return HasTrace(window, 1); }, 20s));

    // The pulse tops lie within 0.5 dB of 0 dBm and cover about a quarter of
    // the trace.
    std::vector<double> samples = Stored(window, 0, 500);
    // Everything above -10 dBm counts as pulse top. A quarter of 500 points is 125; the bounds of
    // 75 and 175 leave 50 points on either side for where the pulses fall in the trace.
    std::vector<double> tops;
    for (double v : samples)
        if (v > -10.0)
            tops.push_back(v);
    // An ASSERT and not an EXPECT, since the median below reads an element and needs the list to
    // be filled.
    ASSERT_GT(tops.size(), 75u);
    EXPECT_LT(tops.size(), 175u);
    // Puts the median in the middle place without sorting the rest. The median is hardly moved by
    // the few samples on the pulse edges, as a mean would be.
    std::nth_element(tops.begin(), tops.begin() + tops.size() / 2, tops.end());
    EXPECT_NEAR(tops[tops.size() / 2], 0.0, 0.5);

    // Closing while measuring: the channels stop, the window goes.
    window->Close();
    // The close is finished by events still in the queue, so they are dispatched before the
    // windows are counted. The window pointer must not be used from here on.
    DispatchPendingEvents();
    EXPECT_EQ(m_frame->GetMeasWindowCount(), 0u);
    EXPECT_FALSE(Channel("A")->RunState.Running);
    EXPECT_FALSE(Channel("B")->RunState.Running);
}

TEST_F(TraceWindowTest, ControlPanelHasItsControlsAtTheirPlacesAndStates)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    wxScrolledWindow* panel = window->GetControlPanel();
    struct SControl
    {
        int id;
        wxString label;
        wxPoint position;
        bool enabled;
    };
    // The positions are not compared as pixels. They only tell which control stands left of, above
    // or in line with which other.
    const SControl controls[] = {
        {CUITraceFrame::ID_TRACE_BUTTON, wxS("Trace..."), {17, 24}, true},
        {CUITraceFrame::ID_MATH_BUTTON, wxS("Math..."), {17, 50}, true},
        {CUITraceFrame::ID_DIAGRAM_BUTTON, wxS("Diagram..."), {17, 76}, true},
        {CUITraceFrame::ID_MARKER_BUTTON, wxS("Marker..."), {17, 102}, true},
        {CUITraceFrame::ID_REF_POWER_LABEL, wxS("Reference Power"), {17, 154}, true},
        {CUITraceFrame::ID_POWER_PER_DIV_LABEL, wxS("Power/Div"), {17, 194}, true},
        {CUITraceFrame::ID_AUTO_BUTTON, wxS("Auto"), {124, 189}, true},
        {CUITraceFrame::ID_ZOOM_OUT_BUTTON, wxS(" Zoom Out"), {124, 261}, false},
        {CUITraceFrame::ID_REF_TIME_LABEL, wxS("Reference Time"), {17, 313}, true},
        {CUITraceFrame::ID_RESET_TIME_BUTTON, wxS("Reset"), {124, 328}, true},
        {CUITraceFrame::ID_TIME_PER_DIV_LABEL, wxS("Time/Div"), {17, 353}, true},
        {CUITraceFrame::ID_ONE_TRIGGER_BUTTON, wxS("1 Trig"), {124, 419}, true},
        {CUITraceFrame::ID_SHOW_LEVEL_CHECK, wxS("Show Level"), {17, 445}, true},
        {CUITraceFrame::ID_TRIGGER_SETTINGS_BUTTON, wxS("Settings..."), {17, 467}, true},
        {CUITraceFrame::ID_HOLD_RESET_BUTTON, wxS("Hold Reset"), {17, 519}, false},
    };
    // The controls take the sizes the toolkit needs, so places move; the
    // arrangement holds: controls on one column or row line stay on one,
    // and what was left of or above another stays so.
    const auto sign = [](int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; };
    // Each control is compared with each of the table, on both axes. "Trace..." at (17, 24)
    // against "Auto" at (124, 189) gives -1 and -1, and against "Math..." at (17, 50) it gives 0
    // and -1; the real places must give the same signs. A control against itself gives 0 on both
    // sides.
    for (const SControl& expected : controls)
    {
        SCOPED_TRACE(expected.label);
        wxWindow* control = panel->FindWindow(expected.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetLabel(), expected.label);
        EXPECT_EQ(control->IsEnabled(), expected.enabled);
        // GetPosition counts from the visible corner of the scrolled panel and GetViewStart counts
        // in scroll steps. At 10 pixels a step, checked below, the sum is the place on the whole
        // panel, however far it is scrolled.
        const wxPoint at = control->GetPosition() + panel->GetViewStart() * 10;
        for (const SControl& other : controls)
        {
            const wxPoint otherAt = panel->FindWindow(other.id)->GetPosition() + panel->GetViewStart() * 10;
            EXPECT_EQ(sign(at.x - otherAt.x), sign(expected.position.x - other.position.x)) << other.label;
            EXPECT_EQ(sign(at.y - otherAt.y), sign(expected.position.y - other.position.y)) << other.label;
        }
    }
    // Two traces are selected: "Show Level" and "1 Trig" may be used; no
    // trace holds its maximum, so "Hold Reset" stays off.
    EXPECT_EQ(window->GetTriggerCombo()->GetValue(), wxS("Auto"));
    EXPECT_EQ(window->GetMoveZoomCombo()->GetValue(), wxS("Move Freely"));
    EXPECT_EQ(window->GetMoveZoomCombo()->GetCount(), 5u);
    EXPECT_FALSE(panel->FindWindow(CUITraceFrame::ID_POWER_PER_DIV_ZOOMED)->IsShown());
    EXPECT_FALSE(panel->FindWindow(CUITraceFrame::ID_TIME_PER_DIV_ZOOMED)->IsShown());
    EXPECT_EQ(window->GetTimePerDivField()->GetValue(), wxS("1.000 ms"));
    EXPECT_EQ(window->GetRefTimeField()->GetValue(), wxS("0.000 s"));
    // The panel scrolls vertically when the window is low, and sideways
    // when the window is so narrow that the panel would be wider than the
    // diagram.
    int xStep = -1;
    int yStep = -1;
    window->GetControlPanel()->GetScrollPixelsPerUnit(&xStep, &yStep);
    EXPECT_EQ(xStep, 10);
    EXPECT_EQ(yStep, 10);

    wxNotebook* notebook = window->GetNotebook();
    // The page count is asserted before the loop, which reads the text of exactly four pages.
    ASSERT_EQ(notebook->GetPageCount(), 4u);
    const wxString pages[] = {wxS("Timeslots"), wxS("Gates"), wxS("Pulse"), wxS("Marker")};
    for (size_t page = 0; page < 4; ++page)
        EXPECT_EQ(notebook->GetPageText(page), pages[page]);
    EXPECT_EQ(window->GetSheet(CUITraceFrame::ID_GATES_SHEET)->GetCaptionPrefix(), wxS("Trace Window 1 (Gates): "));
}

TEST_F(TraceWindowTest, PowerFieldsKeepTheUnitsLimits)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // A reference into the window's record, so each check below reads what the last entry made of
    // it.
    const CAxisAttribute& y = window->GetDiagramRecord().YAxis;

    struct SCase
    {
        const wxChar* typed;
        double perDivision;
    };
    // Entries are pulled to the nearest limit and not refused: 0.005 becomes 0.009 and 40 becomes
    // 30. 0.009 itself is still allowed. The last entry, 10, is also the scale on which the
    // reference checks below are worked out.
    for (const SCase& c : {SCase{wxS("0.005"), 0.009}, SCase{wxS("40"), 30.0}, SCase{wxS("0.009"), 0.009},
                           SCase{wxS("10"), 10.0}})
    {
        SCOPED_TRACE(c.typed);
        Enter(window->GetPowerPerDivField(), c.typed);
        EXPECT_DOUBLE_EQ(y.GetValPerDiv(), c.perDivision);
    }
    // Unreadable text is replaced by the current value.
    Enter(window->GetPowerPerDivField(), wxS("dB"));
    EXPECT_DOUBLE_EQ(y.GetValPerDiv(), 10.0);

    Enter(window->GetRefPowerField(), wxS("-200"));
    // The reference has a lower limit as well: -200 is raised to -160.
    EXPECT_DOUBLE_EQ(y.GetFocusPointValue(), -160.0);
    // The top line stays at 140 dBm: 10 divisions of 10 dB below it.
    Enter(window->GetRefPowerField(), wxS("135"));
    EXPECT_DOUBLE_EQ(y.GetFocusPointValue(), 40.0);
    // The display follows the axis.
    EXPECT_DOUBLE_EQ(window->GetTraceDisplay()->GetScale().m_yPerDiv, 10.0);
    // Leaving the field acts like Enter.
    window->GetPowerPerDivField()->ChangeValue(wxS("3"));
    wxFocusEvent leave(wxEVT_KILL_FOCUS, window->GetPowerPerDivField()->GetId());
    leave.SetEventObject(window->GetPowerPerDivField());
    window->GetPowerPerDivField()->GetEventHandler()->ProcessEvent(leave);
    DispatchPendingEvents();
    EXPECT_DOUBLE_EQ(y.GetValPerDiv(), 3.0);
}

// Every field gets two different values, the first taken over by Enter and the second by leaving.
// The second check can therefore not pass on what the first one left: Power/Div goes to 5 and then
// to 2.
TEST_F(TraceWindowTest, EnterAndLeavingActAlikeInEveryValueField)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    const CUITraceDiagDlgEntity& diagram = window->GetDiagramRecord();
    // The Enter key as the toolkit hands it to the field: the field itself
    // decides whether it becomes the field's Enter event.
    const auto pressEnter = [](wxTextCtrl* field, const wxString& text) {
        field->ChangeValue(text);
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = WXK_RETURN;
        key.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(key);
        DispatchPendingEvents();
    };
    const auto leave = [](wxTextCtrl* field, const wxString& text) {
        field->ChangeValue(text);
        wxFocusEvent event(wxEVT_KILL_FOCUS, field->GetId());
        event.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    };
    struct SField
    {
        const char* name;
        wxTextCtrl* field;
        // A function and not a number, because the axis has to be read after each entry.
        std::function<double()> value;
        const wxChar* entered;
        double enteredValue;
        const wxChar* left;
        double leftValue;
    };
    const SField fields[] = {
        {"Reference Power", window->GetRefPowerField(), [&] { return diagram.YAxis.GetFocusPointValue(); },
         wxS("-20"), -20.0, wxS("-30"), -30.0},
        {"Power/Div", window->GetPowerPerDivField(), [&] { return diagram.YAxis.GetValPerDiv(); }, wxS("5"),
         5.0, wxS("2"), 2.0},
        {"Reference Time", window->GetRefTimeField(), [&] { return diagram.XAxis.GetFocusPointValue(); },
         wxS("1 ms"), 1e-3, wxS("3 ms"), 3e-3},
        {"Time/Div", window->GetTimePerDivField(), [&] { return diagram.XAxis.GetValPerDiv(); }, wxS("2 ms"),
         2e-3, wxS("500 us"), 5e-4},
    };
    for (const SField& f : fields)
    {
        SCOPED_TRACE(f.name);
        ASSERT_NE(f.field, nullptr);
        pressEnter(f.field, f.entered);
        // The smallest value in the table is 5e-4, so a tolerance of 1e-12 only absorbs the
        // rounding of the time units.
        EXPECT_NEAR(f.value(), f.enteredValue, 1e-12);
        leave(f.field, f.left);
        EXPECT_NEAR(f.value(), f.leftValue, 1e-12);
    }
}

TEST_F(TraceWindowTest, WithSwrMathTheReferenceStaysWithinZeroToHundred)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    window->GetDiagramRecord().YAxis.SetUnit(DiagramUnitWatt);
    window->GetDiagramRecord().YAxis.SetScale(1, 10.0, 5.0);
    // The axis is put to watts and a known scale first; the math state then brings the limits that
    // the entries below run into.
    window->SetMathState(2);
    const CAxisAttribute& y = window->GetDiagramRecord().YAxis;
    Enter(window->GetRefPowerField(), wxS("-5"));
    EXPECT_DOUBLE_EQ(y.GetFocusPointValue(), 0.0);
    Enter(window->GetRefPowerField(), wxS("80"));
    // Ten divisions of 5 cover 50, so with the top held at 100 the reference can be no higher than
    // 50.
    EXPECT_DOUBLE_EQ(y.GetFocusPointValue(), 50.0);
    Enter(window->GetPowerPerDivField(), wxS("20"));
    // Ten divisions of 10 already cover the whole range from 0 to 100, so 20 is cut to 10.
    EXPECT_DOUBLE_EQ(y.GetValPerDiv(), 10.0);
    EXPECT_EQ(window->GetFrame()->FindWindow(CUITraceFrame::ID_AUTO_BUTTON)->GetToolTipText(),
              wxS("SWR Auto Scale"));
}

TEST_F(TraceWindowTest, SpinButtonsStepTheScales)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // The window reads this clock instead of the real one, so the wait between two steps can be
    // tested without sleeping.
    window->SetSpinClock(&SManualClock::Read);
    const CAxisAttribute& x = window->GetDiagramRecord().XAxis;
    const CAxisAttribute& y = window->GetDiagramRecord().YAxis;

    // Time/Div: 1-2-5 steps, one step per 250 ms.
    for (double expected : {2e-3, 5e-3, 10e-3})
    {
        // 300 ms are more than the 250 a step needs, so each turn counts: from 1 ms to 2, 5 and
        // 10.
        SManualClock::Now() += 300;
        Spin(window, CUITraceFrame::ID_TIME_PER_DIV_SPIN, true);
        EXPECT_NEAR(x.GetValPerDiv(), expected, 1e-12);
    }
    SManualClock::Now() += 100;
    Spin(window, CUITraceFrame::ID_TIME_PER_DIV_SPIN, false);
    // Only 100 ms have passed since the last step, so this spin is dropped and the value stays.
    // After the next 300 ms the same spin takes it down to 5 ms.
    EXPECT_NEAR(x.GetValPerDiv(), 10e-3, 1e-12);
    SManualClock::Now() += 300;
    Spin(window, CUITraceFrame::ID_TIME_PER_DIV_SPIN, false);
    EXPECT_NEAR(x.GetValPerDiv(), 5e-3, 1e-12);
    // The display follows: ten divisions of 5 ms from a reference time of 0 end at 0.05 s.
    EXPECT_NEAR(window->GetTraceDisplay()->GetScale().m_timeStop, 0.05, 1e-12);
    EXPECT_EQ(window->GetTimePerDivField()->GetValue(), wxS("5.000 ms"));
    // Without sensors of selected traces connected the range ends at 0.01 s.
    for (int i = 0; i < 3; ++i)
    {
        SManualClock::Now() += 300;
        Spin(window, CUITraceFrame::ID_TIME_PER_DIV_SPIN, true);
    }
    // Three more steps up would lead through 10 and 20 to 50 ms; wherever the window's limit lies,
    // the value must not pass it. The small allowance is for rounding.
    EXPECT_LE(x.GetValPerDiv(), window->GetMaxTimePerDiv() + 1e-15);

    // Reference time: one division per step.
    SManualClock::Now() += 300;
    const double before = x.GetFocusPointValue();
    Spin(window, CUITraceFrame::ID_REF_TIME_SPIN, true);
    EXPECT_NEAR(x.GetFocusPointValue(), before + x.GetValPerDiv(), 1e-12);

    // Power/Div in dBm: the table, at most 30.
    Enter(window->GetPowerPerDivField(), wxS("30"));
    Spin(window, CUITraceFrame::ID_POWER_PER_DIV_SPIN, true);
    EXPECT_DOUBLE_EQ(y.GetValPerDiv(), 30.0);
    Enter(window->GetPowerPerDivField(), wxS("0.1"));
    Spin(window, CUITraceFrame::ID_POWER_PER_DIV_SPIN, false);
    // Stepping down ends at 0.1, although a value typed into the field may go down to 0.009.
    EXPECT_DOUBLE_EQ(y.GetValPerDiv(), 0.1);
    Enter(window->GetPowerPerDivField(), wxS("3"));
    Spin(window, CUITraceFrame::ID_POWER_PER_DIV_SPIN, true);
    EXPECT_DOUBLE_EQ(y.GetValPerDiv(), 5.0);
    // Reference power: one division.
    const double reference = y.GetFocusPointValue();
    Spin(window, CUITraceFrame::ID_REF_POWER_SPIN, false);
    EXPECT_DOUBLE_EQ(y.GetFocusPointValue(), reference - 5.0);

    // In watts: 1.5-2-3-5-7.5-10 steps.
    window->GetDiagramRecord().YAxis.SetUnit(DiagramUnitWatt);
    window->GetDiagramRecord().YAxis.SetScale(1, 0.0, 1e-3);
    // The unit and scale were changed in the record directly, so the fields are brought up to date
    // by hand before the next spin.
    window->UpdatePowerScaleFields();
    Spin(window, CUITraceFrame::ID_POWER_PER_DIV_SPIN, true);
    // From 1 mW the next step up is 1.5 mW, and the step down leads back to 1 mW.
    EXPECT_NEAR(y.GetValPerDiv(), 1.5e-3, 1e-15);
    Spin(window, CUITraceFrame::ID_POWER_PER_DIV_SPIN, false);
    EXPECT_NEAR(y.GetValPerDiv(), 1e-3, 1e-15);
}

TEST_F(TraceWindowTest, AutoScaleFitsTheShownTraces)
{
    // Both sensors deliver a steady carrier between -30 and -10 dBm.
    for (const char* serial : {"100001", "100002"})
    {
        // The signal is set before the window starts measuring, so no trace holds another level.
        // Without noise the lowest and highest samples lie at the two levels, which makes the
        // scale found by Auto predictable.
        KylSimSignal signal{};
        signal.pulsePowerW = 1e-4; // -10 dBm
        signal.offPowerW = 1e-6;   // -30 dBm
        signal.noisePowerW = 0.0;
        signal.periodS = 1e-3;
        signal.dutyCycle = 0.5;
        ASSERT_EQ(KylSimSetSignal(serial, &signal), KYL_SUCCESS);
    }
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // Not measuring: nothing changes but the task.
    Click(window, CUITraceFrame::ID_AUTO_BUTTON);
    // The reference line lies three divisions of 10 dB below the top line of 30 dBm, at 0 dBm.
    EXPECT_DOUBLE_EQ(window->GetDiagramRecord().YAxis.GetFocusPointValue(), 30.0 - 3 * 10.0);

    Start();
    ASSERT_TRUE(WaitForNewBlock(window, 0));
    // Both traces are shown and Auto goes by the shown traces, so both need data before the click.
    ASSERT_TRUE(WaitForNewBlock(window, 1));
    Click(window, CUITraceFrame::ID_AUTO_BUTTON);
    const CAxisAttribute& y = window->GetDiagramRecord().YAxis;
    // The traces span 20 dB, from -30 to -10 dBm. With 3 dB per division the ten divisions show 30
    // dB. The reference of -16 dBm is seven divisions above the bottom, so the bottom is -16 - 21
    // = -37 dBm and the top is -7 dBm, which leaves room on both sides.
    EXPECT_EQ(y.GetFocusPointPos(), 7);
    EXPECT_NEAR(y.GetFocusPointValue(), -16.0, 1e-9);
    EXPECT_DOUBLE_EQ(y.GetValPerDiv(), 3.0);
    EXPECT_NEAR(window->GetTraceDisplay()->GetScale().m_yStart, -37.0, 1e-9);
}

TEST_F(TraceWindowTest, StartsEndAsTheTriggerModeAsks)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    struct SCase
    {
        int mode;
        const char* lastCommand;
    };
    // The window opens in Auto, so beginning with Single and going on to Normal and Auto makes
    // every selection a real change.
    for (const SCase& c : {SCase{2, "INIT:IMM"}, SCase{1, "INIT:CONT ON"}, SCase{0, "INIT:CONT ON"}})
    {
        SCOPED_TRACE(c.mode);
        Select(window->GetTriggerCombo(), c.mode);
        // Cleared after the mode is chosen, so that the log holds what Start sends and nothing the
        // selection sent before.
        ClearLogs();
        Start();
        ASSERT_TRUE(LogHas("100001", c.lastCommand));
        const std::vector<std::string> lines = LogLines("100001");
        // The start sequence ends with the command of the mode.
        const auto start = std::find(lines.begin(), lines.end(), "SENS:TRAC:POIN 500");
        ASSERT_NE(start, lines.end());
        const auto last = std::find(start, lines.end(), c.lastCommand);
        ASSERT_NE(last, lines.end());
        // rfind with position 0 finds only a line that begins with "INIT:". Between the trace
        // points and the mode's own command no other such command may stand, or the sensor would
        // be started before its setup is complete.
        for (auto line = start; line != last; ++line)
            EXPECT_NE(line->rfind("INIT:", 0), 0u) << *line;
        // Stopped again, so that the next round sees a full start sequence.
        Stop();
    }
}

TEST_F(TraceWindowTest, AveragingCountFollowsTheTriggerMode)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // The count of 16 is set in the record before the first start and stays there; only what is
    // sent to the sensor changes with the mode.
    window->GetTraceRecord(0).AveragingEnabled = true;
    window->GetTraceRecord(0).AveragingCount = 16;

    // Auto and Single starts ask for one trace per result.
    for (int mode : {0, 2})
    {
        Select(window->GetTriggerCombo(), mode);
        ClearLogs();
        Start();
        // The line end belongs to the search text: "COUN 1" alone would also be found in "COUN
        // 16".
        ASSERT_TRUE(LogHas("100001", "SENS:TRAC:AVER:COUN 1\n"));
        EXPECT_EQ(CountInLog("100001", "SENS:TRAC:AVER:COUN 16"), 0);
        Stop();
    }
    // A Normal start, and switching to Normal while measuring, send the
    // configured count.
    Select(window->GetTriggerCombo(), 1);
    ClearLogs();
    Start();
    EXPECT_TRUE(LogHas("100001", "SENS:TRAC:AVER:COUN 16"));
    Select(window->GetTriggerCombo(), 0);
    // The log still holds the 16 from the start, so it is cleared; the count found next must come
    // from the switch to Normal.
    ClearLogs();
    Select(window->GetTriggerCombo(), 1);
    EXPECT_TRUE(LogHas("100001", "SENS:TRAC:AVER:COUN 16"));
    // Switching from Normal to Auto or Single leaves the count alone. The
    // trace points sent afterwards reach the sensor behind anything the
    // switch sent.
    for (int mode : {0, 2})
    {
        SCOPED_TRACE(mode);
        ClearLogs();
        Select(window->GetTriggerCombo(), mode);
        window->SendTracePointsToSensors();
        ASSERT_TRUE(LogHas("100001", "SENS:TRAC:POIN "));
        EXPECT_EQ(CountInLog("100001", "SENS:TRAC:AVER:COUN 16"), 0);
        Select(window->GetTriggerCombo(), 1);
        // Back in Normal, the test waits until the count has reached the sensor. If it arrived
        // late, after the next round had cleared the log, it would look as if the switch away from
        // Normal had sent it.
        ASSERT_TRUE(LogHas("100001", "SENS:TRAC:AVER:COUN 16"));
    }
}

// Changing to Normal sends the trigger timing each time, changing to Single never does, and
// changing to Auto does so only from Single. The six cases are all the pairs of different modes.
TEST_F(TraceWindowTest, ModeChangesResendTriggerTimingOnlyWhereTheModeNeedsIt)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    Start();
    ASSERT_TRUE(WaitForNewBlock(window, 0));
    struct SCase
    {
        int from;
        int to;
        bool resent;
    };
    // Each case begins in the mode where the one before ended, so after the first case the
    // selection of the starting mode changes nothing and the log is cleared around a single
    // change.
    for (const SCase& c : {SCase{2, 1, true}, SCase{1, 0, false}, SCase{0, 1, true}, SCase{1, 2, false},
                           SCase{2, 0, true}, SCase{0, 2, false}})
    {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        Select(window->GetTriggerCombo(), c.from);
        ClearLogs();
        Select(window->GetTriggerCombo(), c.to);
        EXPECT_EQ(window->GetTriggerMode(), c.to);
        if (c.resent)
        {
            EXPECT_TRUE(LogHas("100001", "TRIG:DTIM "));
            EXPECT_TRUE(LogHas("100001", "TRIG:HYST "));
        }
        else
        {
            // The mode's own commands went out; no trigger timing with them.
            EXPECT_TRUE(LogHas("100001", "TRIG:ATR:STAT "));
            // The counts are read once the mode's own command has arrived. Read straight after the
            // selection, they could be zero just because nothing had reached the log yet.
            EXPECT_EQ(CountInLog("100001", "TRIG:DTIM "), 0);
            EXPECT_EQ(CountInLog("100001", "TRIG:HYST "), 0);
        }
    }
}

// The button has two meanings. While the sensor is running it forces a trigger with TRIG:IMM; when
// a single measurement has ended it starts a new one with INIT:IMM.
TEST_F(TraceWindowTest, OneTriggerStartsAnIdleSingleMeasurementOrForcesTheTrigger)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    Start();
    ASSERT_TRUE(WaitForNewBlock(window, 0));

    Select(window->GetTriggerCombo(), 0);
    ClearLogs();
    Click(window, CUITraceFrame::ID_ONE_TRIGGER_BUTTON);
    EXPECT_TRUE(LogHas("100001", "TRIG:IMM"));
    EXPECT_EQ(CountInLog("100001", "INIT:IMM"), 0);

    // Single: the sensor is idle once its single trace is done.
    Select(window->GetTriggerCombo(), 2);
    // The wait comes before the log is cleared: the sensor must be idle for the button to start a
    // measurement, and an INIT:IMM sent when Single was chosen must be gone from the log before
    // the click.
    ASSERT_TRUE(WaitUntil([&] { return Channel("A")->RunState.SensorState == 0; }, 10s));
    ClearLogs();
    Click(window, CUITraceFrame::ID_ONE_TRIGGER_BUTTON);
    EXPECT_TRUE(LogHas("100001", "INIT:IMM"));
}

TEST_F(TraceWindowTest, UnchangedOffsetSendsNothingAndItsAnswerOnlyCountsDown)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    Start();
    ASSERT_TRUE(WaitForNewBlock(window, 0));
    // Answers to the start may still be on their way. The count must be at 0 first, or the later
    // check for 0 would not tell whether the call below had added to it.
    ASSERT_TRUE(WaitUntil([&] { return window->GetTraceWindowPara().PendingTimingUpdates == 0; }, 10s));
    ClearLogs();
    window->SendTraceOffsetTimeToSensors(true);
    DispatchPendingEvents();
    EXPECT_EQ(CountInLog("100001", "SENS:TRAC:OFFS:TIME"), 0);
    EXPECT_EQ(window->GetTraceWindowPara().PendingTimingUpdates, 0);

    // A changed offset goes out, and its answers come back to this window.
    Enter(window->GetRefTimeField(), wxS("1 ms"));
    EXPECT_TRUE(LogHas("100001", "SENS:TRAC:OFFS:TIME"));
    EXPECT_TRUE(WaitUntil([&] { return window->GetTraceWindowPara().PendingTimingUpdates == 0; }, 10s));
    EXPECT_NEAR(window->GetDiagramRecord().XAxis.GetFocusPointValue(), 1e-3, 1e-12);

    // An answer of -1 while answers are pending changes nothing.
    window->GetTraceWindowPara().PendingTimingUpdates = 2;
    wxCommandEvent stale(wxEVT_BUTTON, NOTIFY_FRAME_TRACE_TIME_UPDATE);
    stale.SetInt(-1);
    window->ApplySensorTimeUpdate(stale);
    EXPECT_EQ(window->GetTraceWindowPara().PendingTimingUpdates, 2);
}

TEST_F(TraceWindowTest, ActivatingAnotherWindowMakesThisOnePending)
{
    CUITraceFrame* first = OpenTraceWindow();
    ASSERT_NE(first, nullptr);
    Start();
    ASSERT_TRUE(Channel("A")->RunState.Running);
    // Opening a window also activates it, so this call alone makes the first one pending.
    CUITraceFrame* second = OpenTraceWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetTitle(), wxS("Trace Window 1 (pending)"));
    EXPECT_EQ(second->GetTitle(), wxS("Trace Window 2"));
    // The second window copied the first one's traces and measures them.
    EXPECT_EQ(second->GetTraceSensorName(0), wxS("A"));
    // Only blocks taken in after the call are counted, so this shows that the traces now reach the
    // second window.
    EXPECT_TRUE(WaitForNewBlock(second, 0));

    Activate(first);
    EXPECT_EQ(first->GetTitle(), wxS("Trace Window 1"));
    EXPECT_EQ(second->GetTitle(), wxS("Trace Window 2 (pending)"));
    // After the change back the data must reach the first window again; samples it kept from
    // before would not satisfy the wait.
    EXPECT_TRUE(WaitForNewBlock(first, 0));
}

TEST_F(TraceWindowTest, ChannelRenamesApplyOneStepPerNotification)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    const wxString oldNames[] = {wxS("A"), wxS("B")};
    // The two renames overlap: A becomes B while B becomes C. Trace 0 must end at B; applying the
    // table one entry after the other to the same trace would carry it on to C.
    const wxString newNames[] = {wxS("B"), wxS("C")};
    // The table has to be in place before the notification, which carries no names itself.
    window->SetRenameTable(2, oldNames, newNames);
    Notify(window, NOTIFY_WINDOW_CHANNEL_NAMES);
    EXPECT_EQ(window->GetTraceSensorName(0), wxS("B"));
    // The name is held in the trace's record as well, and both places must agree.
    EXPECT_EQ(window->GetTraceRecord(0).SelectedChannel, wxS("B"));
    EXPECT_EQ(window->GetTraceSensorName(1), wxS("C"));
}

TEST_F(TraceWindowTest, ExternalTriggerWithAMasterSwitchesToNormal)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // The settings are changed on the channel itself, so the window knows nothing of them until
    // the notification names channel A.
    Channel("A")->Settings.Trigger.TriggerSource.Set(1);
    Channel("A")->Settings.Trigger.TriggerDelay.Set(2e-6);
    // Without a master channel the mode stays.
    Notify(window, NOTIFY_WINDOW_TRIGGER_LEVEL, wxS("A"));
    EXPECT_EQ(window->GetTriggerMode(), 0);
    EXPECT_DOUBLE_EQ(window->GetTraceDisplay()->GetTriggerDelayMark(0).m_delay, 2e-6);
    // The level mark of an external source is locked and not drawn.
    EXPECT_TRUE(window->GetTraceDisplay()->GetTriggerLevelMark(0).m_locked);
    EXPECT_FALSE(window->GetTraceDisplay()->GetTriggerLevelMark(0).m_internalSource);

    // With B as the master channel the same notification as before now changes the mode to Normal,
    // and the trigger box has to follow.
    m_frame->GetGlobalConfig()->SetText(wxS("B"));
    Notify(window, NOTIFY_WINDOW_TRIGGER_LEVEL, wxS("A"));
    EXPECT_EQ(window->GetTriggerMode(), 1);
    EXPECT_EQ(window->GetTriggerCombo()->GetValue(), wxS("Normal"));
}

TEST_F(TraceWindowTest, TriggerDelayRangeChangeResendsOnlyADelayOutsideIt)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    Start();
    ASSERT_TRUE(WaitForNewBlock(window, 0));
    CChannelNode* node = Channel("A");
    const CSensorParamEntry range = node->ParamTable.GetEntry(9, 8);
    // The limits are used below to work out delays inside and outside the range, so the entry has
    // to be a supported one.
    ASSERT_TRUE(range.m_supported);

    // The middle of the range is valid whatever the limits are, so the notification must neither
    // resend the delay nor abort the running measurement.
    node->Settings.Trigger.TriggerDelay.Set(range.m_minimum + (range.m_maximum - range.m_minimum) / 2);
    ClearLogs();
    Notify(window, NOTIFY_WINDOW_TRACE_SENSOR_UPDATE, wxS("A"));
    DispatchPendingEvents();
    EXPECT_EQ(CountInLog("100001", "TRIG:DEL "), 0);
    EXPECT_EQ(CountInLog("100001", "ABOR"), 0);

    // One second above the maximum is outside for certain. The delay is pulled to the maximum, and
    // the sensor, the channel's setting and the mark in the display all get it.
    node->Settings.Trigger.TriggerDelay.Set(range.m_maximum + 1.0);
    Notify(window, NOTIFY_WINDOW_TRACE_SENSOR_UPDATE, wxS("A"));
    EXPECT_TRUE(LogHas("100001", "TRIG:DEL "));
    EXPECT_DOUBLE_EQ(node->Settings.Trigger.TriggerDelay.Get(), range.m_maximum);
    EXPECT_DOUBLE_EQ(window->GetTraceDisplay()->GetTriggerDelayMark(0).m_delay, range.m_maximum);
}

// The unplugged sensor's trace goes; the measurement stops as Stop would,
// and Start measures the other sensor's trace again.
TEST_F(TraceWindowTest, UnpluggedSensorLeavesItsTraceAndStartMeasuresTheOther)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    Start();
    ASSERT_TRUE(WaitForNewBlock(window, 0));
    ASSERT_TRUE(WaitForNewBlock(window, 1));

    ASSERT_EQ(KylSimUnplug("100001"), KYL_SUCCESS);
    // The loss of the sensor is noticed some time after the unplugging, so the test waits for the
    // trace to lose its name before it looks at the record.
    ASSERT_TRUE(WaitUntil([&] { return window->GetTraceSensorName(0) == wxS("None"); }, 30s));
    DispatchPendingEvents();
    EXPECT_EQ(window->GetTraceRecord(0).SelectedChannel, wxS("None"));
    EXPECT_FALSE(window->GetTraceRecord(0).IsSelected);
    EXPECT_FALSE(window->GetTraceRecord(0).View);
    EXPECT_FALSE(window->GetTraceDisplay()->IsTraceValid(0));
    // The other trace keeps its place: B stays at index 1 and does not move up into the gap.
    EXPECT_EQ(window->GetTraceSensorName(1), wxS("B"));

    // The whole measurement has stopped, not just the lost sensor's part, so Start is needed
    // before trace 2 can update.
    EXPECT_FALSE(m_frame->IsMeasuring());

    // After Start trace 2 updates again, and the controls still answer.
    Start();
    EXPECT_TRUE(WaitForNewBlock(window, 1));
    Enter(window->GetPowerPerDivField(), wxS("5"));
    EXPECT_DOUBLE_EQ(window->GetDiagramRecord().YAxis.GetValPerDiv(), 5.0);

    window->Close();
    DispatchPendingEvents();
    EXPECT_EQ(m_frame->GetMeasWindowCount(), 0u);
}

TEST_F(TraceWindowTest, LimitsWithoutSelectedSensorsAreTheDefaults)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // With no trace selected there is no sensor to ask for its limits, so the window falls back on
    // fixed ones.
    for (int trace = 0; trace < 4; ++trace)
        window->GetTraceRecord(trace).IsSelected = false;
    EXPECT_EQ(window->GetTracePointsUpperLimit(), 1024);
    EXPECT_EQ(window->GetTracePointsLowerLimit(), 1);
    EXPECT_DOUBLE_EQ(window->GetMaxTimePerDiv(), 0.01);
    EXPECT_DOUBLE_EQ(window->GetMinTimePerDiv(), 1.5625e-7);
    EXPECT_DOUBLE_EQ(window->GetMaxOffsetTime(), 10.0);
    EXPECT_DOUBLE_EQ(window->GetMinOffsetTime(), 0.0);
    double value = 1.0;
    // The value is corrected in place and the return code tells what was done: 1 s per division is
    // cut to 0.01 with code 2, and an offset of -1 s is raised to 0 with code 4.
    EXPECT_EQ(window->ClampTimePerDiv(value), 2);
    EXPECT_DOUBLE_EQ(value, 0.01);
    value = -1.0;
    EXPECT_EQ(window->ClampOffsetTime(value), 4);
    EXPECT_DOUBLE_EQ(value, 0.0);
}

TEST_F(TraceWindowTest, TracePointsNeverExceedWhatTheWindowHolds)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // Sensors that offer more points than the window's arrays hold.
    for (const char* name : {"A", "B"})
        Channel(name)->ParamTable.SetNumericRange(7, 3, 5, 500.0f, 100000.0f, 16.0f);
    EXPECT_EQ(window->GetTracePointsUpperLimit(), TraceMaxPoints);
    EXPECT_EQ(window->GetTracePointsLowerLimit(), 16);
    // False means that the number was not taken as given, not that nothing was changed: the
    // resolution goes to the largest number the window holds.
    EXPECT_FALSE(window->GetDiagramRecord().SetHorResolution(20000));
    EXPECT_EQ(window->GetDiagramRecord().GetHorResolution(), TraceMaxPoints);
}

// A result area lower than its tables (the main window made small, the sash
// dragged near the bottom, the area collapsed by a double click on the
// sash) keeps the layout of its least height and shows what fits: the
// toolkit is never handed a tab row or a table's scroll bars with less room
// than they need, so it writes no critical line.
TEST_F(TraceWindowTest, AResultAreaLowerThanItsTablesKeepsTheirLayout)
{
    // Starts large, so that the first step really shrinks a window whose tables have been laid out
    // with room.
    m_frame->SetSize(wxSize(1500, 950));
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    CUIHorizontalSplitterWindow* splitter = window->GetHorizontalSplitter();
    ASSERT_NE(splitter, nullptr);
    Start();
    ASSERT_TRUE(WaitForNewBlock(window, 0));
    // Made after the start, so that only messages from the steps below are looked at.
    CGLibWarningRecorder logged;
    // The order counts: the window is made large again before the sash is moved, and the area is
    // collapsed before it is shown again.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"the main window small", [&] { m_frame->SetSize(wxSize(400, 300)); }},
        {"the main window large again", [&] { m_frame->SetSize(wxSize(1000, 700)); }},
        {"the sash near the bottom",
         [&] { splitter->SetSashPosition(splitter->GetClientSize().y - splitter->GetSashSize() - 12); }},
        {"the area collapsed", [&] { splitter->SetPanelShown(false); }},
        {"the area shown again", [&] { splitter->SetPanelShown(true); }},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.first);
        // Each step answers for its own messages only.
        logged.Clear();
        step.second();
        // Sizes and paints arrive in turns: the step is allowed to settle, its events are
        // dispatched, Update forces the paints still due, and what those bring up is dispatched
        // too. Messages written late would otherwise be charged to the next step.
        SettleDisplay();
        DispatchPendingEvents();
        m_frame->Update();
        DispatchPendingEvents();
        std::vector<std::string> criticals;
        // A failed check inside the toolkit is reported with the word "assertion"; other warnings
        // are left out.
        for (const std::string& message : logged.Messages())
            if (message.find("assertion") != std::string::npos)
                criticals.push_back(message);
        // The lists are compared with an empty one instead of asking for their size, so that a
        // failure prints the messages or controls concerned.
        EXPECT_EQ(std::vector<std::string>(), criticals);
        EXPECT_EQ(std::vector<std::string>(), FindControlsGivenTooLittle(window));
    }
}
