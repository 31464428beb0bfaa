// The math configuration dialog of the numerical windows against the
// simulated sensors "A" (measurement 1) and "B" (measurement 2).
#include "ConfigDialogTestSupport.h"

#include "NumericalConfigRules.h"
#include "UIMainFrame.h"

#include <cmath>

using namespace HvTest;
using MathDlg = CUIContinuousNumericalMathDlg;

namespace
{
class MathConfigDialogTest : public CConfigDialogTest
{
protected:
    static wxComboBox* Feed(wxWindow* dialog, int id) { return Control<wxComboBox>(dialog, id); }
    static void LoseFocus(wxWindow* control)
    {
        wxFocusEvent lost(wxEVT_KILL_FOCUS, control->GetId());
        lost.SetEventObject(control);
        control->ProcessWindowEvent(lost);
        DispatchPendingEvents();
    }
    static bool IsOpen(CUIContinuousNumericalFrame* window)
    {
        return window->GetMathConfigDialog() &&
               !wxTheApp->IsScheduledForDestruction(window->GetMathConfigDialog());
    }
    static wxArrayString Texts(std::initializer_list<const wxChar*> items)
    {
        wxArrayString texts;
        for (const wxChar* item : items)
            texts.Add(item);
        return texts;
    }
};
} // namespace

TEST_F(MathConfigDialogTest, OpensWithTheBoundMeasurementsAsFeedsAndTheColumnStatesOfTheirMath)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    CUIContinuousNumericalMeasDlgEntity measurements[4];
    measurements[0].SelectedChannel = wxS("A");
    measurements[2].SelectedChannel = wxS("B");
    measurements[0].IsSelected = measurements[2].IsSelected = true;
    measurements[0].View = measurements[2].View = true;
    window->GetEntitySet()->ApplyMeasEntities(measurements);
    CUIContinuousNumericalMathDlgEntity maths[4];
    maths[1].Feed1 = wxS("Meas 1");
    maths[1].Feed2 = wxS("Meas 3");
    maths[1].Operation = CUIBaseMathDlgEntity::OPERATION_SWR;
    maths[1].Enabled = true;
    window->GetEntitySet()->ApplyMathEntities(maths);

    MathDlg* dialog = OpenMathDialog(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(window->FindWindow(CUIContinuousNumericalFrame::ID_MATH_BUTTON)->IsEnabled());
    EXPECT_EQ(dialog->GetTitle(),
              wxS("Math Configuration [") + window->GetEntitySet()->DisplayEntity.WindowName + wxS("]"));
    EXPECT_TRUE(HasFocusWithin(dialog, wxID_CANCEL));
    EXPECT_FALSE(IsEnabled(dialog, wxID_APPLY));
    for (int i = 0; i < 4; ++i)
        for (int id : {MathDlg::ID_FEED1 - i, MathDlg::ID_FEED2 - i})
            EXPECT_EQ(Entries(Feed(dialog, id)), Texts({wxS("Meas 1"), wxS("Meas 3"), wxS("None")})) << id;

    // The default first aux "Freq" is no choice here: the list keeps "Mean".
    EXPECT_EQ(Chosen(dialog, MathDlg::ID_AUX1), wxS("Mean"));
    EXPECT_EQ(Chosen(dialog, MathDlg::ID_AUX2), wxS("StDev"));
    EXPECT_EQ(Chosen(dialog, MathDlg::ID_AUX3), wxS("Count"));
    // M1 has no feeds: switched off.
    EXPECT_FALSE(IsEnabled(dialog, MathDlg::ID_VIEW));
    EXPECT_FALSE(IsEnabled(dialog, MathDlg::ID_ABS_UNIT));
    // M2 is an SWR: "1" only, no relative display.
    EXPECT_TRUE(IsEnabled(dialog, MathDlg::ID_VIEW - 1));
    EXPECT_EQ(Entries(Control<wxChoice>(dialog, MathDlg::ID_ABS_UNIT - 1)), Texts({wxS("1")}));
    EXPECT_EQ(Entries(Control<wxChoice>(dialog, MathDlg::ID_REL_UNIT - 1)), Texts({wxS("")}));
    for (int id : {MathDlg::ID_ABS_UNIT, MathDlg::ID_REL_UNIT, MathDlg::ID_RELATIVE, MathDlg::ID_RESET,
                   MathDlg::ID_REFERENCE})
        EXPECT_FALSE(IsEnabled(dialog, id - 1)) << id;
    EXPECT_TRUE(IsEnabled(dialog, MathDlg::ID_AUX1 - 1));

    ExpectNoOverlapOnAnyPage(dialog, MathDlg::ID_PANEL, dialog->GetNotebook());

    // The page shown at Apply is the one the next dialog opens on.
    dialog->GetNotebook()->SetSelection(2);
    DispatchPendingEvents();
    Press(dialog, wxID_APPLY);
    Press(dialog, wxID_CANCEL);
    DispatchPendingEvents();
    EXPECT_EQ(window->GetMathConfigDialog(), nullptr);
    EXPECT_TRUE(window->FindWindow(CUIContinuousNumericalFrame::ID_MATH_BUTTON)->IsEnabled());
    dialog = OpenMathDialog(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetNotebook()->GetSelection(), 2);
}

