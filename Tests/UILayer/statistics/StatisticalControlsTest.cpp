// The statistics window's control strip, its three dialogs, the copy of a
// configuration and the printout, driven through the real main window: the
// fields are typed into and entered, the dialogs' buttons clicked, and the
// results read back from the controls and the window's configuration.
#include "StatisticsWindowTestSupport.h"

#include "ColourScheme.h"
#include "PdfPrinting.h"
#include "RecordingMessageBoxes.h"
#include "ReportCreator.h"
#include "ReportObject.h"
#include "StatisticsCurves.h"
#include "StatisticsFieldRules.h"
#include "TempFolder.h"
#include "UIStatisticalConfigDlg.h"
#include "UIStatisticalDiagramDlg.h"
#include "UIStatisticalDisplay.h"
#include "UIStatisticalFrame.h"
#include "UIStatisticalMarkerDlg.h"

#include <wx/checkbox.h>
#include <wx/prntbase.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace HvTest;
using namespace HvZOR;

namespace
{
// Takes the place of the real channel manager: each setting sent to a sensor becomes one line of
// text in the order it arrives, for example "function A PDF(Lin)" followed by "timing A". Tests
// compare whole lists, so a missing, extra or swapped call shows up. The numbers passed to the
// range call are not recorded.
class CSendRecorder : public CLLChannelManager
{
public:
    CSendRecorder() : CLLChannelManager(nullptr) {}
    void ApplyStatisticsTiming(const char* name, const CUIStatisticMeasEntityContainer*) override
    {
        calls.push_back(std::string("timing ") + name);
    }
    void SetStatisticsScaleRange(const char* name, double, double, int) override
    {
        calls.push_back(std::string("range ") + name);
    }
    void SetStatisticsFunction(const char* name, const char* function) override
    {
        calls.push_back(std::string("function ") + name + " " + function);
    }
    // Both overloads answer null, so no channel name leads to a node here; sensor limits come from
    // the frame's own map instead.
    CChannelNode* GetConnectedChannelNode(const wxString&) override { return nullptr; }
    CChannelNode* GetConnectedChannelNode(const char*) override { return nullptr; }
    std::vector<std::string> calls;
};

// The window with sensor limits by channel name and a recorded report.
class CControlledStatisticalFrame : public CUIStatisticalFrame
{
public:
    explicit CControlledStatisticalFrame(const SMeasWindowParams& params)
        : CUIStatisticalFrame(params.Parent, params.Id, params.Title, params.Position, params.Size,
                              wxDEFAULT_FRAME_STYLE)
    {
    }
    CSendRecorder manager;
    // Answers IsSendingToSensors(). It starts off, and a test switches it on once its start state
    // is in place, so that the recorder holds what the tested step sends.
    bool measuring = false;
    // Read afresh at each lookup, so a test may fill, replace or clear entries while the window is
    // open.
    std::map<wxString, SStatisticsChannelLimits> limits;
    std::function<int(CUIStatisticalMarkerDlg&)> markerDialog;
    // What the printout handed over, read back from the report.
    std::vector<wxString> headerTexts;
    // Runs parallel to headerTexts: the same index is the same header object.
    std::vector<double> headerX;
    wxSize diagramPicture;
    bool screenColoursWhilePresenting = false;
    // The test has to set this before Printout(); otherwise the comparison in PresentPrintout() is
    // made with null.
    const CColourScheme* screenScheme = nullptr;
    // Also shows the report in the print preview, as the window does.
    bool presentForReal = false;

