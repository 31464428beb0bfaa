// The trace window's result tables, value writers, description bar, data
// export and clipboard image, in the real window with the simulated sensors.
#include "TraceWindowFixture.h"

#include "ChannelDescriptionBar.h"
#include "GlobalConfig.h"
#include "MachineNeeds.h"
#include "PaintRecorder.h"
#include "RecordingFileChoosers.h"
#include "SmallFileSystem.h"
#include "SynchronizedSheet.h"
#include "TempFolder.h"
#include "TraceGateResults.h"
#include "UITraceMarkerEntity.h"
#include "WindowMenuIds.h"

#include <wx/file.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/notebook.h>

#include <functional>
#include <string>
#include <vector>

using namespace HvTest;
using namespace std::chrono_literals;

namespace
{
// Gathers the labels from row 0 upwards, so that one comparison with a vector catches a missing,
// an extra and a misplaced row alike. A sheet without rows gives an empty vector.
std::vector<wxString> RowLabels(wxSynchronizedSheet* sheet)
{
    std::vector<wxString> labels;
    for (int row = 0; row < sheet->GetNumberRows(); ++row)
        labels.push_back(sheet->GetRowLabelValue(row));
    return labels;
}

// The same across the columns. A sheet without columns gives an empty vector, so a caller that
// takes front() needs at least one column.
std::vector<wxString> ColLabels(wxSynchronizedSheet* sheet)
{
    std::vector<wxString> labels;
    for (int col = 0; col < sheet->GetNumberCols(); ++col)
        labels.push_back(sheet->GetColLabelValue(col));
    return labels;
}
} // namespace