TEST_F(MathConfigDialogTest, FeedsUnitsReferencesLimitsAndAuxChoicesFollowTheirRules)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    MathDlg* dialog = OpenMathDialog(window);
    ASSERT_NE(dialog, nullptr);

    // M1: Meas 1 over a typed constant.
    TypeFeed(dialog, MathDlg::ID_FEED1, wxS("Meas 1"));
    TypeFeed(dialog, MathDlg::ID_FEED2, wxS("0.5"));
    EXPECT_TRUE(IsEnabled(dialog, MathDlg::ID_VIEW));
    EXPECT_TRUE(IsEnabled(dialog, wxID_APPLY));
    // M3: a constant above 1000 is refused.
    TypeFeed(dialog, MathDlg::ID_FEED1 - 2, wxS("Meas 2"));
    TypeFeed(dialog, MathDlg::ID_FEED2 - 2, wxS("2000"));
    EXPECT_FALSE(IsEnabled(dialog, MathDlg::ID_VIEW - 2));

    // M2: a difference offers the power units.
    TypeFeed(dialog, MathDlg::ID_FEED1 - 1, wxS("Meas 1"));
    TypeFeed(dialog, MathDlg::ID_FEED2 - 1, wxS("Meas 2"));
    Choose(dialog, MathDlg::ID_OPERATION - 1, wxS("Diff"));
    EXPECT_EQ(Entries(Control<wxChoice>(dialog, MathDlg::ID_ABS_UNIT - 1)),
              Texts({wxS("W"), wxS("dBm"), wxS("dBuV")}));
    EXPECT_EQ(Chosen(dialog, MathDlg::ID_ABS_UNIT - 1), wxS("dBm"));
    Choose(dialog, MathDlg::ID_OPERATION - 1, wxS("Ratio"));
    EXPECT_EQ(Entries(Control<wxChoice>(dialog, MathDlg::ID_ABS_UNIT - 1)),
              Texts({wxS("1"), wxS("dB"), L"\u0394%"}));
    EXPECT_EQ(Chosen(dialog, MathDlg::ID_ABS_UNIT - 1), wxS("dB"));
    Choose(dialog, MathDlg::ID_OPERATION - 1, wxS("Diff"));

    Enter(dialog, MathDlg::ID_REFERENCE - 1, wxS("1 mW"));
    EXPECT_NEAR(dialog->GetCopy(1).AbsMathDBMChRef, 0.0, 1e-9);
    Enter(dialog, MathDlg::ID_REFERENCE - 1, wxS("500"));
    EXPECT_DOUBLE_EQ(dialog->GetCopy(1).AbsMathDBMChRef, 140.0);
    Enter(dialog, MathDlg::ID_REFERENCE - 1, wxS("inf"));
    EXPECT_DOUBLE_EQ(dialog->GetCopy(1).AbsMathDBMChRef, 140.0);
    Enter(dialog, MathDlg::ID_LOWER_VALUE + 1, wxS("-150"));
    EXPECT_EQ(Text(dialog, MathDlg::ID_LOWER_VALUE + 1), wxS("-120.000 dBm"));
    const double lower = dialog->GetCopy(1).Limits.LimitLowerAbs;
    EXPECT_NEAR(lower / 1e-15, 1.0, 1e-9);
    Enter(dialog, MathDlg::ID_LOWER_VALUE + 1, wxS("abc"));
    EXPECT_EQ(Text(dialog, MathDlg::ID_LOWER_VALUE + 1), wxS("-120.000 dBm"));
    EXPECT_EQ(dialog->GetCopy(1).Limits.LimitLowerAbs, lower);

    // An aux value chosen twice returns to its stored entry; "None" twice
    // is accepted.
    Choose(dialog, MathDlg::ID_AUX2, wxS("Mean"));
    EXPECT_EQ(Chosen(dialog, MathDlg::ID_AUX2), wxS("StDev"));
    Choose(dialog, MathDlg::ID_AUX2, wxS("None"));
    Choose(dialog, MathDlg::ID_AUX3, wxS("None"));
    EXPECT_EQ(Chosen(dialog, MathDlg::ID_AUX3), wxS("None"));

    Press(dialog, wxID_APPLY);
    const CUIContinuousNumericalMathDlgEntity& m1 = window->GetNumericMathEntity(0);
    EXPECT_EQ(m1.Feed1, wxS("Meas 1"));
    EXPECT_EQ(m1.Feed2, wxS("0.5"));
    EXPECT_TRUE(m1.Enabled);
    EXPECT_EQ(m1.ThirdAux, wxS("None"));
    const CUIContinuousNumericalMathDlgEntity& m2 = window->GetNumericMathEntity(1);
    EXPECT_EQ(m2.Operation, CUIBaseMathDlgEntity::OPERATION_DIFF);
    EXPECT_EQ(m2.AbsMathUnit, wxS("dBm"));
    EXPECT_EQ(m2.AbsUnitIndex, 2);
    EXPECT_DOUBLE_EQ(m2.AbsMathDBMChRef, 140.0);
    EXPECT_EQ(window->GetNumericMathEntity(2).Feed2, wxS("None"));
    EXPECT_FALSE(window->GetNumericMathEntity(2).Enabled);
    // The refilled box shows the constant, which still divides.
    EXPECT_TRUE(IsEnabled(dialog, MathDlg::ID_VIEW));
}