    // Left empty so that the many edits made by the tests do not touch the task.
    void MarkTaskModified() override {}

protected:
    // The getter is const but has to hand out a changeable manager, hence the cast. The recorder
    // is a member of the window, so the pointer must not be used after the window is gone.
    CLLChannelManager* GetSensorManager() const override { return const_cast<CSendRecorder*>(&manager); }
    bool IsSendingToSensors() const override { return measuring; }
    // The returned function holds this window's pointer, not a copy of the map: it sees later
    // changes to the limits, but must not be called once the window has been destroyed.
    StatisticsLimitLookup GetLimitLookup() const override
    {
        return [this](const wxString& name, const CStatisticsSensorParams&, SStatisticsChannelLimits& found) {
            const auto it = limits.find(name);
            // An unknown name returns false and leaves the caller's structure untouched.
            if (it == limits.end())
                return false;
            found = it->second;
            return true;
        };
    }
    int ShowMarkerDialog(CUIStatisticalMarkerDlg& dialog) override
    {
        // No modal loop is started, which would block the test. The handler works the dialog's
        // controls and its result counts as the dialog's result; without a handler the dialog
        // counts as cancelled (5101).
        return markerDialog ? markerDialog(dialog) : 5101;
    }
    // Copies what the tests need while the report is at hand, so that they can check it after
    // Printout() has returned.
    void PresentPrintout(wxReportCreator& report) override
    {
        // Compares the pointer, not the colours, so the scheme in force has to be the very object
        // noted before printing.
        screenColoursWhilePresenting = CColourScheme::GetScheme() == screenScheme;
        for (const auto& element : report.GetHeaderObjects())
        {
            headerTexts.push_back(element->GetShownText());
            headerX.push_back(element->GetX());
            // The width test passes over small pictures in the header. If several wide ones were
            // present, the last would be kept.
            if (element->HasDrawablePicture() && element->GetWidth() > 100)
                diagramPicture = element->GetPictureDimensions();
        }
        if (presentForReal)
            CUIStatisticalFrame::PresentPrintout(report);
    }
};

// Reference and sample ranges are set so wide that they do not interfere; a test then sees just
// the effect of the width limits and the resolution. The width is that of the whole axis of ten
// divisions, so 1 to 50 allows 0.1 to 5 dB a division.
SStatisticsChannelLimits WideLimits(double widthMin, double widthMax, double resolution = 0.0)
{
    SStatisticsChannelLimits limits;
    limits.ReferenceMin = -1000.0;
    limits.ReferenceMax = 1000.0;
    limits.WidthMin = widthMin;
    limits.WidthMax = widthMax;
    limits.FinestResolution = resolution;
    limits.SamplesMin = 1000.0;
    limits.SamplesMax = 1e9;
    return limits;
}

// The helpers build the events a user's action would cause and process them at once, without real
// keyboard or mouse input, so the tests do not depend on which window has the focus.
class StatisticalControlsTest : public CStatisticsWindowsTest
{
protected:
    // Gives null both when no child has the name and when the child is of another control type, so
    // a changed control class fails in the test's null check.
    template <typename Control = wxTextCtrl>
    static Control* Find(wxWindow& parent, const wxString& name)
    {
        return dynamic_cast<Control*>(parent.FindWindow(name));
    }
    template <typename Control = wxTextCtrl>
    static Control* FindId(wxWindow& parent, int id)
    {
        return dynamic_cast<Control*>(parent.FindWindow(id));
    }
    // Types the text and presses Enter.
    static void Enter(wxTextCtrl* field, const wxString& text)
    {
        // A failed ASSERT leaves this helper alone, not the calling test, which runs on with its
        // next line.
        ASSERT_NE(field, nullptr);
        // ChangeValue() sends no text event, unlike SetValue(). The handler for Enter therefore is
        // what commits the text, and a validator on the field does not filter it either.
        field->ChangeValue(text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
        enter.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(enter);
    }
    // The event goes straight to the control's handler, which also works for a disabled button.
    // Whether a button may be pressed has to be checked separately with IsEnabled().
    static void Click(wxWindow& parent, int id)
    {
        wxWindow* control = parent.FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(click);
    }
    // The step is sent to the window that handles it, with the button as event object; the
    // button's own position is not changed.
    static void Spin(wxWindow& window, int id, bool up)
    {
        wxSpinEvent step(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, id);
        step.SetEventObject(window.FindWindow(id));
        window.GetEventHandler()->ProcessEvent(step);
    }
    // Setting the value from code sends no selection event, so it is sent by hand. The text is
    // placed in the event as well, so a handler may read it from there or from the control.
    static void Choose(wxComboBox* combo, const wxString& text)
    {
        ASSERT_NE(combo, nullptr);
        combo->SetValue(text);
        wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
        chosen.SetEventObject(combo);
        chosen.SetString(text);
        combo->GetEventHandler()->ProcessEvent(chosen);
    }
    // Writes the distribution past the choice box and then refreshes the controls, so the handler
    // that sends settings to the sensors is not involved.
    static void SetDist(CUIStatisticalFrame& window, int dist)
    {
        window.GetStatisticEntity().Meas.SensorParams.DistFunc = dist;
        window.UpdateControlsFromEntities();
    }
};
} // namespace

TEST(StatisticsFieldRules, LimitsAndTexts)
{
    // A scale has ten divisions, so the start can be at most the top minus ten steps: 100 - 10 * 5
    // = 50, and 9999.99 - 10 * 0.1 = 9998.99. A start below zero becomes 0.
    struct YStart
    {
        double start, perDivision, top, want;
    };
    for (const YStart& c : {YStart{60, 5, 100, 50}, YStart{-3, 5, 100, 0}, YStart{30, 5, 100, 30},
                            YStart{9999.5, 0.1, 9999.99, 9998.99}})
        EXPECT_NEAR(ClampYStart(c.start, c.perDivision, c.top), c.want, 1e-9) << c.start;

    // Here the start is fixed and the step gives way: from 20 there are 80 left up to 100, so ten
    // divisions allow 8 each and 9 is cut to 8. The smallest step is 0.001.
    struct PerDivision
    {
        double value, minimum, want;
    };
    for (const PerDivision& c : {PerDivision{9, 20, 8}, PerDivision{50, 0, 10}, PerDivision{0.0001, 0, 0.001},
                                 PerDivision{5, 0, 5}})
        EXPECT_NEAR(ClampStripPerDivision(c.value, c.minimum, 100.0, 10.0), c.value == 50 ? 10 : c.want, 1e-12)
            << c.value;
    // With the other cap out of the way at 1e100, the density top alone limits the step: 9999.99 /
    // 10 = 999.999.
    EXPECT_NEAR(ClampStripPerDivision(2000, 0, StatisticsDensityTop, 1e100), 999.999, 1e-9);

    // The diagram dialog's fields.
    EXPECT_NEAR(ClampDialogMinimum(5, 10, 100, 100), 0.0, 1e-12);
    // Fits as it is, since 30 + 10 * 5 = 80 stays below 100. The next case would reach 110 and is
    // moved back to 50.
    EXPECT_NEAR(ClampDialogMinimum(30, 5, 100, 100), 30.0, 1e-12);
    EXPECT_NEAR(ClampDialogMinimum(60, 5, 100, 100), 50.0, 1e-12);
    EXPECT_NEAR(ClampDialogMinimum(20000, 0.1, StatisticsDensityTop, 10000), 9998.99, 1e-9);
    EXPECT_NEAR(ClampDialogPerDivision(120, 0, 100, 10), 10.0, 1e-12);
    EXPECT_NEAR(ClampDialogPerDivision(0, 0, 100, 10), 0.001, 1e-12);
    // The stored count of points stays within 3 to 8191, both ends included.
    for (const auto& [entered, stored] : std::vector<std::pair<double, int>>{{2, 3}, {10000, 8191}, {0, 3}, {201, 201}})
        EXPECT_EQ(ClampHorizontalResolution(entered), stored) << entered;
    // The arguments are the wanted division, then the lowest and the highest one allowed.
    EXPECT_EQ(ClampReferenceDivision(9, 2, 8), 8);
    EXPECT_EQ(ClampReferenceDivision(1, 2, 8), 2);
    EXPECT_EQ(ClampReferenceDivision(5, 2, 8), 5);

    // The unit changes at 5000 and at 5000000, not at 1000 and 1000000, so small counts keep their
    // digits. Values are rounded, not cut: 4999999 is 4999.999 k and shows as "5000 k". The sign
    // is dropped.
    const std::vector<std::pair<double, const char*>> samples = {
        {4999, "4999"},    {5000, "5 k"},   {123456, "123 k"}, {4999999, "5000 k"},
        {5000000, "5 M"}, {1e8, "100 M"}, {-2000, "2000"}};
    for (const auto& [count, text] : samples)
        EXPECT_EQ(FormatTotalSamples(count), wxString(text)) << count;

    // The first slot with a name is not marked, only the later ones with the same name, so one of
    // them always survives. "None" means an empty slot and may repeat.
    const std::array<bool, 4> repeated = FindDuplicateChannels({wxS("A"), wxS("A"), wxS("None"), wxS("A")});
    EXPECT_EQ(repeated, (std::array<bool, 4>{false, true, false, true}));
    // Names are compared with their case, so "a" and "A" are two channels.
    EXPECT_EQ(FindDuplicateChannels({wxS("None"), wxS("None"), wxS("a"), wxS("A")}),
              (std::array<bool, 4>{false, false, false, false}));
}

TEST_F(StatisticalControlsTest, FuncPerDivisionAndYStartKeepTheTopOfTheScale)
{
    CControlledStatisticalFrame* window = OpenStatistics<CControlledStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    // Refers to the window's own entity, so the test can write a start value past the controls and
    // read back what each entry stored.
    CUIAxesEntity& axes = window->GetStatisticEntity().Diagram.Axes;
    wxTextCtrl* perDivision = Find(*window, wxS("m_pProbSpin"));
    wxTextCtrl* start = Find(*window, wxS("m_pYStart"));
    ASSERT_NE(perDivision, nullptr);
    SetDist(*window, DIST_CCDF_LIN);

    // Written straight into the entity without refreshing the controls; the next entry has to take
    // its limit from here.
    axes.CDFLinYAxes.Minimum = 20;
    Enter(perDivision, wxS("9"));
    EXPECT_EQ(perDivision->GetValue(), wxS("8.000 %"));
    EXPECT_DOUBLE_EQ(axes.CDFLinYAxes.ValuePerDiv, 8.0);

    axes.CDFLinYAxes.Minimum = 0;
    // The rows build on each other: "5%%" keeps the 0.001 left by the row before, and "a%" and "%"
    // keep the 5 set by "5%". Reordering them changes the wanted values.
    struct Case
    {
        const char* text;
        double want;
    };
    // A text that is no number keeps the value per division in force.
    for (const Case& c : {Case{"50", 10}, Case{"0.0001", 0.001}, Case{"5%%", 0.001}, Case{"5%", 5},
                          Case{"a%", 5}, Case{"%", 5}, Case{"0", 0.001}})
    {
        Enter(perDivision, c.text);
        EXPECT_DOUBLE_EQ(axes.CDFLinYAxes.ValuePerDiv, c.want) << c.text;
    }

    // The loop left 0.001 a division, with which a start of 60 would fit. With 5 the highest start
    // is 50.
    axes.CDFLinYAxes.ValuePerDiv = 5;
    Enter(start, wxS("60"));
    EXPECT_EQ(start->GetValue(), wxS("50.000 %"));
    // A pan below zero.
    window->GetDisplay()->GetYAxis().m_referenceValue = -3;
    // Value -3 at position 0 means the visible axis begins at -3. The display is changed first
    // because the notification sent next makes the window take the start over from it.
    window->GetDisplay()->GetYAxis().m_referencePosition = 0;
    wxCommandEvent panned(wxEVT_BUTTON, ID_STATDISPLAY_PANNED);
    window->GetEventHandler()->ProcessEvent(panned);
    EXPECT_DOUBLE_EQ(axes.CDFLinYAxes.Minimum, 0.0);

    // A density has no percent sign, and its higher top allows larger steps than the cumulative
    // kinds.
    SetDist(*window, DIST_PDF_LIN);
    Enter(perDivision, wxS("2000"));
    EXPECT_EQ(perDivision->GetValue(), wxS("999.999"));
    // The 999.999 just stored would fill the whole scale and leave 0 as the only start, so the
    // step is made small first.
    axes.PDFYAxes.ValuePerDiv = 0.1;
    Enter(start, wxS("9999.5"));
    EXPECT_NEAR(axes.PDFYAxes.Minimum, 9998.99, 1e-9);

    // The log kinds show the log axis, disabled; an entry changes no scale.
    SetDist(*window, DIST_CCDF_LOG);
    EXPECT_FALSE(perDivision->IsEnabled());
    EXPECT_EQ(Find<wxStaticText>(*window, wxS("m_pProbDivText"))->GetLabel(), wxS("CCDF/DIV"));

    // Each value is moved off its default first, so that Auto has something to restore. The
    // density start still holds 9998.99 from above.
    axes.CDFLinYAxes.ValuePerDiv = 3;
    axes.XAxes.XAxesPowPerDiv = 2;
    axes.XAxes.XAxesFocusPt = 1;
    Click(*window, ID_STAT_AUTO_BUTTON);
    // A log kind is in force here, yet Auto resets the linear, density and power axes too, not
    // just the axis on show.
    EXPECT_DOUBLE_EQ(axes.CDFLinYAxes.ValuePerDiv, 10.0);
    EXPECT_DOUBLE_EQ(axes.PDFYAxes.ValuePerDiv, 0.1);
    EXPECT_DOUBLE_EQ(axes.PDFYAxes.Minimum, 0.0);
    EXPECT_DOUBLE_EQ(axes.XAxes.XAxesPowPerDiv, 5.0);
    EXPECT_EQ(axes.XAxes.XAxesFocusPt, 5);
    EXPECT_DOUBLE_EQ(axes.LogYAxes.Minimum, 0.001);
}

TEST_F(StatisticalControlsTest, PowerPerDivisionFollowsTheSensorsAndTheGateStaysWithinFour)
{
    CControlledStatisticalFrame* window = OpenStatistics<CControlledStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    Show(*window, 0, wxS("A"));
    Show(*window, 1, wxS("B"));
    window->limits[wxS("A")] = WideLimits(1, 50);
    window->limits[wxS("B")] = WideLimits(5, 100);
    double lower = 0;
    double upper = 0;
    // The range has to suit both sensors: the larger of the lower widths (5) and the smaller of
    // the upper ones (50), each divided by ten divisions.
    window->GetXPerDivLimits(lower, upper);
    EXPECT_DOUBLE_EQ(lower, 0.5);
    EXPECT_DOUBLE_EQ(upper, 5.0);
    CUIStatisticalDiagramEntity& diagram = window->GetStatisticEntity().Diagram;
    wxTextCtrl* power = Find(*window, wxS("m_pPowerSpin"));
    Enter(power, wxS("7"));
    EXPECT_DOUBLE_EQ(diagram.Axes.XAxes.XAxesPowPerDiv, 5.0);
    EXPECT_EQ(power->GetValue(), wxS("5.000 dB"));
    // The unit the field itself shows may be part of the entry.
    Enter(power, wxS("2 dB"));
    EXPECT_DOUBLE_EQ(diagram.Axes.XAxes.XAxesPowPerDiv, 2.0);
    Enter(power, wxS("nonsense"));
    EXPECT_DOUBLE_EQ(diagram.Axes.XAxes.XAxesPowPerDiv, 2.0);

    // Without entries the lookup fails for both channels, so the sensors set no bound on the
    // following step.
    window->limits.clear();
    diagram.Axes.XAxes.XAxesPowPerDiv = 5;
    window->UpdateControlsFromEntities();
    // The button walks a list of scales and does not subtract a fixed amount: below 5 comes 3, and
    // further down 2 and then 1.5.
    Spin(*window, ID_STAT_POWER_SPIN_BUTTON, false);
    EXPECT_DOUBLE_EQ(diagram.Axes.XAxes.XAxesPowPerDiv, 3.0);

    // Finest resolution 0.1 dB over 200 points: 1.5 dB a division would place
    // the points closer, so 2 stays.
    window->limits[wxS("A")] = WideLimits(0.01, 1000, 0.1);
    // At 2 dB the ten divisions span 20 dB, which is 0.1 dB for each of 200 points and just
    // allowed. At 1.5 dB they span 15 dB, or 0.075 dB a point.
    diagram.Plot.HorResolution = 200;
    diagram.Axes.XAxes.XAxesPowPerDiv = 2;
    // The entity was written directly, so the controls must be refreshed before the button steps
    // from the shown value.
    window->UpdateControlsFromEntities();
    Spin(*window, ID_STAT_POWER_SPIN_BUTTON, false);
    EXPECT_DOUBLE_EQ(diagram.Axes.XAxes.XAxesPowPerDiv, 2.0);

    // The gate field takes the keys 1 to 4 only; steps stay within 1..4.
    wxTextCtrl* gate = Find(*window, wxS("m_pGateSpin"));
    // IsValid() returns the text of the complaint, so an empty result means the key is accepted.
    auto* filter = dynamic_cast<wxTextValidator*>(gate->GetValidator());
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->IsValid(wxS("1234")).empty());
    for (const char* refused : {"0", "5", "a", "-"})
        EXPECT_FALSE(filter->IsValid(refused).empty()) << refused;
    CStatisticsAquisition& acquisition = window->GetStatisticEntity().Meas.SensorParams.Aquisition;
    acquisition.GateNumber = 4;
    window->UpdateControlsFromEntities();
    EXPECT_TRUE(gate->IsEnabled());
    Spin(*window, ID_STAT_GATE_SPIN_BUTTON, true);
    EXPECT_EQ(acquisition.GateNumber, 4);
    EXPECT_EQ(gate->GetValue(), wxS("4"));
    Spin(*window, ID_STAT_GATE_SPIN_BUTTON, false);
    EXPECT_EQ(acquisition.GateNumber, 3);
    // Nothing entered keeps the gate; below 1 is 1.
    Enter(gate, wxS(""));
    EXPECT_EQ(acquisition.GateNumber, 3);
    EXPECT_EQ(gate->GetValue(), wxS("3"));
    // This gets past the key filter because Enter() sets the text directly, so the limit applied
    // on commit is tested as well as the filter.
    Enter(gate, wxS("0"));
    EXPECT_EQ(acquisition.GateNumber, 1);
    Spin(*window, ID_STAT_GATE_SPIN_BUTTON, false);
    EXPECT_EQ(acquisition.GateNumber, 1);
    // With gate number 0 the field is disabled but still shows 1, so its text alone does not tell
    // which gate is in force.
    acquisition.GateNumber = 0;
    window->UpdateControlsFromEntities();
    EXPECT_EQ(gate->GetValue(), wxS("1"));
    EXPECT_FALSE(gate->IsEnabled());
}

