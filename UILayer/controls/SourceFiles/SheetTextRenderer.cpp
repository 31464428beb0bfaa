#include "SheetTextRenderer.h"

#include "PlotTexts.h"

#include <wx/dc.h>

void CSheetTextRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rectCell, int row,
                              int col, bool isSelected)
{
    // Only the screen's vector-graphics DC draws without the measurement
    // for the bounding box; a printer measures at its own resolution.
    const wxString text = grid.GetCellValue(row, col);
    if (!dc.GetGraphicsContext() || dc.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT ||
        text.find('\n') != wxString::npos || attr.GetFitMode().GetEllipsizeMode() != wxELLIPSIZE_NONE)
    {
        wxGridCellStringRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);
        return;
    }
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    const wxSize extent = text.empty() ? wxSize() : m_extents.Measure(dc, text, dc.GetFont());
    if (attr.CanOverflow() && extent.x > rectCell.width)
    {
        wxGridCellStringRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);
        return;
    }

    // The background, then the text inside the cell less a pixel all round.
    wxGridCellRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);
    if (text.empty())
        return;
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    wxRect rect = rectCell;
    rect.Inflate(-1);
    int hAlign = wxALIGN_LEFT;
    int vAlign = wxALIGN_TOP;
    attr.GetAlignment(&hAlign, &vAlign);
    int x = rect.x + 1;
    if (hAlign == wxALIGN_RIGHT)
        x = rect.x + (rect.width - extent.x - 1);
    else if (hAlign == wxALIGN_CENTRE)
        x = rect.x + (rect.width - extent.x) / 2;
    int y = rect.y + 1;
    if (vAlign == wxALIGN_BOTTOM)
        y = rect.y + (rect.height - extent.y - 1);
    else if (vAlign == wxALIGN_CENTRE)
        y = rect.y + (rect.height - extent.y) / 2;
    wxDCClipper clip(dc, rect);
    HvZOR::DrawPlotText(dc, text, wxPoint(x, y));
}