TEST_F(MathConfigDialogTest, AConstantThatIsNoNumberOrOutOfRangeKeepsTheLastAcceptedOne)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    MathDlg* dialog = OpenMathDialog(window);
    ASSERT_NE(dialog, nullptr);
    TypeFeed(dialog, MathDlg::ID_FEED1, wxS("Meas 1"));
    TypeFeed(dialog, MathDlg::ID_FEED2, wxS("0,5"));
    Choose(dialog, MathDlg::ID_OPERATION, wxS("Ratio"));
    Check(dialog, MathDlg::ID_VIEW, true);
    Press(dialog, wxID_APPLY);
    ASSERT_EQ(window->GetNumericMathEntity(0).Feed2, wxS("0.5"));
    ASSERT_TRUE(window->GetNumericMathEntity(0).View);
    const wxString shown = Feed(dialog, MathDlg::ID_FEED2)->GetValue();

    for (const wxChar* text : {wxS("--5"), wxS("abc"), wxS(""), wxS("1e999"), wxS("0"), wxS("-2")})
    {
        SCOPED_TRACE(testing::Message() << "'" << text << "'");
        TypeFeed(dialog, MathDlg::ID_FEED2, text);
        EXPECT_TRUE(IsEnabled(dialog, MathDlg::ID_VIEW));
        EXPECT_TRUE(Control<wxCheckBox>(dialog, MathDlg::ID_VIEW)->GetValue());
        // Leaving the box shows the constant in force again.
        LoseFocus(Feed(dialog, MathDlg::ID_FEED2));
        EXPECT_EQ(Feed(dialog, MathDlg::ID_FEED2)->GetValue(), shown);
        TypeFeed(dialog, MathDlg::ID_FEED2, text);
        Press(dialog, wxID_APPLY);
        EXPECT_EQ(Feed(dialog, MathDlg::ID_FEED2)->GetValue(), shown);
        const CUIContinuousNumericalMathDlgEntity& m1 = window->GetNumericMathEntity(0);
        EXPECT_EQ(m1.Feed2, wxS("0.5"));
        EXPECT_TRUE(m1.Enabled);
        EXPECT_TRUE(m1.View);
    }
    // A constant in another form is read once into the stored one.
    TypeFeed(dialog, MathDlg::ID_FEED2, wxS("1,5e-3"));
    Press(dialog, wxID_APPLY);
    EXPECT_EQ(window->GetNumericMathEntity(0).Feed2, wxS("0.0015"));
}

