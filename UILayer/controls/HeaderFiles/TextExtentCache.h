// Extents of texts as a window's paints measure them. A read-out repaints
// its labels, units and icons tens of times a second in the same fonts, a
// diagram its tick labels at every redraw, and asking the toolkit for a
// text's extent (a text layout each time) is the dearest part of such a
// paint; the same text in the same font measures the same on every screen
// paint of one window, so it is measured once.
//
// Only for drawing on the screen: a printer or a bitmap of another
// resolution measures on its own (no cache). GUI thread only.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <map>
#include <tuple>

class wxDC;

namespace HvZOR
{
class CTextExtentCache
{
public:
    // Texts kept at most; a full cache starts afresh (changing value texts
    // must not make it grow without end).
    static constexpr size_t MAX_ENTRIES = 512;

    // The extent of the text in the font: remembered, or measured on the
    // device context.
    wxSize Measure(wxDC& dc, const wxString& text, const wxFont& font);
    size_t GetSize() const { return m_extents.size(); }
    void Clear() { m_extents.clear(); }

private:
    // Point size, weight, style, underline, face name, text.
    using Key = std::tuple<double, int, int, bool, wxString, wxString>;
    std::map<Key, wxSize> m_extents;
};
} // namespace HvZOR
