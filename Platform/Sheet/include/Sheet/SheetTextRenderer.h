// The sheet's cell text renderer. Result tables repaint changed cells many
// times a second; the toolkit's string renderer lays a cell's text out four
// times per paint (for the overflow check, the text box, the line and the
// device context's bounding box) besides drawing it. This one measures a
// text once per font and draws it once, placed as the toolkit places it;
// texts that overflow into their neighbours, run over several lines or are
// ellipsized, and printing, go the toolkit's way.
#pragma once

#include <wx/font.h>
#include <wx/grid.h>

#include <unordered_map>

class wxSheetTextRenderer : public wxGridCellStringRenderer
{
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxGridCellRenderer* Clone() const override { return new wxSheetTextRenderer; }

private:
    wxSize TextExtent(wxDC& dc, const wxString& text);

    // Texts change with every result: past this many the cache starts
    // afresh.
    static constexpr size_t MAX_KEPT = 512;
    wxFont m_font;
    std::unordered_map<wxString, wxSize, wxStringHash, wxStringEqual> m_extents;
};
