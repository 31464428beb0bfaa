// Time slots and gates whose edges fall on trace samples, typed in the
// dialogs in one unit or another: the trace window's tables read what its
// own export of the same trace holds between those samples, for the sensor's
// trace and for a math trace computed from it. The simulated sensor "A"
// pulses at 0 dBm for the first 100 us of each 1 ms.
#include "TraceWindowFixture.h"

#include "GateSettingsPlan.h"
#include "SynchronizedSheet.h"
#include "TempFolder.h"
#include "TimeslotSettingsPlan.h"
#include "TraceDialogEvents.h"
#include "TraceGateResults.h"
#include "UIGatesDlg.h"
#include "UIMathDlg.h"
#include "UITimeslotDlg.h"

#include <wx/notebook.h>
#include <wx/textfile.h>
#include <wx/tokenzr.h>

#include <cmath>
#include <vector>

using namespace HvTest;
using namespace std::chrono_literals;

namespace
{
// The export's rows: per line the time and the eight channels' values.
std::vector<std::vector<double>> ReadTypedEdgesExport(const wxString& path)
{
    std::vector<std::vector<double>> rows;
    wxTextFile file;
    if (!file.Open(path))
        return rows;
    for (wxString line = file.GetFirstLine(); !file.Eof(); line = file.GetNextLine())
    {
        if (line.empty())
            continue;
        std::vector<double> row;
        wxStringTokenizer fields(line, wxS(","));
        while (fields.HasMoreTokens())
        {
            double value = std::nan("");
            fields.GetNextToken().ToCDouble(&value);
            row.push_back(value);
        }
        rows.push_back(row);
    }
    return rows;
}

// The power average of samples first..last-1 of a channel of the export, in
// its logarithmic unit (dBm for a trace, dB for a ratio).
double ExportAverage(const std::vector<std::vector<double>>& rows, int channel, int first, int last)
{
    double sum = 0.0;
    for (int j = first; j < last; ++j)
        sum += std::pow(10.0, rows[static_cast<size_t>(j)][static_cast<size_t>(1 + channel)] / 10.0);
    return 10.0 * std::log10(sum / (last - first));
}

// The number at the start of a table cell ("-0.969 dBm"); NaN for "---".
double CellNumber(wxSynchronizedSheet* sheet, int row, int col)
{
    double value = std::nan("");
    wxString(sheet->GetCellValue(wxSheetCoords(row, col)))
        .Trim(false)
        .BeforeFirst(wxS(' '))
        .ToCDouble(&value);
    return value;
}

int RowLabelled(wxSynchronizedSheet* sheet, const wxString& label)
{
    for (int row = 0; row < sheet->GetNumberRows(); ++row)
        if (sheet->GetRowLabelValue(row) == label)
            return row;
    return -1;
}

class TraceTypedEdgesTest : public TraceWindowTest
{
protected:
    // Types the text into the field as the user does and commits it.
    static void TypeInto(wxTextCtrl* field, const wxString& text)
    {
        ASSERT_NE(field, nullptr);
        wxFocusEvent focus(wxEVT_SET_FOCUS, field->GetId());
        focus.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(focus);
        Enter(field, text);
    }
    void TypeSlotWidth(const wxString& width)
    {
        auto* dialog = new CUITimeslotDlg(m_frame, 1, wxS("Timeslots"));
        TypeInto(dialog->GetTimeField(TIMESLOT_NOMINAL_WIDTH), width);
        Click(dialog, wxID_OK);
        DispatchPendingEvents();
    }
    void TypeGate(const wxString& start, const wxString& length)
    {
        auto* dialog = new CUIGatesDlg(m_frame, 1, wxS("Gates"));
        TypeInto(dialog->GetField(0, GATE_FIELD_START), start);
        TypeInto(dialog->GetField(0, GATE_FIELD_LENGTH), length);
        Click(dialog, wxID_OK);
        DispatchPendingEvents();
    }
    // Math 1: trace 1 over 1.5 mW in dB, with its gate and time-slot rows.
    static void AddRatioMath(CUITraceFrame* window)
    {
        Click(window, CUITraceFrame::ID_MATH_BUTTON);
        auto* dialog = dynamic_cast<CUIMathDlg*>(window->GetMathDialog());
        ASSERT_NE(dialog, nullptr);
        Control<wxComboBox>(dialog, CUIMathDlg::FeedOneIds[0])->SetValue(wxS("Trace 1"));
        SelectText(dialog, CUIMathDlg::OperationIds[0], wxS("Ratio"));
        Control<wxComboBox>(dialog, CUIMathDlg::FeedTwoIds[0])->SetValue(wxS("1.5 mW"));
        DispatchPendingEvents();
        Check(dialog, CUIMathDlg::ViewIds[0], true);
        Check(dialog, CUIMathDlg::GateIds[0], true);
        Check(dialog, CUIMathDlg::TimeslotIds[0], true);
        Click(dialog, wxID_OK);
        DispatchPendingEvents();
    }
};
} // namespace

