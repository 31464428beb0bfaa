/*
 * Breaks a box's text to a pixel limit and derives that limit from the display. The text is split
 * at its line breaks and each line goes through one wrapper, which fills lines word by word and
 * falls back to path pieces, then single characters. Widths come only from the caller's function,
 * so the wrapping itself needs no window or font.
 */
#include "BoxTextWrap.h"

#include <wx/arrstr.h>
#include <wx/display.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace
{
bool IsPathSeparator(wxUniChar character)
{
    return character == '/' || character == '\\';
}

// The word in pieces that each end after a path separator (the last piece
// ends with the word).
std::vector<wxString> PathPieces(const wxString& word)
{
    std::vector<wxString> pieces(1);
    for (wxString::const_iterator it = word.begin(); it != word.end(); ++it)
    {
        pieces.back() += *it;
        // A separator at the very end opens no empty piece: "/a/" gives "/" and "a/".
        if (IsPathSeparator(*it) && it + 1 != word.end())
            pieces.emplace_back();
    }
    return pieces;
}

class CLineWrapper
{
public:
    CLineWrapper(int maxWidth, const BoxTextWidth& widthOf) : m_maxWidth(maxWidth), m_widthOf(widthOf) {}

    // The line broken into lines that fit, joined by line breaks.
    wxString Wrap(const wxString& line)
    {
        if (m_widthOf(line) <= m_maxWidth)
            return line;
        m_lines.clear();
        m_current.clear();
        // The '\0' escape turns off wxSplit's default backslash escape, which would drop a
        // backslash standing before a blank.
        const wxArrayString words = wxSplit(line, ' ', '\0');
        for (size_t index = 0; index < words.size(); ++index)
        {
            const wxString& word = words[index];
            if (index > 0 && Fits(m_current + wxS(" ") + word))
            {
                m_current += wxS(" ") + word;
                continue;
            }
            if (index > 0)
                EndLine();
            // Reached with m_current empty, for the first word too; the break takes the place of
            // the blank.
            AddLongWord(word);
        }
        m_lines.push_back(m_current);
        return wxJoin(wxArrayString(m_lines.size(), m_lines.data()), '\n', '\0');
    }

private:
    bool Fits(const wxString& text) const { return m_widthOf(text) <= m_maxWidth; }

    void EndLine()
    {
        m_lines.push_back(m_current);
        m_current.clear();
    }

    // At the start of a line: the word, broken after its separators where it
    // does not fit, and a piece too wide by itself between its characters.
    void AddLongWord(const wxString& word)
    {
        // With a limit of 7 and one unit per character, "/home/user/x" becomes "/home/" and
        // "user/x".
        for (const wxString& piece : PathPieces(word))
        {
            if (Fits(m_current + piece))
            {
                m_current += piece;
                continue;
            }
            if (!m_current.empty())
                EndLine();
            for (wxUniChar character : piece)
            {
                // A character wider than the limit still gets a line of its own, so no empty lines
                // arise.
                if (!m_current.empty() && !Fits(m_current + character))
                    EndLine();
                m_current += character;
            }
        }
    }

    int m_maxWidth;
    // Held by reference, so the function must outlive the wrapper.
    const BoxTextWidth& m_widthOf;
    std::vector<wxString> m_lines;
    wxString m_current;
};
} // namespace

wxString WrapBoxText(const wxString& text, int maxWidth, const BoxTextWidth& widthOf)
{
    CLineWrapper wrapper(std::max(maxWidth, 1), widthOf);
    wxString wrapped;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (size_t index = 0; index < lines.size(); ++index)
    {
        if (index > 0)
            wrapped += wxS("\n");
        wrapped += wrapper.Wrap(lines[index]);
    }
    return wrapped;
}

int BoxTextMaxWidth(const wxWindow* over)
{
    const int index = over ? wxDisplay::GetFromWindow(over) : wxNOT_FOUND;
    // Without a window, or with one on no display, display 0 is used.
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    return area.width / 2;
}