// No measurement is started here: the test changes the window's records, calls the table builders
// itself and writes the cells through the window's own writers. Each value seen in a cell
// therefore comes from a call in this test.
TEST_F(TraceWindowTest, GateAndTimeSlotTablesFollowTheRecords)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    wxSynchronizedSheet* gates = window->GetSheet(CUITraceFrame::ID_GATES_SHEET);
    wxSynchronizedSheet* slots = window->GetSheet(CUITraceFrame::ID_TIMESLOT_SHEET);
    ASSERT_NE(gates, nullptr);
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(gates->GetNumberCols(), 4);
    EXPECT_EQ(gates->GetCornerLabelValue(), wxS("Trace | Math"));

    CUITraceEntityBlock& entities = window->GetTraceEntities();
    // Both traces name the same channel and measurand and ask for three kinds of gate result. That
    // would make six rows if each trace had its own; the three labels expected below show that
    // rows with equal labels are shared.
    for (int i : {0, 1})
    {
        entities.TraceEntities[i].SelectedChannel = wxS("A");
        entities.TraceEntities[i].SetMeasurand(wxS("Peak"));
        entities.TraceEntities[i].GatedAvg = entities.TraceEntities[i].GatedPeak = true;
        entities.TraceEntities[i].GatedPeakAvg = true;
        // Only the second trace asks for time slots, which matters for the single slot row
        // expected further down.
        entities.TraceEntities[i].TimeSlot = i == 1;
    }
    // A reference to the window's own record: the changes below take effect at the next builder
    // call, without any notification.
    CUITraceDiagDlgEntity& diagram = window->GetDiagramRecord();
    for (bool& active : diagram.GateActive)
        active = false;
    window->AppendGatesRow();
    EXPECT_EQ(gates->GetNumberRows(), 0);

    // One active gate is enough to bring the rows. The columns do not depend on it: there were
    // four before any gate was touched.
    diagram.GateActive[1] = true;
    window->AppendGatesRow();
    const std::vector<wxString> expected = {wxS("Apk (av)"), wxS("Apk (pk)"), wxS("Apk (pk/av)")};
    EXPECT_EQ(RowLabels(gates), expected);
    // The row is found by its full label and counted from 0, so the second of the three labels
    // gives 1.
    EXPECT_EQ(window->FindGateRow(wxS("Apk (pk)")), 1);
    EXPECT_EQ(window->GetResultPlan().GetGateRowLabel(1, GATE_KIND_PEAK_TO_AVERAGE), wxS("Apk (pk/av)"));

    // Values: no value shows "---"; the label row and column and cells
    // beyond the table are never written.
    window->UpdateGatesValues(0, 2, 1.0, GATE_NO_RESULT, wxS("av"), 0);
    // The value 1.0 was handed over together with the flag for no result, so the flag must win
    // over the number.
    EXPECT_EQ(gates->GetCellValue(wxSheetCoords(0, 2)), wxS("---"));
    window->UpdateGatesValues(-1, 0, 1.0, GATE_NO_RESULT, wxS("av"), 0);
    window->UpdateGatesValues(0, -1, 1.0, GATE_NO_RESULT, wxS("av"), 0);
    window->UpdateGatesValues(3, 0, 1.0, GATE_NO_RESULT, wxS("av"), 0);
    // The calls with row -1, column -1 and row 3 must leave the labels alone. With three rows, 0
    // to 2, row 3 is the first one beyond the table.
    EXPECT_EQ(gates->GetColLabelValue(0), wxS("1"));
    EXPECT_EQ(gates->GetRowLabelValue(0), wxS("Apk (av)"));
    window->UpdateGatesValues(2, 0, 3.0, TRACE_RESULT_PRESENT, wxS("pk/av"), 0);
    // Only the end of the text is compared, so the check does not depend on how the number is
    // written. A ratio of peak to average is shown in dB, and the trailing blanks belong to the
    // cell's text.
    EXPECT_TRUE(gates->GetCellValue(wxSheetCoords(2, 0)).EndsWith(wxS(" dB   ")));

    // Two traces of A, only the second with time slots: one row for A.
    window->AppendTimeslotRow();
    EXPECT_EQ(RowLabels(slots), std::vector<wxString>{wxS("A")});

    // "1-8" with four global slots becomes "1-4": four columns.
    m_frame->GetGlobalConfig()->m_timeslotParams.NumOfTimeslots = 4;
    diagram.ActiveTimeSlots = wxS("1-8");
    // The two calls go together after each change of the slot text or of the global slot count:
    // afterwards both the text in the record and the columns must agree with the count.
    window->CheckDisplayTimeslots();
    window->InitTimeslotColumnsUI();
    EXPECT_EQ(diagram.ActiveTimeSlots, wxS("1-4"));
    EXPECT_EQ(ColLabels(slots), (std::vector<wxString>{wxS("1"), wxS("2"), wxS("3"), wxS("4")}));
    // Single slots come before the slots of ranges.
    m_frame->GetGlobalConfig()->m_timeslotParams.NumOfTimeslots = 8;
    diagram.ActiveTimeSlots = wxS("5;1-3");
    window->CheckDisplayTimeslots();
    window->InitTimeslotColumnsUI();
    EXPECT_EQ(ColLabels(slots), (std::vector<wxString>{wxS("5"), wxS("1"), wxS("2"), wxS("3")}));
    // With "5;1-3" the columns are 5, 1, 2, 3, so column 3 is the last one. Column 4 and row 1 in
    // the next two calls lie just outside the table and must neither fail nor make it grow.
    window->UpdateTSValue(0, 3, 1.0, TIME_SLOT_NO_RESULT, 1);
    EXPECT_EQ(slots->GetCellValue(wxSheetCoords(0, 3)), wxS("---"));
    window->UpdateTSValue(0, 4, 1.0, TIME_SLOT_NO_RESULT, 1);
    window->UpdateTSValue(1, 0, 1.0, TIME_SLOT_NO_RESULT, 1);
    EXPECT_EQ(slots->GetNumberCols(), 4);
}

