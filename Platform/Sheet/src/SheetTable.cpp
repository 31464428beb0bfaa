#include "Sheet/SheetTable.h"

#include <algorithm>

wxSheetTable::wxSheetTable(int rows, int cols)
    : m_rows(std::max(rows, 0)), m_cols(std::max(cols, 0)),
      m_cells(static_cast<size_t>(m_rows) * static_cast<size_t>(m_cols)),
      m_rowLabels(static_cast<size_t>(m_rows)), m_colLabels(static_cast<size_t>(m_cols))
{
}

bool wxSheetTable::IsCell(int row, int col) const
{
    return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
}

wxString* wxSheetTable::Find(const wxSheetCoords& coords)
{
    const int row = coords.GetRow();
    const int col = coords.GetCol();
    if (IsCell(row, col))
        return &m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_cols) + static_cast<size_t>(col)];
    if (row == -1 && col >= 0 && col < m_cols)
        return &m_colLabels[static_cast<size_t>(col)];
    if (col == -1 && row >= 0 && row < m_rows)
        return &m_rowLabels[static_cast<size_t>(row)];
    return nullptr;
}

wxString wxSheetTable::GetCellValue(const wxSheetCoords& coords)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const wxString* value = Find(coords);
    return value ? *value : wxString();
}

void wxSheetTable::SetCellValue(const wxSheetCoords& coords, const wxString& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (wxString* stored = Find(coords))
        *stored = value;
}

bool wxSheetTable::HasCellValue(const wxSheetCoords& coords)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const wxString* value = Find(coords);
    return value && !value->empty();
}

int wxSheetTable::GetNumberRows()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rows;
}

int wxSheetTable::GetNumberCols()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cols;
}

wxString wxSheetTable::GetValue(int row, int col)
{
    return GetCellValue(wxSheetCoords(row, col));
}

void wxSheetTable::SetValue(int row, int col, const wxString& value)
{
    SetCellValue(wxSheetCoords(row, col), value);
}

bool wxSheetTable::IsEmptyCell(int row, int col)
{
    return !HasCellValue(wxSheetCoords(row, col));
}

wxString wxSheetTable::GetRowLabelValue(int row)
{
    return GetCellValue(wxSheetCoords(row, -1));
}

wxString wxSheetTable::GetColLabelValue(int col)
{
    return GetCellValue(wxSheetCoords(-1, col));
}

void wxSheetTable::SetRowLabelValue(int row, const wxString& value)
{
    SetCellValue(wxSheetCoords(row, -1), value);
}

void wxSheetTable::SetColLabelValue(int col, const wxString& value)
{
    SetCellValue(wxSheetCoords(-1, col), value);
}

wxString wxSheetTable::GetCornerLabelValue() const
{
    std::lock_guard<std::mutex> lock(const_cast<std::mutex&>(m_mutex));
    return m_cornerLabel;
}

void wxSheetTable::SetCornerLabelValue(const wxString& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cornerLabel = value;
}

void wxSheetTable::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::fill(m_cells.begin(), m_cells.end(), wxString());
}

void wxSheetTable::Notify(int message, int first, int count)
{
    // Outside the lock: the sheet reads the table while it adjusts.
    if (wxGrid* view = GetView())
    {
        wxGridTableMessage notice(this, message, first, count);
        view->ProcessTableMessage(notice);
    }
}

bool wxSheetTable::InsertRows(size_t pos, size_t numRows)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        pos = std::min(pos, static_cast<size_t>(m_rows));
        const auto cols = static_cast<size_t>(m_cols);
        m_cells.insert(m_cells.begin() + static_cast<std::ptrdiff_t>(pos * cols), numRows * cols, wxString());
        m_rowLabels.insert(m_rowLabels.begin() + static_cast<std::ptrdiff_t>(pos), numRows, wxString());
        m_rows += static_cast<int>(numRows);
    }
    Notify(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(pos), static_cast<int>(numRows));
    return true;
}

