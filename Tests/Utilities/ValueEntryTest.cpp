// The one reading of typed values: what is a number, what is none, and what
// a field takes from each.
#include "ValueEntry.h"
#include "UIFrequencyValidation.h"
#include "UIPowerValidation.h"
#include "UITimeValidation.h"
#include "UIUnitlessValidation.h"
#include "UIValueFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// The value counts fully for Number. For Overflow only its sign is compared, so 1 and -1 stand for
// the two directions, and for the other kinds it is ignored.
struct SReadCase
{
    const char* text;
    EEntryKind kind;
    double value;
};

// Taking the reader as a function lets the same table format serve the plain number readers and
// the field readers with units.
void ExpectReadings(const std::vector<SReadCase>& cases,
                    const std::function<SEntryReading(const wxString&)>& read)
{
    for (const SReadCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << "'" << testCase.text << "'");
        const SEntryReading reading = read(wxString::FromUTF8(testCase.text));
        // The cast to int gives a failed comparison a readable number for the enum class.
        EXPECT_EQ(static_cast<int>(reading.Kind), static_cast<int>(testCase.kind));
        if (testCase.kind == EEntryKind::Number)
        {
            EXPECT_DOUBLE_EQ(reading.Value, testCase.value);
        }
        if (testCase.kind == EEntryKind::Overflow)
        {
            // An overflowed reading has no usable magnitude, but TakeEntry needs its sign to
            // choose between minimum and maximum.
            EXPECT_EQ(std::signbit(reading.Value), std::signbit(testCase.value));
        }
    }
}

constexpr EEntryKind NUMBER = EEntryKind::Number;
constexpr EEntryKind NONE = EEntryKind::NotANumber;
constexpr EEntryKind UNDER = EEntryKind::Underflow;
constexpr EEntryKind OVER = EEntryKind::Overflow;

// Texts no field reads as a number, whatever its unit.
const char* const GARBAGE[] = {"",   " ",  "-",     "+",     ".",   ",",   "--5", "+-5",
                               "5-", "-.", "1.2.3", "1,2.3", "abc", "inf", "nan", "e5"};
} // namespace

TEST(ValueEntryTest, ANumberIsOneSignDigitsOneSeparatorAndAnExponent)
{
    // Underflow starts below the normal doubles, at about 2.2e-308, so "1e-310" counts although a
    // subnormal could hold it. Zero digits stay a Number whatever the exponent, as in "0e999". An
    // exponent mark without digits spoils the whole text.
    std::vector<SReadCase> cases = {
        {"5", NUMBER, 5},      {" -2.5 ", NUMBER, -2.5}, {"+3", NUMBER, 3},     {"1,5", NUMBER, 1.5},
        {".5", NUMBER, 0.5},   {"5.", NUMBER, 5},        {"1e3", NUMBER, 1000}, {"1E-3", NUMBER, 0.001},
        {"-0", NUMBER, 0},     {"0e999", NUMBER, 0},     {"5e", NONE, 0},       {"5e+", NONE, 0},
        {"1e3.5", NONE, 0},    {"5 5", NONE, 0},         {"0x10", NONE, 0},     {"1e-400", UNDER, 0},
        {"-1e-400", UNDER, 0}, {"1e-310", UNDER, 0},     {"1e400", OVER, 1},    {"-1e400", OVER, -1},
    };
    for (const char* text : GARBAGE)
        cases.push_back({text, NONE, 0});
    // The lambda fixes the form with one argument, which takes exponents. The call with false
    // further down switches them off.
    ExpectReadings(cases, [](const wxString& text) { return ReadEntryNumber(text); });
    // "-0" reads as a zero without sign.
    EXPECT_FALSE(std::signbit(ReadEntryNumber("-0").Value));
    // Where a field takes no exponent, "e" is just another letter.
    EXPECT_EQ(ReadEntryNumber("1e3", false).Kind, NONE);

    // Whole numbers take a sign and outer spaces but no separator. Twenty nines are about 1e20,
    // beyond the 9.2e18 of a signed 64-bit integer, and count as overflow rather than as no
    // number.
    ExpectReadings({{"42", NUMBER, 42},
                    {" -7 ", NUMBER, -7},
                    {"+3", NUMBER, 3},
                    {"4.2", NONE, 0},
                    {"--4", NONE, 0},
                    {"-", NONE, 0},
                    {"", NONE, 0},
                    {"4 2", NONE, 0},
                    {"99999999999999999999", OVER, 1},
                    {"-99999999999999999999", OVER, -1}},
                   [](const wxString& text) { return ReadEntryWholeNumber(text); });
}

