/*
 * Checks how the validation classes for power, time, frequency and unitless fields turn typed text
 * into values and values into text. The parsers return true when they refuse a text and deliver
 * the value through a reference, so ExpectParses compares both. The formatting tests run tables of
 * values and compare the texts, with most attention to rounding at a prefix boundary and to values
 * outside the available units. No state is passed between tests, as each creates its own
 * validation objects.
 */
#include "UIFrequencyValidation.h"
#include "UIPowerValidation.h"
#include "UITimeValidation.h"
#include "UIUnitlessValidation.h"

#include <gtest/gtest.h>

namespace
{
// The value is what the output holds after the call, also for a refused text.
struct SEntryCase
{
    const char* text;
    bool rejected;
    double value;
};

// Every parser leaves -1 alone only when it must not touch its output.
template <typename Parse> void ExpectParses(std::initializer_list<SEntryCase> cases, Parse parse)
{
    // The parser is a template parameter, so each test can pass a lambda that binds its object
    // and, for power, the mode.
    for (const SEntryCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << "'" << testCase.text << "'");
        // A refused text sets the output to 0 in these tables. The one exception is an empty text
        // in GetDoubleValue, which keeps this -1.
        double value = -1;
        EXPECT_EQ(parse(wxString(testCase.text), value), testCase.rejected);
        EXPECT_DOUBLE_EQ(value, testCase.value);
    }
}

// Texts that are no finite number, in every parser's eyes.
const char* const NON_FINITE_TEXTS[] = {"inf", "-inf", "infinity", "nan", "-nan", "1e999", "-1e999"};
} // namespace

TEST(ValueEntryValidationTest, ParsePowerInWattMode)
{
    CUIPowerValidation validation;
    // Letter case matters only for "m": "5 Mw" is 5e6 and "5 mw" is 0.005, whatever the case of
    // the "w". Other prefixes work in both cases, so "7 FW" is 7e-15. A bare prefix is enough, and
    // a bare number is in watts. Decibel units are refused in this mode.
    ExpectParses(
        {
            {"5 mW", false, 0.005},
            {"5 MW", false, 5e6},
            {"5 Mw", false, 5e6},
            {"5 mw", false, 0.005},
            {"5 M", false, 5e6},
            {"5 m", false, 0.005},
            {" 2,5 kW ", false, 2500},
            {"1.5e3 uW", false, 0.0015},
            {"3 G", false, 3e9},
            {"7 pw", false, 7e-12},
            {"7 FW", false, 7e-15},
            {"5", false, 5},
            {"5 watt", false, 5},
            // A unit without its number is no power.
            {"mW", true, 0},
            {"-3 dBm", true, 0},
            {"-3 DB", true, 0},
            {"5 V", true, 0},
            {"", true, 0},
        },
        [&](const wxString& text, double& value) { return validation.ParsePower("Watt, 1", text, value); });
}

TEST(ValueEntryValidationTest, ParsePowerInLogarithmicModes)
{
    CUIPowerValidation validation;
    // A unit that belongs to another mode is refused, as with "2 W" or "2 DBUV". Letters that name
    // no known unit are ignored, so "-3 xyz" still reads as -3.
    ExpectParses(
        {
            {"-3 dBm", false, -3},
            {"-3", false, -3},
            {"-3 xyz", false, -3},
            {"-3,5 dB", false, -3.5},
            {"2 W", true, 0},
            {"2 watt", true, 0},
            {"2 DBUV", true, 0},
            // The number itself must be there.
            {"abc", true, 0},
            {"dBm", true, 0},
            {"- 3", true, 0},
            {"", true, 0},
        },
        [&](const wxString& text, double& value) { return validation.ParsePower("dBm, dB", text, value); });
    // The plain dB is accepted in both logarithmic modes, but dBm and dBuV exclude each other,
    // because the same number means a different power in each.
    ExpectParses({{"40 dBuV", false, 40}, {"40 dB", false, 40}, {"40 dBm", true, 0}, {"40 w", true, 0}},
                 [&](const wxString& text, double& value)
                 { return validation.ParsePower("dBuV, dB", text, value); });
    // Modes are compared exactly.
    ExpectParses({{"5", true, 0}}, [&](const wxString& text, double& value)
                 { return validation.ParsePower("dbm, db", text, value); });
}

