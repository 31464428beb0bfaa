// A spreadsheet-style sheet over the toolkit's grid. It adds to the grid:
// cell addressing with -1 for labels, a locked cell model (wxSheetTable),
// virtual value access for derived sheets, one-cell refresh, row and column
// updates in one call, and painting through two virtual operations, so that
// a derived sheet can paint under a lock of its own.
//
// The window operations run on the GUI thread; the table may be read and
// written from any thread.
#pragma once

#include "Sheet/SheetCoords.h"
#include "Sheet/SheetTable.h"

#include <wx/grid.h>

// A double-click on a cell; the event's row and column name the cell.
using wxSheetEvent = wxGridEvent;
#define wxEVT_SHEET_CELL_LEFT_DCLICK wxEVT_GRID_CELL_LEFT_DCLICK
#define EVT_SHEET_CELL_LEFT_DCLICK(fn) EVT_GRID_CELL_LEFT_DCLICK(fn)

inline wxSheetCoords GetSheetEventCoords(const wxSheetEvent& event)
{
    return wxSheetCoords(event.GetRow(), event.GetCol());
}

class wxSheet : public wxGrid
{
public:
    wxSheet(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
            const wxString& name = wxS("wxSheet"));
    ~wxSheet() override;

    // Gives the sheet a table of that size (empty cells and labels).
    bool CreateGrid(int rows, int cols);
    // Null until CreateGrid.
    wxSheetTable* GetSheetTable() const { return m_sheetTable; }

    virtual wxString GetCellValue(const wxSheetCoords& coords);
    virtual bool HasCellValue(const wxSheetCoords& coords);
    // Stores the value and repaints its cell; GUI thread.
    void SetCellValue(const wxSheetCoords& coords, const wxString& value);

    // numRows > 0 inserts rows at pos, numRows < 0 deletes -numRows rows
    // from pos on; the same for columns.
    bool UpdateRows(size_t pos, int numRows);
    bool UpdateCols(size_t pos, int numCols);

    // Repaints one cell or label.
    void RefreshCell(const wxSheetCoords& coords);
    // The cell editor is shown for the grid cursor's cell.
    bool IsCellEditorShown() const { return IsCellEditControlShown(); }
    wxSheetCoords GetEditControlCoords() const
    {
        return wxSheetCoords(GetGridCursorRow(), GetGridCursorCol());
    }
    // Shows the edited cell's current value in the shown editor. (Hiding and
    // showing the grid's editor would push a second handler onto it.)
    void ReloadCellEditControl();

    // Painting of the cell area and of the label windows. A derived sheet
    // wraps them; the kit's versions paint.
    virtual void PaintGridWindow(wxPaintEvent& event);
    virtual void PaintSheetWindow(wxWindow* window, wxPaintEvent& event);

private:
    class PaintHook;
    friend class PaintHook;

    void HookPainting(wxWindow* window, bool cellArea);

    wxSheetTable* m_sheetTable = nullptr;
    std::vector<std::pair<wxWindow*, wxEvtHandler*>> m_hooks;
};
