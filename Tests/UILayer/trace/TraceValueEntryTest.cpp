// The trace window's value fields (control strip and diagram dialog) read
// what was typed in the one way: a text that is no number shows the value in
// force again and changes nothing; a number too small or too large for a
// double takes the field's minimum or maximum.
#include "../NoNumberTexts.h"
#include "TraceWindowFixture.h"

#include "TracePowerLimits.h"
#include "UITimeValidation.h"
#include "UITraceDiagramDlg.h"

#include <wx/combobox.h>

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace HvTest;

namespace
{
struct SScaleField
{
    const char* Name;
    int Id;
    const wxChar* Accepted;
    const wxChar* Shown;
    double Value;
    std::function<double()> InForce;
};

class TraceValueEntryTest : public TraceWindowTest
{
protected:
    // The accepted text first, then each text that is no number.
    static void ExpectOnlyNumbersTaken(wxWindow* parent, const SScaleField& entry)
    {
        SCOPED_TRACE(entry.Name);
        auto* field = dynamic_cast<wxTextCtrl*>(parent->FindWindow(entry.Id));
        ASSERT_NE(field, nullptr);
        Enter(field, entry.Accepted);
        ASSERT_EQ(field->GetValue(), entry.Shown);
        ASSERT_NEAR(entry.InForce(), entry.Value, 1e-12);
        for (const wxChar* text : NO_NUMBER_TEXTS)
        {
            SCOPED_TRACE(testing::Message() << "'" << text << "'");
            Enter(field, text);
            EXPECT_EQ(field->GetValue(), entry.Shown);
            EXPECT_NEAR(entry.InForce(), entry.Value, 1e-12);
        }
    }
};
} // namespace

TEST_F(TraceValueEntryTest, StripFieldsShowTheValueInForceAfterTextThatIsNoNumber)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    const CUITraceDiagDlgEntity& diagram = window->GetDiagramRecord();
    const SScaleField fields[] = {
        {"reference power", CUITraceFrame::ID_REF_POWER_TEXT, wxS("5"), wxS("5.000 dBm"), 5.0,
         [&] { return diagram.YAxis.GetFocusPointValue(); }},
        {"power per division", CUITraceFrame::ID_POWER_PER_DIV_TEXT, wxS("4"), wxS("4.000 dB"), 4.0,
         [&] { return diagram.YAxis.GetValPerDiv(); }},
        {"reference time", CUITraceFrame::ID_REF_TIME_TEXT, wxS("1m"), wxS("1.000 ms"), 1e-3,
         [&] { return diagram.XAxis.GetFocusPointValue(); }},
        {"time per division", CUITraceFrame::ID_TIME_PER_DIV_TEXT, wxS("100u"), wxS("100.000 us"), 100e-6,
         [&] { return diagram.XAxis.GetValPerDiv(); }},
    };
    for (const SScaleField& entry : fields)
        ExpectOnlyNumbersTaken(window, entry);
}

TEST_F(TraceValueEntryTest, StripFieldsTakeTheirLimitsBeyondTheDoublesRange)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    const CUITraceDiagDlgEntity& diagram = window->GetDiagramRecord();
    auto* perDivision = dynamic_cast<wxTextCtrl*>(window->FindWindow(CUITraceFrame::ID_POWER_PER_DIV_TEXT));
    auto* reference = dynamic_cast<wxTextCtrl*>(window->FindWindow(CUITraceFrame::ID_REF_POWER_TEXT));
    auto* perTime = dynamic_cast<wxTextCtrl*>(window->FindWindow(CUITraceFrame::ID_TIME_PER_DIV_TEXT));
    double lower = 0.0;
    double upper = 0.0;
    ASSERT_TRUE(TracePowerPerDivLimits(diagram.YAxis.GetUnit(), false, lower, upper));

    Enter(perDivision, wxS("1e-400"));
    EXPECT_DOUBLE_EQ(diagram.YAxis.GetValPerDiv(), lower);
    Enter(perDivision, wxS("1e400"));
    EXPECT_DOUBLE_EQ(diagram.YAxis.GetValPerDiv(), upper);

    // The reference goes where the lowest or the highest power the field
    // takes puts it.
    Enter(perDivision, wxS("10"));
    for (const auto& [beyond, limit] :
         {std::make_pair(wxS("1e-400"), wxS("-1e300")), std::make_pair(wxS("1e400"), wxS("1e300"))})
    {
        Enter(reference, limit);
        const double expected = diagram.YAxis.GetFocusPointValue();
        const wxString shown = reference->GetValue();
        Enter(reference, wxS("0"));
        Enter(reference, beyond);
        EXPECT_DOUBLE_EQ(diagram.YAxis.GetFocusPointValue(), expected) << beyond;
        EXPECT_EQ(reference->GetValue(), shown) << beyond;
    }

    Enter(perTime, wxS("1e-400"));
    EXPECT_DOUBLE_EQ(diagram.XAxis.GetValPerDiv(), window->GetMinTimePerDiv());
    Enter(perTime, wxS("1e400"));
    EXPECT_DOUBLE_EQ(diagram.XAxis.GetValPerDiv(), window->GetMaxTimePerDiv());
}