// A result written into a table waits for the display's redraw tick and is
// painted with it, the cells of every table in one round with the traces.
// Nothing here runs the event loop, so the table's own fallback (a timer)
// cannot paint the cell instead.
TEST_F(TraceWindowTest, ResultTableValuesArePaintedWithTheDisplaysRedrawTick)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // The time-slot table has a row only for a trace that asks for slots, so the flag is set first
    // and the change is then announced by calling the handler directly.
    window->GetTraceRecord(0).TimeSlot = true;
    wxCommandEvent tracesChanged;
    window->TraceConfigUpdated(tracesChanged);
    // The page is looked up by its window id, so the test does not depend on the order of the
    // tabs. It has to be the selected page, since a grid on a hidden page is not painted and the
    // recorder would see nothing.
    wxNotebook* book = window->GetNotebook();
    for (size_t page = 0; page < book->GetPageCount(); ++page)
        if (book->GetPage(page)->GetId() == CUITraceFrame::ID_TIMESLOT_PAGE)
            book->SetSelection(page);
    wxSynchronizedSheet* slots = window->GetSheet(CUITraceFrame::ID_TIMESLOT_SHEET);
    ASSERT_NE(slots, nullptr);
    ASSERT_GE(slots->GetNumberRows(), 1);
    ASSERT_GE(slots->GetNumberCols(), 1);
    SPaintRecorder grid(slots->GetGridWindow());
    slots->Refresh();
    // One recorded paint proves that the grid is on the screen and the recorder works. Without it
    // the check below that nothing was painted could pass for the wrong reason.
    ASSERT_TRUE(WaitUntil([&] { return grid.m_paints > 0; }));
    // Paints still on their way are let through before the recorder is cleared, so that a later
    // paint can only stem from the value written.
    SettleDisplay();
    DispatchPendingEvents();
    // Two pixels are taken off each side, so that painting a grid line or a neighbouring cell does
    // not count as painting this one.
    const wxRect cell = slots->CellToRect(0, 0).Deflate(2);

    grid.Clear();
    window->UpdateTSValue(0, 0, -3.0, TRACE_RESULT_PRESENT, 0);
    EXPECT_FALSE(grid.PaintedNow(cell)) << "held for the redraw";
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    display->RequestRedraw();
    // The tick is made by hand from the display's own timer and handed straight to its handler.
    // ProcessEvent returns after the handler has run, so no event loop is needed. The cast is
    // there because the getter gives a const timer while the event wants a mutable one.
    wxTimerEvent tick(const_cast<wxTimer&>(display->GetRedrawTimer()));
    display->GetEventHandler()->ProcessEvent(tick);
    EXPECT_TRUE(grid.PaintedNow(cell)) << slots->GetCellValue(wxSheetCoords(0, 0));
}

// Each trace's start rebuilds the gate and time-slot rows (as a change of the
// notebook's page does); the first result of a trace started before it may
// have been written already. It stays, in its row and slot, until the next
// one comes; a slot no longer shown takes its result along.
TEST_F(TraceWindowTest, ResultsWrittenStayWhenTheTablesAreBuiltAgain)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    m_frame->GetGlobalConfig()->m_timeslotParams.NumOfTimeslots = 8;
    CUITraceDiagDlgEntity& diagram = window->GetDiagramRecord();
    diagram.ActiveTimeSlots = wxS("1-8");
    diagram.GateActive[0] = true;
    window->GetTraceRecord(0).TimeSlot = true;
    window->GetTraceRecord(0).GatedAvg = true;
    window->CheckDisplayTimeslots();
    wxCommandEvent tracesChanged;
    window->TraceConfigUpdated(tracesChanged);
    wxSynchronizedSheet* slots = window->GetSheet(CUITraceFrame::ID_TIMESLOT_SHEET);
    wxSynchronizedSheet* gates = window->GetSheet(CUITraceFrame::ID_GATES_SHEET);
    ASSERT_NE(slots, nullptr);
    ASSERT_NE(gates, nullptr);
    ASSERT_GE(slots->GetNumberRows(), 1);
    ASSERT_EQ(ColLabels(slots).front(), wxS("1"));
    ASSERT_GE(gates->GetNumberRows(), 1);

    // The two slots get different values, -3 and -4, so that a result put back into the wrong
    // column would show.
    window->UpdateTSValue(0, 0, -3.0, TRACE_RESULT_PRESENT, 0);
    window->UpdateTSValue(0, 1, -4.0, TRACE_RESULT_PRESENT, 0);
    window->UpdateGatesValues(0, 0, -5.0, TRACE_RESULT_PRESENT, wxS("av"), 0);
    // The expected texts are read from the cells instead of being spelled out, which keeps the
    // test free of the number format. They must not be empty, or the comparisons after the rebuild
    // would prove nothing.
    const wxString slotTwo = slots->GetCellValue(wxSheetCoords(0, 1));
    const wxString gate = gates->GetCellValue(wxSheetCoords(0, 0));
    ASSERT_FALSE(slotTwo.empty());
    ASSERT_FALSE(gate.empty());

    wxBookCtrlEvent rebuilt;
    window->OnNotebookPageChanged(rebuilt);
    EXPECT_EQ(gates->GetCellValue(wxSheetCoords(0, 0)), gate);
    EXPECT_EQ(slots->GetCellValue(wxSheetCoords(0, 1)), slotTwo);

    // Slot 1 no longer shown: slot 2 comes first, with its own result.
    diagram.ActiveTimeSlots = wxS("2-8");
    window->CheckDisplayTimeslots();
    window->OnNotebookPageChanged(rebuilt);
    ASSERT_EQ(ColLabels(slots).front(), wxS("2"));
    // Results follow their slot number and not their column. Kept by column, -3 would still stand
    // in column 0 and -4 in column 1; kept by slot, -4 moves to column 0, and column 1, now slot
    // 3, is empty because slot 3 never had a result.
    EXPECT_EQ(slots->GetCellValue(wxSheetCoords(0, 0)), slotTwo);
    EXPECT_TRUE(slots->GetCellValue(wxSheetCoords(0, 1)).empty());
}