TEST(ValueEntryValidationTest, EveryParserRejectsNonFiniteText)
{
    CUIPowerValidation power;
    CUITimeValidation time;
    CUIFrequencyValidation frequency;
    CUIUnitlessValidation unitless;
    // The list mixes words and numbers such as "1e999", which are well formed but too large for a
    // double. Both must end as a refusal with 0, so that no infinity reaches a caller.
    for (const char* text : NON_FINITE_TEXTS)
    {
        SCOPED_TRACE(text);
        // The mode selects a different set of units in ParsePower, so each one is tried with the
        // same texts.
        for (const char* mode : {"Watt, 1", "dBm, dB", "dBuV, dB"})
        {
            double value = -1;
            EXPECT_TRUE(power.ParsePower(mode, text, value)) << mode;
            EXPECT_EQ(value, 0) << mode;
        }
        double value = -1;
        EXPECT_TRUE(time.ParseTime(text, value));
        EXPECT_EQ(value, 0);
        // Set back before each parser; otherwise the 0 written by the previous one would pass for
        // its own.
        value = -1;
        EXPECT_TRUE(frequency.ParseFrequency(text, value));
        EXPECT_EQ(value, 0);
        value = -1;
        EXPECT_TRUE(unitless.GetDoubleValue(text, value));
        EXPECT_EQ(value, 0);
    }
    // Finite number, overflowing unit factor.
    double value = -1;
    // The numbers fit a double but the products do not: 1e300 * 1e9 is 1e309, and 1e303 * 1e9 is
    // 1e312. The check therefore has to come after the scaling.
    EXPECT_TRUE(power.ParsePower("Watt, 1", "1e300 GW", value));
    EXPECT_TRUE(frequency.ParseFrequency("1e303 GHz", value));
}

TEST(ValueEntryValidationTest, FormatPower)
{
    // The result is 0 for a known mode and 1 for an unknown one, in which case the text becomes a
    // single blank. The relative flag turns dBm and dBuV into dB and changes nothing in watts.
    struct SCase
    {
        const char* mode;
        bool relative;
        double value;
        const char* text;
        int result;
    };
    // The prefix is chosen with the rounding in mind: 0.0009999996 W is 999.9996 uW, which three
    // decimals would show as 1000.000, so it becomes 1.000 mW. Below the femtowatt a value reads
    // as zero: 5e-17 W is 0.05 fW and gives "0.000 W". Logarithmic values have no prefix to move
    // to and are capped at 999.999 in both directions.
    const SCase cases[] = {
        {"Watt, 1", false, 0.0012346, "1.235 mW", 0},
        {"Watt, 1", true, 0.0012346, "1.235 mW", 0},
        {"Watt, 1", false, -0.002, "-2.000 mW", 0},
        {"Watt, 1", false, 5e-17, "0.000 W", 0},
        {"Watt, 1", false, 0, "0.000 W", 0},
        {"Watt, 1", false, 2e-15, "2.000 fW", 0},
        // 999.9996 would read 1000.000: one prefix up instead.
        {"Watt, 1", false, 0.0009999996, "1.000 mW", 0},
        {"Watt, 1", false, 5e9, "5.000 GW", 0},
        // No prefix above giga: the number is capped.
        {"Watt, 1", false, 999.9996e9, "999.999 GW", 0},
        {"Watt, 1", false, 5e13, "999.999 GW", 0},
        {"dBm, dB", false, -3.25, "-3.250 dBm", 0},
        {"dBm, dB", true, -3.25, "-3.250 dB", 0},
        {"dBm, dB", false, 1500, "999.999 dBm", 0},
        {"dBm, dB", false, -1500, "-999.999 dBm", 0},
        {"dBuV, dB", false, 40, "40.000 dBuV", 0},
        {"dBuV, dB", true, 40, "40.000 dB", 0},
        {"Watt", false, 1, " ", 1},
    };
    CUIPowerValidation validation;
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << testCase.mode << " " << testCase.value);
        wxString text;
        EXPECT_EQ(validation.FormatPower(testCase.mode, testCase.relative, testCase.value, text),
                  testCase.result);
        EXPECT_EQ(text, wxString(testCase.text));
        // FormatPowerText has to agree with FormatPower in text and result for each row.
        EXPECT_EQ(validation.FormatPowerText(testCase.mode, testCase.relative, testCase.value, text),
                  testCase.result);
        EXPECT_EQ(text, wxString(testCase.text));
    }

    wxString text;
    // FormatNumber writes three decimals without a unit.
    validation.FormatNumber(2.5, text);
    EXPECT_EQ(text, wxString("2.500"));
    validation.FormatNumber(0.25, text);
    EXPECT_EQ(text, wxString("0.250"));
}

