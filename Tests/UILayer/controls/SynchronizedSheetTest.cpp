// Synchronised sheet: floating cells made by double-click, found again after
// the table changed, closed, saved and restored.
#include "../SynchronizedSheetFixture.h"

#include "PaintRecorder.h"

#include <wx/bmpbuttn.h>
#include <wx/display.h>

using HvTest::SynchronizedSheetTest;

TEST_F(SynchronizedSheetTest, ADoubleClickFloatsTheCellWithItsLabelsAsCaption)
{
    m_sheet->SetCellValue({0, 0}, wxS("-3.20 dBm"));
    DoubleClick(m_sheet, 0, 0);
    ASSERT_EQ(1u, m_sheet->GetFloatingCellCount());
    FloatingCellDlg* cell = m_sheet->FindFloatingCell({wxS("M1"), wxS("Power")});
    ASSERT_NE(nullptr, cell);
    HvTest::DispatchPendingEvents();
    EXPECT_TRUE(cell->IsShown());
    EXPECT_EQ(wxS("Power ~ M1"), Caption(cell));
    EXPECT_EQ(wxS("-3.20 dBm"), Value(cell));
    EXPECT_EQ(1, m_changes);

    // A second double-click shows the same window again, hidden or not.
    cell->Hide();
    DoubleClick(m_sheet, 0, 0);
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(1u, m_sheet->GetFloatingCellCount());
    EXPECT_TRUE(cell->IsShown());
    EXPECT_EQ(2, m_changes);

    // The caption prefix applies at once; later values follow.
    m_sheet->SetCaptionPrefix(wxS("Trace 1: "));
    m_sheet->SetCellValue({0, 0}, wxS("-3.10 dBm"));
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(wxS("Trace 1: Power ~ M1"), Caption(cell));
    EXPECT_EQ(wxS("-3.10 dBm"), Value(cell));
}

TEST_F(SynchronizedSheetTest, ACellWithAnEmptyLabelDoesNotFloatButStillNotifies)
{
    m_sheet->SetCellValue({1, -1}, wxString());
    DoubleClick(m_sheet, 1, 1);
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(0u, m_sheet->GetFloatingCellCount());
    EXPECT_EQ(1, m_changes);
}

TEST_F(SynchronizedSheetTest, AFloatingCellFollowsItsRowLabelHidesWhenItGoesAndReturns)
{
    m_sheet->SetCellValue({0, 1}, wxS("1.5 us"));
    DoubleClick(m_sheet, 0, 1);
    FloatingCellDlg* cell = m_sheet->FindFloatingCell({wxS("M1"), wxS("Time")});
    ASSERT_NE(nullptr, cell);

    // Rows rebuilt in another order: it moves to the row labelled M1.
    SetLabels(m_sheet, {"M3", "M2", "M1"});
    m_sheet->SetCellValue({2, 1}, wxS("2.5 us"));
    m_sheet->UpdateCells();
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(2, cell->GetRow());
    EXPECT_EQ(1, cell->GetCol());
    EXPECT_TRUE(cell->IsShown());
    EXPECT_EQ(wxS("2.5 us"), Value(cell));

    // The label vanishes: hidden, not destroyed.
    SetLabels(m_sheet, {"M2", "M3"});
    m_sheet->UpdateCells();
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(cell, m_sheet->FindFloatingCell({wxS("M1"), wxS("Time")}));
    EXPECT_FALSE(cell->IsShown());
    EXPECT_EQ(-1, cell->GetRow());

    // It comes back; with two rows of that label the first one counts.
    SetLabels(m_sheet, {"M2", "M1", "M1"});
    m_sheet->UpdateCells();
    HvTest::DispatchPendingEvents();
    EXPECT_TRUE(cell->IsShown());
    EXPECT_EQ(1, cell->GetRow());

    // An empty table hides it.
    m_sheet->UpdateRows(0, -3);
    m_sheet->UpdateCells();
    EXPECT_FALSE(cell->IsShown());
    EXPECT_EQ(-1, cell->GetCol());
}

