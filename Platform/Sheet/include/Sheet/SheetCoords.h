// A cell of a sheet. Row -1 stands for the column labels and column -1 for
// the row labels.
#pragma once

class wxSheetCoords
{
public:
    wxSheetCoords() = default;
    wxSheetCoords(int row, int col) : m_row(row), m_col(col) {}

    int GetRow() const { return m_row; }
    int GetCol() const { return m_col; }
    void SetRow(int row) { m_row = row; }
    void SetCol(int col) { m_col = col; }

    bool operator==(const wxSheetCoords& other) const { return m_row == other.m_row && m_col == other.m_col; }
    bool operator!=(const wxSheetCoords& other) const { return !(*this == other); }

    int m_row = 0;
    int m_col = 0;
};
