// The power-scale limits of the trace window per Y unit.
#include "TracePowerLimits.h"
#include "UITraceDiagDlgEntity.h"

#include <gtest/gtest.h>

// Runs tables of reference powers and per-division values through the limit functions and compares
// what comes back. The reference power is the lower line and the upper line lies ten divisions
// above it, so the highest reference allowed depends on the value per division. The functions
// change their arguments in place, which is why each row is copied into local variables before the
// call.
TEST(TracePowerLimits, ReferencePowerIsHeldSoThatBothLinesStayInside)
{
    struct SCase
    {
        const wxChar* unit;
        bool relative;
        double value;
        double perDivision;
        double expected;
        double expectedPerDivision;
    };
    // For dBuV the upper line stops at 247, so 240 at 1 per division drops to 247 - 10 = 237.
    // Relative watts end at 100: 80 + 50 is too high and gives 100 - 50 = 50. A unit without
    // limits keeps both numbers, however large.
    const SCase cases[] = {
        {DiagramUnitDbm, false, -200.0, 10.0, -160.0, 10.0},
        {DiagramUnitDbm, false, 135.0, 10.0, 40.0, 10.0},
        {DiagramUnitDbm, false, 0.0, 40.0, -160.0, 30.0}, // per division clamped first; top 300 > 140
        {DiagramUnitDbuv, false, -60.0, 1.0, -53.0, 1.0},
        {DiagramUnitDbuv, false, 240.0, 1.0, 237.0, 1.0},
        {DiagramUnitWatt, true, -1.0, 5.0, 0.0, 5.0},
        {DiagramUnitWatt, true, 80.0, 5.0, 50.0, 5.0},
        {DiagramUnitWatt, false, 2e9, 1.0, 1e9 - 10.0, 1.0},
        {wxS("other"), false, 1e12, 1e12, 1e12, 1e12},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(wxString(c.unit) + wxString::Format(" %g", c.value));
        double value = c.value;
        double perDivision = c.perDivision;
        LimitReferencePower(value, perDivision, 10, c.unit, c.relative);
        EXPECT_DOUBLE_EQ(value, c.expected);
        EXPECT_DOUBLE_EQ(perDivision, c.expectedPerDivision);
    }
}

TEST(TracePowerLimits, PerDivisionClampsAndChecksByUnit)
{
    struct SCase
    {
        const wxChar* unit;
        bool relative;
        double value;
        double expected;
        bool changed;
    };
    // A value exactly on a limit counts as inside: 0.009 dBm and 30 dBuV come back unchanged with
    // false. Watts have two ranges, 2e-10 to 2e8 when absolute and 0.01 to 10 when relative.
    const SCase cases[] = {
        {DiagramUnitDbm, false, 0.005, 0.009, true},  {DiagramUnitDbm, false, 40.0, 30.0, true},
        {DiagramUnitDbm, false, 0.009, 0.009, false}, {DiagramUnitDbuv, false, 30.0, 30.0, false},
        {DiagramUnitWatt, false, 1e-11, 2e-10, true}, {DiagramUnitWatt, false, 3e8, 2e8, true},
        {DiagramUnitWatt, true, 0.001, 0.01, true},   {DiagramUnitWatt, true, 11.0, 10.0, true},
        {wxS("1"), false, 1e-20, 1e-20, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(wxString(c.unit) + wxString::Format(" %g", c.value));
        double value = c.value;
        EXPECT_EQ(ClampPowerPerDiv(value, c.unit, c.relative), c.changed);
        EXPECT_DOUBLE_EQ(value, c.expected);
    }
    EXPECT_EQ(CheckPowerPerDiv(0.008, DiagramUnitDbm, false), TRACE_POWER_PER_DIV_TOO_SMALL);
    EXPECT_EQ(CheckPowerPerDiv(0.009, DiagramUnitDbm, false), TRACE_POWER_OK);
    // The relative flag alone decides here: 100.5 is over the relative ceiling but well within the
    // absolute one.
    EXPECT_EQ(CheckUpperPowerValue(100.5, DiagramUnitWatt, true), TRACE_POWER_TOO_HIGH);
    EXPECT_EQ(CheckUpperPowerValue(100.5, DiagramUnitWatt, false), TRACE_POWER_OK);
    EXPECT_EQ(CheckLowerPowerValue(-161, DiagramUnitDbm, false), TRACE_POWER_TOO_LOW);
    EXPECT_EQ(CheckLowerPowerValue(-1e12, wxS("1"), false), TRACE_POWER_OK);
}