TEST_F(SynchronizedSheetTest, ClosingAFloatingCellRemovesIt)
{
    DoubleClick(m_sheet, 2, 0);
    FloatingCellDlg* cell = m_sheet->FindFloatingCell({wxS("M3"), wxS("Power")});
    ASSERT_NE(nullptr, cell);
    wxCommandEvent click(wxEVT_BUTTON, cell->GetCloseButton()->GetId());
    click.SetEventObject(cell->GetCloseButton());
    cell->GetCloseButton()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(0u, m_sheet->GetFloatingCellCount());
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(2, m_changes);
    EXPECT_TRUE(m_frame->IsShown()); // the close went no further than the sheet
}

TEST_F(SynchronizedSheetTest, FloatingCellsRoundTripThroughTheSetUpRecords)
{
    EXPECT_EQ(nullptr, m_sheet->GetFloatingCells());
    DoubleClick(m_sheet, 0, 0);
    DoubleClick(m_sheet, 1, 1);
    m_sheet->FindFloatingCell({wxS("M1"), wxS("Power")})->SetSize(200, 150, 120, 70);
    m_sheet->FindFloatingCell({wxS("M2"), wxS("Time")})->SetSize(400, 250, 110, 60);

    std::unique_ptr<CFloatingCellPara> saved = m_sheet->GetFloatingCells();
    ASSERT_NE(nullptr, saved);
    ASSERT_NE(nullptr, saved->GetNext());
    EXPECT_EQ(nullptr, saved->GetNext()->GetNext());

    // Restored cells stay hidden until UpdateCells finds their cells.
    m_sheet->RestoreFloatingCells(saved.get());
    ASSERT_EQ(2u, m_sheet->GetFloatingCellCount());
    FloatingCellDlg* power = m_sheet->FindFloatingCell({wxS("M1"), wxS("Power")});
    ASSERT_NE(nullptr, power);
    EXPECT_FALSE(power->IsShown());
    EXPECT_EQ(-1, power->GetRow());
    m_sheet->UpdateCells();
    HvTest::DispatchPendingEvents();
    EXPECT_TRUE(power->IsShown());
    EXPECT_EQ(wxRect(200, 150, 120, 70), power->GetRect());

    std::unique_ptr<CFloatingCellPara> again = m_sheet->GetFloatingCells();
    std::map<wxString, wxRect> first;
    std::map<wxString, wxRect> second;
    for (const CFloatingCellPara* r = saved.get(); r; r = r->GetNext())
        first[r->GetRow() + "|" + r->GetCol()] = wxRect(r->m_left, r->m_top, r->m_width, r->m_height);
    for (const CFloatingCellPara* r = again.get(); r; r = r->GetNext())
        second[r->GetRow() + "|" + r->GetCol()] = wxRect(r->m_left, r->m_top, r->m_width, r->m_height);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1u, first.count(wxS("M2|Time")));
}

TEST_F(SynchronizedSheetTest, RestoredCellsAreClampedOntoADisplayWithAMinimumSize)
{
    CFloatingCellPara record;
    record.m_row = wxS("M1");
    record.m_col = wxS("Power");
    record.m_left = -5000;
    record.m_top = 90000;
    record.m_width = 1;
    record.m_height = -20;
    m_sheet->RestoreFloatingCells(&record);
    FloatingCellDlg* cell = m_sheet->FindFloatingCell({wxS("M1"), wxS("Power")});
    ASSERT_NE(nullptr, cell);
    const wxRect rect = cell->GetRect();
    EXPECT_GE(rect.width, FloatingCellDlg::MIN_RESTORED_SIZE.x);
    EXPECT_GE(rect.height, FloatingCellDlg::MIN_RESTORED_SIZE.y);
    EXPECT_TRUE(wxDisplay(0u).GetGeometry().Contains(rect)) << rect.x << "," << rect.y;
}

TEST_F(SynchronizedSheetTest, ValuesOutsideTheTableReadEmpty)
{
    for (const wxSheetCoords& coords :
         {wxSheetCoords(-1, -1), wxSheetCoords(-1, 5), wxSheetCoords(5, -1), wxSheetCoords(-2, 0)})
        EXPECT_EQ(wxString(), m_sheet->GetCellValue(coords)) << coords.GetRow() << "," << coords.GetCol();
    EXPECT_EQ(wxS("M2"), m_sheet->GetCellValue({1, -1}));
    EXPECT_EQ(wxS("Time"), m_sheet->GetCellValue({-1, 1}));
}

