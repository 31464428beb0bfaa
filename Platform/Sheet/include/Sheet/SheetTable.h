// The cell model of a sheet: a table of texts with row and column labels.
// Every read and write takes the table's own lock, so a worker thread may
// read and write cells while the GUI thread paints them. Changing the number
// of rows or columns tells the sheet and runs on the GUI thread.
#pragma once

#include "Sheet/SheetCoords.h"

#include <wx/grid.h>

#include <mutex>
#include <vector>

class wxSheetTable : public wxGridTableBase
{
public:
    wxSheetTable(int rows, int cols);

    // Kit coordinates: row -1 addresses the column labels, column -1 the
    // row labels; anything else outside the table reads as an empty text
    // and is not written.
    wxString GetCellValue(const wxSheetCoords& coords);
    void SetCellValue(const wxSheetCoords& coords, const wxString& value);
    bool HasCellValue(const wxSheetCoords& coords);

    // wxGridTableBase
    int GetNumberRows() override;
    int GetNumberCols() override;
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    bool IsEmptyCell(int row, int col) override;
    void Clear() override;
    bool InsertRows(size_t pos = 0, size_t numRows = 1) override;
    bool AppendRows(size_t numRows = 1) override;
    bool DeleteRows(size_t pos = 0, size_t numRows = 1) override;
    bool InsertCols(size_t pos = 0, size_t numCols = 1) override;
    bool AppendCols(size_t numCols = 1) override;
    bool DeleteCols(size_t pos = 0, size_t numCols = 1) override;
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;
    void SetRowLabelValue(int row, const wxString& value) override;
    void SetColLabelValue(int col, const wxString& value) override;
    wxString GetCornerLabelValue() const override;
    void SetCornerLabelValue(const wxString& value) override;

private:
    // Call with the lock held.
    bool IsCell(int row, int col) const;
    wxString* Find(const wxSheetCoords& coords);
    void Notify(int message, int first, int count);

    std::mutex m_mutex;
    int m_rows = 0;
    int m_cols = 0;
    // Row by row.
    std::vector<wxString> m_cells;
    std::vector<wxString> m_rowLabels;
    std::vector<wxString> m_colLabels;
    wxString m_cornerLabel;
};
