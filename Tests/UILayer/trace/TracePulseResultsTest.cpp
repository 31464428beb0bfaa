// The pulse results of the simulated peak sensors in the real trace window,
// through the real driver wrapper: the pulse table with one column per
// sensor, the printout of it, and the pulse marks on the diagram and in the
// clipboard image.
#include "TraceWindowFixture.h"

#include "ChannelNode.h"
#include "PdfPrinting.h"
#include "PulseParams.h"
#include "ReportCreator.h"
#include "SynchronizedSheet.h"
#include "TempFolder.h"
#include "TraceDialogEvents.h"
#include "TracePrintout.h"
#include "UIMainFrame.h"
#include "UIPulseMeasDlg.h"
#include "UITraceConfigDlg.h"
#include "UITraceDiagramDlg.h"
#include "UnitConversion.h"
#include "WindowMenuIds.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/treectrl.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

using namespace HvTest;
using namespace std::chrono_literals;

namespace
{
KylSimSignal PulseSignal(double offPowerW, double periodS, double dutyCycle, double pulsePowerW = 1e-3)
{
    KylSimSignal signal{};
    signal.pulsePowerW = pulsePowerW; // 0 dBm unless told
    signal.offPowerW = offPowerW;
    signal.noisePowerW = 1e-10; // -70 dBm
    signal.periodS = periodS;
    signal.dutyCycle = dutyCycle;
    return signal;
}

// The number of a table text in the base unit (s, dBm, %); NaN for "---".
double Quantity(const wxString& text)
{
    double number = 0.0;
    wxString unit;
    const wxString trimmed = wxString(text).Trim().Trim(false);
    if (!trimmed.BeforeFirst(wxS(' '), &unit).ToCDouble(&number))
        return std::nan("");
    static const std::map<wxString, double> factors = {
        {wxS("s"), 1.0}, {wxS("ms"), 1e-3}, {wxS("us"), 1e-6}, {wxS("ns"), 1e-9}, {wxS("ps"), 1e-12}};
    const auto factor = factors.find(unit);
    return factor == factors.end() ? number : number * factor->second;
}

// The cells of the pulse table by row label and column label.
std::map<wxString, std::map<wxString, wxString>> PulseCells(wxSynchronizedSheet* sheet)
{
    std::map<wxString, std::map<wxString, wxString>> cells;
    for (int r = 0; r < sheet->GetNumberRows(); ++r)
        for (int c = 0; c < sheet->GetNumberCols(); ++c)
            cells[sheet->GetRowLabelValue(r)][sheet->GetColLabelValue(c)] =
                sheet->GetCellValue(wxSheetCoords(r, c));
    return cells;
}

bool HasValue(wxSynchronizedSheet* sheet, const wxString& row, const wxString& column)
{
    const wxString text = PulseCells(sheet)[row][column];
    return !text.empty() && text != wxS("---");
}

CPulseTreeNode* FindPulseNodeByName(CPulseTreeNode& node, const wxString& name)
{
    if (node.GetName() == name)
        return &node;
    for (auto& child : node.GetChildren())
        if (CPulseTreeNode* found = FindPulseNodeByName(*child, name))
            return found;
    return nullptr;
}

wxTreeItemId FindItem(wxTreeCtrl* tree, const wxTreeItemId& item, const wxString& text)
{
    if (tree->GetItemText(item) == text)
        return item;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
        if (wxTreeItemId found = FindItem(tree, child, text); found.IsOk())
            return found;
    return wxTreeItemId();
}

// Where the samples v (display time t of sample i: t0 + i * span / (n - 1))
// cross level on an edge of the given direction nearest to time near.
double EdgeCrossing(const std::vector<double>& v, double t0, double t1, double level, bool rising,
                    double near)
{
    const double step = (t1 - t0) / (v.size() - 1);
    double best = std::nan("");
    for (size_t k = 1; k < v.size(); ++k)
    {
        const bool crosses = rising ? v[k - 1] < level && v[k] >= level : v[k - 1] > level && v[k] <= level;
        if (!crosses)
            continue;
        const double t = t0 + (k - 1 + (level - v[k - 1]) / (v[k] - v[k - 1])) * step;
        if (std::isnan(best) || std::fabs(t - near) < std::fabs(best - near))
            best = t;
    }
    return best;
}

// The pixels in which two renderings of the display differ.
struct SDiff
{
    std::vector<wxPoint> points;
    // Leftmost and rightmost differing pixel within a row band.
    bool Extent(int yFrom, int yTo, int& left, int& right) const
    {
        left = INT_MAX;
        right = INT_MIN;
        for (const wxPoint& p : points)
            if (p.y >= yFrom && p.y <= yTo)
            {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
        return left <= right;
    }
};

SDiff Differences(const wxBitmap& a, const wxBitmap& b)
{
    const wxImage first = a.ConvertToImage();
    const wxImage second = b.ConvertToImage();
    SDiff diff;
    for (int y = 0; y < first.GetHeight(); ++y)
        for (int x = 0; x < first.GetWidth(); ++x)
            if (first.GetRed(x, y) != second.GetRed(x, y) || first.GetGreen(x, y) != second.GetGreen(x, y) ||
                first.GetBlue(x, y) != second.GetBlue(x, y))
                diff.points.emplace_back(x, y);
    return diff;
}

bool SameImage(const wxBitmap& a, const wxBitmap& b)
{
    return a.GetSize() == b.GetSize() && Differences(a, b).points.empty();
}

class TracePulseTest : public TraceWindowTest
{
protected:
    void SetSignal(const char* serial, const KylSimSignal& signal)
    {
        ASSERT_EQ(KylSimSetSignal(serial, &signal), KYL_SUCCESS);
    }
    // The tab of the result page clicked, as the user does.
    static void ShowResultTab(CUITraceFrame* window, int pageId)
    {
        wxNotebook* book = window->GetNotebook();
        for (size_t page = 0; page < book->GetPageCount(); ++page)
            if (book->GetPage(page)->GetId() == pageId)
                book->SetSelection(page);
        ASSERT_EQ(book->GetCurrentPage()->GetId(), pageId);
        DispatchPendingEvents();
    }
    // Trace 2 (sensor B) unbound.
    static void UnbindSecondTrace(CUITraceFrame* window)
    {
        window->SetTraceSensorName(1, wxS("None"));
        window->GetTraceRecord(1).IsSelected = false;
        window->GetTraceRecord(1).View = false;
    }
    // A new trace window of sensor A alone (its tables rebuilt so), the
    // time per division entered; null when none opened.
    CUITraceFrame* OpenWindowOfSensorA(const wxString& timePerDivision)
    {
        CUITraceFrame* window = OpenTraceWindow();
        if (!window)
            return nullptr;
        UnbindSecondTrace(window);
        wxCommandEvent tracesChanged;
        window->TraceConfigUpdated(tracesChanged);
        Enter(window->GetTimePerDivField(), timePerDivision);
        return window;
    }
};
} // namespace

TEST_F(TracePulseTest, PulseTableShowsEachSensorsPulseAndThePrintoutTheSame)
{
    // A pulses between -60 dBm, B between nothing: 1 ms period, 10 % duty.
    SetSignal("100001", PulseSignal(1e-9, 1e-3, 0.1));
    SetSignal("100002", PulseSignal(0.0, 1e-3, 0.1));
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    ShowResultTab(window, CUITraceFrame::ID_PULSE_PAGE);

    // The trace dialog offers pulse analysis for both peak sensors.
    Click(window, CUITraceFrame::ID_TRACE_BUTTON);
    auto* dialog = dynamic_cast<CUITraceConfigDlg*>(window->GetTraceConfigDialog());
    ASSERT_NE(dialog, nullptr);
    for (int trace : {0, 1})
    {
        auto* pulse = dynamic_cast<wxCheckBox*>(dialog->FindWindow(CUITraceConfigDlg::PulseIds[trace]));
        ASSERT_NE(pulse, nullptr);
        EXPECT_TRUE(pulse->IsEnabled()) << trace;
        EXPECT_TRUE(pulse->GetValue()) << trace;
    }
    Click(dialog, wxID_OK);

    Start();
    ASSERT_TRUE(LogHas("100001", "SENS:TRAC:MEAS:STAT ON"));
    ASSERT_TRUE(LogHas("100002", "SENS:TRAC:MEAS:STAT ON"));
    wxSynchronizedSheet* sheet = window->GetSheet(CUITraceFrame::ID_PULSE_SHEET);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return HasValue(sheet, wxS("Pulse Period"), wxS("A")) &&
                   HasValue(sheet, wxS("Pulse Period"), wxS("B"));
        },
        60s));
    ASSERT_EQ(sheet->GetNumberCols(), 2);
    EXPECT_EQ(sheet->GetColLabelValue(0), wxS("A"));
    EXPECT_EQ(sheet->GetColLabelValue(1), wxS("B"));
    EXPECT_EQ(sheet->GetNumberRows(), 18);

    // The program's default levels: 1, 25 and 81 % of the pulse power;
    // the default trace, 10 ms in 500 points, its edges sampled at 1/256 of
    // a point.
    const double equivalentPeriod = 0.01 / 500 / 256;
    const auto cells = PulseCells(sheet);
    for (const auto& [column, base] :
         {std::make_pair(wxS("A"), 1e-9 + 1e-10), std::make_pair(wxS("B"), 1e-10)})
    {
        SCOPED_TRACE(column);
        // A copy: a structured binding is captured only from C++20 on.
        const auto value = [&, column = column](const wxChar* row) { return Quantity(cells.at(row).at(column)); };
        const double top = 1e-3 + 1e-10;
        EXPECT_NEAR(value(wxS("Pulse Duration")), 100e-6, 0.5e-6);
        EXPECT_NEAR(value(wxS("Pulse Period")), 1e-3, 0.5e-6);
        EXPECT_NEAR(value(wxS("Duty Cycle")), 10.0, 0.05);
        EXPECT_NEAR(value(wxS("Equivalent-Time Sampling Period")), equivalentPeriod, 0.001e-9);
        for (const wxChar* edge : {wxS("Rise Time"), wxS("Fall Time")})
        {
            EXPECT_GT(value(edge), 0.0) << edge;
            EXPECT_LE(value(edge), 2.0 * equivalentPeriod) << edge;
        }
        EXPECT_NEAR(value(wxS("Pulse Stop Time")) - value(wxS("Pulse Start Time")), 100e-6, 0.5e-6);
        EXPECT_NEAR(value(wxS("Top Power")), 0.0, 0.05);
        EXPECT_NEAR(value(wxS("Base Power")), ConvertWattToDbm(base), base > 1e-9 ? 0.2 : 1.0);
        EXPECT_NEAR(value(wxS("Mesial Power")), ConvertWattToDbm(base + 0.25 * (top - base)), 0.05);
        EXPECT_NEAR(value(wxS("Proximal Power")), ConvertWattToDbm(base + 0.01 * (top - base)), 0.05);
        EXPECT_NEAR(value(wxS("Distal Power")), ConvertWattToDbm(base + 0.81 * (top - base)), 0.05);
        EXPECT_NEAR(value(wxS("Average Power")), ConvertWattToDbm(0.1 * 1e-3 + 0.9 * (base - 1e-10) + 1e-10),
                    0.1);
        EXPECT_GE(value(wxS("Peak Power")), -0.05);
        EXPECT_LE(value(wxS("Minimum Power")), ConvertWattToDbm(base) + 0.5);
    }

    // The printout carries the same table: trace 1 is A, trace 2 is B.
    const STracePrintout content = window->BuildPrintoutContent();
    ASSERT_EQ(content.pulse.size(), 18u);
    for (size_t r = 0; r < content.pulse.size(); ++r)
    {
        wxString label = sheet->GetRowLabelValue(static_cast<int>(r));
        label.Replace(wxS("Equivalent"), wxS("Equiv."));
        EXPECT_EQ(content.pulse[r].label, label);
        EXPECT_EQ(content.pulse[r].values[0],
                  cells.at(sheet->GetRowLabelValue(static_cast<int>(r))).at(wxS("A")));
        EXPECT_EQ(content.pulse[r].values[1],
                  cells.at(sheet->GetRowLabelValue(static_cast<int>(r))).at(wxS("B")));
    }
    wxReportCreator report;
    WriteTracePrintout(content, report,
                       [window](double scale, const wxSize& size)
                       { return window->GetTraceDisplay()->RenderToBitmap(scale, size); });
    ASSERT_TRUE(report.IsReportComplete());
    HvTest::CTempFolder printFolder;
    const std::string text = HvTest::PresentAndPrintToPdf(report, window, printFolder.File("pulse.pdf"));
    for (const wxChar* row : {wxS("Pulse Duration"), wxS("Pulse Period"), wxS("Top Power")})
    {
        const wxString a = cells.at(row).at(wxS("A"));
        EXPECT_NE(text.find(std::string(a.utf8_str())), std::string::npos) << a << " in:\n" << text;
    }
    if (wxFileName::FileExists(report.GetFileName()))
        wxRemoveFile(report.GetFileName());

    // A trace of 2 ms holds no second rising edge after the pulse measured:
    // the period and the duty cycle are not known any more, the duration is.
    Enter(window->GetTimePerDivField(), wxS("200 us"));
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            auto now = PulseCells(sheet);
            return now[wxS("Pulse Period")][wxS("A")] == wxS("---") &&
                   now[wxS("Duty Cycle")][wxS("A")] == wxS("---") &&
                   HasValue(sheet, wxS("Pulse Duration"), wxS("A"));
        },
        60s))
        << PulseCells(sheet)[wxS("Pulse Period")][wxS("A")];
}