// Each shown marker takes three columns: M1 has 0 to 2 and M3 has 3 to 5, with the name above the
// middle one (1 and 4) and the values in the last (2 and 5). The hidden M2 takes none, hence six
// columns and not nine.
TEST_F(TraceWindowTest, MarkerTableHasAGroupPerShownMarker)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    CUITraceMarkerList& markers = window->GetMarkerList();
    markers.Clear();
    // This pointer is used again after two more markers have been added, so the list has to keep
    // its markers where they are when it grows.
    CUITraceMarker* first = markers.AddMarker(wxS("M1"));
    first->SetType(0);
    first->SetTraceIndex(0);
    CUITraceMarker* hidden = markers.AddMarker(wxS("M2"));
    hidden->SetVisible(false);
    CUITraceMarker* second = markers.AddMarker(wxS("M3"));
    second->SetType(1);
    second->SetTraceIndex(1);
    // The reference is given by name, so it must match the name under which the first marker was
    // added.
    second->SetReferenceName(wxS("M1"));
    window->RebuildMarkerTable();
    wxSynchronizedSheet* sheet = window->GetSheet(CUITraceFrame::ID_MARKER_SHEET);
    ASSERT_EQ(sheet->GetNumberRows(), 8);
    ASSERT_EQ(sheet->GetNumberCols(), 6);
    EXPECT_EQ(sheet->GetColLabelValue(1), wxS("M1"));
    EXPECT_EQ(sheet->GetColLabelValue(4), wxS("M3"));
    EXPECT_EQ(sheet->GetCellValue(wxSheetCoords(0, 2)), wxS("Trace 1"));
    EXPECT_EQ(sheet->GetCellValue(wxSheetCoords(2, 1)), wxS("   Time"));
    EXPECT_EQ(sheet->GetCellValue(wxSheetCoords(3, 4)), wxS("Ref. Marker"));
    EXPECT_TRUE(window->IsMarkerValueCell(2, 2));
    EXPECT_TRUE(window->IsMarkerValueCell(4, 5)); // M3's relative power
    // The cell in row 0 names the trace, so it is not a value cell although it stands in the value
    // column.
    EXPECT_FALSE(window->IsMarkerValueCell(0, 2));

    // Invalid markers show "---" in their value cells.
    first->SetValid(false);
    window->UpdateMarkerResults();
    EXPECT_EQ(sheet->GetCellValue(wxSheetCoords(2, 2)), wxS("---"));
    EXPECT_EQ(sheet->GetCellValue(wxSheetCoords(3, 2)), wxS("---"));
    first->SetValid(true);
    // The position is given in seconds; 1e-3 is shown with a fitting unit as "1.000 ms".
    first->SetTimePosition(1e-3);
    window->UpdateMarkerResults();
    EXPECT_EQ(sheet->GetCellValue(wxSheetCoords(2, 2)), wxS("1.000 ms"));
}

TEST_F(TraceWindowTest, DescriptionBarShowsViewedTracesAndNotices)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    HvZOR::CChannelDescriptionBar* bar = window->GetDescriptionBar();
    ASSERT_NE(bar, nullptr);
    CUITraceEntityBlock& entities = window->GetTraceEntities();
    // The loop takes a reference, so that the window's records change and not copies of them.
    for (CUITraceConfigDlgEntity& trace : entities.TraceEntities)
        trace.View = false;
    window->RebuildDescriptionEntries();
    ASSERT_EQ(bar->GetChannelEntryCount(), 1u);
    EXPECT_EQ(bar->GetChannelEntry(0)->m_primaryLabel.m_mainText, wxS("No visible channel"));

    // The reference-time notice alone makes the global entry.
    window->SetRefTimeLimitNotice(true);
    window->RebuildDescriptionEntries();
    // Two entries: the global one, told by channel index -1, comes first, and the "No visible
    // channel" entry follows, since still no trace is viewed.
    ASSERT_EQ(bar->GetChannelEntryCount(), 2u);
    EXPECT_EQ(bar->GetChannelEntry(0)->m_channelIndex, -1);
    EXPECT_TRUE(bar->GetChannelEntry(0)->HasStatusCode(10));
    window->SetRefTimeLimitNotice(false);

    entities.TraceEntities[0].View = entities.TraceEntities[0].IsSelected = true;
    entities.TraceEntities[0].SetMeasurand(wxS("Peak"));
    window->RebuildDescriptionEntries();
    ASSERT_EQ(bar->GetChannelEntryCount(), 1u);
    // The blank before the channel name is part of the label, and the measurand "Peak" turns into
    // the subscript "pk".
    EXPECT_EQ(bar->GetChannelEntry(0)->m_primaryLabel.m_mainText, wxS(" A"));
    EXPECT_EQ(bar->GetChannelEntry(0)->m_primaryLabel.m_subscriptText, wxS("pk"));
}