TEST_F(StatisticalControlsTest, PowerPerDivisionShowsTheScaleInForceAfterARefusedEntry)
{
    CControlledStatisticalFrame* window = OpenStatistics<CControlledStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    Show(*window, 0, wxS("A"));
    window->limits[wxS("A")] = WideLimits(1, 100);
    CUIStatisticalDiagramEntity& diagram = window->GetStatisticEntity().Diagram;
    wxTextCtrl* power = Find(*window, wxS("m_pPowerSpin"));
    ASSERT_NE(power, nullptr);
    // Leaving the field commits it as Return does.
    const auto leave = [power](const wxString& text)
    {
        power->ChangeValue(text);
        // Built by hand, so the field need not really have had the focus.
        wxFocusEvent lost(wxEVT_KILL_FOCUS, power->GetId());
        lost.SetEventObject(power);
        power->GetEventHandler()->ProcessEvent(lost);
        // Runs whatever the focus handler has put off until later, before the results are checked.
        DispatchPendingEvents();
    };
    for (const bool byReturn : {true, false})
        for (const char* text : {"d", "dB", "abc", "", "--5", "."})
        {
            SCOPED_TRACE(testing::Message() << (byReturn ? "Return " : "Tab ") << "'" << text << "'");
            // Starts each case from a known 4, so that no case passes on a value left by the one
            // before, and so that a text which is wrongly read as a number is noticed.
            Enter(power, wxS("4"));
            ASSERT_DOUBLE_EQ(diagram.Axes.XAxes.XAxesPowPerDiv, 4.0);
            if (byReturn)
                Enter(power, text);
            else
                leave(text);
            EXPECT_DOUBLE_EQ(diagram.Axes.XAxes.XAxesPowPerDiv, 4.0);
            EXPECT_EQ(power->GetValue(), wxS("4.000 dB"));
        }
    // Beyond the double's range: the smallest and the largest scale.
    double lower = 0;
    double upper = 0;
    // The bounds are asked from the window, so the checks follow the limits given for channel A
    // above.
    window->GetXPerDivLimits(lower, upper);
    // Such a text is still a number, unlike those in the loop, so it is limited and not refused.
    Enter(power, wxS("1e-400"));
    EXPECT_NEAR(diagram.Axes.XAxes.XAxesPowPerDiv, lower, 1e-9);
    Enter(power, wxS("1e400"));
    EXPECT_NEAR(diagram.Axes.XAxes.XAxesPowPerDiv, upper, 1e-9);
}