TEST_F(TracePulseTest, PulseMarksLandOnThePulseInTheDisplayAndItsClipboardImage)
{
    // 100 us pulses every 500 us in a trace of 2 ms.
    SetSignal("100001", PulseSignal(1e-9, 5e-4, 0.2));
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    UnbindSecondTrace(window);
    Enter(window->GetTimePerDivField(), wxS("200 us"));

    // The diagram dialog marks the pulse times and the pulse power levels
    // that can be marked: duration, period, distal, mesial, proximal.
    Click(window, CUITraceFrame::ID_DIAGRAM_BUTTON);
    auto* diagramDialog = dynamic_cast<CUITraceDiagramDlg*>(window->GetDiagramDialog());
    ASSERT_NE(diagramDialog, nullptr);
    wxTreeCtrl* tree = diagramDialog->GetPulseTree();
    for (const wxChar* group : {wxS("Pulse Times"), wxS("Pulse Power")})
    {
        const wxTreeItemId item = FindItem(tree, tree->GetRootItem(), group);
        ASSERT_TRUE(item.IsOk()) << group;
        diagramDialog->ClickPulseItem(item);
    }
    Click(diagramDialog, wxID_OK);
    CPulseTreeNode& root = window->GetDiagramRecord().PulseTree;
    for (const wxChar* name : {wxS("Pulse Duration"), wxS("Pulse Period"), wxS("Distal Power"),
                               wxS("Mesial Power"), wxS("Proximal Power")})
        EXPECT_EQ(FindPulseNodeByName(root, name)->GetState(), CPulseTreeNode::STATE_MARKED) << name;
    // The edge boxes have no mark in the dialog; the display draws them for
    // a marked node all the same.
    for (const wxChar* name : {wxS("Rise Time"), wxS("Fall Time")})
        FindPulseNodeByName(root, name)->SetState(CPulseTreeNode::STATE_MARKED);

    Start();
    ASSERT_TRUE(WaitUntil([&] { return window->GetPulseParams(0).m_valid; }, 60s));
    ASSERT_TRUE(WaitForNewBlock(window, 0));
    Stop();
    DispatchPendingEvents();

    const CPulseParamEntity pulse = window->GetPulseParams(0);
    const auto P = [&pulse](int number) { return pulse.GetValue(number); };
    ASSERT_TRUE(std::isfinite(P(9)) && std::isfinite(P(10)) && std::isfinite(P(16)));
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    const double delay = Channel("A")->Settings.Trigger.TriggerDelay.Get();
    const std::vector<double> samples = Stored(window, 0, 500);
    const double t0 = display->GetTimeStart();
    const double t1 = display->GetTimeStop();

    // The display with the marks and without them: the marks are what differs.
    const wxSize size = display->GetClientSize();
    std::unique_ptr<wxBitmap> marked(display->RenderToBitmap(1.0, size));
    std::vector<std::pair<CPulseTreeNode*, int>> states;
    std::function<void(CPulseTreeNode&)> unmark = [&](CPulseTreeNode& node)
    {
        if (node.GetState() == CPulseTreeNode::STATE_MARKED)
        {
            states.emplace_back(&node, node.GetState());
            node.SetState(CPulseTreeNode::STATE_CHECKED);
        }
        for (auto& child : node.GetChildren())
            unmark(*child);
    };
    unmark(root);
    std::unique_ptr<wxBitmap> plain(display->RenderToBitmap(1.0, size));
    ASSERT_TRUE(marked && plain);
    const SDiff diff = Differences(*marked, *plain);
    ASSERT_FALSE(diff.points.empty());

    // Places in the rendering: the display's own scale over its graph.
    const wxRect graph = display->CalcGraphRect();
    const auto X = [&](double t) { return graph.x + display->XValueToPixel(t); };
    const auto Y = [&](double watt)
    { return graph.y + graph.height - display->YValueToPixel(ConvertWattToDbm(watt)); };
    // Where the trace itself crosses a level, near the times the sensor gave.
    const double start = P(16) - delay;
    const auto rise = [&](double watt)
    { return EdgeCrossing(samples, t0, t1, ConvertWattToDbm(watt), true, start); };
    const auto fall = [&](double watt)
    { return EdgeCrossing(samples, t0, t1, ConvertWattToDbm(watt), false, start + P(9)); };
    const double nextRise = EdgeCrossing(samples, t0, t1, ConvertWattToDbm(P(23)), true, start + P(10));

    // The level lines run from the rising to the falling edge; the mesial
    // row also holds the duration span and the period span, which ends at
    // the next pulse's rising edge.
    struct SLine
    {
        const char* what;
        int number;
        double to;
    };
    for (const SLine& line : {SLine{"distal", 25, fall(P(25))}, SLine{"proximal", 24, fall(P(24))},
                              SLine{"mesial and spans", 23, nextRise}})
    {
        SCOPED_TRACE(line.what);
        int left = 0;
        int right = 0;
        const int y = Y(P(line.number));
        ASSERT_TRUE(diff.Extent(y - 1, y + 1, left, right));
        EXPECT_NEAR(left, X(rise(P(line.number))), 3);
        EXPECT_NEAR(right, X(line.to), 3);
    }
    // Between the distal and the proximal row, off the mesial row, only the
    // edge boxes are drawn, at the rising and at the falling edge.
    int boxes = 0;
    for (const wxPoint& p : diff.points)
    {
        if (p.y <= Y(P(25)) + 2 || p.y >= Y(P(24)) - 2 || std::abs(p.y - Y(P(23))) <= 1)
            continue;
        ++boxes;
        const bool atEdge = std::abs(p.x - X(rise(P(23)))) <= 3 || std::abs(p.x - X(fall(P(23)))) <= 3;
        EXPECT_TRUE(atEdge) << "(" << p.x << ", " << p.y << ")";
    }
    EXPECT_GT(boxes, 0);

    // The clipboard image is the display with its marks.
    for (const auto& [node, state] : states)
        node->SetState(state);
    std::unique_ptr<wxBitmap> markedCopy(display->RenderToBitmap(1.0, wxSize(800, 600)));
    unmark(root);
    std::unique_ptr<wxBitmap> plainCopy(display->RenderToBitmap(1.0, wxSize(800, 600)));
    for (const auto& [node, state] : states)
        node->SetState(state);
    wxCommandEvent copy(wxEVT_MENU, ID_WINDOW_MENU_COPY);
    display->GetEventHandler()->ProcessEvent(copy);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxBitmapDataObject data;
    const bool got = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    ASSERT_TRUE(got);
    EXPECT_TRUE(SameImage(data.GetBitmap(), *markedCopy));
    EXPECT_FALSE(SameImage(data.GetBitmap(), *plainCopy));
}

