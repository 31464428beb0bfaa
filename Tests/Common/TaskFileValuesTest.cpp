/*
 * Checks the functions that write single values as child elements of a TinyXML parent and read
 * them back. The tests build small elements in memory, so no file is involved. Writers are judged
 * by the text they leave in the child, readers by what they make of missing, malformed, oversized
 * or out-of-range text. The readers take a default from the caller, and the tests pin down when it
 * is used and when a converted, clamped or cleaned value is returned instead.
 */
#include "TaskFileValues.h"
#include "MachineNeeds.h"

#include "CommaLocale.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <cmath>
#include <string>

namespace
{
std::string ChildText(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    return child && child->GetText() ? child->GetText() : "<none>";
}

// A parent whose child "V" holds the text (no child for null).
TiXmlElement WithValue(const char* text)
{
    TiXmlElement parent("P");
    if (text)
    {
        TiXmlElement* child = new TiXmlElement("V");
        // Empty text adds no text node. The child then looks like <V/>, for which GetText returns
        // null.
        if (text[0] != '\0')
            child->LinkEndChild(new TiXmlText(text));
        // The parent takes ownership of the linked child and deletes it, so there is no delete
        // here.
        parent.LinkEndChild(child);
    }
    // Returning by value works because TiXmlElement's copy constructor clones the children too.
    return parent;
}
} // namespace

TEST(TaskFileValuesTest, NumbersAreWrittenWithPointAndSixDigitsWhateverTheLocale)
{
    // The values are written while a locale with a decimal comma is in use, and compared after it
    // has been left. Where no such locale can be set, the test is skipped, as it would prove
    // nothing.
    HvTest::CCommaLocale locale;
    if (!locale.Use())
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::LocaleSources, locale.GetProblem());
    TiXmlElement parent("P");
    WriteDoubleElement(&parent, "Small", 1e-5);
    WriteDoubleElement(&parent, "Half", -2.5);
    WriteDoubleElement(&parent, "Long", 1234567.0);
    WriteDoubleElement(&parent, "Whole", 100000.0);
    WriteDoubleElement(&parent, "Zero", 0.0);
    WriteIntElement(&parent, "Int", -12345);
    WriteBoolElement(&parent, "On", true);
    WriteBoolElement(&parent, "Off", false);
    const std::string scientific = FormatTaskScientific(1e9);
    locale.Leave();

    // The expected texts follow printf's %g with six significant digits: 1e-5 is small enough for
    // the exponent form, 1234567 is rounded to 1.23457e+06, and 100000 still fits without an
    // exponent. FormatTaskScientific instead keeps six digits after the point, even when they are
    // zeros.
    EXPECT_EQ("1e-05", ChildText(parent, "Small"));
    EXPECT_EQ("-2.5", ChildText(parent, "Half"));
    EXPECT_EQ("1.23457e+06", ChildText(parent, "Long"));
    EXPECT_EQ("100000", ChildText(parent, "Whole"));
    EXPECT_EQ("0", ChildText(parent, "Zero"));
    EXPECT_EQ("-12345", ChildText(parent, "Int"));
    EXPECT_EQ("1", ChildText(parent, "On"));
    EXPECT_EQ("0", ChildText(parent, "Off"));
    EXPECT_EQ("1.000000e+09", scientific);
}

TEST(TaskFileValuesTest, ReadersTakeTheDefaultForMissingChildOrText)
{
    // Null makes a parent without the child, "" a child without text. The cast gives both list
    // entries the same type, without which the braced list would not compile.
    for (const char* text : {static_cast<const char*>(nullptr), ""})
    {
        const TiXmlElement parent = WithValue(text);
        // The defaults differ from 0, false and empty text, so a reader that returned a plain zero
        // value would be noticed.
        EXPECT_EQ(7, ReadIntElement(&parent, "V", 7));
        EXPECT_TRUE(ReadBoolElement(&parent, "V", true));
        EXPECT_EQ(0.5, ReadDoubleElement(&parent, "V", 0.5));
        EXPECT_EQ("d", ReadTextElement(&parent, "V", "d"));
        EXPECT_EQ(wxS("d"), ReadStringElement(&parent, "V", wxS("d")));
    }
    EXPECT_EQ(3, ReadIntElement(nullptr, "V", 3));
    // Names are matched exactly.
    const TiXmlElement parent = WithValue("5");
    EXPECT_EQ(3, ReadIntElement(&parent, "v", 3));
}