TEST_F(StatisticalControlsTest, DistributionChoiceSendsTheFunctionOnlyBetweenFamilies)
{
    CControlledStatisticalFrame* window = OpenStatistics<CControlledStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    Show(*window, 0, wxS("A"));
    SetDist(*window, DIST_CCDF_LIN);
    // Switched on after the distribution has been set, so the calls compared below belong to the
    // choices made from here on.
    window->measuring = true;
    auto* functions = Find<wxComboBox>(*window, wxS("m_pDistFunc"));
    auto* moveZoom = Find<wxComboBox>(*window, wxS("m_pMoveZoom"));
    // Moves the mode away from its default, so that the return to "Fixed Trace" after the next
    // choice can be seen.
    Choose(moveZoom, wxS("Zoom In"));
    EXPECT_EQ(window->GetMoveZoomMode(), CUIStatisticalFrame::MOVE_ZOOM_ZOOM_IN);

    Choose(functions, wxS("CCDF(Log)"));
    EXPECT_EQ(window->GetStatisticEntity().Meas.SensorParams.DistFunc, DIST_CCDF_LOG);
    // CCDF linear and CCDF log are one family to the sensor: no function is sent, just the timing.
    EXPECT_EQ(window->manager.calls, std::vector<std::string>{"timing A"});
    EXPECT_EQ(moveZoom->GetValue(), wxS("Fixed Trace"));
    // This mode is not offered for a log axis. It comes back with the PDF, where it is chosen
    // further down.
    EXPECT_EQ(moveZoom->FindString(wxS("Move Vert. Only")), wxNOT_FOUND);

    window->manager.calls.clear();
    Choose(functions, wxS("PDF(Lin)"));
    // The function has to reach the sensor before the timing, and the comparison checks this order
    // too.
    const std::vector<std::string> want = {"function A PDF(Lin)", "timing A"};
    EXPECT_EQ(window->manager.calls, want);

    // The same choice again changes nothing but the move/zoom choices.
    window->manager.calls.clear();
    // Again a mode other than the fixed one, to show that even a repeated choice sets it back.
    Choose(moveZoom, wxS("Move Vert. Only"));
    Choose(functions, wxS("PDF(Lin)"));
    EXPECT_TRUE(window->manager.calls.empty());
    EXPECT_EQ(window->GetMoveZoomMode(), CUIStatisticalFrame::MOVE_ZOOM_FIXED);
}