TEST_F(TracePulseTest, PulseTableFollowsEveryChangeOfTheTraces)
{
    // A: 0 dBm pulses over -60 dBm, 10 % duty; B: -10 dBm over -50 dBm, 25 %.
    SetSignal("100001", PulseSignal(1e-9, 1e-3, 0.1));
    SetSignal("100002", PulseSignal(1e-8, 1e-3, 0.25, 1e-4));
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    ShowResultTab(window, CUITraceFrame::ID_PULSE_PAGE);
    Enter(window->GetTimePerDivField(), wxS("250 us"));
    wxSynchronizedSheet* sheet = window->GetSheet(CUITraceFrame::ID_PULSE_SHEET);
    ASSERT_NE(sheet, nullptr);
    const auto labels = [sheet] {
        std::vector<wxString> names;
        for (int c = 0; c < sheet->GetNumberCols(); ++c)
            names.push_back(sheet->GetColLabelValue(c));
        return names;
    };
    // Each sensor's own pulse: its duty cycle and its top power.
    const auto showsOwnPulse = [sheet](const wxString& column) {
        auto cells = PulseCells(sheet);
        const double duty = column == wxS("A") ? 10.0 : 25.0;
        const double top = column == wxS("A") ? 0.0 : -10.0;
        return std::fabs(Quantity(cells[wxS("Duty Cycle")][column]) - duty) < 0.5 &&
               std::fabs(Quantity(cells[wxS("Top Power")][column]) - top) < 0.2;
    };
    // The trace dialog changed and taken with OK.
    const auto changeTraces = [&](const std::function<void(wxWindow*)>& change) {
        Click(window, CUITraceFrame::ID_TRACE_BUTTON);
        wxWindow* dialog = window->GetTraceConfigDialog();
        ASSERT_NE(dialog, nullptr);
        change(dialog);
        Click(dialog, wxID_OK);
        ASSERT_EQ(window->GetTraceConfigDialog(), nullptr);
    };

    Start();
    ASSERT_TRUE(WaitUntil([&] { return showsOwnPulse(wxS("A")) && showsOwnPulse(wxS("B")); }, 60s));
    EXPECT_EQ(labels(), (std::vector<wxString>{wxS("A"), wxS("B")}));

    // Pulse off for trace 1: only B's column is left, with B's results.
    changeTraces([](wxWindow* dialog) { Check(dialog, CUITraceConfigDlg::PulseIds[0], false); });
    EXPECT_EQ(labels(), std::vector<wxString>{wxS("B")});
    EXPECT_TRUE(WaitUntil([&] { return showsOwnPulse(wxS("B")); }, 60s));

    // Pulse off for trace 2 too: no column is left.
    changeTraces([](wxWindow* dialog) { Check(dialog, CUITraceConfigDlg::PulseIds[1], false); });
    EXPECT_EQ(sheet->GetNumberCols(), 0);

    // Both on again with the sensors swapped: trace 1 is B, trace 2 is A,
    // each column under its own sensor.
    changeTraces([](wxWindow* dialog) {
        SelectText(dialog, CUITraceConfigDlg::ChannelIds[0], wxS("B"));
        SelectText(dialog, CUITraceConfigDlg::ChannelIds[1], wxS("A"));
        for (int trace : {0, 1})
            Check(dialog, CUITraceConfigDlg::PulseIds[trace], true);
    });
    EXPECT_EQ(labels(), (std::vector<wxString>{wxS("B"), wxS("A")}));
    ASSERT_TRUE(WaitUntil([&] { return showsOwnPulse(wxS("A")) && showsOwnPulse(wxS("B")); }, 60s))
        << "A: " << PulseCells(sheet)[wxS("Duty Cycle")][wxS("A")]
        << ", B: " << PulseCells(sheet)[wxS("Duty Cycle")][wxS("B")];
    // The printout puts each column under its trace's sensor.
    const STracePrintout content = window->BuildPrintoutContent();
    const auto printed = std::find_if(content.pulse.begin(), content.pulse.end(),
                                      [](const STracePrintRow& row) { return row.label == wxS("Duty Cycle"); });
    ASSERT_NE(printed, content.pulse.end());
    EXPECT_NEAR(Quantity(printed->values[0]), 25.0, 0.5) << printed->values[0];
    EXPECT_NEAR(Quantity(printed->values[1]), 10.0, 0.5) << printed->values[1];

    // Stopped and swapped back: the columns follow, and a column whose
    // sensor has sent nothing since shows no result.
    Stop();
    DispatchPendingEvents();
    changeTraces([](wxWindow* dialog) {
        SelectText(dialog, CUITraceConfigDlg::ChannelIds[0], wxS("A"));
        SelectText(dialog, CUITraceConfigDlg::ChannelIds[1], wxS("B"));
    });
    EXPECT_EQ(labels(), (std::vector<wxString>{wxS("A"), wxS("B")}));
    for (const auto& [row, columns] : PulseCells(sheet))
        for (const auto& [column, text] : columns)
            EXPECT_EQ(text, wxS("---")) << row << " / " << column;
}

