#include "PlotTexts.h"

#include <wx/dc.h>
#include <wx/graphics.h>

namespace HvZOR
{
void DrawPlotText(wxDC& dc, const wxString& text, const wxPoint& at)
{
    // The graphics context draws in the DC's logical coordinates, font and
    // text colour; a printer's DC has none and draws as usual. Lines and
    // filled text backgrounds go the usual way too.
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (context && dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT && text.find('\n') == wxString::npos)
        context->DrawText(text, at.x, at.y);
    else
        dc.DrawText(text, at);
}
} // namespace HvZOR
