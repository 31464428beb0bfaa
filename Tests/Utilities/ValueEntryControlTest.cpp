// The character lists in real text fields: typed characters go through the
// field's text validator as the toolkit delivers them, and what the field
// then holds is read back and parsed.
#include "TestDisplay.h"
#include "UIFrequencyValidation.h"
#include "UIPowerValidation.h"
#include "UITimeValidation.h"
#include "UIUnitlessValidation.h"
#include "UIValueFormatter.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <functional>

namespace
{
using Parse = std::function<bool(const wxString&, double&)>;

// Each test gets a new frame with one text field. Tests go through ExpectTyping or
// ExpectRoundTrip, which first give the field its filter and then hand the field's content, not
// the original text, to a parser.
class ValueEntryControlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Without a display this leaves SetUp before a window is created. The test body is then
        // skipped, but TearDown still runs.
        ASSERT_TRUE(HvTest::HasDisplay());
        // Rejected characters would otherwise ring the bell. The setting is static and outlives
        // the fixture, so TearDown switches it back.
        wxValidator::SuppressBellOnError(true);
        m_frame = new wxFrame(nullptr, wxID_ANY, "value entry");
        // The frame is the parent and deletes the field with itself, so the field needs no cleanup
        // of its own.
        m_field = new wxTextCtrl(m_frame, wxID_ANY);
    }

    void TearDown() override
    {
        // The pointer is still null when SetUp stopped at the display check.
        if (m_frame)
            m_frame->Destroy();
        wxValidator::SuppressBellOnError(false);
    }

    // Gives the field a validator that accepts only the listed characters.
    void FilterBy(const wxArrayString& characters)
    {
        // A local object is enough, because SetValidator keeps a clone of it. The includes must be
        // set before that call, or the clone would not have them.
        wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
        validator.SetIncludes(characters);
        m_field->SetValidator(validator);
        m_field->ChangeValue(wxString());
    }

    // Types the text key by key: each character event goes to the field's
    // handlers (its validator first); a character nobody consumed is
    // inserted, as the native control does.
    wxString Type(const wxString& text)
    {
        // Starts each case with an empty field, so cases in one list do not add up.
        m_field->ChangeValue(wxString());
        for (const wxUniChar character : text)
        {
            wxKeyEvent event(wxEVT_CHAR);
            event.m_uniChar = character;
            // Beyond ASCII there is no key code, and the character is carried by m_uniChar alone.
            event.m_keyCode = character < 128 ? int(character) : WXK_NONE;
            event.SetEventObject(m_field);
            event.SetId(m_field->GetId());
            // The validator consumes a character it refuses, and ProcessEvent then returns true.
            // In "12 mW!" the "!" ends here and the field keeps "12 mW".
            if (!m_field->GetEventHandler()->ProcessEvent(event))
                m_field->WriteText(wxString(character));
        }
        return m_field->GetValue();
    }

    // Whether the field's validator accepts every character of its text.
    bool FieldTextPassesFilter() const
    {
        // A field without a text validator counts as failed. IsValid returns an error message, so
        // an empty string means the text is accepted.
        auto* validator = dynamic_cast<wxTextValidator*>(m_field->GetValidator());
        return validator && validator->IsValid(m_field->GetValue()).empty();
    }

    // The shown text is what the filter leaves of the typed one. The rejected flag follows the
    // parsers' return value, where true means the text was refused, and value is what the output
    // holds afterwards.
    struct STypingCase
    {
        const char* typed;
        const char* shown;
        bool rejected;
        double value;
    };

    void ExpectTyping(const wxArrayString& characters, std::initializer_list<STypingCase> cases,
                      const Parse& parse)
    {
        FilterBy(characters);
        for (const STypingCase& testCase : cases)
        {
            SCOPED_TRACE(testing::Message() << "typed '" << testCase.typed << "'");
            EXPECT_EQ(Type(testCase.typed), wxString(testCase.shown));
            // No case expects -1, so a parser that leaves its output untouched is noticed. A
            // refused text has to set it to 0.
            double value = -1;
            EXPECT_EQ(parse(m_field->GetValue(), value), testCase.rejected);
            EXPECT_DOUBLE_EQ(value, testCase.value);
        }
    }

    // A formatted text put into the field passes the field's own filter and
    // reads back as the value.
    void ExpectRoundTrip(const wxArrayString& characters, const wxString& formatted, const Parse& parse,
                         double expected)
    {
        SCOPED_TRACE(formatted);
        FilterBy(characters);
        m_field->ChangeValue(formatted);
        EXPECT_TRUE(FieldTextPassesFilter());
        double value = -1;
        EXPECT_FALSE(parse(m_field->GetValue(), value));
        // The tolerance is relative, so an expected value of 0 would need an exact match.
        EXPECT_NEAR(value, expected, std::fabs(expected) * 1e-9);
    }

    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_field = nullptr;
};
} // namespace

