// Texts of the diagrams and result tables, drawn again at every redraw. On
// the toolkit's vector-graphics device contexts DrawText lays every text out
// a second time only to widen the DC's bounding box, which none of them
// reads.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;

namespace HvZOR
{
// DrawText in the DC's font and text colour, with its top left corner at
// `at`, without the measurement for the bounding box.
void DrawPlotText(wxDC& dc, const wxString& text, const wxPoint& at);
} // namespace HvZOR
