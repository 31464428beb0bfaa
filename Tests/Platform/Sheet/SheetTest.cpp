// The grid kit under the test display: label coordinates, row and column
// updates, painting through the virtual operations, cell double-clicks.
#include <Sheet/Sheet.h>

#include "GuiEvents.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace
{
class CCountingSheet : public wxSheet
{
public:
    using wxSheet::wxSheet;
    int gridPaints = 0;
    int sheetPaints = 0;
    void PaintGridWindow(wxPaintEvent& event) override
    {
        ++gridPaints;
        wxSheet::PaintGridWindow(event);
    }
    void PaintSheetWindow(wxWindow* window, wxPaintEvent& event) override
    {
        ++sheetPaints;
        wxSheet::PaintSheetWindow(window, event);
    }
};

class SheetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HvTest::HasDisplay());
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Sheet"), wxPoint(40, 40), wxSize(500, 300));
        m_sheet = new CCountingSheet(m_frame, wxID_ANY);
        ASSERT_TRUE(m_sheet->CreateGrid(2, 3));
        m_frame->Show();
        HvTest::DispatchPendingEvents();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        HvTest::DispatchPendingEvents();
    }

    wxFrame* m_frame = nullptr;
    CCountingSheet* m_sheet = nullptr;
};
} // namespace

TEST_F(SheetTest, MinusOneAddressesTheLabels)
{
    m_sheet->SetCellValue({-1, 1}, wxS("Power"));
    m_sheet->SetCellValue({0, -1}, wxS("M1"));
    m_sheet->SetCellValue({0, 1}, wxS("-3.2 dBm"));
    EXPECT_EQ(wxS("Power"), m_sheet->GetCellValue({-1, 1}));
    EXPECT_EQ(wxS("Power"), m_sheet->GetColLabelValue(1)); // what the grid draws
    EXPECT_EQ(wxS("M1"), m_sheet->GetRowLabelValue(0));
    EXPECT_EQ(wxS("-3.2 dBm"), m_sheet->GetCellValue({0, 1}));
    EXPECT_TRUE(m_sheet->HasCellValue({0, 1}));
    EXPECT_FALSE(m_sheet->HasCellValue({1, 1}));
    // Outside the table: empty, and nothing is written.
    for (const wxSheetCoords& outside : {wxSheetCoords(-1, -1), wxSheetCoords(2, 0), wxSheetCoords(0, 3),
                                         wxSheetCoords(-2, 0), wxSheetCoords(-1, 3)})
    {
        m_sheet->SetCellValue(outside, wxS("x"));
        EXPECT_EQ(wxString(), m_sheet->GetCellValue(outside)) << outside.GetRow() << "," << outside.GetCol();
    }
}

TEST_F(SheetTest, UpdateRowsAndColsInsertAndDeleteWithTheirLabelsAndValues)
{
    m_sheet->SetCellValue({0, -1}, wxS("M1"));
    m_sheet->SetCellValue({1, -1}, wxS("M2"));
    m_sheet->SetCellValue({1, 2}, wxS("v"));
    m_sheet->SetCellValue({-1, 2}, wxS("Time"));

    EXPECT_TRUE(m_sheet->UpdateRows(0, 1));
    EXPECT_EQ(3, m_sheet->GetNumberRows());
    EXPECT_EQ(wxS("M2"), m_sheet->GetCellValue({2, -1}));
    EXPECT_EQ(wxS("v"), m_sheet->GetCellValue({2, 2}));

    EXPECT_TRUE(m_sheet->UpdateCols(1, 2));
    EXPECT_EQ(5, m_sheet->GetNumberCols());
    EXPECT_EQ(wxS("v"), m_sheet->GetCellValue({2, 4}));
    EXPECT_EQ(wxS("Time"), m_sheet->GetCellValue({-1, 4}));

    EXPECT_TRUE(m_sheet->UpdateRows(0, -2));
    EXPECT_TRUE(m_sheet->UpdateCols(0, -3));
    EXPECT_EQ(1, m_sheet->GetNumberRows());
    EXPECT_EQ(2, m_sheet->GetNumberCols());
    EXPECT_EQ(wxS("M2"), m_sheet->GetCellValue({0, -1}));
    EXPECT_EQ(wxS("v"), m_sheet->GetCellValue({0, 1}));
    EXPECT_FALSE(m_sheet->UpdateRows(5, -1));
    EXPECT_FALSE(m_sheet->UpdateRows(0, 0));
}

TEST_F(SheetTest, PaintingRunsThroughTheVirtualOperations)
{
    m_sheet->gridPaints = 0;
    m_sheet->sheetPaints = 0;
    m_sheet->SetCellValue({0, 0}, wxS("1.0"));
    m_sheet->GetGridWindow()->Refresh();
    m_sheet->GetGridColLabelWindow()->Refresh();
    m_sheet->GetGridWindow()->Update();
    m_sheet->GetGridColLabelWindow()->Update();
    EXPECT_TRUE(HvTest::WaitUntil([&] { return m_sheet->gridPaints > 0 && m_sheet->sheetPaints > 0; }));
    // Labels and one cell refresh without trouble, inside and outside.
    for (const wxSheetCoords& coords : {wxSheetCoords(0, 0), wxSheetCoords(-1, 0), wxSheetCoords(0, -1),
                                        wxSheetCoords(-1, -1), wxSheetCoords(9, 9)})
        m_sheet->RefreshCell(coords);
}

TEST_F(SheetTest, ADoubleClickOnACellNamesTheCell)
{
    wxSheetCoords clicked(-5, -5);
    m_sheet->Bind(wxEVT_SHEET_CELL_LEFT_DCLICK,
                  [&](wxSheetEvent& event) { clicked = GetSheetEventCoords(event); });
    const wxRect cell = m_sheet->CellToRect(1, 2);
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetPosition(cell.GetPosition() + wxPoint(3, 3));
    click.m_leftDown = true;
    click.SetEventObject(m_sheet->GetGridWindow());
    m_sheet->GetGridWindow()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(wxSheetCoords(1, 2), clicked);
}

TEST(SheetWithoutTableTest, ReadsEmptyAndWritesNothing)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Sheet"));
    auto* sheet = new wxSheet(frame, wxID_ANY);
    EXPECT_EQ(nullptr, sheet->GetSheetTable());
    sheet->SetCellValue({0, 0}, wxS("x"));
    EXPECT_EQ(wxString(), sheet->GetCellValue({0, 0}));
    EXPECT_FALSE(sheet->UpdateRows(0, 1));
    frame->Destroy();
    HvTest::DispatchPendingEvents();
}