// Two traces of one sensor share its pulse analysis: the Pulse box of
// either switches it for both, and after Apply the dialog shows what the
// window took, so that OK without a change changes nothing.
TEST_F(TracePulseTest, TraceDialogShowsThePulseAnalysisItApplied)
{
    SetSignal("100002", PulseSignal(1e-9, 1e-3, 0.1));
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    ShowResultTab(window, CUITraceFrame::ID_PULSE_PAGE);
    wxSynchronizedSheet* sheet = window->GetSheet(CUITraceFrame::ID_PULSE_SHEET);
    ASSERT_NE(sheet, nullptr);
    const auto columns = [sheet]
    {
        std::vector<wxString> names;
        for (int c = 0; c < sheet->GetNumberCols(); ++c)
            names.push_back(sheet->GetColLabelValue(c));
        return names;
    };

    // Traces 1 and 4 on B, each with its pulse results.
    Click(window, CUITraceFrame::ID_TRACE_BUTTON);
    auto* dialog = dynamic_cast<CUITraceConfigDlg*>(window->GetTraceConfigDialog());
    ASSERT_NE(dialog, nullptr);
    SelectText(dialog, CUITraceConfigDlg::ChannelIds[0], wxS("B"));
    SelectText(dialog, CUITraceConfigDlg::ChannelIds[1], wxS("None"));
    SelectText(dialog, CUITraceConfigDlg::ChannelIds[3], wxS("B"));
    SelectText(dialog, CUITraceConfigDlg::MeasurandIds[3], wxS("Peak"));
    Check(dialog, CUITraceConfigDlg::ViewIds[3], true);
    for (int trace : {0, 3})
        Check(dialog, CUITraceConfigDlg::PulseIds[trace], true);
    Click(dialog, wxID_APPLY);
    DispatchPendingEvents();
    ASSERT_EQ(columns(), std::vector<wxString>{wxS("B")});
    Start();
    ASSERT_TRUE(WaitUntil([&] { return HasValue(sheet, wxS("Pulse Duration"), wxS("B")); }, 60s));

    const auto pulseBox = [&dialog](int trace)
    { return Control<wxCheckBox>(dialog, CUITraceConfigDlg::PulseIds[trace])->GetValue(); };
    // Pulse off on trace 1, applied: B's column goes, and the dialog shows
    // both of B's traces without pulse results, as the window holds them.
    ClearLogs();
    Check(dialog, CUITraceConfigDlg::PulseIds[0], false);
    EXPECT_FALSE(pulseBox(3)) << "trace 4 shares the sensor's pulse analysis";
    Click(dialog, wxID_APPLY);
    DispatchPendingEvents();
    EXPECT_TRUE(columns().empty());
    EXPECT_TRUE(LogHas("100002", "SENS:TRAC:MEAS:STAT OFF"));
    EXPECT_FALSE(pulseBox(0));
    EXPECT_FALSE(pulseBox(3));
    for (int trace : {0, 3})
        EXPECT_FALSE(window->GetTraceRecord(trace).Pulse) << trace;

    // OK without a change: the column stays away and the sensor's pulse
    // analysis off.
    ClearLogs();
    Click(dialog, wxID_OK);
    DispatchPendingEvents();
    ASSERT_EQ(window->GetTraceConfigDialog(), nullptr);
    EXPECT_TRUE(columns().empty());
    EXPECT_EQ(CommandLog("100002").find("SENS:TRAC:MEAS:STAT ON"), std::string::npos);
    for (int trace : {0, 3})
        EXPECT_FALSE(window->GetTraceRecord(trace).Pulse) << trace;

    // Records whose traces of B disagree, as a task file may hold them:
    // trace 1 decides everywhere (table, pulse settings), and the dialog
    // shows each trace as it is.
    window->GetTraceRecord(3).Pulse = true;
    window->RebuildPulseTable();
    EXPECT_EQ(sheet->GetNumberRows(), 0);
    ClearLogs();
    window->ApplyPulseSettings(*m_frame->GetChannelManager());
    EXPECT_EQ(CommandLog("100002").find("SENS:TRAC:MEAS"), std::string::npos);
    Click(window, CUITraceFrame::ID_TRACE_BUTTON);
    dialog = dynamic_cast<CUITraceConfigDlg*>(window->GetTraceConfigDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(pulseBox(0));
    EXPECT_TRUE(pulseBox(3));
    ClearLogs();
    Click(dialog, wxID_OK);
    DispatchPendingEvents();
    EXPECT_TRUE(columns().empty());
    EXPECT_EQ(CommandLog("100002").find("SENS:TRAC:MEAS:STAT ON"), std::string::npos);
    Stop();
}

TEST_F(TracePulseTest, TraceWithoutAPulseClearsThePulseResultsAtOnce)
{
    SetSignal("100001", PulseSignal(1e-9, 1e-3, 0.1));
    CUITraceFrame* window = OpenWindowOfSensorA(wxS("200 us"));
    ASSERT_NE(window, nullptr);
    ShowResultTab(window, CUITraceFrame::ID_PULSE_PAGE);
    wxSynchronizedSheet* sheet = window->GetSheet(CUITraceFrame::ID_PULSE_SHEET);
    ASSERT_NE(sheet, nullptr);
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();

    // Single shots: one trace with a pulse...
    Select(window->GetTriggerCombo(), 2);
    Start();
    ASSERT_TRUE(WaitUntil([&] { return HasValue(sheet, wxS("Pulse Duration"), wxS("A")); }, 60s));
    ASSERT_TRUE(WaitUntil([&] { return Channel("A")->RunState.SensorState == 0; }, 30s));
    // The shot's trace comes to the display after its pulse results and the
    // sensor's state: it must not count as the trace of the next shot.
    ASSERT_TRUE(WaitUntil([&] { return display->GetIntakeBlockCount(0) == 1; }, 30s));

    // ... then exactly one without: the carrier is switched off. The shot
    // waits for a trigger that never comes, so a second press forces it.
    KylSimSignal off = PulseSignal(1e-9, 1e-3, 0.0);
    SetSignal("100001", off);
    const std::uint64_t before = display->GetIntakeBlockCount(0);
    const auto arrived = [&](std::chrono::seconds bound) {
        return WaitUntil([&] { return display->GetIntakeBlockCount(0) > before; }, bound);
    };
    Click(window, CUITraceFrame::ID_ONE_TRIGGER_BUTTON);
    if (!arrived(5s))
        Click(window, CUITraceFrame::ID_ONE_TRIGGER_BUTTON);
    ASSERT_TRUE(arrived(60s));

    // The trace's set takes the place of the pulse's without another trace
    // after it, and stays after Stop.
    EXPECT_TRUE(WaitUntil([&] { return PulseCells(sheet)[wxS("Pulse Duration")][wxS("A")] == wxS("---"); }, 30s))
        << PulseCells(sheet)[wxS("Pulse Duration")][wxS("A")];
    Stop();
    DispatchPendingEvents();
    EXPECT_EQ(display->GetIntakeBlockCount(0), before + 1);
    const auto cells = PulseCells(sheet);
    for (const wxChar* row : {wxS("Pulse Duration"), wxS("Pulse Period"), wxS("Duty Cycle"), wxS("Top Power")})
        EXPECT_EQ(cells.at(row).at(wxS("A")), wxS("---")) << row;
    EXPECT_FALSE(window->GetPulseParams(0).m_valid && std::isfinite(window->GetPulseParams(0).GetValue(9)));
}

TEST_F(TracePulseTest, PulseSettingsReachTheSensorWhileThePulseMarksAreOn)
{
    SetSignal("100001", PulseSignal(1e-9, 1e-3, 0.1));
    CUITraceFrame* window = OpenWindowOfSensorA(wxS("200 us"));
    ASSERT_NE(window, nullptr);

    // The pulse marks on: the tree's root is checked and marked.
    Click(window, CUITraceFrame::ID_DIAGRAM_BUTTON);
    auto* diagramDialog = dynamic_cast<CUITraceDiagramDlg*>(window->GetDiagramDialog());
    ASSERT_NE(diagramDialog, nullptr);
    wxTreeCtrl* tree = diagramDialog->GetPulseTree();
    const wxTreeItemId root = FindItem(tree, tree->GetRootItem(), wxS("Pulse Measurement"));
    ASSERT_TRUE(root.IsOk());
    diagramDialog->ClickPulseItem(root);
    Click(diagramDialog, wxID_OK);
    ASSERT_EQ(window->GetDiagramRecord().PulseTree.GetState(), CPulseTreeNode::STATE_MARKED);

    ShowResultTab(window, CUITraceFrame::ID_PULSE_PAGE);
    wxSynchronizedSheet* sheet = window->GetSheet(CUITraceFrame::ID_PULSE_SHEET);
    ASSERT_NE(sheet, nullptr);
    // The distal level of a 0 dBm pulse over -60 dBm, in dBm.
    const auto distalNear = [sheet](double percent) {
        const double distal = Quantity(PulseCells(sheet)[wxS("Distal Power")][wxS("A")]);
        return std::fabs(distal - ConvertWattToDbm(1e-9 + percent / 100.0 * (1e-3 - 1e-9))) < 0.1;
    };
    Start();
    ASSERT_TRUE(WaitUntil([&] { return distalNear(81.0); }, 60s));

    // Pulse Measurement dialog: distal level 50 %, OK.
    ClearLogs();
    m_frame->CallAfter(
        [this]
        {
            auto* dialog = dynamic_cast<CUIPulseMeasDlg*>(
                m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_PULSE_MEASUREMENT));
            ASSERT_NE(dialog, nullptr);
            Enter(dialog->GetDistal(), wxS("50"));
            Click(dialog, wxID_OK);
        });
    Command(ID_MENU_PULSE_DIALOG);
    EXPECT_TRUE(LogHas("100001", "SENS:TRAC:MEAS:DEF:TRAN:HREF 50"));
    EXPECT_TRUE(WaitUntil([&] { return distalNear(50.0); }, 60s))
        << PulseCells(sheet)[wxS("Distal Power")][wxS("A")];
}

