// The trace window's Y axis when an SWR math channel comes and goes: the
// math state of the records, the switch into "Watt, 1" and back with each
// unit's stored scale, the trigger-level marks converted with the unit, the
// power fields, the "Auto" tooltip and an open diagram dialog's unit choice.
#include "TraceWindowFixture.h"

#include "TraceDialogEvents.h"
#include "TraceMathState.h"
#include "UIMathDlg.h"
#include "UITraceDiagramDlg.h"

using namespace HvTest;

namespace
{
wxString AutoTooltip(CUITraceFrame* window)
{
    return window->GetFrame()->FindWindow(CUITraceFrame::ID_AUTO_BUTTON)->GetToolTipText();
}

// Math channel 1 as the math dialog writes it back, then the rebuild
// (ID_REBUILD_TABLES) the window posts itself.
void SetMathOne(CUITraceFrame* window, int operation, bool view)
{
    CUITraceMathDlgEntity& math = window->GetMathRecord(0);
    math.Feed1 = wxS("Trace 1");
    math.Feed2 = wxS("Trace 2");
    math.Operation = operation;
    math.OperationCode = operation;
    math.Enabled = true;
    math.View = view;
    wxCommandEvent rebuild(wxEVT_BUTTON, CUITraceFrame::ID_REBUILD_TABLES);
    window->GetEventHandler()->ProcessEvent(rebuild);
    DispatchPendingEvents();
}

// The window's Y unit switched as the diagram dialog does it: the scale so
// far kept for its unit, the new unit's kept scale taken.
void SwitchUnit(CUITraceFrame* window, const wxString& unit)
{
    CUITraceDiagDlgEntity& diagram = window->GetDiagramRecord();
    window->StorePowerAxisPerUnit(&diagram, nullptr);
    diagram.YAxis.SetUnit(unit);
    window->StorePowerAxisPerUnit(nullptr, &diagram);
    window->ApplyDiagramConfig();
}

void ExpectScale(const CAxisAttribute& axis, int position, double value, double perDivision)
{
    EXPECT_EQ(axis.GetFocusPointPos(), position);
    EXPECT_NEAR(axis.GetFocusPointValue(), value, 1e-12);
    EXPECT_NEAR(axis.GetValPerDiv(), perDivision, 1e-12);
}
} // namespace

TEST(TraceMathStateTest, SelectedAndViewedMathDecides)
{
    const int swr = CUIBaseMathDlgEntity::OPERATION_SWR;
    const int ratio = CUIBaseMathDlgEntity::OPERATION_RATIO;
    const int none = CUITraceMathDlgEntity::OPERATION_CODE_NONE;
    struct SRow
    {
        bool selected, viewed;
        int operation;
    };
    struct SCase
    {
        std::vector<SRow> rows; // math channels 1.., the rest unused
        int state;
    } cases[] = {
        {{}, TRACE_MATH_NONE},
        {{{true, false, swr}}, TRACE_MATH_NONE}, // not viewed
        {{{false, true, swr}}, TRACE_MATH_NONE}, // viewed but not selected
        {{{true, true, ratio}}, TRACE_MATH_SHOWN},
        {{{true, true, none}}, TRACE_MATH_SHOWN}, // no operation yet is still math shown
        {{{true, true, swr}}, TRACE_MATH_SWR},
        {{{true, true, ratio}, {false, false, none}, {true, true, swr}}, TRACE_MATH_SWR},
        {{{true, true, ratio}, {true, false, swr}}, TRACE_MATH_SHOWN},
    };
    for (const SCase& c : cases)
    {
        CUITraceMathDlgEntity maths[TraceFeedCount];
        for (size_t m = 0; m < c.rows.size(); ++m)
        {
            maths[m].Enabled = c.rows[m].selected;
            maths[m].View = c.rows[m].viewed;
            maths[m].OperationCode = c.rows[m].operation;
        }
        EXPECT_EQ(TraceMathState(maths), c.state)
            << "case with " << c.rows.size() << " rows, expected " << c.state;
    }
}