TEST_F(ValueEntryControlTest, ValueFieldKeepsTheFormattersCharacters)
{
    CUIValueFormatter formatter;
    // The filter works on single characters and knows nothing of their order. "nan" loses only its
    // "a", and "4 kW/h" becomes a valid 4 kW. Texts made of accepted letters, such as "5 V", reach
    // the parser and are refused there.
    ExpectTyping(formatter.GetAcceptedCharacters(),
                 {
                     {"12 mW", "12 mW", false, 0.012},
                     {"1,5e3 uW", "1,5e3 uW", false, 0.0015},
                     {"-3 dBuV", "-3 dBuV", false, -3},
                     {"12 mW!", "12 mW", false, 0.012},
                     {"4 kW/h", "4 kW", false, 4000},
                     {"5 V", "5 V", true, 0},
                     // The letters of "-INF" pass the field, the parser says no.
                     {"-INF dBm", "-INF dBm", true, 0},
                     {"inf", "inf", true, 0},
                     {"nan", "nn", true, 0},
                 },
                 [&](const wxString& text, double& value) { return formatter.ParseValue(text, value); });
}

TEST_F(ValueEntryControlTest, PowerTimeAndFrequencyFieldsDropForeignCharacters)
{
    CUIPowerValidation power;
    // This list has no "e", so "1e3 W" turns into "13 W" and reads as 13, not 1000. The minus and
    // the letters of dBm do pass; it is the watt mode of ParsePower that refuses "-3 dBm".
    ExpectTyping(power.GetAcceptedCharacters(),
                 {
                     {"5 mW", "5 mW", false, 0.005},
                     {"12.5 xyz W", "12.5  W", false, 12.5},
                     {"-3 dBm", "-3 dBm", true, 0},
                     {"inf", "nf", true, 0},
                     {"1e3 W", "13 W", false, 13},
                 },
                 [&](const wxString& text, double& value)
                 { return power.ParsePower("Watt, 1", text, value); });

    CUITimeValidation time;
    // The "i" is dropped from "3 min", and the remaining "mn" is no time unit to the parser.
    ExpectTyping(time.GetAcceptedCharacters(),
                 {
                     {"20 ms", "20 ms", false, 0.02},
                     {"1,5 us", "1,5 us", false, 1.5e-6},
                     {"3 min", "3 mn", true, 0},
                 },
                 [&](const wxString& text, double& value) { return time.ParseTime(text, value); });

    CUIFrequencyValidation frequency;
    // The minus is filtered out, so "-5 Hz" becomes a positive 5. "50 rpm" keeps only the "m",
    // which the parser takes as mega in either case: 50 * 1e6 = 5e7.
    ExpectTyping(frequency.GetAcceptedCharacters(),
                 {
                     {"2,4 GHz", "2,4 GHz", false, 2.4e9},
                     {"100 MHz", "100 MHz", false, 1e8},
                     {"-5 Hz", "5 Hz", false, 5},
                     {"50 rpm", "50 m", false, 5e7},
                 },
                 [&](const wxString& text, double& value) { return frequency.ParseFrequency(text, value); });
}