TEST_F(StatisticalControlsTest, MeasurementDialogHandsOverOneChannelPerSlot)
{
    // Must exist before Apply is clicked, so that the error box is recorded and does not wait for
    // a user. It also lets the test count the boxes.
    CRecordingMessageBoxes boxes;
    CControlledStatisticalFrame* window = OpenStatistics<CControlledStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    {
        // A dialog that has been given no configuration shows its own defaults. It is gone at the
        // end of the block, before the window opens its own dialog.
        CUIStatisticalConfigDlg fresh(window, wxID_ANY, wxS("Configuration"), wxDefaultPosition, wxDefaultSize,
                                      wxCAPTION);
        EXPECT_EQ(fresh.GetTitle(), wxS("Configuration"));
        EXPECT_EQ(FindId(fresh, ID_STATCFG_TOTAL_SAMPLES)->GetValue(), wxS("100 M"));
        EXPECT_EQ(FindId<wxComboBox>(fresh, ID_STATCFG_DIST_FUNC)->GetValue(), wxS("CCDF(Log)"));
        // The numbers are the standard wxWidgets ids: 5100 is OK, 5101 Cancel and 5102 Apply.
        EXPECT_FALSE(fresh.FindWindow(5102)->IsEnabled());
    }
    // Differs from the dialog's default of CCDF(Log), so the check below proves that the dialog
    // was filled from the window.
    window->GetStatisticEntity().Meas.SensorParams.DistFunc = DIST_CCDF_LIN;
    Click(*window, ID_STAT_MEAS_BUTTON);
    CUIStatisticalConfigDlg* dialog = window->GetMeasDialog();
    ASSERT_NE(dialog, nullptr);
    // The button stays disabled while the dialog is open, so a second one cannot be opened with
    // it.
    EXPECT_FALSE(window->FindWindow(ID_STAT_MEAS_BUTTON)->IsEnabled());
    EXPECT_EQ(FindId<wxComboBox>(*dialog, ID_STATCFG_DIST_FUNC)->GetValue(), wxS("CCDF(Lin)"));
    EXPECT_FALSE(dialog->FindWindow(5102)->IsEnabled());

    // "2m" with a sensor that allows it.
    window->limits[wxS("A")] = WideLimits(0.01, 100);
    wxArrayString names;
    names.Add(wxS("A"));
    names.Add(wxS("B"));
    dialog->SetMeasContainer(window->GetStatisticEntity().Meas, names, wxS("Stats"));
    // Slot 2 is left out on purpose: the repeats are found across a gap, not just next to each
    // other.
    for (int slot : {0, 1, 3})
        Choose(FindId<wxComboBox>(*dialog, ID_STATCFG_CHANNEL_FIRST + slot), wxS("A"));
    EXPECT_TRUE(dialog->FindWindow(5102)->IsEnabled());
    // Repeats the window's own lookup, which is protected there. It holds the window's pointer, so
    // the window has to outlive the dialog.
    dialog->SetLimitLookup([window](const wxString& name, const CStatisticsSensorParams&,
                                    SStatisticsChannelLimits& found) {
        const auto it = window->limits.find(name);
        if (it == window->limits.end())
            return false;
        found = it->second;
        return true;
    });
    // A small "m" also stands for a million. The result is shown as "2000 k" because the unit M
    // starts at 5 million.
    Enter(FindId(*dialog, ID_STATCFG_TOTAL_SAMPLES), wxS("2m"));
    EXPECT_EQ(FindId(*dialog, ID_STATCFG_TOTAL_SAMPLES)->GetValue(), wxS("2000 k"));
    EXPECT_DOUBLE_EQ(dialog->GetWorkingCopy().SensorParams.Aquisition.TotalSamples, 2e6);

    Click(*dialog, 5102);
    // Slots 1 and 3 both repeat channel A, but the user gets one message, not one for each slot.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, wxS("Error [H&V MEVA]"));
    // Refers to the window's configuration, so the checks after Cancel see the present state and
    // not a copy.
    const CUIStatisticMeasEntityContainer& meas = window->GetStatisticEntity().Meas;
    EXPECT_EQ(meas.ChannelEntities[0].SelectedChannel, wxS("A"));
    for (int slot : {1, 2, 3})
        EXPECT_EQ(meas.ChannelEntities[slot].SelectedChannel, wxS("None")) << slot;
    EXPECT_DOUBLE_EQ(meas.SensorParams.Aquisition.TotalSamples, 2e6);

    // Escape cancels: nothing applied, the window hears the dialog close.
    Choose(FindId<wxComboBox>(*dialog, ID_STATCFG_DIST_FUNC), wxS("PDF(Lin)"));
    Click(*dialog, 5101);
    // The window learns of the closing through an event, so it lets go of the dialog and enables
    // the button only once the events have run.
    DispatchPendingEvents();
    EXPECT_EQ(window->GetMeasDialog(), nullptr);
    EXPECT_TRUE(window->FindWindow(ID_STAT_MEAS_BUTTON)->IsEnabled());
    EXPECT_EQ(meas.SensorParams.DistFunc, DIST_CCDF_LIN);
    // A late apply notification finds no dialog and does nothing.
    wxCommandEvent late(wxEVT_BUTTON, ID_STAT_MEAS_DIALOG_APPLY);
    window->GetEventHandler()->ProcessEvent(late);
    EXPECT_EQ(meas.ChannelEntities[0].SelectedChannel, wxS("A"));
}

