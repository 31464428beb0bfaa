/*
 * Checks how values with units become text and how typed text becomes values again, then how power
 * units convert into each other. Formatting rows cover prefixes, decimals, the sign of zero and
 * refused resolutions; parsing rows cover accepted spellings and refused input. Output arguments
 * start with a marker value, so a call that leaves them untouched shows up. ConvertUnit is static
 * but converts only while some formatter is alive, which is why its table test holds a local
 * formatter and the last test follows that shared state from the first formatter to the last.
 */
#include "UIValueFormatter.h"

#include "UnitTexts.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Wide text is needed because the percent deviation unit contains a Greek letter.
struct SFormatCase
{
    const wxChar* unit;
    double value;
    const wxChar* expected;
};

struct SParseCase
{
    const char* text;
    // Holds what ParseValue returns: true means that the text was refused, not that it was read.
    bool rejected;
    double value;
};

// The member pointer lets one loop serve FormatValueMilli and FormatValueTrimmed, which share this
// signature. A single formatter handles all rows, so a row must not depend on the one before it.
void ExpectFormats(const std::vector<SFormatCase>& cases,
                   void (CUIValueFormatter::*format)(const wxString&, double, wxString&))
{
    CUIValueFormatter formatter;
    for (const SFormatCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << wxString(testCase.unit) << " " << testCase.value);
        // Rows with an unknown unit expect empty text, which they reach only if the call clears
        // what was there.
        wxString text = "stale";
        (formatter.*format)(testCase.unit, testCase.value, text);
        EXPECT_EQ(text, wxString(testCase.expected));
    }
}
} // namespace

TEST(UIValueFormatterTest, FormatsValuesInEachUnit)
{
    // The prefix is chosen first and three decimals follow: 0.0012346 W is 1.2346 mW and shows as
    // 1.235 mW. Past the last prefix the number itself grows or shrinks, so 5e12 W stays in GW as
    // 5000.000.
    ExpectFormats(
        {
            // Watts with SI prefixes, no prefix beyond giga or femto.
            {wxT("W"), 0.0012346, wxT("1.235 mW")},
            {wxT("W"), 2.5e-10, wxT("250.000 pW")},
            {wxT("W"), 0, wxT("0.000 W")},
            {wxT("W"), -0.002, wxT("-2.000 mW")},
            {wxT("W"), 5e9, wxT("5.000 GW")},
            {wxT("W"), 5e12, wxT("5000.000 GW")},
            {wxT("W"), 3e-18, wxT("0.003 fW")},
            // Logarithmic units: "-INF" below the floor, "e" form from 1000.
            {wxT("dBm"), -12.3456, wxT("-12.346 dBm")},
            {wxT("dBm"), -300, wxT("-300.000 dBm")},
            {wxT("dBm"), -350, wxT("-INF dBm")},
            {wxT("dBuV"), -93, wxT("-93.000 dBuV")},
            {wxT("dBuV"), -100, wxT("-INF dBuV")},
            {wxT("dB"), 2500, wxT("2.5e3 dB")},
            {wxT("dBm"), 1234.5, wxT("1.2e3 dBm")},
            // Plain numbers: fixed between 0.1 and 10, "e" form elsewhere.
            {wxT("1"), 3.14159, wxT("3.142")},
            {wxT("1"), -10, wxT("-10.000")},
            {wxT("1"), 0.05, wxT("50.0e-3")},
            {wxT("1"), 0, wxT("0.0e0")},
            {wxT("1"), 12, wxT("12.0e0")},
            {wxT("1"), -2500, wxT("-2.5e3")},
            // 999.9996e-6 shows as 1000.000 and moves to the next prefix.
            {wxT("1"), 0.0009999996, wxT("1.0e-3")},
            // Percent deviation; its "e" form ends in a plain "%".
            {UNIT_DELTA_PERCENT, 12.5, L"12.500 \u0394%"},
            {UNIT_DELTA_PERCENT, 25000, wxT("25.0e3 %")},
            // Units are compared exactly; others give no text.
            {wxT("%"), 5, wxT("")},
            {wxT("SWR"), 1.2, wxT("")},
            {wxT("w"), 1, wxT("")},
            {wxT("DBM"), 1, wxT("")},
            {wxT("%s%n"), 1, wxT("")},
        },
        &CUIValueFormatter::FormatValueMilli);
}