bool wxSheetTable::AppendRows(size_t numRows)
{
    size_t rows = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        rows = static_cast<size_t>(m_rows);
        m_cells.resize((rows + numRows) * static_cast<size_t>(m_cols));
        m_rowLabels.resize(rows + numRows);
        m_rows += static_cast<int>(numRows);
    }
    Notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(numRows), 0);
    return true;
}

bool wxSheetTable::DeleteRows(size_t pos, size_t numRows)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (pos >= static_cast<size_t>(m_rows))
            return false;
        numRows = std::min(numRows, static_cast<size_t>(m_rows) - pos);
        const auto cols = static_cast<size_t>(m_cols);
        const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(pos * cols);
        m_cells.erase(first, first + static_cast<std::ptrdiff_t>(numRows * cols));
        const auto firstLabel = m_rowLabels.begin() + static_cast<std::ptrdiff_t>(pos);
        m_rowLabels.erase(firstLabel, firstLabel + static_cast<std::ptrdiff_t>(numRows));
        m_rows -= static_cast<int>(numRows);
    }
    Notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(pos), static_cast<int>(numRows));
    return true;
}

bool wxSheetTable::InsertCols(size_t pos, size_t numCols)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        pos = std::min(pos, static_cast<size_t>(m_cols));
        const auto oldCols = static_cast<size_t>(m_cols);
        std::vector<wxString> cells(static_cast<size_t>(m_rows) * (oldCols + numCols));
        for (size_t row = 0; row < static_cast<size_t>(m_rows); ++row)
            for (size_t col = 0; col < oldCols; ++col)
                cells[row * (oldCols + numCols) + (col < pos ? col : col + numCols)] =
                    std::move(m_cells[row * oldCols + col]);
        m_cells.swap(cells);
        m_colLabels.insert(m_colLabels.begin() + static_cast<std::ptrdiff_t>(pos), numCols, wxString());
        m_cols += static_cast<int>(numCols);
    }
    Notify(wxGRIDTABLE_NOTIFY_COLS_INSERTED, static_cast<int>(pos), static_cast<int>(numCols));
    return true;
}

bool wxSheetTable::AppendCols(size_t numCols)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto oldCols = static_cast<size_t>(m_cols);
        std::vector<wxString> cells(static_cast<size_t>(m_rows) * (oldCols + numCols));
        for (size_t row = 0; row < static_cast<size_t>(m_rows); ++row)
            for (size_t col = 0; col < oldCols; ++col)
                cells[row * (oldCols + numCols) + col] = std::move(m_cells[row * oldCols + col]);
        m_cells.swap(cells);
        m_colLabels.resize(oldCols + numCols);
        m_cols += static_cast<int>(numCols);
    }
    Notify(wxGRIDTABLE_NOTIFY_COLS_APPENDED, static_cast<int>(numCols), 0);
    return true;
}

bool wxSheetTable::DeleteCols(size_t pos, size_t numCols)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (pos >= static_cast<size_t>(m_cols))
            return false;
        numCols = std::min(numCols, static_cast<size_t>(m_cols) - pos);
        const auto oldCols = static_cast<size_t>(m_cols);
        const size_t newCols = oldCols - numCols;
        std::vector<wxString> cells(static_cast<size_t>(m_rows) * newCols);
        for (size_t row = 0; row < static_cast<size_t>(m_rows); ++row)
            for (size_t col = 0; col < oldCols; ++col)
            {
                if (col >= pos && col < pos + numCols)
                    continue;
                cells[row * newCols + (col < pos ? col : col - numCols)] =
                    std::move(m_cells[row * oldCols + col]);
            }
        m_cells.swap(cells);
        const auto firstLabel = m_colLabels.begin() + static_cast<std::ptrdiff_t>(pos);
        m_colLabels.erase(firstLabel, firstLabel + static_cast<std::ptrdiff_t>(numCols));
        m_cols -= static_cast<int>(numCols);
    }
    Notify(wxGRIDTABLE_NOTIFY_COLS_DELETED, static_cast<int>(pos), static_cast<int>(numCols));
    return true;
}