TEST_F(TraceWindowTest, DbuvWindowShowsSwrInWattAndComesBackInDbuv)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->GetTraceRecord(0).IsSelected);
    ASSERT_FALSE(window->GetTraceRecord(2).IsSelected);
    const CUITraceDiagDlgEntity& diagram = window->GetDiagramRecord();
    const CAxisAttribute& y = diagram.YAxis;
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();

    // The user's dBuV window: its unit chosen in the diagram dialog (which
    // stays open), its reference typed.
    Click(window, CUITraceFrame::ID_DIAGRAM_BUTTON);
    auto* diagramDlg = dynamic_cast<CUITraceDiagramDlg*>(window->GetDiagramDialog());
    ASSERT_NE(diagramDlg, nullptr);
    SelectText(diagramDlg, CUITraceDiagramDlg::ID_UNIT_CHOICE, wxS("dBuV, dB"));
    Click(diagramDlg, wxID_APPLY);
    ASSERT_EQ(y.GetUnit(), wxS("dBuV, dB"));
    Enter(window->GetRefPowerField(), wxS("80"));
    ExpectScale(y, 7, 80.0, 10.0);
    // 106.99 dBuV is 1 mW; trace 3 is not selected and keeps its mark.
    display->SetTriggerLevelMark(0, 106.99, true, true);
    display->SetTriggerLevelMark(2, 50.0, false, true);

    // An SWR of traces 1 and 2 viewed through the math dialog; the power
    // traces go out of view first, as the dialog asks.
    for (int t = 0; t < 4; ++t)
        window->GetTraceRecord(t).View = false;
    window->IsAnyTraceShown();
    Click(window, CUITraceFrame::ID_MATH_BUTTON);
    auto* mathDlg = dynamic_cast<CUIMathDlg*>(window->GetMathDialog());
    ASSERT_NE(mathDlg, nullptr);
    Control<wxComboBox>(mathDlg, CUIMathDlg::FeedOneIds[0])->SetValue(wxS("Trace 1"));
    Control<wxComboBox>(mathDlg, CUIMathDlg::FeedTwoIds[0])->SetValue(wxS("Trace 2"));
    DispatchPendingEvents();
    SelectText(mathDlg, CUIMathDlg::OperationIds[0], wxS("SWR"));
    Check(mathDlg, CUIMathDlg::ViewIds[0], true);
    Click(mathDlg, wxID_APPLY);
    DispatchPendingEvents();

    ASSERT_EQ(window->GetMathState(), TRACE_MATH_SWR);
    EXPECT_EQ(y.GetUnit(), wxS("Watt, 1"));
    EXPECT_EQ(window->GetSavedYUnit(), wxS("dBuV, dB"));
    EXPECT_NEAR(display->GetTriggerLevelMark(0).m_level, 1e-3, 1e-12);
    EXPECT_TRUE(display->GetTriggerLevelMark(0).m_locked);
    EXPECT_DOUBLE_EQ(display->GetTriggerLevelMark(2).m_level, 50.0);
    // The axis takes the SWR scale (0 to 100 at first); the dBuV scale is
    // kept for the way back.
    ExpectScale(y, 5, 50.0, 10.0);
    ExpectScale(diagram.YAxisDbuv, 7, 80.0, 10.0);
    EXPECT_NEAR(display->GetScale().m_yStart, 0.0, 1e-12);
    EXPECT_NEAR(display->GetScale().m_yStop, 100.0, 1e-12);
    EXPECT_EQ(window->GetRefPowerField()->GetValue(), wxS("50.000"));
    EXPECT_EQ(window->GetPowerPerDivField()->GetValue(), wxS("10.000"));
    EXPECT_EQ(AutoTooltip(window), wxS("SWR Auto Scale"));
    auto* unitChoice = Control<wxComboBox>(diagramDlg, CUITraceDiagramDlg::ID_UNIT_CHOICE);
    EXPECT_EQ(unitChoice->GetValue(), wxS("Watt, 1"));
    EXPECT_FALSE(unitChoice->IsEnabled());

    // A scale typed while the SWR is shown stays with the SWR; the diagram
    // dialog, opened before the switch, applied meanwhile keeps the scales
    // each unit has now.
    Enter(window->GetPowerPerDivField(), wxS("5"));
    ExpectScale(y, 5, 50.0, 5.0);
    Check(diagramDlg, CUITraceDiagramDlg::ViewGateIds[0], true);
    Click(diagramDlg, wxID_APPLY);
    ASSERT_TRUE(diagram.ViewGate[0]);
    ExpectScale(y, 5, 50.0, 5.0);
    ExpectScale(diagram.YAxisDbuv, 7, 80.0, 10.0);

    Check(mathDlg, CUIMathDlg::ViewIds[0], false);
    Click(mathDlg, wxID_APPLY);
    DispatchPendingEvents();

    ASSERT_EQ(window->GetMathState(), TRACE_MATH_NONE);
    EXPECT_EQ(y.GetUnit(), wxS("dBuV, dB"));
    ExpectScale(y, 7, 80.0, 10.0);
    ExpectScale(diagram.YAxisRatio, 5, 50.0, 5.0);
    EXPECT_NEAR(display->GetTriggerLevelMark(0).m_level, 106.99, 1e-9);
    EXPECT_DOUBLE_EQ(display->GetTriggerLevelMark(2).m_level, 50.0);
    EXPECT_TRUE(window->GetRefPowerField()->GetValue().EndsWith(wxS("dBuV")))
        << window->GetRefPowerField()->GetValue();
    EXPECT_EQ(AutoTooltip(window), wxS("Power Auto Scale"));
    EXPECT_EQ(unitChoice->GetValue(), wxS("dBuV, dB"));
    EXPECT_TRUE(unitChoice->IsEnabled());

    // Shown again, the SWR comes back with the scale it had last.
    Check(mathDlg, CUIMathDlg::ViewIds[0], true);
    Click(mathDlg, wxID_APPLY);
    DispatchPendingEvents();
    ASSERT_EQ(window->GetMathState(), TRACE_MATH_SWR);
    ExpectScale(y, 5, 50.0, 5.0);
}

