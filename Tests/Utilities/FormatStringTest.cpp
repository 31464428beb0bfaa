/*
 * Checks the formatter by its results alone: how long a text may get, what an empty format gives,
 * and how strings and numbers fill their places. Narrow and wide formats are both used, and the
 * tests share no state.
 */
#include "FormatString.h"

#include <gtest/gtest.h>

#include <string>

TEST(FormatStringTest, CutsLongOutputToFirst1022Characters)
{
    std::string text;
    for (int i = 0; i < 1500; ++i)
        text += static_cast<char>('a' + i % 26);

    const wxString result = FormatString("%s", text);
    EXPECT_EQ(result.length(), 1022u);
    EXPECT_EQ(result, wxString(text.substr(0, 1022)));

    // Around the limit, 1021 characters stay whole, 1022 just fit, and 1023 lose the last one.
    EXPECT_EQ(FormatString(L"%s", std::string(1022, 'x')).length(), 1022u);
    EXPECT_EQ(FormatString(L"%s", std::string(1023, 'x')).length(), 1022u);
    EXPECT_EQ(FormatString(L"%s", std::string(1021, 'x')).length(), 1021u);
}

TEST(FormatStringTest, EmptyFormatGivesEmptyText)
{
    EXPECT_EQ(FormatString(L""), wxString());
    EXPECT_EQ(FormatString(""), wxString());
}

TEST(FormatStringTest, PercentSTakesNarrowAndWideStrings)
{
    const char* narrow = "narrow";
    const wchar_t* wide = L"wide \u0394%";
    const wxString toolkit(wxT("toolkit"));
    const std::string standard("std");

    // The percent sign that ends the wide argument is copied as plain text; it must not start a
    // conversion of its own.
    EXPECT_EQ(FormatString(L"%s|%s|%s|%s", narrow, wide, toolkit, standard),
              wxString(L"narrow|wide \u0394%|toolkit|std"));
    // A narrow format works the same way.
    EXPECT_EQ(FormatString("%s/%s", wide, narrow), wxString(L"wide \u0394%/narrow"));
    EXPECT_EQ(FormatString(wxString(wxT("[%s]")), toolkit), wxString(wxT("[toolkit]")));
}

TEST(FormatStringTest, FormatsNumbersAndCharacters)
{
    EXPECT_EQ(FormatString(L"%d %5.2f %g %c %%", 42, 1.5, 0.25, 'x'), wxString(wxT("42  1.50 0.25 x %")));
    // The first %% becomes a plain percent sign and %d takes the 3, so the result is itself a
    // format.
    EXPECT_EQ(FormatString(L"%%.%df", 3), wxString(wxT("%.3f")));
    EXPECT_EQ(FormatString(L"%u %ld %x", 7u, -9L, 255), wxString(wxT("7 -9 ff")));
}