// A relative reading that rounds to zero shows without a sign, in every
// unit a window shows relative values in.
TEST(UIValueFormatterTest, AValueRoundingToZeroShowsWithoutSign)
{
    struct SCase
    {
        const wxChar* unit;
        double value;
        double resolution;
        const wxChar* expected;
    };
    // The sign depends on the rounded number, not on the value: at a resolution of 0.01, -0.001
    // rounds to zero and loses its sign, while -0.006 rounds to -0.01 and keeps it. Negative zero
    // loses it as well.
    const SCase cases[] = {
        {UNIT_DELTA_PERCENT, -0.001, 0.01, L"0.00 \u0394%"},
        {UNIT_DELTA_PERCENT, -0.0, 0.01, L"0.00 \u0394%"},
        {UNIT_DELTA_PERCENT, -0.006, 0.01, L"-0.01 \u0394%"},
        {wxT("dB"), -0.0004, 0.001, wxT("0.000 dB")},
        {wxT("dB"), -0.04, 0.1, wxT("0.0 dB")},
        {wxT("dBm"), -0.004, 0.01, wxT("0.00 dBm")},
        {wxT("1"), -0.5, 0.01, wxT("-0.50")},
    };
    CUIValueFormatter formatter;
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << wxString(testCase.unit) << " " << testCase.value);
        wxString text;
        formatter.FormatValueResolution(testCase.unit, testCase.value, text, testCase.resolution);
        EXPECT_EQ(text, wxString(testCase.expected));
    }
}

TEST(UIValueFormatterTest, DropSignOfZeroTouchesOnlyANumberThatReadsAsZero)
{
    struct SCase
    {
        const char* text;
        // When true, a blank takes the place of the dropped sign, so the text keeps its length and
        // columns stay aligned: seven characters go in and seven come out.
        bool keepWidth;
        const char* expected;
    };
    // Only the digits before the exponent decide. "-0.0e-40" reads as zero although its exponent
    // has other digits, whereas "-5.0e-3" keeps its sign. Text without a number passes through
    // unchanged.
    const SCase cases[] = {
        {"-0.00", false, "0.00"},
        {"  -0.00", true, "   0.00"},
        {"-0.000 dB", false, "0.000 dB"},
        {"-0.01", false, "-0.01"},
        {"-5.0e-3", false, "-5.0e-3"},
        {"0.0e-40", false, "0.0e-40"},
        {"-0.0e-40", false, "0.0e-40"},
        {"---", false, "---"},
        {"-INF dBm", false, "-INF dBm"},
        {"", false, ""},
    };
    for (const SCase& testCase : cases)
    {
        wxString text = testCase.text;
        DropSignOfZero(text, testCase.keepWidth);
        EXPECT_EQ(text, wxString(testCase.expected)) << testCase.text;
    }
}

// Dividing infinity by 1000 leaves infinity, so a search for a fitting prefix needs a way out. The
// wording for infinity is left open here; it just must not be empty.
TEST(UIValueFormatterTest, InfiniteRatiosFormatWithoutHanging)
{
    CUIValueFormatter formatter;
    wxString text;
    formatter.FormatValueMilli(wxT("1"), std::numeric_limits<double>::infinity(), text);
    EXPECT_FALSE(text.empty());
    formatter.FormatValueMilli(UNIT_DELTA_PERCENT, std::numeric_limits<double>::infinity(), text);
    EXPECT_FALSE(text.empty());
    // The text still holds the result of the previous call, so an empty string shows that NaN
    // clears it.
    formatter.FormatValueMilli(wxT("1"), std::numeric_limits<double>::quiet_NaN(), text);
    EXPECT_EQ(text, wxString());
}

