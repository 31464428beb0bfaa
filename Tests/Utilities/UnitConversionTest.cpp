/*
 * Checks the power and ratio conversions against tables of known values, then sends numbers there
 * and back through each inverse pair. The tables also pin down zero, negative and very small
 * input, where a plain logarithm would give no finite result.
 */
#include "UnitConversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The tolerance is 1e-9 relative to the expected value once that exceeds 1 in magnitude, and 1e-9
// absolute below it. An expected 0 would otherwise demand an exact match.
void ExpectClose(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}
} // namespace

TEST(UnitConversionTest, PowerConversions)
{
    // The floors agree across the scales: 0 W gives -320 dBW, which is -290 dBm after adding 30,
    // and -183.01 dBuV after adding 106.99 to that.
    const struct
    {
        double (*convert)(double);
        double input;
        double expected;
        const char* what;
    } cases[] = {
        {ConvertWattToDbm, 1e-3, 0.0, "W->dBm 1 mW"},
        {ConvertWattToDbm, 1.0, 30.0, "W->dBm 1 W"},
        {ConvertWattToDbm, 0.0, -290.0, "W->dBm 0"},
        {ConvertWattToDbm, -1e-3, 0.0, "W->dBm magnitude"},
        {ConvertWattToDbm, 1e-40, -290.0, "W->dBm below floor"},
        {ConvertWattToDbw, 1.0, 0.0, "W->dBW 1 W"},
        {ConvertWattToDbw, 0.0, -320.0, "W->dBW 0"},
        {ConvertWattToDbuv, 1e-3, 106.99, "W->dBuV 1 mW"},
        {ConvertWattToDbuv, 0.0, -183.01, "W->dBuV 0"},
        {ConvertDbmToWatt, 0.0, 1e-3, "dBm->W 0"},
        {ConvertDbmToWatt, 30.0, 1.0, "dBm->W 30"},
        {ConvertDbmToWatt, -290.0, 1e-32, "dBm->W floor"},
        {ConvertDbwToWatt, 0.0, 1.0, "dBW->W 0"},
        {ConvertDbwToWatt, -30.0, 1e-3, "dBW->W -30"},
        {ConvertDbuvToWatt, 106.99, 1e-3, "dBuV->W"},
        {ConvertDbmToDbuv, 0.0, 106.99, "dBm->dBuV"},
        {ConvertDbmToDbuv, -20.0, 86.99, "dBm->dBuV -20"},
        {ConvertDbuvToDbm, 106.99, 0.0, "dBuV->dBm"},
    };
    for (const auto& c : cases)
        ExpectClose(c.convert(c.input), c.expected, c.what);
}

TEST(UnitConversionTest, RatioConversions)
{
    // The decibel rows are power ratios, so 20 dB is a factor of 100. Percent is the deviation
    // from 1: 0.9 gives (0.9 - 1) * 100 = -10, and -1.5 counts as 1.5 and gives 50.
    const struct
    {
        double (*convert)(double);
        double input;
        double expected;
        const char* what;
    } cases[] = {
        {ConvertDbToLinear, 0.0, 1.0, "dB->1 0"},
        {ConvertDbToLinear, 20.0, 100.0, "dB->1 20"},
        {ConvertDbToLinear, -3.0, 0.50118723362727, "dB->1 -3"},
        {ConvertLinearToDb, 100.0, 20.0, "1->dB 100"},
        {ConvertLinearToDb, -100.0, 20.0, "1->dB magnitude"},
        {ConvertLinearToDb, 0.0, -320.0, "1->dB 0"},
        {ConvertLinearToPercent, 0.9, -10.0, "1->% 0.9"},
        {ConvertLinearToPercent, -1.5, 50.0, "1->% magnitude"},
        {ConvertPercentToLinear, -10.0, 0.9, "%->1 -10"},
        {ConvertPercentToLinear, 0.0, 1.0, "%->1 0"},
    };
    for (const auto& c : cases)
        ExpectClose(c.convert(c.input), c.expected, c.what);
}

TEST(UnitConversionTest, PowerConversionsRoundTrip)
{
    // The same numbers serve as dBm, dBW and dB in turn. They stay far above the floors, where the
    // way back would no longer return the input.
    for (double dbm : {-120.0, -63.5, -0.25, 0.0, 17.0, 44.0})
    {
        ExpectClose(ConvertWattToDbm(ConvertDbmToWatt(dbm)), dbm, "dBm");
        ExpectClose(ConvertWattToDbw(ConvertDbwToWatt(dbm)), dbm, "dBW");
        // Adding 106.99 keeps the power the same as in the dBm line: -120 dBm becomes -13.01 dBuV.
        ExpectClose(ConvertWattToDbuv(ConvertDbuvToWatt(dbm + 106.99)), dbm + 106.99, "dBuV");
        ExpectClose(ConvertDbuvToDbm(ConvertDbmToDbuv(dbm)), dbm, "dBm<->dBuV");
        ExpectClose(ConvertLinearToDb(ConvertDbToLinear(dbm)), dbm, "dB");
    }
}