TEST_F(SynchronizedSheetTest, AFilterKeyedSheetKeysByTheTextLeftOfTheCell)
{
    wxSynchronizedSheet* sheet = MakeSheet(false);
    sheet->SetCellValue({-1, 0}, wxS("Marker"));
    sheet->SetCellValue({0, 0}, wxS("  Peak "));
    sheet->SetCellValue({1, 0}, wxS("Average"));
    sheet->SetCellValue({1, 1}, wxS("-7.0 dBm"));

    // Without a filter nothing floats and nothing is saved.
    DoubleClick(sheet, 1, 1);
    EXPECT_EQ(0u, sheet->GetFloatingCellCount());
    EXPECT_EQ(nullptr, sheet->GetFloatingCells());

    sheet->SetFloatFilter([](int, int col) { return col == 1; });
    DoubleClick(sheet, 1, 0); // refused by the filter
    DoubleClick(sheet, 1, 1);
    FloatingCellDlg* cell = sheet->FindFloatingCell({wxS("Average"), wxS("Marker")});
    ASSERT_NE(nullptr, cell);
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(wxS("Marker ~ Average"), Caption(cell));
    EXPECT_EQ(wxS("-7.0 dBm"), Value(cell));

    // The row of "Average" moves up: the cell follows it.
    sheet->SetCellValue({0, 0}, wxS("Average"));
    sheet->SetCellValue({1, 0}, wxS("Peak"));
    sheet->SetCellValue({0, 1}, wxS("-6.5 dBm"));
    sheet->UpdateCells();
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(0, cell->GetRow());
    EXPECT_EQ(wxS("-6.5 dBm"), Value(cell));
    // No row says "Average" any more: hidden.
    sheet->SetCellValue({0, 0}, wxS("Minimum"));
    sheet->UpdateCells();
    EXPECT_FALSE(cell->IsShown());
}

TEST_F(SynchronizedSheetTest, AValueForTheEditedCellReloadsTheEditor)
{
    m_sheet->SetGridCursor(1, 0);
    m_sheet->EnableCellEditControl();
    ASSERT_TRUE(m_sheet->IsCellEditorShown());
    m_sheet->SetCellValue({1, 0}, wxS("12.5 mW"));
    EXPECT_TRUE(m_sheet->IsCellEditorShown());
    wxGridCellEditor* cellEditor = m_sheet->GetCellEditor(1, 0);
    auto* editor = wxDynamicCast(cellEditor->GetWindow(), wxTextCtrl);
    cellEditor->DecRef();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(wxS("12.5 mW"), editor->GetValue());
    m_sheet->DisableCellEditControl();
}

TEST(SynchronizedSheetWithoutTableTest, WritesNothingAndReadsEmpty)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Sheet"));
    auto* sheet =
        new wxSynchronizedSheet(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxS("sheet"), true, 0);
    sheet->SetCellValue({0, 0}, wxS("x"), true);
    EXPECT_EQ(wxString(), sheet->GetCellValue({0, 0}));
    EXPECT_FALSE(sheet->HasCellValue({0, 0}));
    frame->Destroy();
    HvTest::DispatchPendingEvents();
}

using HvTest::SPaintRecorder;

// Results are written again for every block, mostly with the text already
// shown: only a changed text may cost a repaint.
TEST_F(SynchronizedSheetTest, OnlyAChangedValueRepaintsItsCell)
{
    SPaintRecorder grid(m_sheet->GetGridWindow());
    m_sheet->SetCellValue({0, 0}, wxS("1.00 W"));
    m_sheet->SetCellValue({2, 1}, wxS("2 us"));
    m_sheet->Refresh();
    ASSERT_TRUE(HvTest::WaitUntil([&] { return grid.m_paints > 0; }));
    HvTest::SettleDisplay();
    HvTest::DispatchPendingEvents();
    grid.m_painted.Clear();

    m_sheet->SetCellValue({0, 0}, wxS("1.00 W"));
    m_sheet->SetCellValue({2, 1}, wxS("3 us"));
    const wxRect changed = m_sheet->CellToRect(2, 1).Deflate(2);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return grid.m_painted.Contains(changed) == wxInRegion; }));
    EXPECT_EQ(wxOutRegion, grid.m_painted.Contains(m_sheet->CellToRect(0, 0).Deflate(2)));
}

