// The continuous and burst windows read ordinary levels right against the
// simulated sensors: readings far below the sensors' largest power keep
// their value and digits in dBm and in W. (Where the floor sets in, far
// below what the simulated sensors' noise lets them read, is covered by the
// format's own table.)
#include "NumericalWindowFixture.h"

#include "MeasWindowFactory.h"

#include <cmath>

using namespace HvTest;

namespace
{
class NumericReadoutLevelsTest : public CNumericalWindowTest
{
protected:
    static void SetPulse(const char* serial, double onWatt, double offWatt, double duty)
    {
        KylSimSignal signal{};
        signal.pulsePowerW = onWatt;
        signal.offPowerW = offWatt;
        signal.periodS = 1e-3;
        signal.dutyCycle = duty;
        ASSERT_EQ(KylSimSetSignal(serial, &signal), KYL_SUCCESS);
    }
    // Opens a window of the kind measuring A alone in the unit.
    CUIContinuousNumericalFrame* OpenOnA(int menuId, const wxString& unit)
    {
        CUIContinuousNumericalFrame* window = OpenFromMenu(menuId);
        if (!window)
            return nullptr;
        CUIContinuousNumericalMeasDlgEntity entities[4];
        entities[0].SelectedChannel = wxS("A");
        entities[0].IsSelected = entities[0].View = true;
        entities[0].AbsUnit = unit;
        entities[0].AbsUnitIndex = AbsUnitToIndex(unit);
        window->GetEntitySet()->ApplyMeasEntities(entities);
        return window;
    }
    static wxString UnitText(CUIContinuousNumericalFrame* window)
    {
        CUIContinuousNumericDisplayDCPanel* panel = Panel(window, 0);
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "test", __LINE__);
        return panel->GetUnitText();
    }
    static int Decimals(const wxString& text)
    {
        const int point = text.Find(wxS('.'));
        return point == wxNOT_FOUND ? 0 : static_cast<int>(text.length()) - point - 1;
    }
    // Waits until panel 0 shows `expected` (within the tolerance) in the
    // unit with the number of decimals.
    ::testing::AssertionResult Reads(CUIContinuousNumericalFrame* window, double expected, double tolerance,
                                     const wxString& unit, int decimals)
    {
        const bool shown = WaitUntil(
            [&] {
                return std::fabs(ShownNumber(window, 0) - expected) <= tolerance && UnitText(window) == unit &&
                       Decimals(ValueText(window, 0)) == decimals;
            },
            std::chrono::seconds(30));
        if (shown)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "shows \"" << ValueText(window, 0) << "\" \"" << UnitText(window)
                                             << "\"";
    }
};
} // namespace

TEST_F(NumericReadoutLevelsTest, ContinuousWindowReadsLevelsWellBelowMinusTenDbm)
{
    SetCarrier("100001", 1e-5);
    CUIContinuousNumericalFrame* window = OpenOnA(ID_MENU_CONTINUOUS_WINDOW, wxS("dBm"));
    ASSERT_NE(window, nullptr);
    Command(ID_MENU_START);
    EXPECT_TRUE(Reads(window, -20.0, 0.05, wxS("dBm"), 2));

    // The average of a -10/-30 dBm pulse at half duty: 50.5 uW.
    SetPulse("100001", 1e-4, 1e-6, 0.5);
    EXPECT_TRUE(Reads(window, -12.97, 0.05, wxS("dBm"), 2));
    // At -70 dBm, the sensor's lower limit, nothing is floored either.
    SetCarrier("100001", 1e-10);
    EXPECT_TRUE(Reads(window, -70.0, 0.05, wxS("dBm"), 2));
    Command(ID_MENU_STOP);
}

TEST_F(NumericReadoutLevelsTest, ContinuousWindowReadsSmallPowersInWattWithTheirPrefix)
{
    SetPulse("100001", 1e-4, 1e-6, 0.5);
    CUIContinuousNumericalFrame* window = OpenOnA(ID_MENU_CONTINUOUS_WINDOW, wxS("W"));
    ASSERT_NE(window, nullptr);
    Command(ID_MENU_START);
    EXPECT_TRUE(Reads(window, 50.5, 0.05, wxS("uW"), 1));
    // The sensor's own noise adds a few pW.
    SetCarrier("100001", 1e-9);
    EXPECT_TRUE(Reads(window, 1.0, 0.05, wxS("nW"), 3));
    Command(ID_MENU_STOP);
}

TEST_F(NumericReadoutLevelsTest, BurstWindowReadsTheMinusTenDbmPulseSizedByTheSensorsLowerLimit)
{
    SetCarrier("100001", 1e-4, 0.25);
    CUIContinuousNumericalFrame* window = OpenOnA(ID_MENU_BURST_AVERAGE_WINDOW, wxS("dBm"));
    ASSERT_NE(window, nullptr);
    Command(ID_MENU_START);
    EXPECT_TRUE(Reads(window, -10.0, 0.05, wxS("dBm"), 2));
    Command(ID_MENU_STOP);

    // The format is sized by the sensor's lower limit, not its largest
    // power: the range entry's lower end (1 pW for the simulated sensors).
    EXPECT_NEAR(window->GetDisplay()->GetChannelPowerLevel(wxS("A")), 1e-12, 1e-15);
    EXPECT_LT(window->GetDisplay()->GetChannelPowerLevel(wxS("A")), Channel("A")->MaxPower);
}
