/*
 * Checks number texts that use the decimal character of the C runtime, together with the list
 * separator that goes with it. The probe set through the fixture decides which character an object
 * finds. An object reads it when it is built or when ReadLocale is called, so the tests set the
 * probe first and build the object afterwards.
 */
#include "LocaleNumberText.h"
#include "DecimalProbeFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class LocaleNumberTextTest : public DecimalProbeTest
{
};
} // namespace

TEST_F(LocaleNumberTextTest, ListSeparatorFollowsTheDecimalCharacter)
{
    const LocaleNumberText pointLocale;
    EXPECT_EQ(pointLocale.GetRuntimeDecimalChar(), '.');
    EXPECT_EQ(pointLocale.GetListSeparator(), ',');

    UseCommaRuntime();
    const LocaleNumberText commaLocale;
    EXPECT_EQ(commaLocale.GetRuntimeDecimalChar(), ',');
    // A comma that marks decimals cannot also part the items of a list, so the separator moves to
    // a semicolon.
    EXPECT_EQ(commaLocale.GetListSeparator(), ';');

    // ReadLocale reads again; an existing object keeps what it read.
    SetDecimalCharacterProbe(&PointProbe);
    // The copy starts with the characters of commaLocale; reading again changes the copy and
    // leaves the original alone.
    LocaleNumberText reread = commaLocale;
    reread.ReadLocale();
    EXPECT_EQ(reread.GetListSeparator(), ',');
    EXPECT_EQ(commaLocale.GetListSeparator(), ';');
}

TEST_F(LocaleNumberTextTest, FormatsWithTheRuntimeDecimalCharacter)
{
    const struct
    {
        double value;
        int width;
        int precision;
        // Both texts are written for the comma runtime; the loop derives the ones for the point
        // runtime.
        const char* local;
        // Trimming drops trailing zeros but leaves one decimal, so 4,000 becomes 4,0. It follows
        // the padding: -1.5 at width 8 is eight characters long and seven after trimming.
        const char* trimmed;
    } cases[] = {
        {3.1, -1, 3, "3,100", "3,1"}, {4.0, -1, 3, "4,000", "4,0"},     {-1.5, 8, 2, "   -1,50", "   -1,5"},
        {100.0, -1, 0, "100", "100"}, {0.5, -1, -1, "0,500000", "0,5"}, {0.0, 5, 1, "  0,0", "  0,0"},
    };
    for (bool comma : {true, false})
    {
        SetDecimalCharacterProbe(comma ? &CommaProbe : &PointProbe);
        const LocaleNumberText localeText;
        for (const auto& c : cases)
        {
            wxString expectedLocal(c.local);
            wxString expectedTrimmed(c.trimmed);
            if (!comma)
            {
                expectedLocal.Replace(",", ".");
                expectedTrimmed.Replace(",", ".");
            }
            // The old content shows that the call replaces the text and does not append to it.
            wxString out = wxT("old");
            int length = localeText.FormatLocal(out, c.value, c.width, c.precision);
            EXPECT_EQ(length, static_cast<int>(out.length()));
            EXPECT_EQ(out, expectedLocal);
            length = localeText.FormatLocalTrimmed(out, c.value, c.width, c.precision);
            EXPECT_EQ(length, static_cast<int>(out.length()));
            EXPECT_EQ(out, expectedTrimmed);
        }
    }
}

TEST_F(LocaleNumberTextTest, ScientificAndGeneralForms)
{
    UseCommaRuntime();
    const LocaleNumberText localeText;
    const struct
    {
        bool scientific;
        double value;
        // In the general form the precision counts significant digits: 1234.5 with 3 gives
        // 1,23e+03, and a precision of 0 counts as 1, so 100 becomes 1e+02. With -1 both forms use
        // the usual 6.
        int precision;
        const char* text;
    } cases[] = {
        {true, 1234.5, 2, "1,23e+03"}, {true, 0.5, -1, "5,000000e-01"}, {true, -2e-9, 0, "-2e-09"},
        {false, 0.5, -1, "0,5"},       {false, 1234.5, 3, "1,23e+03"},  {false, 1234.5, -1, "1234,5"},
        {false, 100.0, 0, "1e+02"},
    };
    for (const auto& c : cases)
    {
        wxString out = wxT("old");
        const int length = c.scientific ? localeText.FormatScientific(out, c.value, c.precision)
                                        : localeText.FormatGeneral(out, c.value, c.precision);
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(length, static_cast<int>(out.length()));
    }

    // Exported texts are never cut.
    wxString out;
    // The full text has 1506 characters: "1,", 1500 decimals and "e+00".
    EXPECT_GT(localeText.FormatScientific(out, 1.0, 1500), 1500);
}

TEST_F(LocaleNumberTextTest, FormatToBufferRespectsTheBufferSize)
{
    UseCommaRuntime();
    const LocaleNumberText localeText;

    char buffer[8];
    // The fill makes it visible which bytes a call has touched.
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(localeText.FormatToBuffer(nullptr, 8, 1.0, -1, 2), 0);
    // A size of 1 has room for the closing zero alone; the call then gives 0 and leaves the buffer
    // as it was.
    EXPECT_EQ(localeText.FormatToBuffer(buffer, 1, 1.0, -1, 2), 0);
    EXPECT_EQ(buffer[0], 'x');

    // The size includes the closing zero, so 4 leaves three characters: 3,142 is cut to 3,1. The
    // byte just past that size must keep its fill.
    EXPECT_EQ(localeText.FormatToBuffer(buffer, 4, 3.14159, -1, 3), 3);
    EXPECT_STREQ(buffer, "3,1");
    EXPECT_EQ(buffer[4], 'x');

    EXPECT_EQ(localeText.FormatToBuffer(buffer, sizeof(buffer), 2.5, 6, 1), 6);
    EXPECT_STREQ(buffer, "   2,5");

    // FormatLocal holds at most 255 characters.
    wxString out;
    // Uncut, 1e300 with two decimals would take 301 + 1 + 2 = 304 characters.
    EXPECT_EQ(localeText.FormatLocal(out, 1e300, -1, 2), 255);
    EXPECT_EQ(out.length(), 255u);
}
