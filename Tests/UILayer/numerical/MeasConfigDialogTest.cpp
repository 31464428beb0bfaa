// The measurement configuration dialog of the numerical windows against the
// simulated sensors "A" (measurement 1) and "B" (measurement 2).
#include "ConfigDialogTestSupport.h"

#include "ChannelNode.h"
#include "NumericalConfigRules.h"

#include <cmath>

using namespace HvTest;
using MeasDlg = CUIContinuousNumericalMeasurementConfigDlg;

namespace
{
class MeasConfigDialogTest : public CConfigDialogTest
{
protected:
    // Measurement 3 on channel A as well, with the measurand given.
    static void BindThirdToA(CUIContinuousNumericalFrame* window, const wxString& measurand)
    {
        CUIContinuousNumericalMeasDlgEntity entities[4];
        for (int i = 0; i < 4; ++i)
            entities[i] = window->GetNumericMeasEntity(i);
        entities[2].SelectedChannel = wxS("A");
        entities[2].IsSelected = true;
        entities[2].Measurand = measurand;
        window->GetEntitySet()->ApplyMeasEntities(entities);
    }
    static bool IsOpen(CUIContinuousNumericalFrame* window)
    {
        return window->GetMeasConfigDialog() &&
               !wxTheApp->IsScheduledForDestruction(window->GetMeasConfigDialog());
    }
};
} // namespace

