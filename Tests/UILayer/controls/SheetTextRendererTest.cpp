// The result tables' cell text renderer paints every cell as the toolkit's
// string renderer paints it, aligned, clipped, selected, overflowing or not.
#include "SheetTextRenderer.h"

#include <Sheet/Sheet.h>

#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>

namespace
{
// The merged attributes a cell is drawn with, as the grid hands them over.
class CTestSheet : public wxSheet
{
public:
    using wxGrid::GetCellAttrPtr;
    using wxSheet::wxSheet;
};

wxImage Painted(wxGridCellRenderer& renderer, CTestSheet& grid, int row, int col, bool selected)
{
    const wxRect cell = grid.CellToRect(row, col);
    wxBitmap bitmap(cell.width + 20, cell.height + 20);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxGridCellAttrPtr attr = grid.GetCellAttrPtr(row, col);
    renderer.Draw(grid, *attr, dc, wxRect(10, 10, cell.width, cell.height), row, col, selected);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

TEST(SheetTextRendererTest, CellsLookAsTheToolkitPaintsThem)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Sheet"), wxPoint(40, 40), wxSize(700, 300));
    auto* sheet = new CTestSheet(frame, wxID_ANY);
    ASSERT_TRUE(sheet->CreateGrid(3, 4));
    sheet->SetColSize(0, 90);
    sheet->SetColSize(1, 40);
    frame->Show();

    struct SCase
    {
        const char* text;
        int hAlign;
        int vAlign;
        bool overflow;
        bool secondColumnEmpty;
    };
    const SCase cases[] = {
        {"-20.000 dBm", wxALIGN_RIGHT, wxALIGN_CENTRE, false, false},
        {"250.018 us", wxALIGN_LEFT, wxALIGN_TOP, false, false},
        {"---", wxALIGN_CENTRE, wxALIGN_BOTTOM, false, false},
        {"", wxALIGN_RIGHT, wxALIGN_CENTRE, false, false},
        // Wider than its cell: clipped, or spread over the empty neighbour.
        {"-123.456789 dBm and more", wxALIGN_RIGHT, wxALIGN_CENTRE, false, false},
        {"-123.456789 dBm and more", wxALIGN_LEFT, wxALIGN_CENTRE, true, true},
        {"-123.456789 dBm and more", wxALIGN_LEFT, wxALIGN_CENTRE, true, false},
        {"two\nlines", wxALIGN_CENTRE, wxALIGN_CENTRE, false, false},
    };
    wxGridCellStringRenderer toolkits;
    CSheetTextRenderer ours;
    // Row 1 has a neighbour text right of the cell, row 2 none (a cell
    // never written is empty).
    sheet->SetCellValue(wxSheetCoords(1, 1), wxS("x"));
    for (const SCase& entry : cases)
    {
        const int row = entry.secondColumnEmpty ? 2 : 1;
        for (const bool selected : {false, true})
        {
            SCOPED_TRACE(testing::Message()
                         << "'" << entry.text << "' " << entry.hAlign << "/" << entry.vAlign
                         << (entry.overflow ? " overflowing" : "") << (selected ? " selected" : ""));
            sheet->SetCellValue(wxSheetCoords(row, 0), wxString::FromUTF8(entry.text));
            sheet->SetCellAlignment(row, 0, entry.hAlign, entry.vAlign);
            sheet->SetCellOverflow(row, 0, entry.overflow);
            EXPECT_TRUE(SamePixels(Painted(toolkits, *sheet, row, 0, selected),
                                   Painted(ours, *sheet, row, 0, selected)));
        }
    }
    // Painted at all, in the sheet's font.
    sheet->SetCellValue(wxSheetCoords(1, 0), wxS("-20.000 dBm"));
    sheet->SetCellFont(1, 0, sheet->GetDefaultCellFont().Bold());
    const wxImage bold = Painted(ours, *sheet, 1, 0, false);
    EXPECT_TRUE(SamePixels(Painted(toolkits, *sheet, 1, 0, false), bold));
    sheet->SetCellValue(wxSheetCoords(1, 0), wxString());
    EXPECT_FALSE(SamePixels(Painted(ours, *sheet, 1, 0, false), bold));
    frame->Destroy();
}
} // namespace