TEST_F(MathConfigDialogTest, ARatioSetThroughTheDialogReadsLiveAndFollowsTheLossOfItsMeasurement)
{
    SetCarrier("100001", 1e-3);
    SetCarrier("100002", 0.5e-3);
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    Command(ID_MENU_START);
    ASSERT_TRUE(WaitForValues(window, 1, 1));
    MathDlg* dialog = OpenMathDialog(window);
    ASSERT_NE(dialog, nullptr);
    TypeFeed(dialog, MathDlg::ID_FEED1, wxS("Meas 1"));
    TypeFeed(dialog, MathDlg::ID_FEED2, wxS("Meas 2"));
    Check(dialog, MathDlg::ID_VIEW, true);
    Press(dialog, wxID_OK);
    DispatchPendingEvents();
    EXPECT_EQ(window->GetMathConfigDialog(), nullptr);
    EXPECT_TRUE(m_frame->IsTaskModified());

    const int k = window->GetDisplay()->PanelIndexOfDisplay(4);
    ASSERT_GE(k, 0);
    EXPECT_TRUE(
        WaitUntil([&] { return std::fabs(ShownNumber(window, k) - 3.01) < 0.05; }, std::chrono::seconds(10)))
        << ValueText(window, k);
    Command(ID_MENU_STOP);

    // A stopped apply keeps the dialog, its edits and Apply.
    dialog = OpenMathDialog(window);
    ASSERT_NE(dialog, nullptr);
    m_frame->SetTaskModified(false);
    for (int j = 1; j < 4; ++j)
    {
        TypeFeed(dialog, MathDlg::ID_FEED1 - j, wxS("Meas 1"));
        TypeFeed(dialog, MathDlg::ID_FEED2 - j, wxS("Meas 2"));
    }
    Control<wxCheckBox>(dialog, MathDlg::ID_VIEW - 1)->SetValue(true);
    Control<wxCheckBox>(dialog, MathDlg::ID_VIEW - 2)->SetValue(true);
    Press(dialog, wxID_OK);
    EXPECT_EQ(CountMessages(NumericalConfigRules::TooManyViewedText), 1);
    EXPECT_TRUE(IsOpen(window));
    EXPECT_TRUE(IsEnabled(dialog, wxID_APPLY));
    EXPECT_FALSE(m_frame->IsTaskModified());
    EXPECT_FALSE(window->GetNumericMathEntity(1).View);
    EXPECT_TRUE(Control<wxCheckBox>(dialog, MathDlg::ID_VIEW - 2)->GetValue());
    Control<wxCheckBox>(dialog, MathDlg::ID_VIEW - 2)->SetValue(false);
    Press(dialog, wxID_APPLY);
    EXPECT_TRUE(window->GetNumericMathEntity(1).View);
    EXPECT_EQ(window->GetNumericMathEntity(2).Feed2, wxS("Meas 2"));

    // Measurement 2's sensor goes: every math result fed by it is reset.
    ASSERT_EQ(KylSimUnplug("100002"), KYL_SUCCESS);
    EXPECT_TRUE(WaitUntil([&] { return window->GetNumericMeasEntity(1).SelectedChannel == wxS("None"); },
                          std::chrono::seconds(20)));
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ(window->GetNumericMathEntity(j).Feed2, wxS("None")) << j;
        EXPECT_FALSE(window->GetNumericMathEntity(j).Enabled) << j;
        EXPECT_EQ(dialog->GetCopy(j).Feed2, wxS("None")) << j;
        EXPECT_EQ(Feed(dialog, MathDlg::ID_FEED1 - j)->GetValue(), wxS("None")) << j;
    }
}

TEST_F(MathConfigDialogTest, ThePanelMenuOpensBothDialogsAndTheyGoWithTheirWindow)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    for (int id : {CUIContinuousNumericDisplayDCPanel::ID_MENU_MEAS_CONFIG,
                   CUIContinuousNumericDisplayDCPanel::ID_MENU_MATH_CONFIG})
    {
        wxCommandEvent item(wxEVT_MENU, id);
        window->GetEventHandler()->ProcessEvent(item);
        DispatchPendingEvents();
    }
    ASSERT_NE(window->GetMeasConfigDialog(), nullptr);
    ASSERT_NE(window->GetMathConfigDialog(), nullptr);
    // A new window name reaches both titles.
    CUIContinuousNumericalDisplayDlgEntity display = window->GetEntitySet()->DisplayEntity;
    display.WindowName = wxS("Bench");
    window->GetEntitySet()->ApplyDisplayEntity(display);
    EXPECT_EQ(window->GetMeasConfigDialog()->GetTitle(), wxS("Configuration [Bench]"));
    EXPECT_EQ(window->GetMathConfigDialog()->GetTitle(), wxS("Math Configuration [Bench]"));
    EXPECT_FALSE(window->FindWindow(CUIContinuousNumericalFrame::ID_MEAS_BUTTON)->IsEnabled());
    EXPECT_FALSE(window->FindWindow(CUIContinuousNumericalFrame::ID_MATH_BUTTON)->IsEnabled());
    // Closing the window with both dialogs open touches nothing gone.
    window->Close();
    DispatchPendingEvents();
    EXPECT_EQ(m_frame->GetMeasWindowCount(), 0u);
}