TEST_F(MeasConfigDialogTest, OpensWithItsPagesTitleAndUnboundColumnsInEveryKindOfWindow)
{
    const struct
    {
        int menu;
        size_t pages;
    } kinds[] = {
        {ID_MENU_CONTINUOUS_WINDOW, 6}, {ID_MENU_BURST_AVERAGE_WINDOW, 5}, {ID_MENU_GATED_WINDOW, 5}};
    for (const auto& kind : kinds)
    {
        CUIContinuousNumericalFrame* window = OpenFromMenu(kind.menu);
        ASSERT_NE(window, nullptr);
        MeasDlg* dialog = OpenMeasDialog(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(window->FindWindow(CUIContinuousNumericalFrame::ID_MEAS_BUTTON)->IsEnabled());
        wxNotebook* notebook = dialog->GetNotebook();
        ASSERT_EQ(notebook->GetPageCount(), kind.pages);
        EXPECT_EQ(notebook->GetPageText(0), wxS("Averaging"));
        EXPECT_EQ(notebook->GetPageText(kind.pages - 1), wxS("Limits"));
        if (kind.pages == 6)
        {
            EXPECT_EQ(notebook->GetPageText(4), wxS("Duty Cycle"));
        }
        EXPECT_EQ(dialog->GetTitle(),
                  wxS("Configuration [") + window->GetEntitySet()->DisplayEntity.WindowName + wxS("]"));
        EXPECT_FALSE(IsEnabled(dialog, wxID_APPLY));
        EXPECT_TRUE(HasFocusWithin(dialog, wxID_CANCEL));

        // Measurement 3 has no channel: only its channel list is enabled.
        EXPECT_TRUE(IsEnabled(dialog, MeasDlg::ID_CHANNEL - 2));
        EXPECT_EQ(Chosen(dialog, MeasDlg::ID_CHANNEL - 2), wxS("None"));
        EXPECT_FALSE(Control<wxCheckBox>(dialog, MeasDlg::ID_VIEW - 2)->GetValue());
        EXPECT_FALSE(IsEnabled(dialog, MeasDlg::ID_VIEW - 2));
        EXPECT_EQ(Chosen(dialog, MeasDlg::ID_MEASURAND - 2), wxS("Average"));
        for (int id : {MeasDlg::ID_MEASURAND, MeasDlg::ID_AUTO, MeasDlg::ID_COUNT, MeasDlg::ID_ABS_UNIT,
                       MeasDlg::ID_REL_UNIT, MeasDlg::ID_RESOLUTION, MeasDlg::ID_RELATIVE, MeasDlg::ID_RESET,
                       MeasDlg::ID_REFERENCE, MeasDlg::ID_AUX1, MeasDlg::ID_AUX_RESET, MeasDlg::ID_CORRECTION,
                       MeasDlg::ID_DUTY_CYCLE, MeasDlg::ID_UPPER, MeasDlg::ID_BEEP})
            EXPECT_FALSE(IsEnabled(dialog, id - 2)) << id;
        EXPECT_FALSE(IsEnabled(dialog, MeasDlg::ID_UPPER_VALUE + 2));
        EXPECT_FALSE(IsEnabled(dialog, MeasDlg::ID_LOWER_VALUE + 2));
        // Measurement 1 reads A.
        EXPECT_EQ(Chosen(dialog, MeasDlg::ID_CHANNEL), wxS("A"));
        EXPECT_TRUE(IsEnabled(dialog, MeasDlg::ID_ABS_UNIT));
        // A burst-average window offers no choice of measurand.
        if (kind.menu == ID_MENU_BURST_AVERAGE_WINDOW)
            EXPECT_FALSE(IsEnabled(dialog, MeasDlg::ID_MEASURAND));
        else
            EXPECT_EQ(IsEnabled(dialog, MeasDlg::ID_MEASURAND), Channel("A")->ParamTable.IsSupported(3, 30));

        // The grid is scaled as a whole: nothing overlaps on any page.
        ExpectNoOverlapOnAnyPage(dialog, MeasDlg::ID_PANEL, notebook);
        EXPECT_GE(dialog->FindWindow(MeasDlg::ID_CHANNEL)->GetSize().y, 30);

        Press(dialog, wxID_CANCEL);
        DispatchPendingEvents();
        EXPECT_EQ(window->GetMeasConfigDialog(), nullptr);
        EXPECT_TRUE(window->FindWindow(CUIContinuousNumericalFrame::ID_MEAS_BUTTON)->IsEnabled());
    }
}

TEST_F(MeasConfigDialogTest, ACountRangeAboveTheLargestCountIsCapped)
{
    Channel("A")->ParamTable.SetNumericRange(3, 1, 8, 4.0f, 1048576.0f, 1.0f);
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    MeasDlg* dialog = OpenMeasDialog(window);
    ASSERT_NE(dialog, nullptr);
    Enter(dialog, MeasDlg::ID_COUNT, wxS("1000000"));
    EXPECT_EQ(Text(dialog, MeasDlg::ID_COUNT), wxS("65536"));
    EXPECT_EQ(dialog->GetCopy(0).AveragingCount, 65536);
}

TEST_F(MeasConfigDialogTest, CountsFollowPowersOfTwoAreSharedAndReachARunningSensorAtOnce)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    BindThirdToA(window, wxS("Peak"));
    Command(ID_MENU_START);
    ASSERT_TRUE(Channel("A")->RunState.Running);
    MeasDlg* dialog = OpenMeasDialog(window);
    ASSERT_NE(dialog, nullptr);
    KylSimClearCommandLog("100001");
    Check(dialog, MeasDlg::ID_AUTO, false);
    EXPECT_TRUE(IsEnabled(dialog, MeasDlg::ID_COUNT));

    const struct
    {
        const wxChar* typed;
        const wxChar* shown;
    } entries[] = {{wxS("6"), wxS("8")}, {wxS("5"), wxS("4")}, {wxS("3"), wxS("4")}, {wxS("0"), wxS("1")}};
    for (const auto& entry : entries)
    {
        Enter(dialog, MeasDlg::ID_COUNT, entry.typed);
        EXPECT_EQ(Text(dialog, MeasDlg::ID_COUNT), entry.shown) << entry.typed;
        // Measurement 3 reads the same channel: the same count.
        EXPECT_EQ(Text(dialog, MeasDlg::ID_COUNT - 2), entry.shown) << entry.typed;
    }
    const struct
    {
        int from;
        int direction;
        const wxChar* shown;
    } steps[] = {{4, 1, wxS("8")}, {1, 1, wxS("2")}, {8, -1, wxS("4")}, {2, -1, wxS("1")}};
    for (const auto& step : steps)
    {
        Enter(dialog, MeasDlg::ID_COUNT, wxString::Format(wxS("%d"), step.from));
        Spin(dialog->GetCountSpin(0), step.direction);
        EXPECT_EQ(Text(dialog, MeasDlg::ID_COUNT), step.shown) << step.from << " " << step.direction;
    }
    Enter(dialog, MeasDlg::ID_COUNT, wxS("32"));
    EXPECT_EQ(dialog->GetCopy(2).AveragingCount, 32);
    // Sent before OK (through the driver's communication thread), and kept
    // by Cancel.
    EXPECT_TRUE(WaitUntil([] { return CountInLog("100001", "SENS:AVER:COUN 32") >= 1; }))
        << CommandLog("100001");
    Press(dialog, wxID_CANCEL);
    DispatchPendingEvents();
    EXPECT_EQ(window->GetNumericMeasEntity(0).AveragingCount, 32);
    EXPECT_EQ(Channel("A")->Settings.ContinuousAverage.AverageCount, 32);
    Command(ID_MENU_STOP);

    // An unbound measurement (range unknown) still gets powers of two.
    dialog = OpenMeasDialog(window);
    ASSERT_NE(dialog, nullptr);
    Enter(dialog, MeasDlg::ID_COUNT - 3, wxS("6"));
    EXPECT_EQ(Text(dialog, MeasDlg::ID_COUNT - 3), wxS("8"));
    Enter(dialog, MeasDlg::ID_COUNT - 3, wxS("0"));
    EXPECT_EQ(Text(dialog, MeasDlg::ID_COUNT - 3), wxS("1"));
}