TEST_F(ValueEntryControlTest, UnitlessFieldsByKind)
{
    CUIUnitlessValidation unitless;
    const Parse readDouble = [&](const wxString& text, double& value)
    { return unitless.GetDoubleValue(text, value); };
    // Adapts the long output of GetIntValue to the double that ExpectTyping compares. A refusal is
    // mapped to 0 to match the convention of the other parsers.
    const Parse readInteger = [&](const wxString& text, double& value)
    {
        long number = -1;
        const bool rejected = unitless.GetIntValue(text, number);
        value = rejected ? 0 : double(number);
        return rejected;
    };

    ExpectTyping(unitless.GetSignedDecimalCharacters(), {{"-4,2x", "-4,2", false, -4.2}}, readDouble);
    ExpectTyping(unitless.GetUnsignedDecimalCharacters(), {{"-4.25", "4.25", false, 4.25}}, readDouble);
    // Dropping the point joins the digits around it, so "-42.5" is read as -425. In the unsigned
    // case below, "e" leaves an empty field, which GetIntValue refuses.
    ExpectTyping(unitless.GetSignedIntegerCharacters(), {{"-42.5", "-425", false, -425}}, readInteger);
    ExpectTyping(unitless.GetUnsignedIntegerCharacters(), {{"-42", "42", false, 42}, {"e", "", true, 0}},
                 readInteger);
    // Only the filter is checked for lists: the separators and the minus stay, the space and the
    // "x" go.
    FilterBy(unitless.GetIntegerListCharacters());
    EXPECT_EQ(Type("1;-2,3 x"), wxString("1;-2,3"));
}

TEST_F(ValueEntryControlTest, FormattedTextsFitTheirOwnFields)
{
    CUIValueFormatter formatter;
    const Parse parseValue = [&](const wxString& text, double& value)
    { return formatter.ParseValue(text, value); };
    // The two numbers differ where the text rounds to three decimals: 0.0012346 W comes back as
    // 0.001235 and -12.3456 dBm as -12.346.
    const struct
    {
        const wxChar* unit;
        double value;
        double readBack;
    } values[] = {
        {wxT("W"), 0.0012346, 0.001235}, {wxT("W"), 2.5e-10, 2.5e-10}, {wxT("W"), 5e9, 5e9},
        {wxT("dBm"), -12.3456, -12.346}, {wxT("dB"), 2500, 2500},      {wxT("1"), 0.05, 0.05},
    };
    for (const auto& entry : values)
    {
        wxString text;
        formatter.FormatValueMilli(entry.unit, entry.value, text);
        ExpectRoundTrip(formatter.GetAcceptedCharacters(), text, parseValue, entry.readBack);
    }

    CUIPowerValidation power;
    wxString text;
    // The mode has to be the same for formatting and parsing, since it decides which units
    // ParsePower accepts.
    power.FormatPower("Watt, 1", false, 0.0012346, text);
    ExpectRoundTrip(
        power.GetAcceptedCharacters(), text,
        [&](const wxString& typed, double& value) { return power.ParsePower("Watt, 1", typed, value); },
        0.001235);
    power.FormatPower("dBuV, dB", false, 40, text);
    ExpectRoundTrip(
        power.GetAcceptedCharacters(), text,
        [&](const wxString& typed, double& value) { return power.ParsePower("dBuV, dB", typed, value); }, 40);

    CUITimeValidation time;
    // A text of 250.000 ns, so the read-back covers a prefix as well as the number.
    time.FormatTime(2.5e-7, text);
    ExpectRoundTrip(
        time.GetAcceptedCharacters(), text,
        [&](const wxString& typed, double& value) { return time.ParseTime(typed, value); }, 2.5e-7);

    CUIFrequencyValidation frequency;
    frequency.FormatFrequency(2.4e9, text);
    ExpectRoundTrip(
        frequency.GetAcceptedCharacters(), text,
        [&](const wxString& typed, double& value) { return frequency.ParseFrequency(typed, value); }, 2.4e9);
}
