// One saved floating value cell of a result table, as set-up files keep
// them: the cell's row and column texts and the window's place and size.
// The records of one table form a singly linked list; each record owns the
// rest of the list.
#pragma once

#include <wx/string.h>

#include <memory>

class CFloatingCellPara
{
public:
    CFloatingCellPara() = default;
    // Frees the rest of the list one record at a time.
    ~CFloatingCellPara();

    CFloatingCellPara(const CFloatingCellPara&) = delete;
    CFloatingCellPara& operator=(const CFloatingCellPara&) = delete;

    const wxString& GetRow() const { return m_row; }
    const wxString& GetCol() const { return m_col; }

    CFloatingCellPara* GetNext() const { return m_next.get(); }
    // Replaces the rest of the list by the given one; returns the new next.
    CFloatingCellPara* SetNext(std::unique_ptr<CFloatingCellPara> next);

    // Left empty by the synchronised sheet.
    wxString m_name;
    wxString m_row;
    wxString m_col;
    int m_top = 0;
    int m_left = 0;
    int m_height = 0;
    int m_width = 0;

private:
    std::unique_ptr<CFloatingCellPara> m_next;
};