TEST_F(TraceWindowTest, DataExportWritesTheStoredTracesOrReportsTheFile)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // The export writes one line per trace point, so four points give the four line ends counted
    // below. Each line holds the time and eight values.
    window->GetDiagramRecord().SetHorResolution(4);
    const wxString folder = wxFileName::CreateTempFileName(wxS("traceexport"));
    // CreateTempFileName makes a file to reserve the name. It has to go before a folder of that
    // name can be made.
    wxRemoveFile(folder);
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString path = folder + wxS("/data.csv");
    ASSERT_TRUE(window->ExportTraceData(path));
    wxFile file(path);
    wxString text;
    ASSERT_TRUE(file.ReadAll(&text));
    // Nothing measured yet: four lines of zeros.
    EXPECT_TRUE(text.StartsWith(wxS("0.0000e+00,0,0,0,0,0,0,0,0\n"))) << text;
    EXPECT_EQ(text.Freq(wxS('\n')), 4u);
    wxRemoveFile(path);
    wxRmdir(folder);

    // A path that cannot be written: an "Error" box names it.
    const wxString bad = folder + wxS("/missing/data.csv");
    EXPECT_FALSE(window->ExportTraceData(bad));
    const auto boxes = m_boxes.Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, wxS("Error"));
    EXPECT_NE(boxes.back().text.Find(bad), wxNOT_FOUND);
}

TEST_F(TraceWindowTest, SaveDataGivesANameWithoutExtensionTheCsvExtension)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    window->GetDiagramRecord().SetHorResolution(2);
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CRecordingFileChoosers choosers;
    // Only the first name lacks an extension and gets ".csv"; ".txt" is the user's choice and
    // stays. Comparing the whole folder list also shows that no export leaves a second file
    // behind.
    for (const char* chosen : {"trace1", "trace2.csv", "trace3.txt"})
    {
        // The answer is queued before the event is sent, because the chooser is asked while the
        // event is being handled.
        choosers.QueueAnswer(folder.FileName(chosen));
        wxCommandEvent save(wxEVT_MENU, ID_WINDOW_MENU_SAVE_DATA);
        window->GetTraceDisplay()->GetEventHandler()->ProcessEvent(save);
        DispatchPendingEvents();
    }
    std::vector<std::string> written;
    for (const wxString& name : folder.List())
        written.push_back(name.ToStdString());
    EXPECT_EQ(written, (std::vector<std::string>{"trace1.csv", "trace2.csv", "trace3.txt"}));
}

// Save Data... when the data folder cannot be made (a file in its place):
// the "Error" box names the folder and why, and a file may still be chosen
// elsewhere.
TEST_F(TraceWindowTest, SaveDataTellsWhyTheDataFolderCannotBeMade)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    window->GetDiagramRecord().SetHorResolution(2);
    const wxString program = m_folders.DataHome() + wxS("/Halvik/MEVA");
    ASSERT_TRUE(wxFileName::Mkdir(program, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString blocking = program + wxS("/Recording");
    // An empty file takes the name the data folder would have, so that making the folder has to
    // fail.
    ASSERT_TRUE(wxFile().Create(blocking));
    CTempFolder elsewhere;
    ASSERT_TRUE(elsewhere.IsValid());
    CRecordingFileChoosers choosers;
    choosers.QueueAnswer(elsewhere.FileName("trace.csv"));
    wxCommandEvent save(wxEVT_MENU, ID_WINDOW_MENU_SAVE_DATA);
    window->GetTraceDisplay()->GetEventHandler()->ProcessEvent(save);
    DispatchPendingEvents();

    const auto boxes = m_boxes.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, wxS("Error"));
    EXPECT_EQ(boxes[0].text, wxS("The data folder \"") + blocking + wxS("/\" could not be made: '") +
                                 blocking + wxS("' exists as a file."));
    ASSERT_EQ(choosers.Requests().size(), 1u);
    // With no data folder to start from, the chooser is asked without one.
    EXPECT_TRUE(choosers.Requests()[0].Folder.empty());
    EXPECT_EQ(elsewhere.List().size(), 1u);
}