TEST_F(StatisticalControlsTest, DiagramDialogOpensWithApplyDisabledUntilAnEdit)
{
    // Every distribution fills the fields its own way (a log one shows its
    // own Y axis values): none of that is an edit.
    for (int dist : {DIST_CCDF_LOG, DIST_CCDF_LIN, DIST_CDF_LOG, DIST_PDF_LIN})
    {
        // A new window for each distribution, so that no dialog or field state is carried over.
        CControlledStatisticalFrame* window = OpenStatistics<CControlledStatisticalFrame>();
        ASSERT_NE(window, nullptr);
        SetDist(*window, dist);
        Click(*window, ID_STAT_DIAGRAM_BUTTON);
        CUIStatisticalDiagramDlg* dialog = window->GetDiagramDialog();
        ASSERT_NE(dialog, nullptr);
        // Filling the fields and showing the dialog can cause events of their own. The check has
        // to come after these, or a wrongly enabled button could be missed.
        ASSERT_TRUE(WaitUntil([dialog] { return dialog->IsShownOnScreen(); }, std::chrono::seconds(30)));
        DispatchPendingEvents();
        wxWindow* apply = dialog->FindWindow(5102);
        EXPECT_FALSE(apply->IsEnabled()) << "distribution " << dist;
        // A character typed into a field is an edit.
        wxTextCtrl* name = FindId(*dialog, ID_STATDIAG_NAME);
        name->SetInsertionPointEnd();
        // WriteText() sends a text event as typing does; the ChangeValue() used by Enter() would
        // not.
        name->WriteText(wxS("x"));
        EXPECT_TRUE(apply->IsEnabled()) << "distribution " << dist;
        Click(*dialog, 5101);
        DispatchPendingEvents();
        // The forced close cannot be refused, and the events after it are run so that the old
        // window is out of the way before the next one opens.
        window->Close(true);
        DispatchPendingEvents();
    }
}

TEST_F(StatisticalControlsTest, DiagramDialogLimitsItsFieldsAndAsksTheWindow)
{
    CControlledStatisticalFrame* window = OpenStatistics<CControlledStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    SetDist(*window, DIST_CCDF_LIN);
    Click(*window, ID_STAT_DIAGRAM_BUTTON);
    CUIStatisticalDiagramDlg* dialog = window->GetDiagramDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog's working copy. Writing to it sets up a case without touching the window, whose
    // entity changes on Apply.
    CUIStatisticalDiagramEntity& edited = dialog->GetEntity();
    wxTextCtrl* cdfMinimum = FindId(*dialog, ID_STATDIAG_CDF_MIN);
    EXPECT_EQ(cdfMinimum->GetValue(), wxS("0.000 %"));
    EXPECT_TRUE(cdfMinimum->IsEnabled());
    EXPECT_FALSE(FindId(*dialog, ID_STATDIAG_PDF_MIN)->IsEnabled());

    // At 10 % a division the scale already fills 0 to 100 %, so no start but 0 is possible.
    Enter(cdfMinimum, wxS("5"));
    EXPECT_EQ(cdfMinimum->GetValue(), wxS("0.000%"));
    edited.Axes.CDFLinYAxes.ValuePerDiv = 5;
    Enter(cdfMinimum, wxS("30"));
    EXPECT_EQ(cdfMinimum->GetValue(), wxS("30.000%"));
    Enter(cdfMinimum, wxS("60"));
    EXPECT_EQ(cdfMinimum->GetValue(), wxS("50.000%"));
    // The last entry left a start of 50. Back at 0 the whole 100 % is open again, and ten
    // divisions give the 10 expected for 120.
    edited.Axes.CDFLinYAxes.Minimum = 0;
    Enter(FindId(*dialog, ID_STATDIAG_CDF_PER_DIV), wxS("120"));
    EXPECT_EQ(FindId(*dialog, ID_STATDIAG_CDF_PER_DIV)->GetValue(), wxS("10.000"));
    Enter(FindId(*dialog, ID_STATDIAG_CDF_PER_DIV), wxS("0"));
    EXPECT_EQ(FindId(*dialog, ID_STATDIAG_CDF_PER_DIV)->GetValue(), wxS("0.001"));
    edited.Axes.PDFYAxes.ValuePerDiv = 0.1;
    // The field is disabled for this distribution, but its handler can still be driven directly.
    Enter(FindId(*dialog, ID_STATDIAG_PDF_MIN), wxS("20000"));
    EXPECT_NEAR(edited.Axes.PDFYAxes.Minimum, 9998.99, 1e-9);
    Enter(FindId(*dialog, ID_STATDIAG_RESOLUTION), wxS("2"));
    EXPECT_EQ(edited.Plot.HorResolution, 3);
    Enter(FindId(*dialog, ID_STATDIAG_RESOLUTION), wxS("9999"));
    EXPECT_EQ(edited.Plot.HorResolution, 8191) << FindId(*dialog, ID_STATDIAG_RESOLUTION)->GetValue();

    // Reference divisions the sensors allow: 2..8 (average -40 dBm at 5 dB a
    // division, range starts between -80 and -50 dBm).
    Show(*window, 0, wxS("A"));
    SStatisticsChannelLimits limits = WideLimits(0.01, 1000);
    // From -80 to the average of -40 are 40 dB, which is 8 divisions of 5 dB; from -50 there are
    // 10 dB, which is 2 divisions. The 9 typed below is therefore cut to 8.
    limits.ReferenceMin = -80;
    limits.ReferenceMax = -50;
    window->limits[wxS("A")] = limits;
    // Set in the window and in the dialog's copy, so that both work out the same range.
    window->GetStatisticEntity().Diagram.Axes.XAxes.AveragePower[0] = -40;
    edited.Axes.XAxes.AveragePower[0] = -40;
    auto* reference = FindId<wxSpinCtrl>(*dialog, ID_STATDIAG_REFERENCE);
    reference->SetValue(9);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, ID_STATDIAG_REFERENCE);
    reference->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(edited.Axes.XAxes.XAxesFocusPt, 8);
    EXPECT_EQ(reference->GetValue(), 8);

    // The window refuses 7 dB a division: the field shows the value kept.
    window->limits[wxS("A")] = WideLimits(1, 50);
    // A width of at most 50 over ten divisions gives the 5 dB shown.
    Enter(FindId(*dialog, ID_STATDIAG_POWER_PER_DIV), wxS("7"));
    EXPECT_EQ(FindId(*dialog, ID_STATDIAG_POWER_PER_DIV)->GetValue(), wxS("5.000 dB"));

    // Apply hands the copy over; OK ends the dialog.
    Click(*dialog, 5102);
    EXPECT_EQ(window->GetStatisticEntity().Diagram.Plot.HorResolution, 8191);
    EXPECT_EQ(window->GetStatisticEntity().Diagram.Axes.XAxes.XAxesFocusPt, 8);
    Click(*dialog, 5100);
    DispatchPendingEvents();
    EXPECT_EQ(window->GetDiagramDialog(), nullptr);
    EXPECT_TRUE(window->FindWindow(ID_STAT_DIAGRAM_BUTTON)->IsEnabled());
    wxCommandEvent late(wxEVT_BUTTON, ID_STAT_CHECK_FOCUS_POINT);
    // The number travels in the event itself and the window may change it there. With no dialog
    // open it comes back as it was sent.
    late.SetInt(9);
    window->GetEventHandler()->ProcessEvent(late);
    EXPECT_EQ(late.GetInt(), 9);
}