TEST_F(MeasConfigDialogTest, ValidationRefusesDuplicateChannelsAndAFifthViewedValue)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    MeasDlg* dialog = OpenMeasDialog(window);
    ASSERT_NE(dialog, nullptr);
    Choose(dialog, MeasDlg::ID_CHANNEL - 2, wxS("A"));
    EXPECT_TRUE(IsEnabled(dialog, wxID_APPLY));
    Press(dialog, wxID_OK);
    EXPECT_EQ(CountMessages(NumericalConfigRules::DuplicateChannelsText), 1);
    EXPECT_EQ(Chosen(dialog, MeasDlg::ID_CHANNEL - 2), wxS("None"));
    EXPECT_TRUE(IsOpen(window));
    EXPECT_EQ(window->GetNumericMeasEntity(2).SelectedChannel, wxS("None"));

    if (Channel("A")->ParamTable.IsSupported(3, 30))
    {
        Choose(dialog, MeasDlg::ID_CHANNEL - 2, wxS("A"));
        Choose(dialog, MeasDlg::ID_MEASURAND - 2, wxS("Peak"));
        Press(dialog, wxID_APPLY);
        EXPECT_EQ(CountMessages(NumericalConfigRules::DuplicateChannelsText), 1);
        EXPECT_EQ(window->GetNumericMeasEntity(2).SelectedChannel, wxS("A"));
        EXPECT_EQ(window->GetNumericMeasEntity(2).Measurand, wxS("Peak"));
        EXPECT_FALSE(IsEnabled(dialog, wxID_APPLY));
    }

    // Three math results viewed and measurements 1 and 2: a third
    // measurement would be the sixth value, a second one the fifth.
    for (int k = 0; k < 3; ++k)
        window->GetEntitySet()->MathEntities[k].View = true;
    ASSERT_TRUE(dialog->GetCopy(1).View);
    Check(dialog, MeasDlg::ID_VIEW - 1, true);
    EXPECT_EQ(CountMessages(NumericalConfigRules::TooManyViewedText), 1);
    EXPECT_FALSE(Control<wxCheckBox>(dialog, MeasDlg::ID_VIEW - 1)->GetValue());
    EXPECT_FALSE(dialog->GetCopy(1).View);
    // OK stops as well while five values would be viewed.
    window->GetEntitySet()->MathEntities[3].View = true;
    Press(dialog, wxID_OK);
    EXPECT_GE(CountMessages(NumericalConfigRules::TooManyViewedText), 2);
    EXPECT_TRUE(IsOpen(window));
}

