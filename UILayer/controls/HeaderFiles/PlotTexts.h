// Texts of the diagrams, drawn again at every redraw. On the toolkit's
// vector-graphics device contexts each measurement of a text lays it out
// anew, and DrawText measures every text once more only to widen the DC's
// bounding box, which no diagram reads.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <unordered_map>

class wxDC;

namespace HvZOR
{
// The extents of the texts drawn in one font, kept across paints; a change
// of the DC's font starts afresh.
class CPlotTextExtents
{
public:
    wxSize Of(wxDC& dc, const wxString& text);

private:
    // Tick labels change with every scale; past this many texts the
    // oldest are not worth keeping apart from the rest.
    static constexpr size_t MAX_KEPT = 512;

    wxFont m_font;
    std::unordered_map<wxString, wxSize, wxStringHash, wxStringEqual> m_extents;
};

// DrawText in the DC's font and text colour, with its top left corner at
// `at`, without the measurement for the bounding box.
void DrawPlotText(wxDC& dc, const wxString& text, const wxPoint& at);
} // namespace HvZOR
