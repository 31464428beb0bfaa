// The wrapping of a message box's lines, measured in characters here: lines
// that fit stay as they are, a long line breaks between words, a long path
// after its separators, and only line breaks are ever added.
#include "BoxTextWrap.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>

namespace
{
int CharacterCount(const wxString& text)
{
    return static_cast<int>(text.length());
}

wxString WithoutBreaks(wxString text)
{
    text.Replace(wxS("\n"), wxString());
    return text;
}
} // namespace

TEST(BoxTextWrapTest, LongLinesBreakBetweenWordsAndPathsAfterTheirSeparators)
{
    const struct
    {
        const wxChar* text;
        int width;
        const wxChar* wrapped;
    } cases[] = {
        // Lines that fit, blanks and empty lines stay as they stand.
        {wxS("Short\n\n    indented  twice\n"), 20, wxS("Short\n\n    indented  twice\n")},
        {wxS(""), 5, wxS("")},
        // Between words.
        {wxS("one two three four"), 9, wxS("one two\nthree\nfour")},
        // A path after its separators, the words around it on lines of
        // their own where the path does not fit beside them.
        {wxS("File /home/user/tasks/a.tsk: gone"), 12, wxS("File\n/home/user/\ntasks/a.tsk:\ngone")},
        {wxS("C:\\Data\\Tasks\\long.tsk"), 9, wxS("C:\\Data\\\nTasks\\\nlong.tsk")},
        // A piece wider than a line by itself, between its characters.
        {wxS("/abcdefghij/x"), 4, wxS("/\nabcd\nefgh\nij/x")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const wxString wrapped = WrapBoxText(c.text, c.width, CharacterCount);
        EXPECT_EQ(wxString(c.wrapped), wrapped);
        for (const wxString& line : wxSplit(wrapped, '\n', '\0'))
            EXPECT_LE(CharacterCount(line), c.width) << line;
    }
}

TEST(BoxTextWrapTest, AFourHundredCharacterPathKeepsEveryCharacter)
{
    wxString path;
    while (path.length() < 400)
        path << wxS("/a-rather-long-folder-name-") << path.length();
    const wxString text = wxS("The file\n") + path + wxS("\ncould not be read.");
    const wxString wrapped = WrapBoxText(text, 60, CharacterCount);
    EXPECT_EQ(WithoutBreaks(text), WithoutBreaks(wrapped));
    for (const wxString& line : wxSplit(wrapped, '\n', '\0'))
        EXPECT_LE(line.length(), 60u) << line;
    EXPECT_GT(wxSplit(wrapped, '\n', '\0').size(), 8u);
}
