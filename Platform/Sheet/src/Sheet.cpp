#include "Sheet/Sheet.h"

// Receives the paint events of one of the grid's windows before the window
// itself and hands them to the sheet's virtual painting.
class wxSheet::PaintHook : public wxEvtHandler
{
public:
    PaintHook(wxSheet* sheet, wxWindow* window, bool cellArea)
        : m_sheet(sheet), m_window(window), m_cellArea(cellArea)
    {
        Bind(wxEVT_PAINT, &PaintHook::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent& event)
    {
        if (m_cellArea)
            m_sheet->PaintGridWindow(event);
        else
            m_sheet->PaintSheetWindow(m_window, event);
    }

    wxSheet* m_sheet;
    wxWindow* m_window;
    bool m_cellArea;
};

namespace
{
// The window's own painting, inside the caller's scope: the window itself
// as handler, not the chain that starts at the hook.
void PaintWindowItself(wxWindow* window, wxPaintEvent& event)
{
    static_cast<wxEvtHandler*>(window)->ProcessEventLocally(event);
}
} // namespace

wxSheet::wxSheet(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name)
    : wxGrid(parent, id, pos, size, style, name)
{
    HookPainting(GetGridWindow(), true);
    HookPainting(GetGridRowLabelWindow(), false);
    HookPainting(GetGridColLabelWindow(), false);
    HookPainting(GetGridCornerLabelWindow(), false);
}

wxSheet::~wxSheet()
{
    // Others may have pushed handlers over ours meanwhile.
    for (const auto& [window, hook] : m_hooks)
    {
        window->RemoveEventHandler(hook);
        delete hook;
    }
}

void wxSheet::HookPainting(wxWindow* window, bool cellArea)
{
    if (!window)
        return;
    // A paint's device context takes the window's font and colours; one
    // without its own asks the theme for them on every paint.
    window->SetOwnFont(window->GetFont());
    window->SetOwnForegroundColour(window->GetForegroundColour());
    window->SetOwnBackgroundColour(window->GetBackgroundColour());
    auto* hook = new PaintHook(this, window, cellArea);
    window->PushEventHandler(hook);
    m_hooks.emplace_back(window, hook);
}

bool wxSheet::CreateGrid(int rows, int cols)
{
    m_sheetTable = new wxSheetTable(rows, cols);
    if (!SetTable(m_sheetTable, true))
    {
        m_sheetTable = nullptr;
        return false;
    }
    return true;
}

wxString wxSheet::GetCellValue(const wxSheetCoords& coords)
{
    return m_sheetTable ? m_sheetTable->GetCellValue(coords) : wxString();
}

bool wxSheet::HasCellValue(const wxSheetCoords& coords)
{
    return m_sheetTable && m_sheetTable->HasCellValue(coords);
}

void wxSheet::SetCellValue(const wxSheetCoords& coords, const wxString& value)
{
    if (!m_sheetTable)
        return;
    m_sheetTable->SetCellValue(coords, value);
    RefreshCell(coords);
}

bool wxSheet::UpdateRows(size_t pos, int numRows)
{
    if (!m_sheetTable || numRows == 0)
        return false;
    return numRows > 0 ? m_sheetTable->InsertRows(pos, static_cast<size_t>(numRows))
                       : m_sheetTable->DeleteRows(pos, static_cast<size_t>(-numRows));
}

bool wxSheet::UpdateCols(size_t pos, int numCols)
{
    if (!m_sheetTable || numCols == 0)
        return false;
    return numCols > 0 ? m_sheetTable->InsertCols(pos, static_cast<size_t>(numCols))
                       : m_sheetTable->DeleteCols(pos, static_cast<size_t>(-numCols));
}

void wxSheet::RefreshCell(const wxSheetCoords& coords)
{
    const int row = coords.GetRow();
    const int col = coords.GetCol();
    const bool rowInside = row >= 0 && row < GetNumberRows();
    const bool colInside = col >= 0 && col < GetNumberCols();
    if (row == -1 && colInside)
        GetGridColLabelWindow()->Refresh();
    else if (col == -1 && rowInside)
        GetGridRowLabelWindow()->Refresh();
    else if (rowInside && colInside)
        RefreshBlock(row, col, row, col);
}

void wxSheet::ReloadCellEditControl()
{
    if (!IsCellEditControlShown())
        return;
    const int row = GetGridCursorRow();
    const int col = GetGridCursorCol();
    wxGridCellEditor* editor = GetCellEditor(row, col);
    if (!editor)
        return;
    editor->BeginEdit(row, col, this);
    editor->DecRef();
}

void wxSheet::PaintGridWindow(wxPaintEvent& event)
{
    PaintWindowItself(GetGridWindow(), event);
}

void wxSheet::PaintSheetWindow(wxWindow* window, wxPaintEvent& event)
{
    PaintWindowItself(window, event);
}
