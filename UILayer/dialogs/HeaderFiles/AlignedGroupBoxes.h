// A page of group boxes stacked one below the other, each as wide as the
// page, each holding its controls in a grid of rows and columns. The grids
// share their column widths, so that the columns line up from box to box,
// and every box is as tall as its rows need. GUI thread only.
#pragma once

#include <wx/string.h>

#include <vector>

class wxBoxSizer;
class wxGridBagSizer;
class wxWindow;

class CAlignedGroupBoxes
{
public:
    // Gives the page the sizer of the boxes.
    explicit CAlignedGroupBoxes(wxWindow* page);

    // A new box at the bottom (its controls are created on the page); its
    // grid, for Put.
    wxGridBagSizer* Add(int boxId, const wxString& caption);
    // Puts a control of the page into a cell of a box's grid, spanning
    // `columns` columns (and then as wide as they are).
    static void Put(wxGridBagSizer* grid, wxWindow* control, int row, int column, int columns = 1);
    // Once all controls are in: every grid's columns as wide as the widest
    // cell of that column in any box.
    void AlignColumns();

private:
    wxWindow* m_page;
    wxBoxSizer* m_sizer;
    std::vector<wxGridBagSizer*> m_grids;
};