// A window whose results come with every block holds its cells' repaints
// for its own redraw; a held cell is never left unpainted. Update() paints
// what is invalid at once, so what is held shows by its absence.
TEST_F(SynchronizedSheetTest, HeldRepaintsComeWithTheFlushOrAfterTheirTimeAtTheLatest)
{
    SPaintRecorder grid(m_sheet->GetGridWindow());
    m_sheet->Refresh();
    ASSERT_TRUE(HvTest::WaitUntil([&] { return grid.m_paints > 0; }));
    HvTest::SettleDisplay();
    HvTest::DispatchPendingEvents();
    const auto paintedNow = [&](const wxRect& cell)
    {
        m_sheet->GetGridWindow()->Update();
        return grid.m_painted.Contains(cell) == wxInRegion;
    };
    const auto cell = [&](int row, int col) { return m_sheet->CellToRect(row, col).Deflate(2); };

    // Without a hold a value is painted at once.
    grid.m_painted.Clear();
    m_sheet->SetCellValue({2, 1}, wxS("3 us"));
    ASSERT_TRUE(paintedNow(cell(2, 1)));

    // Held, until the owner flushes.
    m_sheet->HoldRepaints(true);
    grid.m_painted.Clear();
    m_sheet->SetCellValue({0, 0}, wxS("5.00 W"));
    m_sheet->SetCellValue({1, 0}, wxS("6.00 W"));
    EXPECT_FALSE(paintedNow(cell(0, 0)));
    m_sheet->FlushHeldRepaints();
    EXPECT_TRUE(paintedNow(cell(0, 0)));
    EXPECT_TRUE(paintedNow(cell(1, 0)));

    // Nobody flushes: painted once the hold's time is over.
    grid.m_painted.Clear();
    m_sheet->SetCellValue({2, 0}, wxS("7.00 W"));
    EXPECT_FALSE(paintedNow(cell(2, 0)));
    EXPECT_TRUE(HvTest::WaitUntil([&] { return grid.m_painted.Contains(cell(2, 0)) == wxInRegion; }));

    // Released: what was held goes with it, and values paint at once again.
    m_sheet->SetCellValue({1, 1}, wxS("8 us"));
    grid.m_painted.Clear();
    m_sheet->HoldRepaints(false);
    EXPECT_TRUE(paintedNow(cell(1, 1)));
    grid.m_painted.Clear();
    m_sheet->SetCellValue({0, 1}, wxS("9 us"));
    EXPECT_TRUE(paintedNow(cell(0, 1)));
}

// More held cells than are worth repainting one by one: the flush repaints
// the whole table, and the labels among them with their own windows.
TEST_F(SynchronizedSheetTest, AFlushOfManyHeldCellsRepaintsTheLabelWindowsToo)
{
    ASSERT_TRUE(m_sheet->UpdateRows(3, 197));
    SPaintRecorder rowLabels(m_sheet->GetGridRowLabelWindow());
    SPaintRecorder colLabels(m_sheet->GetGridColLabelWindow());
    m_sheet->Refresh();
    ASSERT_TRUE(HvTest::WaitUntil([&] { return rowLabels.m_paints > 0 && colLabels.m_paints > 0; }));
    HvTest::SettleDisplay();
    HvTest::DispatchPendingEvents();
    const wxRect first = m_sheet->CellToRect(0, 0);
    const wxRect rowLabel = wxRect(0, first.y, m_sheet->GetRowLabelSize(), first.height).Deflate(2);
    const wxRect colLabel = wxRect(first.x, 0, first.width, m_sheet->GetColLabelSize()).Deflate(2);

    m_sheet->HoldRepaints(true);
    rowLabels.Clear();
    colLabels.Clear();
    for (int row = 0; row < 200; ++row)
        for (int col = 0; col < 2; ++col)
            m_sheet->SetCellValue({row, col}, wxString::Format(wxS("%d.00 W"), row + col));
    m_sheet->SetCellValue({0, -1}, wxS("M0"));
    m_sheet->SetCellValue({-1, 0}, wxS("Level"));
    EXPECT_FALSE(rowLabels.PaintedNow(rowLabel));
    EXPECT_FALSE(colLabels.PaintedNow(colLabel));
    m_sheet->FlushHeldRepaints();
    EXPECT_TRUE(rowLabels.PaintedNow(rowLabel));
    EXPECT_TRUE(colLabels.PaintedNow(colLabel));
    m_sheet->HoldRepaints(false);
}