TEST(UIValueFormatterTest, ResolutionSetsDecimalsAndRoundingMayChangeThePrefix)
{
    struct SCase
    {
        const wxChar* unit;
        double value;
        double resolution;
        // When true, the value is rounded to a multiple of the resolution before it is shown;
        // otherwise the resolution sets just the decimals.
        bool round;
        const wxChar* expected;
    };
    // A resolution that is zero, not finite or as small as 1e-17 gives the marker text in place of
    // a number. Otherwise 0.01 shows two decimals and 0.5 none, yet a resolution of 10 still shows
    // one. In the unrounded watt row the five decimals of 1e-5 are applied to the mW number as
    // they are, which gives 12.34560.
    const SCase cases[] = {
        {wxT("W"), 0.0123, 0, false, wxT("RESOL? ")},
        {wxT("W"), 0.0123, 1e-17, true, wxT("RESOL? ")},
        {wxT("dBm"), 1, std::numeric_limits<double>::quiet_NaN(), false, wxT("RESOL? ")},
        {wxT("dBm"), 1, std::numeric_limits<double>::infinity(), true, wxT("RESOL? ")},
        {wxT("dBm"), -12.3456, 0.01, false, wxT("-12.35 dBm")},
        {wxT("dBm"), -12.3456, 0.5, false, wxT("-12 dBm")},
        {wxT("dB"), 3.14159, 10, false, wxT("3.1 dB")},
        // Rounded to 1e-5 W, then shown with the resolution in mW (0.01).
        {wxT("W"), 0.0123456, 1e-5, true, wxT("12.35 mW")},
        // A rounded mantissa whose whole part is a multiple of 10 moves one
        // prefix up.
        {wxT("W"), 0.020, 1e-3, true, wxT("0.020 W")},
        {wxT("W"), 0.025, 1e-3, true, wxT("25 mW")},
        // Without rounding the value keeps all its digits.
        {wxT("W"), 0.0123456, 1e-5, false, wxT("12.34560 mW")},
    };
    CUIValueFormatter formatter;
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << testCase.value << " res " << testCase.resolution);
        wxString text;
        formatter.FormatValue(testCase.unit, testCase.value, text, testCase.resolution, testCase.round);
        EXPECT_EQ(text, wxString(testCase.expected));
    }
}

TEST(UIValueFormatterTest, TrimmedFormatDropsTrailingZerosOfTheNumberOnly)
{
    // One decimal stays even when all of them are zero: 5.000 GW becomes 5.0 GW, and 12.500 mW
    // becomes 12.5 mW.
    ExpectFormats(
        {
            {wxT("W"), 0.0125, wxT("12.5 mW")},
            {wxT("W"), 0, wxT("0.0 W")},
            {wxT("W"), 5e9, wxT("5.0 GW")},
            {wxT("dBm"), -20, wxT("-20.0 dBm")},
            {wxT("dBm"), -350, wxT("-INF dBm")},
            {wxT("dB"), 2500, wxT("2.5e3 dB")},
            // No blank: the whole text counts as unit part and stays.
            {wxT("1"), 2.5, wxT("2.500")},
            {wxT("%"), 5, wxT("")},
        },
        &CUIValueFormatter::FormatValueTrimmed);
}

TEST(UIValueFormatterTest, ParsesTypedValues)
{
    // Case matters for the prefix m alone among these rows: "MW" and "Mw" are mega, "mw" is milli,
    // while "kw" and "pw" read like their usual spellings. A comma works as the decimal point.
    // Exponents are limited well below what a double can hold, so 2e99 passes and 2e200 does not.
    // Leading zeros do not count as size: the last row has a long exponent that is worth 1 and
    // gives 10.
    const SParseCase cases[] = {
        {"12 mW", false, 0.012},
        {"12 MW", false, 12e6},
        {"12 Mw", false, 12e6},
        {"12 mw", false, 0.012},
        {"  5  GW  ", false, 5e9},
        {"2 kw", false, 2000},
        {"1,5e3 uW", false, 0.0015},
        {"1.5e+3 nW", false, 1.5e-6},
        {"7 pw", false, 7e-12},
        {"3 watt", false, 3},
        {"3 dBm", false, 3},
        {"-3 DBUV", false, -3},
        {"3 dB", false, 3},
        {"7", false, 7},
        {"7 1", false, 7},
        {"2e99", false, 2e99},
        // Rejected: empty, unknown unit, no number, upper-case exponent.
        {"", true, 0},
        {"5 V", true, 0},
        {"5 %", true, 0},
        {"mW", true, 0},
        {"1E3", true, 0},
        // Non-finite or out of reach.
        {"inf", true, 0},
        {"-inf", true, 0},
        {"infinity", true, 0},
        {"nan", true, 0},
        {"-INF dBm", true, 0},
        {"5 %n%s", true, 0},
        {"2e200", true, 0},
        {"1e999", true, 0},
        // Too small for a double: no value a field could take as typed.
        {"5e-400", true, 0},
        // Exponents with more digits than the reader holds: refused, not e0.
        {"1e99999999999999999999", true, 0},
        {"1e-99999999999999999999 mW", true, 0},
        {"1e+00000000000000000000000000000000000001", false, 10},
    };
    CUIValueFormatter formatter;
    for (const SParseCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.text);
        // No row expects -1, so refused text must set the value to 0 and not just return true.
        double value = -1;
        EXPECT_EQ(formatter.ParseValue(testCase.text, value), testCase.rejected);
        EXPECT_DOUBLE_EQ(value, testCase.value);
    }
}

