// The 16 status icons of the channel description bars (16 x 16 pixels,
// indexed by status code), made from nine pictures drawn in code: blue
// discs with green symbols for codes 0 to 5, green discs with a falling
// (6) or rising (7) step, a red disc with a cross for errors (8, 12), a
// yellow warning triangle (9, 13), a blue disc with an "i" (10, 14) and a
// yellow disc with a question mark (11, 15).
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>

#include <array>
#include <memory>

class wxDC;

namespace HvZOR
{
class CUIStatusIconSet
{
public:
    static constexpr int ICON_COUNT = 16;
    static constexpr int SOURCE_COUNT = 9;
    static constexpr int ICON_SIZE = 16;

    explicit CUIStatusIconSet(const wxColour& colour);
    ~CUIStatusIconSet();

    CUIStatusIconSet(const CUIStatusIconSet&) = delete;
    CUIStatusIconSet& operator=(const CUIStatusIconSet&) = delete;

    // Stores the colour and builds all 16 bitmaps anew (the pictures do not
    // depend on it).
    void SetColour(const wxColour& colour);
    const wxColour& GetColour() const { return m_colour; }

    // Draws the icon of the code at (x, y + (height - icon height) / 2) and
    // returns its size; a code outside 0..15 draws nothing and gives (0, 0).
    wxSize DrawIcon(wxDC& dc, int x, int y, int code, int height) const;
    // The bitmap of a code, null outside 0..15.
    const wxBitmap* GetBitmap(int code) const;

    // Which of the nine pictures a code shows.
    static int SourceOfCode(int code);
    // Picture 0..8, drawn anew.
    static wxImage DrawSourceImage(int source);

private:
    void BuildBitmaps();

    wxColour m_colour;
    std::array<wxImage, SOURCE_COUNT> m_sources;
    std::array<std::unique_ptr<wxBitmap>, ICON_COUNT> m_bitmaps;
};
} // namespace HvZOR