// Save Data... where the file cannot be written whole (a full disk, a
// read-only file system): an earlier export at that path stays as it was,
// nothing is left beside it, and the "Error" box names the file and why.
TEST_F(TraceWindowTest, DataExportThatCannotBeWrittenKeepsTheEarlierFileAndSaysWhy)
{
    CSmallFileSystem disk;
    if (!disk.IsMounted())
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::MountPermission, "mounting a tmpfs was refused");
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    const wxString path = disk.FileName("trace.csv");
    CRecordingFileChoosers choosers;
    // The answer is queued anew for each save, so that every call writes to the same path.
    const auto saveData = [&]
    {
        choosers.QueueAnswer(path);
        wxCommandEvent save(wxEVT_MENU, ID_WINDOW_MENU_SAVE_DATA);
        window->GetTraceDisplay()->GetEventHandler()->ProcessEvent(save);
        DispatchPendingEvents();
    };
    // The file is opened afresh each time. The substitute text makes a missing or unreadable file
    // differ from the earlier export, where an empty string could be taken for an empty file.
    const auto contents = [&]
    {
        wxString text;
        wxFile file(path);
        return file.IsOpened() && file.ReadAll(&text) ? text : wxString(wxS("(unreadable)"));
    };
    window->GetDiagramRecord().SetHorResolution(4);
    saveData();
    const wxString earlier = contents();
    ASSERT_EQ(earlier.Freq(wxS('\n')), 4u) << earlier;
    ASSERT_TRUE(m_boxes.Boxes().empty());

    // Far more rows than the disk has room for.
    window->GetDiagramRecord().SetHorResolution(2000);
    struct SCase
    {
        const char* name;
        std::function<bool()> spoil;
        const wxChar* reason;
    };
    const SCase cases[] = {
        {"full disk", [&] { return disk.Fill(); }, wxS("No space left on device")},
        {"read-only",
         [&]
         {
             // The disk is emptied while it can still be written to; once it is read-only nothing
             // could be removed. For the same reason this case comes last.
             disk.Empty();
             return disk.MakeReadOnly();
         },
         wxS("Read-only file system")},
    };
    for (const SCase& spoilt : cases)
    {
        SCOPED_TRACE(spoilt.name);
        ASSERT_TRUE(spoilt.spoil());
        const size_t before = m_boxes.Boxes().size();
        saveData();
        const auto boxes = m_boxes.Boxes();
        // The boxes of earlier cases stay in the list, so the test counts from the number before
        // the save: exactly one more must have come.
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back().caption, wxS("Error"));
        EXPECT_EQ(boxes.back().text,
                  wxString::Format(wxS("The data could not be written to \"%s\": %s."), path, spoilt.reason));
        EXPECT_EQ(contents(), earlier);
        wxArrayString names;
        // Hidden files are listed too, so that a temporary file whose name begins with a dot would
        // also be found.
        wxDir::GetAllFiles(disk.FileName(""), &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        for (const wxString& name : names)
            EXPECT_TRUE(name == path || name.EndsWith(wxS("/.filler"))) << name;
    }
}

TEST_F(TraceWindowTest, CopyToClipboardPutsTheDisplaysImage)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    wxCommandEvent copy(wxEVT_MENU, ID_WINDOW_MENU_COPY);
    window->GetTraceDisplay()->GetEventHandler()->ProcessEvent(copy);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxBitmapDataObject data;
    const bool got = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(data);
    // The clipboard is closed before the result is asserted, since a failing ASSERT leaves the
    // test at once and would leave the clipboard open.
    wxTheClipboard->Close();
    ASSERT_TRUE(got);
    EXPECT_EQ(data.GetBitmap().GetWidth(), 800);
    EXPECT_EQ(data.GetBitmap().GetHeight(), 600);
}