TEST(UIValueFormatterTest, ParseRejectsNumbersTooLargeForADouble)
{
    CUIValueFormatter formatter;
    // This is 1e400, beyond the double limit of about 1.8e308 through its digits alone. The second
    // text is 1e300 times 1e99 times 1e9, which overflows only when the parts are multiplied.
    const std::string hugeMantissa = "1" + std::string(400, '0');
    double value = -1;
    EXPECT_TRUE(formatter.ParseValue(hugeMantissa, value));
    EXPECT_EQ(value, 0);
    // Finite mantissa and exponent, but their product overflows.
    EXPECT_TRUE(formatter.ParseValue("1" + std::string(300, '0') + "e99 GW", value));
    EXPECT_EQ(value, 0);
}

TEST(UIValueFormatterTest, ParseUnitTextChecksTheUnitAgainstTheExpectedOne)
{
    struct SCase
    {
        const wxChar* expected;
        const char* text;
        bool rejected;
        // The unit comes back as typed, with its case, even when it is refused as the wrong one.
        const wxChar* unit;
    };
    // For watts a prefix or the full word is accepted in either case, but a missing unit is
    // refused. The units "1" and percent deviation ignore what was typed after the number and hand
    // back the expected unit.
    const SCase cases[] = {
        {wxT("W"), "5 mw", false, wxT("mw")}, {wxT("W"), "5 GW", false, wxT("GW")},
        {wxT("w"), "5 Mw", false, wxT("Mw")}, {wxT("W"), "5e3 watt", false, wxT("watt")},
        {wxT("W"), "5", true, wxT("")},       {wxT("W"), "5 dBm", true, wxT("dBm")},
        {wxT("W"), "5 mV", true, wxT("mV")},  {wxT("dBm"), "5 DBM", false, wxT("DBM")},
        {wxT("dBm"), "5", true, wxT("")},     {wxT("dBm"), "5 dB", true, wxT("dB")},
        {wxT("1"), "7 V", false, wxT("1")},   {UNIT_DELTA_PERCENT, "7 anything", false, UNIT_DELTA_PERCENT},
    };
    CUIValueFormatter formatter;
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << wxString(testCase.expected) << " / " << testCase.text);
        wxString unit = "stale";
        EXPECT_EQ(formatter.ParseUnitText(testCase.expected, testCase.text, unit), testCase.rejected);
        EXPECT_EQ(unit, wxString(testCase.unit));
    }

    // Empty text is refused before the unit is written, unlike "5", which clears it.
    wxString unit = "kept";
    EXPECT_TRUE(formatter.ParseUnitText(wxT("W"), wxString(), unit));
    EXPECT_EQ(unit, wxString("kept"));
}

TEST(UIValueFormatterTest, NormalizeNumberTextSplitsNumberAndUnit)
{
    struct SCase
    {
        const char* text;
        // True is expected for empty text alone; an infinity is split without complaint but loses
        // its unit.
        bool result;
        const char* number;
        const char* unit;
    };
    // The exponent loses its plus sign and leading zeros, while zeros in the mantissa stay. An
    // exponent without digits becomes 0 and drops its sign, and what follows counts as unit: "2e-x
    // dB" gives "2e0" and "x dB". A huge exponent passes here as text; refusing it is left to
    // ParseValue.
    const SCase cases[] = {
        {"-INF dBm", false, "-INF", ""},
        {"INF W", false, "INF", ""},
        {"", true, "", ""},
        {" 1.5e+03 W", false, "1.5e3", "W"},
        {"2e-x dB", false, "2e0", "x dB"},
        {"12,5 mW", false, "12.5", "mW"},
        {"-3.000", false, "-3.000", ""},
        // Typed text is data, never a format.
        {"5%s%n", false, "5", "%s%n"},
        {"5e%d %s", false, "5e0", "%d %s"},
        {"1e99999999999999999999 W", false, "1e99999999999999999999", "W"},
    };
    CUIValueFormatter formatter;
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.text);
        wxString number = "stale";
        wxString unit = "stale";
        EXPECT_EQ(formatter.NormalizeNumberText(testCase.text, number, unit), testCase.result);
        EXPECT_EQ(number, wxString(testCase.number));
        EXPECT_EQ(unit, wxString(testCase.unit));
    }
}

