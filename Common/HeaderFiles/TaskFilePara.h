// The base of the task file's window-block handlers, with what every block
// of a window that has result tables needs: the floating cells of a table
// as a "SheetFloat" element (attribute "sheet" with the table's name, one
// "SheetFloatDlg" per cell with "row", "col", "top", "left", "height" and
// "width").
//
// GUI thread only.
#pragma once

#include "FloatingCellPara.h"

#include <wx/string.h>

#include <memory>

class TiXmlElement;

class CTaskFilePara
{
public:
    // Most cells one "SheetFloat" gives back; a table has far fewer.
    static constexpr int MaxFloatingCells = 256;
    // Longest row or column text kept.
    static constexpr size_t MaxCellTextLength = 256;

    virtual ~CTaskFilePara() = default;

    // A new "SheetFloat" element for the table's list (the caller appends
    // it); the list is freed in every case.
    static std::unique_ptr<TiXmlElement> WriteFloatingCells(const wxString& sheetName,
                                                             std::unique_ptr<CFloatingCellPara> list);
    // The cells of a "SheetFloat" element, in document order; null for a
    // null element or one without cells. A record that lacks one of the four
    // numbers takes the previous record's (0 for the first). Records that
    // name no cell, or a cell named before, are dropped.
    static std::unique_ptr<CFloatingCellPara> ReadFloatingCells(const TiXmlElement* sheetFloat);
};