TEST_F(TracePulseTest, PulseTabShownAfterSetsCameWhileHiddenShowsTheLatestSet)
{
    // A: 0 dBm pulses over -60 dBm, 10 % duty.
    SetSignal("100001", PulseSignal(1e-9, 1e-3, 0.1));
    CUITraceFrame* window = OpenWindowOfSensorA(wxS("250 us"));
    ASSERT_NE(window, nullptr);
    wxSynchronizedSheet* sheet = window->GetSheet(CUITraceFrame::ID_PULSE_SHEET);
    ASSERT_NE(sheet, nullptr);
    const auto duty = [sheet] { return Quantity(PulseCells(sheet)[wxS("Duty Cycle")][wxS("A")]); };

    ShowResultTab(window, CUITraceFrame::ID_PULSE_PAGE);
    Start();
    ASSERT_TRUE(WaitUntil([&] { return std::fabs(duty() - 10.0) < 0.5; }, 60s)) << duty();

    // The Gates tab on top while the pulse changes to 25 % duty: the sets
    // reach the diagram's pulse marks (the duty cycle is value 8).
    ShowResultTab(window, CUITraceFrame::ID_GATES_PAGE);
    SetSignal("100001", PulseSignal(1e-9, 1e-3, 0.25));
    ASSERT_TRUE(WaitUntil([&] { return std::fabs(window->GetPulseParams(0).GetValue(8) - 25.0) < 0.5; }, 60s))
        << window->GetPulseParams(0).GetValue(8);
    Stop();
    DispatchPendingEvents();

    // The Pulse tab shown again: at once the latest set, not the one the
    // tab showed when it was left.
    ShowResultTab(window, CUITraceFrame::ID_PULSE_PAGE);
    EXPECT_NEAR(duty(), 25.0, 0.5) << PulseCells(sheet)[wxS("Duty Cycle")][wxS("A")];
    EXPECT_NEAR(duty(), window->GetPulseParams(0).GetValue(8), 0.001);
}