TEST(ValueEntryValidationTest, FormatAndParseTime)
{
    // The prefix moves up on rounding as it does for power: 0.9999996 s would be 1000.000 ms and
    // is shown as 1.000 s. Nothing lies above the second, so 5000 s keeps four digits and is not
    // capped. Below the picosecond a time reads as zero.
    const std::pair<double, const char*> formats[] = {
        {0.0025, "2.500 ms"},   {0.9999996, "1.000 s"}, {5000, "5000.000 s"},
        {0, "0.000 s"},         {1e-15, "0.000 s"},     {1e-12, "1.000 ps"},
        {2.5e-7, "250.000 ns"}, {-0.0025, "-2.500 ms"}, {0.9999996e-3, "1.000 ms"},
    };
    CUITimeValidation validation;
    for (const auto& [seconds, expected] : formats)
    {
        wxString text;
        validation.FormatTime(seconds, text);
        EXPECT_EQ(text, wxString(expected)) << seconds;
    }

    // Unlike power, time has no mega, so "M" means milli in either case and "20 M" is 0.02 s.
    // "sec" is accepted for seconds, but "min" is refused and not taken for milli because of its
    // first letter.
    ExpectParses(
        {
            {"20 ms", false, 0.02},
            {"20 M", false, 0.02},
            {"3 sec", false, 3},
            {"3 S", false, 3},
            {"3", false, 3},
            {"1,5 us", false, 1.5e-6},
            {"2 n", false, 2e-9},
            {"2 PS", false, 2e-12},
            {"3 min", true, 0},
            {"ms", true, 0},
            {"", true, 0},
        },
        [&](const wxString& text, double& value) { return validation.ParseTime(text, value); });
}

TEST(ValueEntryValidationTest, FormatAndParseFrequency)
{
    // KHz is the smallest unit written, so 500 Hz gives 0.500 KHz and 0.5 Hz is shown as zero. The
    // largest is GHz, where 1e12 still reads 1000.000. Negative values and 2e12 give "0.000 KHz".
    const std::pair<double, const char*> formats[] = {
        {500, "0.500 KHz"},     {2.4e9, "2.400 GHz"}, {0.5, "0.000 KHz"},
        {1e6, "1.000 MHz"},     {1500, "1.500 KHz"},  {1, "0.001 KHz"},
        {1e12, "1000.000 GHz"}, {2e12, "0.000 KHz"},  {-5, "0.000 KHz"},
    };
    CUIFrequencyValidation validation;
    for (const auto& [hertz, expected] : formats)
    {
        wxString text;
        // The return value stays false even for the values that are shown as zero, so it does not
        // tell a caller that the frequency was out of range.
        EXPECT_FALSE(validation.FormatFrequency(hertz, text));
        EXPECT_EQ(text, wxString(expected)) << hertz;
    }
    double mantissa = -1;
    int step = -1;
    // Here a frequency too small to show is reported: the result is 1 and the mantissa 0. For
    // 2.4e6 the result is 0, with mantissa 2.4 and step 2, the step that stands for a factor of
    // 1e6.
    EXPECT_EQ(CUIFrequencyValidation::NormalizeFrequency(0.5, mantissa, step), 1);
    EXPECT_EQ(mantissa, 0);
    EXPECT_EQ(CUIFrequencyValidation::NormalizeFrequency(2.4e6, mantissa, step), 0);
    EXPECT_NEAR(mantissa, 2.4, 1e-12);
    EXPECT_EQ(step, 2);

    // A number without a unit is in hertz. Letter case does not matter, so "m" and "M" are both
    // mega, and a bare prefix is enough. An unknown unit such as "rpm" is refused rather than read
    // as hertz.
    ExpectParses(
        {
            {"2.4 GHz", false, 2.4e9},
            {"2,4 g", false, 2.4e9},
            {"100 M", false, 1e8},
            {"100 mhz", false, 1e8},
            {"5 kHz", false, 5000},
            {"50", false, 50},
            {"50 Hz", false, 50},
            {"50 rpm", true, 0},
            {"GHz", true, 0},
            {"", true, 0},
        },
        [&](const wxString& text, double& value) { return validation.ParseFrequency(text, value); });
}

TEST(ValueEntryValidationTest, UnitlessNumbers)
{
    // A refused text leaves the output alone in GetIntValue, so those rows expect the starting -1.
    // GetDoubleValue sets 0 for a text like "x".
    struct SIntCase
    {
        const char* text;
        bool rejected;
        long value;
    };
    // Outer spaces are allowed, inner ones are not. The last text has twenty digits, too many for
    // a long, and is refused rather than cut to the largest value.
    const SIntCase intCases[] = {
        {" 42 ", false, 42},
        {"-7", false, -7},
        {"4.2", true, -1},
        {"", true, -1},
        {"x", true, -1},
        {"4 2", true, -1},
        {"99999999999999999999", true, -1},
    };
    CUIUnitlessValidation validation;
    for (const SIntCase& testCase : intCases)
    {
        long value = -1;
        EXPECT_EQ(validation.GetIntValue(testCase.text, value), testCase.rejected) << testCase.text;
        EXPECT_EQ(value, testCase.value) << testCase.text;
    }

    // A comma or a point may separate the decimals, and an exponent is read: "-1e3" gives -1000.
    ExpectParses(
        {
            {"4,2", false, 4.2},
            {" 2.5 ", false, 2.5},
            {"-1e3", false, -1000},
            {"x", true, 0},
            // An empty text leaves the output alone.
            {"", true, -1},
        },
        [&](const wxString& text, double& value) { return validation.GetDoubleValue(text, value); });
}