TEST_F(StatisticalControlsTest, MarkerDialogLimitsThePositionsAndKeepsWhatWasApplied)
{
    CControlledStatisticalFrame* window = OpenStatistics<CControlledStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    CUIMarkerEntity& marker = window->GetStatisticEntity().Marker;
    {
        CUIStatisticalMarkerDlg dialog(false, window, 1, wxS("UIStatsMarkerDlg"), wxDefaultPosition, wxDefaultSize,
                                       wxCAPTION);
        // The numbers are the view's ends: -10 to 40 on the power axis and 0.001 to 100 on the
        // other. Positions outside are moved to the nearer end.
        dialog.SetMarkerValues(marker, -10, 40, 0.001, 100, wxS("Stats"));
        EXPECT_EQ(dialog.GetTitle(), wxS("Marker Configuration [Stats]"));
        wxTextCtrl* x = FindId(dialog, ID_STATMARK_X_POSITION);
        wxTextCtrl* y = FindId(dialog, ID_STATMARK_Y_POSITION);
        const std::vector<std::pair<const char*, const char*>> xs = {{"55", "40.000 dB"}, {"-20", "-10.000 dB"}};
        for (const auto& [typed, shown] : xs)
        {
            Enter(x, typed);
            EXPECT_EQ(x->GetValue(), wxString(shown)) << typed;
        }
        // The order counts: the empty text keeps the 100 reached by the row before.
        const std::vector<std::pair<const char*, const char*>> ys = {
            {"0.5%", "0.500 %"}, {"1000", "100.000 %"}, {"", "100.000 %"}};
        for (const auto& [typed, shown] : ys)
        {
            Enter(y, typed);
            EXPECT_EQ(y->GetValue(), wxString(shown)) << typed;
        }
        EXPECT_TRUE(dialog.FindWindow(5102)->IsEnabled());
        auto* corner = FindId<wxChoice>(dialog, ID_STATMARK_CORNER);
        // SetSelection() sends no event, so the choice is announced by hand below.
        corner->SetSelection(2);
        wxCommandEvent chosen(wxEVT_CHOICE, ID_STATMARK_CORNER);
        chosen.SetEventObject(corner);
        corner->GetEventHandler()->ProcessEvent(chosen);
        // A separate entity is filled, so the window's marker stays as it was in this part.
        CUIMarkerEntity read;
        dialog.GetMarkerValues(read);
        EXPECT_EQ(read.MarkerPosition, CUIMarkerEntity::BOTTOM_LEFT);
        EXPECT_DOUBLE_EQ(read.XMarkerPos, -10.0);
    }
    {
        CUIStatisticalMarkerDlg pdf(true, window, 1, wxS("UIStatsMarkerDlg"), wxDefaultPosition, wxDefaultSize,
                                    wxCAPTION);
        CUIMarkerEntity two;
        two.YMarkerPos = 2;
        // For a density the Y position is a plain number with three decimals and no percent sign.
        pdf.SetMarkerValues(two, -10, 40, 0, 10, wxS("Stats"));
        EXPECT_EQ(FindId(pdf, ID_STATMARK_Y_POSITION)->GetValue(), wxS("2.000"));
    }

    // Through the window: Apply, then Cancel keeps what Apply handed over.
    window->markerDialog = [&](CUIStatisticalMarkerDlg& dialog) {
        // Runs inside the click on the marker button further down, at the place where the window
        // would show the dialog.
        Enter(FindId(dialog, ID_STATMARK_X_POSITION), wxS("3"));
        Click(dialog, 5102);
        // This second entry is not applied and has to be dropped by Cancel, which leaves 3 in the
        // window.
        Enter(FindId(dialog, ID_STATMARK_X_POSITION), wxS("4"));
        Click(dialog, 5101);
        return dialog.GetReturnCode();
    };
    Click(*window, ID_STAT_MARKER_BUTTON);
    EXPECT_DOUBLE_EQ(marker.XMarkerPos, 3.0);
    EXPECT_EQ(window->GetMarkerDialog(), nullptr);

    // Move to view on the default view: half a division inside the corner.
    window->markerDialog = [&](CUIStatisticalMarkerDlg& dialog) {
        // A division is 5 dB and 10 % by default, so half of one is 2.5 dB and 5 %: 25 - 2.5 =
        // 22.5 and 100 - 5 = 95.
        Click(dialog, ID_STATMARK_MOVE_TO_VIEW);
        EXPECT_EQ(FindId(dialog, ID_STATMARK_X_POSITION)->GetValue(), wxS("22.500 dB"));
        EXPECT_EQ(FindId(dialog, ID_STATMARK_Y_POSITION)->GetValue(), wxS("95.000 %"));
        // Returns the cancel result although the marker was moved. The check afterwards shows that
        // the move counts even so.
        return 5101;
    };
    Click(*window, ID_STAT_MARKER_BUTTON);
    EXPECT_DOUBLE_EQ(marker.XMarkerPos, 22.5);
    EXPECT_DOUBLE_EQ(marker.YMarkerPos, 95.0);
}

