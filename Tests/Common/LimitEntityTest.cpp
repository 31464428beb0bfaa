// Limits of the numerical results: entry in any unit of a pair, stored in W
// or as a linear ratio, strict checks, texts in the unit asked for.
#include "NumericalEntities.h"

#include "UIValueFormatter.h"

#include <gtest/gtest.h>

namespace
{
wxString Formatted(const wxString& unit, double value)
{
    CUIValueFormatter formatter;
    wxString text;
    formatter.FormatValueMilli(unit, value, text);
    return text;
}
} // namespace

TEST(LimitEntityTest, LimitsAreStoredInWattOrAsARatioWhateverUnitTheyWereEnteredIn)
{
    struct SCase
    {
        const wchar_t* Unit;
        double Entered;
        double Absolute;
        double Relative;
    };
    const SCase cases[] = {
        {L"dBm", 10.0, 1e-2, 1.2},         {L"dBuV", 106.99, 1e-3, 1.2}, {L"W", 0.5, 0.5, 1.2},
        {L"dB", 3.0, 0.01, 1.9952623149688795}, {L"%", 20.0, 0.01, 1.2}, {L"\u0394%", -50.0, 0.01, 0.5},
        {L"1", 3.5, 0.01, 3.5},            {L"furlong", 7.0, 0.01, 1.2},
    };
    for (const SCase& c : cases)
    {
        CUILimitEntity limits;
        limits.SetUpperLimit(c.Entered, c.Unit);
        double absolute = 0.0;
        double relative = 0.0;
        EXPECT_FALSE(limits.GetUpperLimits(&absolute, &relative));
        EXPECT_NEAR(absolute, c.Absolute, 1e-12) << c.Unit;
        EXPECT_NEAR(relative, c.Relative, 1e-12) << c.Unit;
        // The lower pair is untouched.
        limits.GetLowerLimits(&absolute, &relative);
        EXPECT_DOUBLE_EQ(absolute, 1e-5);
        EXPECT_DOUBLE_EQ(relative, 0.8);
    }
}

TEST(LimitEntityTest, ChecksAreStrictAndTheBeepOnlyComesWithAFailedLimit)
{
    CUILimitEntity limits;
    limits.SetUpperLimitOn(true);
    EXPECT_EQ(limits.CheckLimits(0.01, wxS("W")), 0);
    EXPECT_EQ(limits.CheckLimits(0.011, wxS("W")), 1);
    EXPECT_EQ(limits.LimitState, 1);
    limits.SetWarningBeep(true);
    EXPECT_EQ(limits.CheckLimits(0.011, wxS("W")), 9);
    // 20 dBm is 0.1 W, above the upper limit; 1.3 in "1" is above 1.2.
    EXPECT_EQ(limits.CheckLimits(20.0, wxS("dBm")), 9);
    EXPECT_EQ(limits.CheckLimits(1.3, wxS("1")), 9);

    limits.SetLowerLimitOn(true);
    // Both failed (lower above upper): both bits.
    limits.SetLowerLimit(1.0, wxS("W"));
    EXPECT_EQ(limits.CheckLimits(0.5, wxS("W")), 1 + 2 + 8);
    // A unit outside both pairs never fails, beep or not.
    EXPECT_EQ(limits.CheckLimits(1e9, wxS("furlong")), 0);

    CUILimitEntity off;
    off.SetWarningBeep(true);
    EXPECT_EQ(off.CheckLimits(1e9, wxS("W")), 0);
}

TEST(LimitEntityTest, TextsShowTheLimitOfTheUnitsPair)
{
    const CUILimitEntity limits;
    EXPECT_EQ(limits.GetLowerLimitText(wxS("dBm")), Formatted(wxS("dBm"), -20.0));
    EXPECT_EQ(limits.GetUpperLimitText(wxS("%")), Formatted(wxS("%"), 20.0));
    EXPECT_EQ(limits.GetUpperLimitText(wxS("W")), Formatted(wxS("W"), 0.01));
    EXPECT_EQ(limits.GetUpperLimitText(wxS("dB")), Formatted(wxS("dB"), 0.7918124604762482));
    EXPECT_EQ(limits.GetUpperLimitText(wxS("furlong")), Formatted(wxS("furlong"), 0.0));
}
