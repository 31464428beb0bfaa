#include "NumericResultFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

TEST(NumericResultFormatTest, WattReadoutPicksPrefixAndDecimalsFromTheMantissa)
{
    struct SCase
    {
        int resolution;
        double value;
        int exponent;
        int decimals;
        const char* text;
        const char* unit;
    };
    // Fresh objects: the field is d + 5 wide with d decimals.
    const SCase cases[] = {
        {3, 0.0123, -3, 2, "  12.30", "mW"},
        {3, 1.234, 0, 3, "   1.234", " W"},
        {3, 123.4, 0, 1, " 123.4", " W"},
        {3, 250e3, 6, 3, "   0.250", "MW"},
        {4, 0.0123, -3, 3, "  12.300", "mW"},
        {2, 0.0123, -3, 1, "  12.3", "mW"},
        // The resolution counts as at least 2 for the decimals.
        {1, 0.0123, -3, 1, "  12.3", "mW"},
        {3, -5e-9, -9, 3, "  -5.000", "nW"},
        // Zero goes down to femto; the initial power of 1e-15 W leaves one
        // decimal worth showing there.
        {3, 0, -15, 1, "   0.0", "fW"},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << testCase.value << " res " << testCase.resolution);
        CNumericResultFormat format;
        format.SetResolution(testCase.resolution);
        format.SetValue(testCase.value);
        EXPECT_EQ(format.GetExponent(), testCase.exponent);
        EXPECT_EQ(format.GetDecimals(), testCase.decimals);
        wxString text;
        wxString unit;
        format.FormatWatt(text, unit);
        EXPECT_EQ(text, wxString(testCase.text));
        EXPECT_EQ(unit, wxString(testCase.unit));
    }
}

TEST(NumericResultFormatTest, PrefixAndDecimalsHoldNearABoundary)
{
    struct SCase
    {
        double previous;
        double value;
        int exponent;
        int decimals;
    };
    const SCase cases[] = {
        // A value that had "m" keeps it down to a mantissa of 0.18.
        {0.5e-3, 1.9e-4, -3, 3},
        {0.5e-3, 1.7e-4, -6, 1},
        // Without that history the same value takes "u".
        {std::numeric_limits<double>::quiet_NaN(), 1.9e-4, -6, 1},
        // Decades run 0.2..2, 2..20, 20..200: a mantissa from the 20s keeps
        // its decimals down to 18, one from the 2s down to 1.8.
        {25e-3, 19e-3, -3, 1},
        {25e-3, 17e-3, -3, 2},
        {2.5, 1.9, 0, 2},
        {2.5, 1.7, 0, 3},
        // The first value of a fresh object compares with nothing.
        {std::numeric_limits<double>::quiet_NaN(), 1.9, 0, 3},
        {std::numeric_limits<double>::quiet_NaN(), 19e-3, -3, 2},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << testCase.previous << " then " << testCase.value);
        CNumericResultFormat format;
        if (!std::isnan(testCase.previous))
            format.SetValue(testCase.previous);
        format.SetValue(testCase.value);
        EXPECT_EQ(format.GetExponent(), testCase.exponent);
        EXPECT_EQ(format.GetDecimals(), testCase.decimals);
    }
}

TEST(NumericResultFormatTest, PowerSetsTheReadoutLevels)
{
    struct SCase
    {
        double power;
        double dbm;
        double dbw;
        double dbuv;
    };
    const SCase cases[] = {
        {1e-3, -40, -70, 70},
        {-1e-3, -40, -70, 70},
        {1e-6, -70, -100, 40},
        // 0 W counts as 1e-32 W.
        {0, -330, -360, -220},
        // A level that rounds to 0 becomes -10.
        {5.0119, -10, -40, 110},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.power);
        CNumericResultFormat format;
        format.SetPowerValue(testCase.power);
        EXPECT_DOUBLE_EQ(format.GetDbmLevel(), testCase.dbm);
        EXPECT_DOUBLE_EQ(format.GetDbwLevel(), testCase.dbw);
        EXPECT_DOUBLE_EQ(format.GetDbuvLevel(), testCase.dbuv);
    }

    // A power that is not finite leaves the levels of the last real one.
    CNumericResultFormat format;
    format.SetPowerValue(1e-3);
    format.SetPowerValue(std::numeric_limits<double>::quiet_NaN());
    format.SetPowerValue(std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(format.GetDbmLevel(), -40);
    format.SetValue(0.0123);
    EXPECT_EQ(format.GetDecimals(), 1);
}

