// The page geometry block of a report: the six values the report file
// carries (millimetres) and the paging state that pagination and page
// drawing share. Every element of a report links to its block.
#pragma once

#include <wx/string.h>

struct SReportGeometry
{
    // Distance of the element origin from the page top; the first data row
    // starts here.
    double topMargin = 10.0;
    // Distance of the element origin from the page's left edge.
    double leftMargin = 10.0;
    // The footer and the data area end above page height minus this value.
    double bottomMargin = 15.0;
    // Stored and read; no layout step uses it.
    double fourthMargin = 0.0;
    double pageHeight = 297.0;
    double pageWidth = 210.0;

    long pageCount = 0;
    // 0-based index of the page being drawn.
    long currentPage = 0;
    // How far down the rows reach, in mm from the page top.
    double layoutDepth = 0.0;
    // No row may end below this, in mm from the page top.
    double lowestRowBottom = 0.0;
    const wxString* reportDate = nullptr;

    bool IsLandscape() const { return pageWidth > pageHeight; }
};
