/*
 * Stacks captioned boxes vertically on one page and makes the columns of their separate grids line
 * up. Add creates a box and hands back its grid, Put fills the grid, and AlignColumns, called once
 * after the controls are in place, measures the grids and gives them all the widest column widths.
 * The list in m_grids links these steps.
 */
#include "AlignedGroupBoxes.h"

#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/window.h>

#include <algorithm>

namespace
{
// Space between two boxes, around a box's grid and between its cells.
const int BOX_GAP = 3;
const int GRID_BORDER = 4;
const int ROW_GAP = 4;
const int COLUMN_GAP = 8;
} // namespace

CAlignedGroupBoxes::CAlignedGroupBoxes(wxWindow* page) : m_page(page), m_sizer(new wxBoxSizer(wxVERTICAL))
{
    m_page->SetSizer(m_sizer);
}

wxGridBagSizer* CAlignedGroupBoxes::Add(int boxId, const wxString& caption)
{
    if (!m_grids.empty())
        m_sizer->AddSpacer(BOX_GAP);
    auto* box = new wxStaticBoxSizer(new wxStaticBox(m_page, boxId, caption), wxVERTICAL);
    auto* grid = new wxGridBagSizer(ROW_GAP, COLUMN_GAP);
    // Below the grid, its row of column widths (AlignColumns) leaves a row
    // gap.
    box->Add(grid, 0, wxLEFT | wxRIGHT | wxTOP, GRID_BORDER);
    m_sizer->Add(box, 0, wxEXPAND);
    m_grids.push_back(grid);
    return grid;
}

void CAlignedGroupBoxes::Put(wxGridBagSizer* grid, wxWindow* control, int row, int column, int columns)
{
    grid->Add(control, wxGBPosition(row, column), wxGBSpan(1, columns),
              wxALIGN_CENTER_VERTICAL | (columns > 1 ? wxEXPAND : 0));
}

void CAlignedGroupBoxes::AlignColumns()
{
    std::vector<int> widths;
    for (wxGridBagSizer* grid : m_grids)
    {
        // CalcMin fills the widths that GetColWidths returns, so it must run first.
        grid->CalcMin();
        const wxArrayInt& columns = grid->GetColWidths();
        if (widths.size() < columns.size())
            widths.resize(columns.size(), 0);
        for (size_t column = 0; column < columns.size(); ++column)
            widths[column] = std::max(widths[column], columns[column]);
    }
    // A row of empty cells below a grid's own rows holds its columns open.
    for (wxGridBagSizer* grid : m_grids)
    {
        int rows = 0;
        for (wxSizerItem* item : grid->GetChildren())
        {
            int endRow = 0;
            int endColumn = 0;
            // GetEndPos gives the last cell an item covers, so the first free row is one past the
            // largest: a control ending in row 2 makes rows 3. A grid without items gets its
            // widths in row 0.
            static_cast<wxGBSizerItem*>(item)->GetEndPos(endRow, endColumn);
            rows = std::max(rows, endRow + 1);
        }
        for (size_t column = 0; column < widths.size(); ++column)
            grid->Add(widths[column], 0, wxGBPosition(rows, static_cast<int>(column)));
    }
    m_page->InvalidateBestSize();
}