TEST_F(StatisticalControlsTest, MarkerPositionsKeepTheirValueOnTextThatIsNoNumber)
{
    CControlledStatisticalFrame* window = OpenStatistics<CControlledStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    CUIStatisticalMarkerDlg dialog(false, window, 1, wxS("UIStatsMarkerDlg"), wxDefaultPosition,
                                   wxDefaultSize, wxCAPTION);
    dialog.SetMarkerValues(window->GetStatisticEntity().Marker, -10, 40, 0.001, 100, wxS("Stats"));
    wxTextCtrl* x = FindId(dialog, ID_STATMARK_X_POSITION);
    wxTextCtrl* y = FindId(dialog, ID_STATMARK_Y_POSITION);
    // Both values lie inside the view, so they are stored unchanged. The loop does not enter them
    // again: each refused text has to leave them in place for the next one.
    Enter(x, wxS("3"));
    Enter(y, wxS("5"));
    for (const char* text : {"--5", "-", ".", "", "abc", "5-", "1.2.3", "- 5", "%%"})
    {
        SCOPED_TRACE(testing::Message() << "'" << text << "'");
        Enter(x, text);
        Enter(y, text);
        EXPECT_EQ(x->GetValue(), wxS("3.000 dB"));
        EXPECT_EQ(y->GetValue(), wxS("5.000 %"));
        // Checks the stored values as well as the texts, since a field could show the old value
        // while another one was kept.
        CUIMarkerEntity read;
        dialog.GetMarkerValues(read);
        EXPECT_DOUBLE_EQ(read.XMarkerPos, 3.0);
        EXPECT_DOUBLE_EQ(read.YMarkerPos, 5.0);
    }
    // Beyond the double's range: the ends of the view.
    Enter(x, wxS("1e-400"));
    Enter(y, wxS("1e400"));
    // A power too small for a double goes to the lower end of the view, even though 0 itself lies
    // inside it.
    EXPECT_EQ(x->GetValue(), wxS("-10.000 dB"));
    EXPECT_EQ(y->GetValue(), wxS("100.000 %"));
}

TEST_F(StatisticalControlsTest, CopyTakesOnlyAStatisticsWindowsConfiguration)
{
    CControlledStatisticalFrame* first = OpenStatistics<CControlledStatisticalFrame>();
    ASSERT_NE(first, nullptr);
    CControlledStatisticalFrame* second = OpenStatistics<CControlledStatisticalFrame>();
    ASSERT_NE(second, nullptr);
    Show(*first, 0, wxS("A"));
    first->GetStatisticEntity().Diagram.Axes.XAxes.XAxesPowPerDiv = 2;
    first->GetStatisticEntity().Meas.SensorParams.DistFunc = DIST_PDF_LIN;
    // Set on the receiving window, as that is the one that has to send the copied settings to its
    // sensors.
    second->measuring = true;
    EXPECT_TRUE(second->CopyStatisticsConfigFrom(*first));
    EXPECT_DOUBLE_EQ(second->GetStatisticEntity().Diagram.Axes.XAxes.XAxesPowPerDiv, 2.0);
    // Looks for this one call and leaves open what else is sent and in which order.
    EXPECT_NE(std::find(second->manager.calls.begin(), second->manager.calls.end(), "range A"),
              second->manager.calls.end());
    // The name is not taken over with the rest: the copy keeps the title of its own window.
    EXPECT_EQ(second->GetStatisticEntity().Diagram.Plot.WindowName, second->GetTitle());

    CTestNumericWindow* other = OpenNumeric();
    ASSERT_NE(other, nullptr);
    const int before = second->GetStatisticEntity().Meas.SensorParams.DistFunc;
    // Empties the record of the successful copy, so that the check below shows whether the refused
    // one sent anything.
    second->manager.calls.clear();
    EXPECT_FALSE(second->CopyStatisticsConfigFrom(*other));
    EXPECT_EQ(second->GetStatisticEntity().Meas.SensorParams.DistFunc, before);
    EXPECT_TRUE(second->manager.calls.empty());
}

TEST_F(StatisticalControlsTest, PrintoutListsTheShownChannelsAndTheirSensors)
{
    CControlledStatisticalFrame* window = OpenStatistics<CControlledStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    Activate(window);
    Show(*window, 0, wxS("A"));
    Show(*window, 1, wxS("Ghost"));
    // The gate number appears in brackets in the channel's line, as in "A.[2]CCDF(Log)".
    window->GetStatisticEntity().Meas.SensorParams.Aquisition.GateNumber = 2;
    window->screenScheme = CColourScheme::GetScheme();
    window->Printout();
    // Stops the test here if the header is too short, since the checks below use the indexes up to
    // 3.
    ASSERT_GE(window->headerTexts.size(), 4u);
    EXPECT_EQ(window->headerTexts[1], wxS("Statistic Printout"));
    EXPECT_EQ(window->headerTexts[2], wxS("A.[2]CCDF(Log)"));
    EXPECT_EQ(window->headerX[2], 70 * 100);
    // A second shown channel gets its own line, in the order of the slots.
    EXPECT_EQ(window->headerTexts[3], wxS("Ghost.[2]CCDF(Log)"));
    EXPECT_EQ(window->diagramPicture, wxSize(699, 567));
    EXPECT_TRUE(window->screenColoursWhilePresenting);
    // The scheme must be the same object again after printing, as it already was while the report
    // was being presented.
    EXPECT_EQ(CColourScheme::GetScheme(), window->screenScheme);
}

TEST_F(StatisticalControlsTest, PrintedReportHoldsItsTextsAndItsPreviewShowsTheWholePage)
{
    CControlledStatisticalFrame* window = OpenStatistics<CControlledStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    Activate(window);
    Show(*window, 0, wxS("A"));
    // Lets the base class present the report after it has been recorded, which opens the preview
    // used below.
    window->presentForReal = true;
    window->Printout();
    wxPreviewFrame* preview = HvTest::FindOpenPreviewFrame();
    // An ASSERT, because the following lines use the preview and the print is made from it.
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(HvTest::PreviewShowsWholePage(*preview)) << preview->GetSize().x << "x" << preview->GetSize().y;

    // Has to live until the PDF has been written and its text read back.
    HvTest::CTempFolder printFolder;
    const std::string text = HvTest::PrintOpenPreviewToPdf(printFolder.File("statistics.pdf"));
    // No gate is set in this test, so the channel's line has no number in brackets.
    for (const char* expected : {"Statistic Printout", "A.CCDF(Log)", "Sensor(s):", "Points:", "Halvik MEVA", "Page 1/1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
}