TEST_F(MeasConfigDialogTest, EntriesAreConvertedClampedAndNonFiniteOnesRefused)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    MeasDlg* dialog = OpenMeasDialog(window);
    ASSERT_NE(dialog, nullptr);

    Enter(dialog, MeasDlg::ID_UPPER_VALUE, wxS("150"));
    EXPECT_EQ(Text(dialog, MeasDlg::ID_UPPER_VALUE), wxS("140.000 dBm"));
    EXPECT_NEAR(dialog->GetCopy(0).Limits.LimitUpperAbs / 1e11, 1.0, 1e-9);
    for (const wxChar* bad : {wxS("nan"), wxS("inf"), wxS("1e999")})
    {
        Enter(dialog, MeasDlg::ID_UPPER_VALUE, bad);
        EXPECT_EQ(Text(dialog, MeasDlg::ID_UPPER_VALUE), wxS("140.000 dBm")) << bad;
        EXPECT_NEAR(dialog->GetCopy(0).Limits.LimitUpperAbs / 1e11, 1.0, 1e-9) << bad;
    }

    Check(dialog, MeasDlg::ID_RELATIVE, true);
    Choose(dialog, MeasDlg::ID_REL_UNIT, L"\u0394%");
    Enter(dialog, MeasDlg::ID_LOWER_VALUE, wxS("-150"));
    EXPECT_NEAR(dialog->GetCopy(0).Limits.LimitLowerRel, 0.0, 1e-12);

    const double wattReference = dialog->GetCopy(1).AbsChRef;
    const double dbmReference = dialog->GetCopy(1).AbsDBMChRef;
    Choose(dialog, MeasDlg::ID_ABS_UNIT - 1, wxS("dBuV"));
    Enter(dialog, MeasDlg::ID_REFERENCE - 1, wxS("300"));
    EXPECT_DOUBLE_EQ(dialog->GetCopy(1).AbsDBUVChRef, 247.0);
    Enter(dialog, MeasDlg::ID_REFERENCE - 1, wxS("nan"));
    EXPECT_DOUBLE_EQ(dialog->GetCopy(1).AbsDBUVChRef, 247.0);
    EXPECT_EQ(dialog->GetCopy(1).AbsChRef, wattReference);
    EXPECT_EQ(dialog->GetCopy(1).AbsDBMChRef, dbmReference);

    Check(dialog, MeasDlg::ID_CORRECTION - 1, true);
    Enter(dialog, MeasDlg::ID_DUTY_CYCLE - 1, wxS("50"));
    const double duty = dialog->GetCopy(1).DutyCycle;
    Enter(dialog, MeasDlg::ID_DUTY_CYCLE - 1, wxS("nan"));
    EXPECT_EQ(dialog->GetCopy(1).DutyCycle, duty);
    // Too large for a double: the sensor's largest duty cycle.
    Enter(dialog, MeasDlg::ID_DUTY_CYCLE - 1, wxS("1e999"));
    EXPECT_EQ(dialog->GetCopy(1).DutyCycle, Channel("B")->ParamTable.GetEntry(3, 3).m_maximum);

    Press(dialog, wxID_APPLY);
    EXPECT_DOUBLE_EQ(window->GetNumericMeasEntity(1).AbsDBUVChRef, 247.0);
    EXPECT_EQ(window->GetNumericMeasEntity(1).AbsUnitIndex, 3);
    EXPECT_EQ(window->GetNumericMeasEntity(1).AbsChRef, wattReference);
    EXPECT_TRUE(window->GetNumericMeasEntity(1).DutyCycleEnabled);

    // No duty-cycle correction of a peak value.
    if (Channel("B")->ParamTable.IsSupported(3, 30))
    {
        Choose(dialog, MeasDlg::ID_MEASURAND - 1, wxS("Peak"));
        Press(dialog, wxID_OK);
        EXPECT_EQ(window->GetNumericMeasEntity(1).Measurand, wxS("Peak"));
        EXPECT_FALSE(window->GetNumericMeasEntity(1).DutyCycleEnabled);
    }
}