TEST_F(TraceValueEntryTest, ReferenceTimeIsLimitedToTheSensorsOffsetRangeAndShownWhole)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    wxTextCtrl* field = window->GetRefTimeField();
    // The longest time text fits the field, the minus sign included.
    EXPECT_GE(field->GetSize().x, field->GetSizeFromTextSize(field->GetTextExtent(wxS("-1000.000 s")).x).x);
    Start();
    ASSERT_TRUE(WaitForNewBlock(window, 0));
    const CAxisAttribute& axis = window->GetDiagramRecord().XAxis;
    double minimum = 0.0;
    double maximum = 0.0;
    window->GetReferenceTimeRange(axis.GetFocusPointPos(), axis.GetValPerDiv(), minimum, maximum);
    ASSERT_GT(minimum, -1999.0);
    ASSERT_LT(maximum, 1999.0);
    for (const auto& [typed, limit] : {std::make_pair(wxS("-1999"), minimum), std::make_pair(wxS("1999"), maximum)})
    {
        SCOPED_TRACE(typed);
        ClearLogs();
        Enter(field, typed);
        EXPECT_DOUBLE_EQ(axis.GetFocusPointValue(), limit);
        wxString shown;
        CUITimeValidation().FormatTime(limit, shown);
        EXPECT_EQ(field->GetValue(), shown);
        // What the sensor is sent is the offset the field shows.
        ASSERT_TRUE(LogHas("100001", "SENS:TRAC:OFFS:TIME"));
        const std::string log = CommandLog("100001");
        const size_t at = log.rfind("SENS:TRAC:OFFS:TIME ");
        const double sent = std::strtod(log.c_str() + at + 20, nullptr);
        const double offset = limit - axis.GetFocusPointPos() * axis.GetValPerDiv();
        EXPECT_NEAR(sent, offset, 1e-6 * std::fabs(offset) + 1e-12);
    }
}

TEST_F(TraceValueEntryTest, DiagramDialogFieldsKeepTheirValueOnTextThatIsNoNumberAndTheirRange)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    Click(window, CUITraceFrame::ID_DIAGRAM_BUTTON);
    auto* dialog = dynamic_cast<CUITraceDiagramDlg*>(window->GetDiagramDialog());
    ASSERT_NE(dialog, nullptr);
    auto* unit = dynamic_cast<wxComboBox*>(dialog->FindWindow(CUITraceDiagramDlg::ID_UNIT_CHOICE));
    ASSERT_NE(unit, nullptr);
    unit->SetStringSelection(wxS("Watt, 1"));
    wxCommandEvent chosen(wxEVT_COMBOBOX, unit->GetId());
    chosen.SetEventObject(unit);
    chosen.SetString(wxS("Watt, 1"));
    unit->GetEventHandler()->ProcessEvent(chosen);
    DispatchPendingEvents();
    // A unit change applies and closes the dialog.
    if (window->GetDiagramDialog())
        Click(window->GetDiagramDialog(), wxID_OK);
    ASSERT_TRUE(WaitUntil([window] { return window->GetDiagramDialog() == nullptr; }));
    ASSERT_EQ(window->GetDiagramRecord().YAxis.GetUnit(), wxS("Watt, 1"));

    Click(window, CUITraceFrame::ID_DIAGRAM_BUTTON);
    dialog = dynamic_cast<CUITraceDiagramDlg*>(window->GetDiagramDialog());
    ASSERT_NE(dialog, nullptr);
    const CAxisAttribute& copy = dialog->GetCopy().YAxis;
    const CAxisAttribute& time = dialog->GetCopy().XAxis;
    const SScaleField fields[] = {
        {"power per division", CUITraceDiagramDlg::ID_POWER_PER_DIV, wxS("2m"), wxS("2.000 mW"), 2e-3,
         [&] { return copy.GetValPerDiv(); }},
        {"reference power", CUITraceDiagramDlg::ID_REF_POWER, wxS("7m"), wxS("7.000 mW"), 7e-3,
         [&] { return copy.GetFocusPointValue(); }},
        {"time per division", CUITraceDiagramDlg::ID_TIME_PER_DIV, wxS("100u"), wxS("100.000 us"), 100e-6,
         [&] { return time.GetValPerDiv(); }},
        {"reference time", CUITraceDiagramDlg::ID_REF_TIME, wxS("1m"), wxS("1.000 ms"), 1e-3,
         [&] { return time.GetFocusPointValue(); }},
    };
    for (const SScaleField& entry : fields)
        ExpectOnlyNumbersTaken(dialog, entry);
    // The reference time goes no further than the sensor's offset range.
    double minimum = 0.0;
    double maximum = 0.0;
    window->GetReferenceTimeRange(time.GetFocusPointPos(), time.GetValPerDiv(), minimum, maximum);
    ASSERT_GT(minimum, -1999.0);
    auto* referenceTime = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CUITraceDiagramDlg::ID_REF_TIME));
    ASSERT_NE(referenceTime, nullptr);
    Enter(referenceTime, wxS("-1999"));
    EXPECT_DOUBLE_EQ(time.GetFocusPointValue(), minimum);
    Enter(referenceTime, wxS("1m"));
    Click(dialog, wxID_APPLY);
    EXPECT_DOUBLE_EQ(window->GetDiagramRecord().YAxis.GetFocusPointValue(), 7e-3);
    EXPECT_DOUBLE_EQ(window->GetDiagramRecord().YAxis.GetValPerDiv(), 2e-3);
}