TEST(ValueEntryTest, AFieldKeepsItsValueOnNoNumberAndTakesItsLimitsBeyondTheDoublesRange)
{
    struct SCase
    {
        SEntryReading reading;
        double last;
        double minimum;
        double maximum;
        double expected;
    };
    // A number is limited by the maximum first and the minimum last: with 3 and 2 as limits, 7
    // becomes 2 and then 3. The last value is returned without limiting, so 5 stays 5 under a
    // maximum of 1. Underflow takes the minimum, even where 0 would lie inside the range.
    const SCase cases[] = {
        {SEntryReading::Number(0.5), 0.2, 0.0, 1.0, 0.5},
        {SEntryReading::Number(7.0), 0.2, 0.0, 1.0, 1.0},
        {SEntryReading::Number(-7.0), 0.2, 0.0, 1.0, 0.0},
        // A minimum above the maximum wins.
        {SEntryReading::Number(7.0), 0.2, 3.0, 2.0, 3.0},
        // No number: the last accepted value, as it was.
        {SEntryReading::NotANumber(), 0.2, 0.0, 1.0, 0.2},
        {SEntryReading::NotANumber(), 5.0, 0.0, 1.0, 5.0},
        {{EEntryKind::Underflow, 0.0}, 0.2, -3.0, 1.0, -3.0},
        {{EEntryKind::Overflow, HUGE_VAL}, 0.2, -3.0, 1.0, 1.0},
        {{EEntryKind::Overflow, -HUGE_VAL}, 0.2, -3.0, 1.0, -3.0},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(testCase.reading.Kind) << " " << testCase.reading.Value);
        EXPECT_DOUBLE_EQ(TakeEntry(testCase.reading, testCase.last, testCase.minimum, testCase.maximum),
                         testCase.expected);
    }

    // A unit's factor may carry a number beyond the double's range.
    EXPECT_EQ(ScaleEntry(SEntryReading::Number(1e300), 1e9).Kind, OVER);
    // The product is -1e-315, below the normal doubles, and becomes an underflow. A true zero, as
    // in the next line, loses nothing by scaling and stays a Number.
    EXPECT_EQ(ScaleEntry(SEntryReading::Number(-1e-300), 1e-15).Kind, UNDER);
    EXPECT_EQ(ScaleEntry(SEntryReading::Number(0.0), 1e-15).Kind, NUMBER);
    EXPECT_DOUBLE_EQ(ScaleEntry(SEntryReading::Number(2.0), 1e-3).Value, 0.002);
}

TEST(ValueEntryTest, EveryFieldReaderReadsGarbageAsNoNumber)
{
    CUIPowerValidation power;
    CUITimeValidation time;
    CUIFrequencyValidation frequency;
    CUIUnitlessValidation unitless;
    CUIValueFormatter formatter;
    // Each reader is wrapped to the same signature, so the garbage list runs through them
    // unchanged. The lambdas hold references to the objects above, which live until the test ends.
    const std::pair<const char*, std::function<SEntryReading(const wxString&)>> readers[] = {
        {"time", [&](const wxString& text) { return time.ReadTime(text); }},
        {"frequency", [&](const wxString& text) { return frequency.ReadFrequency(text); }},
        {"watt", [&](const wxString& text) { return power.ReadPower("Watt, 1", text); }},
        {"dBm", [&](const wxString& text) { return power.ReadPower("dBm, dB", text); }},
        {"dBuV", [&](const wxString& text) { return power.ReadPower("dBuV, dB", text); }},
        {"number", [&](const wxString& text) { return unitless.ReadNumber(text); }},
        {"value", [&](const wxString& text) { return formatter.ReadValue(text); }},
    };
    for (const auto& [name, read] : readers)
    {
        // Names the reader in a failure message, since the texts are the same for each of them.
        SCOPED_TRACE(name);
        for (const char* text : GARBAGE)
            EXPECT_EQ(read(wxString(text)).Kind, NONE) << "'" << text << "'";
        // A unit without its number is no number either.
        EXPECT_EQ(read(wxS("-- 5")).Kind, NONE);
    }
    // A valid unit must not rescue a missing or malformed number in front of it.
    for (const char* text : {"mW", "--5 mW", ". W"})
        EXPECT_EQ(power.ReadPower("Watt, 1", text).Kind, NONE) << text;
    for (const char* text : {"ms", "--5 ms", "- s"})
        EXPECT_EQ(time.ReadTime(text).Kind, NONE) << text;
}