// Both readers get -1 as default, which tells a converted 0 from a default. The integer reader
// stops at the first character that does not fit, so "1.9e2" gives 1 where the real reader gives
// 190, and it clamps to the int limits. A decimal comma is accepted for reals: "0,5" is 0.5. Text
// without a number, such as "abc", counts as 0 and not as missing.
TEST(TaskFileValuesTest, NumbersFromTheFileAreReadSafely)
{
    struct SCase
    {
        const char* text;
        int integer;
        double real;
    };
    const SCase cases[] = {
        {"42", 42, 42.0},
        {" -7", -7, -7.0},
        {"0,5", 0, 0.5},
        {"1.9e2", 1, 190.0},
        {"abc", 0, 0.0},
        {"99999999999", INT_MAX, 99999999999.0},
        {"-99999999999", INT_MIN, -99999999999.0},
        // Not finite: the default (-1).
        {"1e999", 1, -1.0},
        {"-1e999", -1, -1.0},
        {"nan", 0, -1.0},
        {"inf", 0, -1.0},
    };
    for (const SCase& c : cases)
    {
        const TiXmlElement parent = WithValue(c.text);
        EXPECT_EQ(c.integer, ReadIntElement(&parent, "V", -1)) << c.text;
        EXPECT_EQ(c.real, ReadDoubleElement(&parent, "V", -1.0)) << c.text;
    }
    // Booleans are read as numbers: 2 is not zero and so true, while the word "true" has no
    // digits, counts as 0 and gives false even though the default is true.
    const TiXmlElement two = WithValue("2");
    EXPECT_TRUE(ReadBoolElement(&two, "V", false));
    const TiXmlElement word = WithValue("true");
    EXPECT_FALSE(ReadBoolElement(&word, "V", true));
}

TEST(TaskFileValuesTest, ValuesOutsideTheirSetGiveTheDefault)
{
    for (const char* text : {"0", "3", "5", "-1", "99999999999"})
    {
        const TiXmlElement parent = WithValue(text);
        const int value = std::atoi(text);
        // Both limits belong to the range. Text "5" lies outside 1 to 4 and gives the default 3,
        // but is a member of the set {1, 5} and is kept there; "3" is kept by the range and gives
        // 1 for the set.
        EXPECT_EQ(value >= 1 && value <= 4 ? value : 3, ReadIntElementInRange(&parent, "V", 3, 1, 4)) << text;
        EXPECT_EQ(value == 1 || value == 5 ? value : 1, ReadIntElementInSet(&parent, "V", 1, {1, 5})) << text;
    }
}

TEST(TaskFileValuesTest, TextsRoundTripInUtf8AndEmptyOnesAreNotWritten)
{
    TiXmlElement parent("P");
    const wxString path = wxString::FromUTF8("/daten/Ω-Übung/offset.txt");
    TiXmlElement* written = nullptr;
    EXPECT_TRUE(WriteTextElement(&parent, "Path", path, &written));
    ASSERT_NE(written, nullptr);
    // The literal is split after \x9C because the b of "bung" is a hex digit and would be taken
    // into the escape. CE A9 is the omega and C3 9C the capital U with umlaut in UTF-8.
    EXPECT_STREQ("/daten/\xCE\xA9-\xC3\x9C" "bung/offset.txt", written->GetText());
    EXPECT_EQ(path, ReadStringElement(&parent, "Path", wxString()));

    EXPECT_FALSE(WriteTextElement(&parent, "Empty", wxString()));
    EXPECT_FALSE(WriteCharTextElement(&parent, "Null", nullptr));
    EXPECT_FALSE(WriteCharTextElement(&parent, "Blank", ""));
    // An empty or null element name writes nothing either, so Path stays the only child in the
    // count below.
    WriteIntElement(&parent, "", 1);
    WriteDoubleElement(&parent, nullptr, 1.0);
    int children = 0;
    for (const TiXmlElement* e = parent.FirstChildElement(); e; e = e->NextSiblingElement())
        ++children;
    EXPECT_EQ(1, children);
}

