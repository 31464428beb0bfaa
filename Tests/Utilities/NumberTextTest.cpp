/*
 * Checks number texts meant for storing and sending: they are written with a point whatever the
 * runtime uses, and read with either a point or a comma. The fixture's probe decides which decimal
 * character the runtime appears to write. A NumberText takes it over when built and again in
 * ParseDouble, so setting a probe does not by itself change an existing object.
 */
#include "NumberText.h"
#include "DecimalProbeFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class NumberTextTest : public DecimalProbeTest
{
};

// A width of -1 means no padding and a precision of -1 gives six decimals. Trimming keeps one
// decimal and does not pad again: 2.0 at width 8 is "   2.000" first and "   2.0", six characters,
// afterwards.
struct FixedCase
{
    double value;
    int width;
    int precision;
    const char* fixed;
    const char* trimmed;
};

// The width is a minimum: 3.0 with six decimals takes eight characters and is not cut to 6. A
// small negative value keeps its sign even when it rounds to zero.
const FixedCase FIXED_CASES[] = {
    {-1.5, -1, 2, "-1.50", "-1.5"},     {2.0, 8, 3, "   2.000", "   2.0"}, {2.0, -1, 3, "2.000", "2.0"},
    {1.25, -1, 4, "1.2500", "1.25"},    {0.0, -1, 3, "0.000", "0.0"},      {100.0, -1, 0, "100", "100"},
    {-0.0004, -1, 3, "-0.000", "-0.0"}, {1.5, -1, -1, "1.500000", "1.5"},  {3.0, 6, -1, "3.000000", "3.0"},
};

struct ParseCase
{
    const char* text;
    // Limits how many characters are read: 12345 with length 3 gives 123, and 0 reads nothing. -1
    // means the whole text, and a length beyond the end stops at the end.
    int length;
    double value;
};

// Reading stops at the first character that does not fit, and a text without a number gives 0.
// Digits are never taken as grouped: in "1.234,5" the point marks the decimals and the comma ends
// the number.
const ParseCase PARSE_CASES[] = {
    {" -0,000", -1, 0.0},   {"1,5", -1, 1.5},       {"1.5", -1, 1.5},    {"abc", -1, 0.0},
    {"1e3", -1, 1000.0},    {"-2,25e1", -1, -22.5}, {"  +3,5", -1, 3.5}, {"", -1, 0.0},
    {"12345", 3, 123.0},    {"1.5", 99, 1.5},       {"0,25x", -1, 0.25}, {"-,5", -1, -0.5},
    {"1.234,5", -1, 1.234}, {"12,5", 0, 0.0},
};
} // namespace

TEST_F(NumberTextTest, FormatFixedAlwaysWritesPointAndTrimsZeros)
{
    for (auto probe : {&PointProbe, &CommaProbe})
    {
        SetDecimalCharacterProbe(probe);
        const NumberText numberText;
        for (const FixedCase& c : FIXED_CASES)
        {
            wxString out = wxT("old");
            int length = numberText.FormatFixed(out, c.value, c.width, c.precision);
            EXPECT_EQ(length, static_cast<int>(out.length()));
            EXPECT_EQ(out, c.fixed) << c.value << " " << c.width << " " << c.precision;
            length = numberText.FormatFixedTrimmed(out, c.value, c.width, c.precision);
            EXPECT_EQ(length, static_cast<int>(out.length()));
            EXPECT_EQ(out, c.trimmed) << c.value << " " << c.width << " " << c.precision;
        }
    }
}

// Infinity has no decimals to trim and stays "inf". The long text counts 1502 characters: "1." and
// 1500 decimals.
TEST_F(NumberTextTest, FormatFixedKeepsNonFiniteValuesAndLongTextsWhole)
{
    const NumberText numberText;
    wxString out;
    numberText.FormatFixedTrimmed(out, std::numeric_limits<double>::infinity(), -1, 2);
    EXPECT_EQ(out, "inf");
    // Number texts are stored and sent: they are never cut like shown texts.
    EXPECT_EQ(numberText.FormatFixed(out, 1.0, -1, 1500), 1502);
}

TEST_F(NumberTextTest, ParseDoubleAcceptsPointAndCommaWhateverTheRuntimeWrites)
{
    for (auto probe : {&PointProbe, &CommaProbe, &OddProbe})
    {
        SetDecimalCharacterProbe(probe);
        // Not const, as ParseDouble may replace the decimal characters the object holds.
        NumberText numberText;
        for (const ParseCase& c : PARSE_CASES)
            EXPECT_DOUBLE_EQ(numberText.ParseDouble(c.text, c.length), c.value) << c.text << " " << c.length;
        EXPECT_EQ(numberText.ParseDouble(nullptr, -1), 0.0);
    }
}