TEST_F(TraceWindowTest, DbmWindowKeepsItsScaleWhileTheMathSwitchesBetweenRatioAndSwr)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    const CUITraceDiagDlgEntity& diagram = window->GetDiagramRecord();
    const CAxisAttribute& y = diagram.YAxis;
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    ASSERT_EQ(y.GetUnit(), wxS("dBm, dB"));
    window->SetReferencePower(-20.0);
    display->SetTriggerLevelMark(0, -30.0, false, true);
    const CAxisAttribute wattStore = diagram.YAxisWatt;

    // A ratio shown is math (state 1): the power axis stays as it is.
    SetMathOne(window, CUIBaseMathDlgEntity::OPERATION_RATIO, true);
    ASSERT_EQ(window->GetMathState(), TRACE_MATH_SHOWN);
    EXPECT_EQ(y.GetUnit(), wxS("dBm, dB"));
    ExpectScale(y, 7, -20.0, 10.0);
    EXPECT_DOUBLE_EQ(display->GetTriggerLevelMark(0).m_level, -30.0);
    EXPECT_EQ(AutoTooltip(window), wxS("Power Auto Scale"));

    // The same channel turned into an SWR (1 to 2).
    SetMathOne(window, CUIBaseMathDlgEntity::OPERATION_SWR, true);
    ASSERT_EQ(window->GetMathState(), TRACE_MATH_SWR);
    EXPECT_EQ(y.GetUnit(), wxS("Watt, 1"));
    EXPECT_EQ(window->GetSavedYUnit(), wxS("dBm, dB"));
    ExpectScale(y, 5, 50.0, 10.0);
    ExpectScale(diagram.YAxisDbm, 7, -20.0, 10.0);
    EXPECT_NEAR(display->GetTriggerLevelMark(0).m_level, 1e-6, 1e-15);
    EXPECT_EQ(AutoTooltip(window), wxS("SWR Auto Scale"));

    // The diagram configuration applied while the SWR is shown (the
    // diagram dialog's Apply) keeps the SWR scale out of the power stores.
    window->ApplyDiagramConfig();
    ExpectScale(y, 5, 50.0, 10.0);
    ExpectScale(diagram.YAxisWatt, wattStore.GetFocusPointPos(), wattStore.GetFocusPointValue(),
                wattStore.GetValPerDiv());
    ExpectScale(diagram.YAxisRatio, 5, 50.0, 10.0);

    // Back to a ratio (2 to 1): dBm with its scale and mark.
    SetMathOne(window, CUIBaseMathDlgEntity::OPERATION_RATIO, true);
    ASSERT_EQ(window->GetMathState(), TRACE_MATH_SHOWN);
    EXPECT_EQ(y.GetUnit(), wxS("dBm, dB"));
    ExpectScale(y, 7, -20.0, 10.0);
    EXPECT_NEAR(display->GetTriggerLevelMark(0).m_level, -30.0, 1e-9);
    EXPECT_EQ(AutoTooltip(window), wxS("Power Auto Scale"));
}

TEST_F(TraceWindowTest, WattWindowStaysInWattWithItsOwnScaleThroughSwr)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    const CAxisAttribute& y = window->GetDiagramRecord().YAxis;
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    SwitchUnit(window, DiagramUnitWatt);
    window->SetReferencePower(0.005);
    ExpectScale(y, 1, 0.005, 0.01);
    const wxString wattText = window->GetRefPowerField()->GetValue();
    display->SetTriggerLevelMark(0, 2e-3, false, true);

    SetMathOne(window, CUIBaseMathDlgEntity::OPERATION_SWR, true);
    ASSERT_EQ(window->GetMathState(), TRACE_MATH_SWR);
    EXPECT_EQ(y.GetUnit(), wxS("Watt, 1"));
    EXPECT_EQ(window->GetSavedYUnit(), wxS("Watt, 1"));
    ExpectScale(y, 5, 50.0, 10.0);
    EXPECT_EQ(window->GetRefPowerField()->GetValue(), wxS("50.000"));
    EXPECT_DOUBLE_EQ(display->GetTriggerLevelMark(0).m_level, 2e-3);

    SetMathOne(window, CUIBaseMathDlgEntity::OPERATION_SWR, false);
    ASSERT_EQ(window->GetMathState(), TRACE_MATH_NONE);
    EXPECT_EQ(y.GetUnit(), wxS("Watt, 1"));
    ExpectScale(y, 1, 0.005, 0.01);
    EXPECT_EQ(window->GetRefPowerField()->GetValue(), wattText);
    EXPECT_DOUBLE_EQ(display->GetTriggerLevelMark(0).m_level, 2e-3);
}
