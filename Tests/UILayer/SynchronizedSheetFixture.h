// A frame with a label-keyed synchronised sheet: rows "M1", "M2", "M3",
// columns "Power", "Time". Toolkit assertions fail the test instead of
// opening a dialog.
#pragma once

#include "FloatingCellDlg.h"
#include "SynchronizedSheet.h"

#include "GuiEvents.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace HvTest
{
// Matches wxAssertHandler_t. ADD_FAILURE records a non-fatal failure and returns, so the code that
// asserted carries on and one test can report several assertions.
inline void FailOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                                const wxString& msg)
{
    ADD_FAILURE() << "toolkit assertion " << cond << " " << msg << " in " << func << " (" << file << ":"
                  << line << ")";
}

class SynchronizedSheetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp at once with m_frame still null; TearDown runs all the
        // same, hence its null check.
        ASSERT_TRUE(HasDisplay());
        // Installed before the first window is created, so that assertions raised while the frame
        // and sheet are built count too.
        m_previousAssertHandler = wxSetAssertHandler(FailOnToolkitAssert);
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Sheet"), wxPoint(40, 40), wxSize(500, 300));
        m_sheet = MakeSheet(true);
        // Bound after MakeSheet has filled the sheet, so changes handled during that filling are
        // not counted. The comparison with m_sheet leaves out events of further sheets a test puts
        // in the same frame.
        m_frame->Bind(EVT_FLOATING_CELLS_CHANGED,
                      [this](wxCommandEvent& event)
                      {
                          if (event.GetEventObject() == m_sheet)
                              ++m_changes;
                      });
        m_frame->Show();
        DispatchPendingEvents();
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        // Destroy() on a frame only schedules its deletion, so events are dispatched while the
        // failing handler is still in place.
        DispatchPendingEvents();
        wxSetAssertHandler(m_previousAssertHandler);
    }

    // The frame is the parent and deletes the sheet; callers must not. Each sheet gets the same
    // id, so tell them apart by pointer.
    wxSynchronizedSheet* MakeSheet(bool labelKeyed)
    {
        auto* sheet = new wxSynchronizedSheet(m_frame, 4711, wxDefaultPosition, wxSize(480, 260),
                                              wxWANTS_CHARS, wxS("sheet"), labelKeyed, 0);
        sheet->CreateGrid(3, 2);
        SetLabels(sheet, {"M1", "M2", "M3"});
        // Row -1 addresses the column labels, as column -1 in SetLabels addresses the row labels.
        sheet->SetCellValue({-1, 0}, wxS("Power"));
        sheet->SetCellValue({-1, 1}, wxS("Time"));
        return sheet;
    }
    static void SetLabels(wxSynchronizedSheet* sheet, const std::vector<const char*>& rows)
    {
        // Rows are added or removed at the end only: from 3 rows, five labels give UpdateRows(3,
        // 2), one label gives UpdateRows(1, -2), and three change no row count.
        const int difference = static_cast<int>(rows.size()) - sheet->GetNumberRows();
        if (difference > 0)
            sheet->UpdateRows(static_cast<size_t>(sheet->GetNumberRows()), difference);
        else if (difference < 0)
            sheet->UpdateRows(rows.size(), difference);
        for (size_t row = 0; row < rows.size(); ++row)
            sheet->SetCellValue({static_cast<int>(row), -1}, wxString(rows[row]));
    }

    void DoubleClick(wxSynchronizedSheet* sheet, int row, int col)
    {
        const wxRect cell = sheet->CellToRect(row, col);
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        // Three pixels inside the cell's corner, clear of its border.
        click.SetPosition(cell.GetPosition() + wxPoint(3, 3));
        click.m_leftDown = true;
        click.SetEventObject(sheet->GetGridWindow());
        // Handled synchronously: the sheet has reacted by the time this returns, without moving
        // the real pointer.
        sheet->GetGridWindow()->GetEventHandler()->ProcessEvent(click);
    }

    static wxString Caption(FloatingCellDlg* cell) { return cell->GetLabelCtrl()->GetLabel(); }
    static wxString Value(FloatingCellDlg* cell) { return cell->GetValueBox()->GetValue(); }

    wxAssertHandler_t m_previousAssertHandler = nullptr;
    wxFrame* m_frame = nullptr;
    wxSynchronizedSheet* m_sheet = nullptr;
    int m_changes = 0;
};
} // namespace HvTest