TEST_F(NumberTextTest, ProbeSetsTheTwoDecimalCharactersAndParseRefreshesThem)
{
    NumberText numberText;
    EXPECT_EQ(numberText.GetRuntimeDecimalChar(), '.');
    EXPECT_EQ(numberText.GetOtherDecimalChar(), ',');

    // A runtime that writes anything but "." is taken to write ",".
    SetDecimalCharacterProbe(&OddProbe);
    EXPECT_EQ(NumberText().GetRuntimeDecimalChar(), ',');
    EXPECT_EQ(NumberText().GetOtherDecimalChar(), '.');

    UseCommaRuntime();
    // The object was built before the probe changed and still holds the point; the ParseDouble
    // call below is what makes it look again.
    EXPECT_EQ(numberText.GetRuntimeDecimalChar(), '.');
    numberText.ParseDouble("1", -1);
    EXPECT_EQ(numberText.GetRuntimeDecimalChar(), ',');
    EXPECT_EQ(numberText.GetOtherDecimalChar(), '.');
}

TEST_F(NumberTextTest, ToDoubleReplacesNonAsciiCharacters)
{
    NumberText numberText;
    EXPECT_DOUBLE_EQ(numberText.ToDouble(wxT("2,5")), 2.5);
    EXPECT_DOUBLE_EQ(numberText.ToDouble(wxT(" -7.25 ")), -7.25);
    // "1·5" reads as "1_5".
    EXPECT_DOUBLE_EQ(numberText.ToDouble(wxString(L"1\u00b75")), 1.0);
    // U+2212 is the typographic minus sign. It is not ASCII and gets replaced like the dot above,
    // so the text no longer starts with a number and reads as 0.
    EXPECT_DOUBLE_EQ(numberText.ToDouble(wxString(L"\u22123")), 0.0);
}

TEST_F(NumberTextTest, IsNumberLooksAtTheFirstCharacterAfterBlanksOnly)
{
    const struct
    {
        const wchar_t* text;
        // True says that the first character after blanks could belong to a number, not that the
        // text is one: "E" and " e5" pass without a usable value. Tabs and line ends count as
        // blanks.
        bool isNumber;
    } cases[] = {
        {L"", false},    {L"   ", false}, {L" e5", true},      {L".5", true},   {L",5", true},
        {L"+1", true},   {L"x1", false},  {L"5abc", true},     {L"\t-3", true}, {L"E", true},
        {L" \n", false}, {L"_1", false},  {L"\u00b71", false},
    };
    for (auto probe : {&PointProbe, &CommaProbe})
    {
        SetDecimalCharacterProbe(probe);
        const NumberText numberText;
        for (const auto& c : cases)
            EXPECT_EQ(numberText.IsNumber(wxString(c.text)), c.isNumber) << wxString(c.text);
    }

    const NumberText numberText;
    // The length cuts the text to its two blanks, so there is no character left to judge.
    EXPECT_FALSE(numberText.IsNumber("  x", 2));
    EXPECT_FALSE(numberText.IsNumber("5", 0));
    EXPECT_TRUE(numberText.IsNumber("  5", -1));
    // A length beyond the end is harmless to the result: the text counts up to its closing zero.
    EXPECT_TRUE(numberText.IsNumber("  5", 10));
    EXPECT_FALSE(numberText.IsNumber(nullptr, -1));
}

TEST_F(NumberTextTest, TextToDoubleChecksBeforeConverting)
{
    // Without a place for the result the call fails, even though the text is a number.
    EXPECT_FALSE(TextToDouble(wxT("1.5"), nullptr));

    // A starting value that none of the texts contains, so a write by a failing call would be
    // noticed.
    double value = 42.0;
    EXPECT_FALSE(TextToDouble(wxT("abc"), &value));
    EXPECT_EQ(value, 42.0);
    EXPECT_FALSE(TextToDouble(wxT("  "), &value));
    EXPECT_EQ(value, 42.0);

    for (auto probe : {&PointProbe, &CommaProbe})
    {
        SetDecimalCharacterProbe(probe);
        EXPECT_TRUE(TextToDouble(wxT(" 2,5"), &value));
        EXPECT_DOUBLE_EQ(value, 2.5);
        EXPECT_TRUE(TextToDouble(wxT("-1.25e-3"), &value));
        EXPECT_DOUBLE_EQ(value, -1.25e-3);
        // Only the first character is checked.
        EXPECT_TRUE(TextToDouble(wxT("5abc"), &value));
        EXPECT_DOUBLE_EQ(value, 5.0);
    }
}

// Commas are replaced wherever they stand, also the one before the x that marks no decimals. A
// list parted by commas would therefore lose its separators.
TEST(NormalizeDecimalPointTest, ReplacesEveryComma)
{
    wxString text = wxT("1,5;2,25,x");
    NormalizeDecimalPoint(text);
    EXPECT_EQ(text, "1.5;2.25.x");
}