TEST_F(TraceTypedEdgesTest, SlotsAndGatesTypedInAnyUnitReadTheExportedSamplesTheyCover)
{
    KylSimSignal signal{};
    signal.pulsePowerW = 1e-3;
    signal.offPowerW = 1e-9;
    signal.noisePowerW = 1e-10;
    signal.periodS = 1e-3;
    signal.dutyCycle = 0.1;
    ASSERT_EQ(KylSimSetSignal("100001", &signal), KYL_SUCCESS);

    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // Trace 1 on A alone, with its gate and time-slot rows; 1 ms in 500
    // samples of 2 us.
    window->SetTraceSensorName(1, wxS("None"));
    window->GetTraceRecord(1).IsSelected = false;
    window->GetTraceRecord(1).View = false;
    CUITraceConfigDlgEntity& trace = window->GetTraceRecord(0);
    ASSERT_EQ(trace.SelectedChannel, wxS("A"));
    trace.TimeSlot = true;
    trace.GatedAvg = true;
    CUITraceDiagDlgEntity& diagram = window->GetDiagramRecord();
    diagram.GateActive[0] = true;
    diagram.ViewGate[0] = true;
    diagram.ActiveTimeSlots = wxS("1-8");
    m_frame->GetGlobalConfig()->m_timeslotParams.NumOfTimeslots = 8;
    wxCommandEvent tracesChanged;
    window->TraceConfigUpdated(tracesChanged);
    Enter(window->GetTimePerDivField(), wxS("100 us"));
    ASSERT_EQ(diagram.GetHorResolution(), 500);
    AddRatioMath(window);
    ASSERT_TRUE(window->GetMathRecord(0).Enabled);

    wxSynchronizedSheet* slots = window->GetSheet(CUITraceFrame::ID_TIMESLOT_SHEET);
    wxSynchronizedSheet* gates = window->GetSheet(CUITraceFrame::ID_GATES_SHEET);
    ASSERT_NE(slots, nullptr);
    ASSERT_NE(gates, nullptr);
    CTempFolder folder;
    const wxString exportPath = folder.FileName("trace.csv");

    // Each row: a slot width and a gate typed three ways. Slot 2 of 50 us
    // and the gate from 80 to 100 us end where the pulse ends, at sample 50.
    struct STyped
    {
        const wxChar* width;
        const wxChar* gateStart;
        const wxChar* gateLength;
    };
    for (const STyped& typed : {STyped{wxS("50 us"), wxS("80 us"), wxS("20 us")},
                                STyped{wxS("0.05 ms"), wxS("0.08 ms"), wxS("0.02 ms")},
                                STyped{wxS("5e-5"), wxS("8e-5"), wxS("2e-5")}})
    {
        SCOPED_TRACE(testing::Message()
                     << "width " << typed.width << ", gate " << typed.gateStart << " + " << typed.gateLength);
        TypeSlotWidth(typed.width);
        TypeGate(typed.gateStart, typed.gateLength);
        ASSERT_EQ(window->GetTraceDisplay()->GetTimeSlotOverlay().m_start, 0.0);

        Start();
        // Two blocks of trace 1 after the start: the math trace and the
        // tables follow each of them.
        ASSERT_TRUE(WaitForNewBlock(window, 0));
        ASSERT_TRUE(WaitForNewBlock(window, 0));
        Stop();
        DispatchPendingEvents();
        ASSERT_TRUE(window->ExportTraceData(exportPath, true));
        const std::vector<std::vector<double>> rows = ReadTypedEdgesExport(exportPath);
        ASSERT_EQ(rows.size(), 500u);
        ASSERT_EQ(rows[0].size(), 9u);
        ASSERT_EQ(rows[0][0], 0.0);
        // The pulse covers samples 0 to 49.
        ASSERT_GT(rows[49][1], -1.0);
        ASSERT_LT(rows[50][1], -50.0);

        // Row 0: A; row 1: the math trace. Column k: slot k + 1 of 25 samples.
        for (const int channel : {0, 4})
        {
            const int row = channel == 0 ? 0 : 1;
            SCOPED_TRACE(testing::Message() << "channel " << channel);
            ASSERT_EQ(slots->GetNumberCols(), 8);
            for (int col = 0; col < 8; ++col)
                EXPECT_NEAR(CellNumber(slots, row, col),
                            ExportAverage(rows, channel, 25 * col, 25 * col + 25), 2e-3)
                    << "slot " << col + 1 << ": " << slots->GetCellValue(wxSheetCoords(row, col));
        }
        const int traceGateRow = RowLabelled(gates, wxS("Aav (av)"));
        ASSERT_GE(traceGateRow, 0);
        EXPECT_NEAR(CellNumber(gates, traceGateRow, 0), ExportAverage(rows, 0, 40, 50), 2e-3)
            << gates->GetCellValue(wxSheetCoords(traceGateRow, 0));
        const wxString mathLabel = window->GetResultPlan().GetGateRowLabel(4, GATE_KIND_PLAIN);
        const int mathGateRow = RowLabelled(gates, mathLabel);
        ASSERT_GE(mathGateRow, 0) << mathLabel;
        EXPECT_NEAR(CellNumber(gates, mathGateRow, 0), ExportAverage(rows, 4, 40, 50), 2e-3)
            << gates->GetCellValue(wxSheetCoords(mathGateRow, 0));
    }
}