TEST(ValueEntryTest, ReadersCarryUnderflowAndOverflowThroughTheirUnits)
{
    CUIPowerValidation power;
    CUITimeValidation time;
    CUIFrequencyValidation frequency;
    CUIValueFormatter formatter;
    // The unit can cause the underflow too: 1e-300 is a normal double, but as picoseconds it is
    // 1e-312 and no longer one. "1e-400 ms" is lost already in its number.
    const std::vector<SReadCase> cases = {
        {"1e-400 ms", UNDER, 0},
        {"1e-300 ps", UNDER, 0},
        {"2,5 ms", NUMBER, 0.0025},
        {"1e400 s", OVER, 1},
    };
    ExpectReadings(cases, [&](const wxString& text) { return time.ReadTime(text); });
    // 1e300 still fits a double, but times 1e9 it exceeds the largest one, about 1.8e308.
    ExpectReadings({{"1e300 GHz", OVER, 1}, {"2.4 GHz", NUMBER, 2.4e9}},
                   [&](const wxString& text) { return frequency.ReadFrequency(text); });
    // The sign survives the scaling, so a negative number overflows to the negative side. At the
    // other end 1e-300 fW would be 1e-315 W.
    ExpectReadings(
        {{"1e300 GW", OVER, 1}, {"-1e300 GW", OVER, -1}, {"1e-300 fW", UNDER, 0}, {"5 mW", NUMBER, 0.005}},
        [&](const wxString& text) { return power.ReadPower("Watt, 1", text); });
    // Logarithmic units carry no factor, so here only the number itself can leave the range.
    ExpectReadings({{"1e-400", UNDER, 0}, {"-1e400 dB", OVER, -1}, {"-3 dBm", NUMBER, -3}},
                   [&](const wxString& text) { return power.ReadPower("dBm, dB", text); });
    // The formatter's exponent goes up to 99; beyond it a value overflows.
    ExpectReadings(
        {
            {"2e200", OVER, 1},
            {"-2e200 dBm", OVER, -1},
            {"1e-400", UNDER, 0},
            {"0e200", NUMBER, 0},
            {"1,5e3 uW", NUMBER, 0.0015},
            {"5e-3.5", NONE, 0},
            {"5e", NONE, 0},
            {"1e999999999999999999999", OVER, 1},
            {"1e-999999999999999999999", UNDER, 0},
        },
        [&](const wxString& text) { return formatter.ReadValue(text); });
}

TEST(ValueEntryTest, AFeedConstantIsReadOnceIntoItsStoredForm)
{
    // A constant loses its comma and its unit: "1 mW" is stored as "0.001" in watts. A comma alone
    // does not make a constant, so "A,Average" must keep its own. Text already in the stored form
    // has to come back unchanged, or each load and save would alter it.
    const struct
    {
        const wxChar* Text;
        const wxChar* Normalized;
    } cases[] = {
        // Older files and other locales.
        {wxS("1,5e-3"), wxS("0.0015")},
        {wxS("0,5"), wxS("0.5")},
        {wxS("1 mW"), wxS("0.001")},
        // What the program writes reads back unchanged.
        {wxS("0.001"), wxS("0.001")},
        {wxS("1e-05"), wxS("1e-05")},
        // Feeds that are no constant stay as they are.
        {wxS("None"), wxS("None")},
        {wxS("Trace 2"), wxS("Trace 2")},
        {wxS("Meas 3"), wxS("Meas 3")},
        {wxS("A,Average"), wxS("A,Average")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizedFeedText(c.Text), c.Normalized) << c.Text;
    // The upper end of 1000 belongs to the range, while zero is outside it although it is a valid
    // number.
    EXPECT_TRUE(IsFeedConstantInRange(1e-15));
    EXPECT_TRUE(IsFeedConstantInRange(1000.0));
    EXPECT_FALSE(IsFeedConstantInRange(0.0));
    EXPECT_FALSE(IsFeedConstantInRange(1000.5));
}
