// The result tables' cell text renderer. Result tables repaint changed
// cells many times a second; the toolkit's string renderer lays a cell's
// text out four times per paint (for the overflow check, the text box, the
// line and the device context's bounding box) besides drawing it. This one
// measures a text once per font and draws it once, placed as the toolkit
// places it; texts that overflow into their neighbours, run over several
// lines or are ellipsized, and printing, go the toolkit's way.
#pragma once

#include "TextExtentCache.h"

#include <wx/grid.h>

class CSheetTextRenderer : public wxGridCellStringRenderer
{
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxGridCellRenderer* Clone() const override { return new CSheetTextRenderer; }

private:
    HvZOR::CTextExtentCache m_extents;
};