TEST(TaskFileValuesTest, TextsThatAreNoUtf8OrTooLongAreMadeSafe)
{
    // A lone E9 byte is Latin-1 and not valid UTF-8. ReadStringElement puts an underscore in its
    // place, while ReadTextElement hands the bytes on unchanged.
    const TiXmlElement latin = WithValue("caf\xE9");
    EXPECT_EQ(wxS("caf_"), ReadStringElement(&latin, "V", wxString()));
    EXPECT_EQ("caf\xE9", ReadTextElement(&latin, "V", std::string()));

    // One byte per character, so the same limit can be checked in bytes for the std::string and in
    // characters for the wxString.
    const std::string huge(TaskTextMaxLength + 100, 'x');
    const TiXmlElement big = WithValue(huge.c_str());
    EXPECT_EQ(TaskTextMaxLength, ReadTextElement(&big, "V", std::string()).size());
    EXPECT_EQ(TaskTextMaxLength, ReadStringElement(&big, "V", wxString()).length());
}

TEST(TaskFileValuesTest, ColoursAreWrittenByNameOrRgbAndReadInEveryForm)
{
    TiXmlElement parent("P");
    WriteColourElement(&parent, "White", *wxWHITE);
    WriteColourElement(&parent, "Mixed", wxColour(12, 200, 7));
    EXPECT_EQ("white", ChildText(parent, "White"));
    EXPECT_EQ("rgb(12, 200, 7)", ChildText(parent, "Mixed"));
    EXPECT_EQ(wxColour(12, 200, 7), ReadColourElement(&parent, "Mixed", wxS("black")));

    const struct
    {
        const char* text;
        wxColour colour;
    } forms[] = {{"red", wxColour(255, 0, 0)}, {"#102030", wxColour(16, 32, 48)}, {"rgb(1, 2, 3)", wxColour(1, 2, 3)}};
    for (const auto& form : forms)
    {
        const TiXmlElement element = WithValue(form.text);
        EXPECT_EQ(form.colour, ReadColourElement(&element, "V", wxS("black"))) << form.text;
    }
    const TiXmlElement missing = WithValue(nullptr);
    EXPECT_EQ(*wxBLACK, ReadColourElement(&missing, "V", wxS("black")));
    // The default stands in for a missing value only. Text that names no colour gives an invalid
    // colour, so callers have to check IsOk.
    const TiXmlElement nonsense = WithValue("no colour");
    EXPECT_FALSE(ReadColourElement(&nonsense, "V", wxS("black")).IsOk());
}

TEST(TaskFileValuesTest, CustomColoursTravelAsAttributesReadInDocumentOrder)
{
    CColourScheme::CustomColours custom;
    // The red component equals the slot number, so a colour that ends up in the wrong slot shows
    // where it came from.
    for (size_t i = 0; i < custom.size(); ++i)
        custom[i] = wxColour(static_cast<unsigned char>(i), 0, 0);
    custom[5] = wxColour(); // unset: written white
    TiXmlElement parent("P");
    WriteColourElement(&parent, "C", *wxBLUE, &custom);
    const TiXmlElement* written = parent.FirstChildElement("C");
    ASSERT_NE(written, nullptr);
    EXPECT_STREQ("rgb(3, 0, 0)", written->Attribute("CustomColor03"));
    EXPECT_STREQ("white", written->Attribute("CustomColor05"));

    CColourScheme::CustomColours read;
    EXPECT_EQ(*wxBLUE, ReadColourElement(&parent, "C", wxS("black"), &read));
    EXPECT_EQ(wxColour(15, 0, 0), read[15]);
    // An unset colour does not survive the round trip: it is written as white and comes back as a
    // valid white.
    EXPECT_EQ(*wxWHITE, read[5]);

    // Whatever the names, in document order; fewer than 16 leave the rest,
    // and an attribute that is no colour keeps its slot's colour.
    TiXmlElement few("P");
    TiXmlElement* element = new TiXmlElement("C");
    // TinyXML keeps attributes in the order they were added, so zeta fills slot 0 and mid slot 2.
    // The unreadable alpha still uses up slot 1, or mid would move forward into it.
    element->SetAttribute("zeta", "red");
    element->SetAttribute("alpha", "nothing");
    element->SetAttribute("mid", "rgb(0, 0, 9)");
    few.LinkEndChild(element);
    CColourScheme::CustomColours mixed = custom;
    ReadColourElement(&few, "C", wxS("black"), &mixed);
    EXPECT_EQ(wxColour(255, 0, 0), mixed[0]);
    EXPECT_EQ(custom[1], mixed[1]);
    EXPECT_EQ(wxColour(0, 0, 9), mixed[2]);
    EXPECT_EQ(custom[3], mixed[3]);
}