TEST(NumericResultFormatTest, PowerLimitsTheDigitsWorthShowing)
{
    struct SCase
    {
        double power;
        int resolution;
        double value;
        const char* text;
        const char* unit;
    };
    const SCase cases[] = {
        // At 1 mW nothing below 1e-4 W is shown (1e-5 W at resolution 4).
        {1e-3, 3, 0.0123, "  12.3", "mW"},
        {1e-3, 4, 0.0123, "  12.30", "mW"},
        // At 1 W a nanowatt value stays in watts and shows as zero.
        {1, 3, 1e-9, "   0.0", " W"},
        {1, 3, -1e-9, "   0.0", " W"},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << testCase.value << " at " << testCase.power);
        CNumericResultFormat format;
        format.SetResolution(testCase.resolution);
        format.SetPowerValue(testCase.power);
        format.SetValue(testCase.value);
        wxString text;
        wxString unit;
        format.FormatWatt(text, unit);
        EXPECT_EQ(text, wxString(testCase.text));
        EXPECT_EQ(unit, wxString(testCase.unit));
    }

    // The resolution is clamped to 1..4 and takes effect with the next value.
    CNumericResultFormat format;
    format.SetResolution(9);
    EXPECT_EQ(format.GetResolution(), 4);
    format.SetResolution(0);
    EXPECT_EQ(format.GetResolution(), 1);
}

TEST(NumericResultFormatTest, LogarithmicReadoutsStopAtTheirLevel)
{
    struct SCase
    {
        double power;
        double value;
        const char* dbm;
        const char* dbuv;
        const char* db;
    };
    const SCase cases[] = {
        {1e-3, 1e-3, "   0.00", " 106.99", " -30.00"},
        {1e-3, 2e-3, "   3.01", " 110.00", " -26.99"},
        // Far below the power the readouts hold just above their levels; dB
        // has no level.
        {1e-3, 1e-12, " -39.99", "  69.99", "-120.00"},
        // A zero value reads the power instead.
        {1e-3, 0, "   0.00", " 106.99", " -30.00"},
        // Levels are moved towards zero by the last digit.
        {100, 1e-12, "   9.99", " 119.99", "-120.00"},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << testCase.value << " at " << testCase.power);
        CNumericResultFormat format;
        format.SetPowerValue(testCase.power);
        format.SetValue(testCase.value);
        wxString text;
        wxString unit;
        format.FormatDbm(text, unit);
        EXPECT_EQ(text, wxString(testCase.dbm));
        EXPECT_EQ(unit, wxString("dBm"));
        format.FormatDbuv(text, unit);
        EXPECT_EQ(text, wxString(testCase.dbuv));
        EXPECT_EQ(unit, wxString("dBuV"));
        format.FormatDb(text, unit);
        EXPECT_EQ(text, wxString(testCase.db));
        EXPECT_EQ(unit, wxString("dB"));
    }
}

TEST(NumericResultFormatTest, RatioAndNumberReadouts)
{
    struct SCase
    {
        int resolution;
        double value;
        const char* ratio;
        const char* number;
    };
    const SCase cases[] = {
        {3, 0.5, "    0.5", "   0.500"},     {3, 12.345, "     12", "  12.345"},
        {3, 0.0005, "    0.0", "5.000e-04"}, {4, -0.00005, "   0.00", "-5.0000e-05"},
        {3, 1000, "---", "1000.000"},        {3, -1000, "---", "-1000.000"},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << testCase.value << " res " << testCase.resolution);
        CNumericResultFormat format;
        format.SetResolution(testCase.resolution);
        format.SetValue(testCase.value);
        wxString text;
        wxString unit;
        format.FormatRatio(text, unit);
        EXPECT_EQ(text, wxString(testCase.ratio));
        EXPECT_EQ(unit, wxString("%"));
        format.FormatNumber(text);
        EXPECT_EQ(text, wxString(testCase.number));
    }
}