TEST_F(MeasConfigDialogTest, ResetInWattTakesTheCurrentValueUnconvertedAndApplies)
{
    SetCarrier("100001", 1e-3);
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    Command(ID_MENU_START);
    ASSERT_TRUE(WaitForValues(window, 0, 2));
    MeasDlg* dialog = OpenMeasDialog(window);
    ASSERT_NE(dialog, nullptr);
    Choose(dialog, MeasDlg::ID_ABS_UNIT, wxS("W"));
    Check(dialog, MeasDlg::ID_RELATIVE, true);
    ASSERT_TRUE(IsEnabled(dialog, MeasDlg::ID_RESET));
    Command(ID_MENU_STOP);
    const double current = window->GetDisplay()->GetCurrentValue(0);
    Press(dialog, MeasDlg::ID_RESET);
    DispatchPendingEvents();
    EXPECT_NEAR(current, 1e-3, 1e-4);
    // Taken in W as it is (the apply reads the field again, to the
    // field's resolution).
    EXPECT_NEAR(dialog->GetCopy(0).AbsChRef / current, 1.0, 1e-3);
    // The queued Apply handed the whole dialog over.
    EXPECT_DOUBLE_EQ(window->GetNumericMeasEntity(0).AbsChRef, dialog->GetCopy(0).AbsChRef);
    EXPECT_EQ(window->GetNumericMeasEntity(0).AbsUnit, wxS("W"));
    EXPECT_TRUE(window->GetNumericMeasEntity(0).RelativeChecked);
    EXPECT_FALSE(IsEnabled(dialog, wxID_APPLY));
}

TEST_F(MeasConfigDialogTest, AutomaticAveragingReachesTheSensorWithTheChannelsFilterSettings)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    Command(ID_MENU_START);
    ASSERT_TRUE(Channel("A")->RunState.Running);
    MeasDlg* dialog = OpenMeasDialog(window);
    ASSERT_NE(dialog, nullptr);
    Check(dialog, MeasDlg::ID_AUTO, false);

    struct SCase
    {
        bool fixedNoise;
        double maxTime;
        double noise;
        const char* expected;
    };
    const SCase cases[] = {
        {true, 8.0, 0.02,
         "SENS:AVER:COUN:AUTO ON\nSENS:AVER:COUN:AUTO:TYPE NSR\nSENS:AVER:COUN:AUTO:MTIM 8\n"
         "SENS:AVER:COUN:AUTO:NSR 0.02\n"},
        {false, 2.5, 0.02,
         "SENS:AVER:COUN:AUTO ON\nSENS:AVER:COUN:AUTO:TYPE RES\nSENS:AVER:COUN:AUTO:MTIM 2.5\n"
         "SENS:AVER:COUN:AUTO:RES 3\n"},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.expected);
        CAveragingFilterSettings& filter = Channel("A")->Settings.AveragingFilter;
        filter.NormalOrFixed = testCase.fixedNoise;
        filter.MaxTime = testCase.maxTime;
        filter.FixedNoiseContent = testCase.noise;
        Check(dialog, MeasDlg::ID_AUTO, false);
        ASSERT_TRUE(WaitUntil([] { return CountInLog("100001", "SENS:AVER:COUN:AUTO OFF") >= 1; }))
            << CommandLog("100001");
        KylSimClearCommandLog("100001");
        Check(dialog, MeasDlg::ID_AUTO, true);
        // The commands travel through the driver's communication thread.
        EXPECT_TRUE(WaitUntil([&] {
            const std::string log = CommandLog("100001");
            return log.find(testCase.expected) != std::string::npos;
        })) << CommandLog("100001");
    }
    Press(dialog, wxID_CANCEL);
    DispatchPendingEvents();
    Command(ID_MENU_STOP);
}