TEST(UIValueFormatterTest, ConvertsBetweenPowerUnits)
{
    struct SCase
    {
        const wxChar* target;
        const wxChar* source;
        double value;
        double expected;
    };
    // The rows hang together through one point: 0.001 W is 0 dBm and 106.99 dBuV. A dB target
    // takes ten times the logarithm of watts, so 100 gives 20. The source unit is matched without
    // regard to case, the target is not.
    const SCase cases[] = {
        {wxT("W"), wxT("dBm"), 0, 0.001},
        {wxT("W"), wxT("DBUV"), 106.99, 0.001},
        {wxT("W"), wxT("W"), 2, 2},
        {wxT("dBm"), wxT("w"), 0.001, 0},
        {wxT("dBm"), wxT("dBuV"), 106.99, 0},
        {wxT("dBuV"), wxT("W"), 0.001, 106.99},
        {wxT("dBuV"), wxT("dbm"), 0, 106.99},
        {wxT("dB"), wxT("W"), 100, 20},
        {wxT("dB"), wxT("dBm"), 3, 3},
        {wxT("1"), wxT("W"), 5, 5},
        {UNIT_DELTA_PERCENT, wxT("W"), 5, 5},
        // The target is compared exactly; others give 0.
        {wxT("%"), wxT("W"), 5, 0},
        {wxT("dbm"), wxT("W"), 0.001, 0},
    };
    // Looks unused but must stay: without a living formatter ConvertUnit hands the value back, and
    // rows such as 0 dBm to 0.001 W would fail.
    CUIValueFormatter formatter;
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << wxString(testCase.source) << " -> " << wxString(testCase.target));
        EXPECT_NEAR(CUIValueFormatter::ConvertUnit(testCase.target, testCase.source, testCase.value),
                    testCase.expected, 1e-9);
    }
}

// Needs a process in which no other formatter is alive at the start, so a static or leaked one
// elsewhere would break the first two checks. The "%" target tells the two states apart: 5 comes
// back without shared state, 0 with it.
TEST(UIValueFormatterTest, SharedStateLivesFromFirstToLastFormatter)
{
    // No formatter alive: conversions hand the value back.
    EXPECT_EQ(CUIValueFormatter::ConvertUnit(wxT("%"), wxT("W"), 5), 5);
    EXPECT_EQ(CUIValueFormatter::ConvertUnit(wxT("dBm"), wxT("W"), 0.001), 0.001);

    // Held by pointer so that it can be destroyed while its copy lives on.
    auto first = std::make_unique<CUIValueFormatter>();
    EXPECT_EQ(CUIValueFormatter::ConvertUnit(wxT("%"), wxT("W"), 5), 0);
    // A copy has to count as a user of the shared state too, or destroying the first formatter
    // would take the list away from under it.
    const CUIValueFormatter second(*first);
    const wxArrayString& characters = second.GetAcceptedCharacters();
    // Equal addresses prove that both formatters hand out the same list and not equal copies.
    EXPECT_EQ(&characters, &first->GetAcceptedCharacters());

    // The list outlives the first formatter as long as another one lives.
    first.reset();
    EXPECT_EQ(CUIValueFormatter::ConvertUnit(wxT("%"), wxT("W"), 5), 0);
    // Stops the test here if the size is wrong. The list holds M and m twice, so 43 entries stand
    // for 41 different characters.
    ASSERT_EQ(characters.size(), 43u);
    wxString joined;
    for (const wxString& character : characters)
    {
        EXPECT_EQ(character.length(), 1u);
        joined += character;
    }
    // Joining the entries checks their order as well as their content. "E" is in the list although
    // ParseValue refuses it as an exponent sign.
    EXPECT_EQ(joined, wxString("0123456789.,- %DdBbMmWweEgGKkUuMmPpFfIiNnVv"));
}