TEST(NumericResultFormatTest, ZeroReadsWithoutMinusSign)
{
    CNumericResultFormat format;
    wxString text;
    wxString unit;

    // 10·log10(0.99977) is -0.000998 dB, shown as zero.
    format.SetValue(0.99977);
    format.FormatDb(text, unit);
    EXPECT_EQ(text, wxString("   0.00"));

    format.SetValue(-0.0001);
    format.FormatRatio(text, unit);
    EXPECT_EQ(text, wxString("    0.0"));

    // A value below 1e-32 counts as zero, but only the number's sign goes:
    // its exponent keeps its minus.
    format.SetValue(-1e-40);
    format.FormatNumber(text);
    EXPECT_EQ(text, wxString(" 1.000e-40"));
}

TEST(NumericResultFormatTest, EngineeringPrefixes)
{
    const std::pair<int, const char*> cases[] = {
        {12, "T"}, {9, "G"},   {6, "M"},   {3, "k"},   {0, " "},  {-3, "m"},  {-6, "u"},
        {-9, "n"}, {-12, "p"}, {-15, "f"}, {-18, "a"}, {15, "?"}, {-21, "?"},
    };
    for (const auto& [exponent, prefix] : cases)
    {
        wxString text;
        CNumericResultFormat::FormatEngineering(text, exponent);
        EXPECT_EQ(text, wxString(prefix)) << exponent;
    }
}

// The panel sizes its format by the sensor's lower measuring limit; every
// reading from that limit up keeps its value and its digits, and only a
// reading far below it meets the floor.
TEST(NumericResultFormatTest, ReadoutsSizedByTheLowerMeasuringLimitKeepEveryReadingAboveIt)
{
    struct SCase
    {
        double lowerLimit;
        double value;
        bool dbm;
        const char* text;
        const char* unit;
    };
    const SCase cases[] = {
        {1e-10, 1e-5, true, "-20.00", "dBm"},
        {1e-10, 1e-10, true, "-70.00", "dBm"},
        {1e-10, std::pow(10.0, -12.97 / 10) * 1e-3, true, "-12.97", "dBm"},
        {1e-10, 0.1, true, "20.00", "dBm"},
        {1e-10, 50.5e-6, false, "50.5", "uW"},
        {1e-10, 1e-9, false, "1.00", "nW"},
        {1e-12, 1e-9, false, "1.000", "nW"},
        {1e-10, 0.1, false, "100.0", "mW"},
        // Far below the limit the floor holds: 37 dB under it, rounded to tens.
        {1e-10, 1e-16, true, "-109.99", "dBm"},
        {1e-12, 1e-17, true, "-129.99", "dBm"},
        // What a largest power of 0.2 W did to the same readings.
        {0.2, 1e-5, true, "-9.99", "dBm"},
        {0.2, 50.5e-6, false, "0.00", " W"},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << testCase.value << " W, limit " << testCase.lowerLimit);
        CNumericResultFormat format;
        format.SetResolution(3);
        format.SetPowerValue(testCase.lowerLimit);
        // Twice, as the readout settles on its second value.
        format.SetValue(testCase.value);
        format.SetValue(testCase.value);
        wxString text;
        wxString unit;
        if (testCase.dbm)
            format.FormatDbm(text, unit);
        else
            format.FormatWatt(text, unit);
        EXPECT_EQ(text.Strip(wxString::both), wxString(testCase.text));
        EXPECT_EQ(unit, wxString(testCase.unit));
    }
}

TEST(NumericResultFormatTest, ResolutionStepsOfTheUsersResolution)
{
    const std::pair<int, double> steps[] = {{1, 1.0}, {2, 0.1}, {3, 0.01}, {4, 0.001}, {0, 0.01}, {7, 0.01}};
    for (const auto& step : steps)
        EXPECT_EQ(ResolutionStep(step.first), step.second) << step.first;
}
