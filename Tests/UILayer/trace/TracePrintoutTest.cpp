// The trace window's printout: what it shows (header labels, settings rows,
// pulse title, marker lines) and the report it makes.
#include "TraceWindowFixture.h"

#include "ChannelNode.h"
#include "PdfPrinting.h"
#include "ReportCreator.h"
#include "TempFolder.h"
#include "TracePrintout.h"
#include "UITraceMarkerEntity.h"

#include <wx/bitmap.h>
#include <wx/filename.h>

#include <map>

using namespace HvTest;

// Follows the trace window's printout from its text helpers to a printed PDF. The first two tests
// call the marker line and trigger text functions directly with fixed input. The third edits the
// records of an open window, lets the window build an STracePrintout from them, and passes that
// content to WriteTracePrintout, whose report file is then read back and printed. Records, sensor
// settings and the marker table have to be set before the content is built, because the report is
// written from that content.
TEST(TracePrintout, MarkerGroupsPrintInLinesOfFiveEntries)
{
    // One group of seven filled rows: strip, labels, values.
    const std::map<std::pair<int, int>, wxString> cells = {
        {{0, 1}, wxS("Line, Trace, Math")}, {{0, 2}, wxS("Trace 1")},   {{1, 1}, wxS("Function")},
        {{1, 2}, wxS("Fixed Time")},        {{2, 1}, wxS("   Time")},  {{2, 2}, wxS(" 1.000 ms ")},
        {{3, 1}, wxS("   Power")},          {{3, 2}, wxS("-3.000 dBm")}, {{4, 1}, wxS("Ref. Marker")},
        {{4, 2}, wxS("M0")},                {{5, 1}, wxS("   Rel. Time")}, {{5, 2}, wxS("2.000 ms")},
        {{6, 1}, wxS("   Rel. Power")},     {{6, 2}, wxS("1.000 dB")}};
    // A cell that is not in the map reads as empty, as row 7 does here, and an empty row adds no
    // entry to the printed line.
    auto cell = [&](int row, int col) {
        const auto found = cells.find({row, col});
        return found == cells.end() ? wxString() : found->second;
    };
    // The marker's name belongs to column 1, the column of the row labels; its values stand in
    // column 2.
    auto label = [](int col) { return col == 1 ? wxString(wxS("M1")) : wxString(); };
    const auto lines = MarkerPrintLines(8, 3, cell, label);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, wxS("M1 ="));
    // The strip row gives only its value, "Trace 1", and counts as the first of the five entries.
    // The other rows print as label=value with the padding spaces of both cells removed.
    EXPECT_EQ(lines[0].second,
              wxS("Trace 1, Function=Fixed Time, Time=1.000 ms, Power=-3.000 dBm, Ref. Marker=M0"));
    // Seven entries make 5 + 2, so the last two go to a second line. Its name is left empty so
    // that the marker is named only once.
    EXPECT_EQ(lines[1].first, wxString());
    EXPECT_EQ(lines[1].second, wxS("Rel. Time=2.000 ms, Rel. Power=1.000 dB"));
    // With two columns there are labels but no value column beside them, so no line is made.
    EXPECT_TRUE(MarkerPrintLines(8, 2, cell, label).empty());
}

TEST(TracePrintout, TriggerTexts)
{
    // The source codes are not in sequence with the external inputs: 1 is EXT, 2 is IMM and 5 is
    // EXT2. The flag selects the rising edge when true.
    EXPECT_EQ(TriggerSourceText(0, true), wxS("INT, Rising Edge"));
    EXPECT_EQ(TriggerSourceText(1, false), wxS("EXT, Falling Edge"));
    EXPECT_EQ(TriggerSourceText(5, true), wxS("EXT2, Rising Edge"));
    EXPECT_EQ(TriggerSourceText(2, false), wxS("IMM, Falling Edge"));
}

TEST_F(TraceWindowTest, PrintoutShowsTheWindowsSettingsAndResults)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    CUITraceEntityBlock& entities = window->GetTraceEntities();
    // Two traces on A, trace 3 unbound, trace 2 on B.
    entities.TraceEntities[2] = entities.TraceEntities[0];
    // The copy of trace 1 now differs from it only in the measurand, so it needs its own header
    // label but has the same sensor settings.
    entities.TraceEntities[2].SetMeasurand(wxS("Peak"));
    entities.TraceEntities[3].SelectedChannel = wxS("None");
    for (int i : {0, 1, 2})
        entities.TraceEntities[i].View = true;
    entities.TraceEntities[3].View = false;
    CChannelNode* a = Channel("A");
    // Source 2 with a false slope must come out as "IMM, Falling Edge" in the Trigger row below.
    a->Settings.Trigger.TriggerSource.Set(2);
    a->Settings.Trigger.TriggerSlope.Set(false);
    a->Settings.Trigger.TriggerHysteresis.Set(0.5);
    CUITraceMarkerList& markers = window->GetMarkerList();
    markers.Clear();
    markers.AddMarker(wxS("M1"))->SetTraceIndex(0);
    // The marker list was edited directly, so the table is rebuilt from it before the printout
    // content is taken.
    window->RebuildMarkerTable();

    const STracePrintout content = window->BuildPrintoutContent();
    // One label for each viewed trace: the two of A and the one of B. The hidden, unbound trace
    // gets none.
    ASSERT_EQ(content.headerLabels.size(), 3u);
    EXPECT_EQ(content.headerLabels[0].text, wxS("A av"));
    EXPECT_EQ(content.headerLabels[2].text, wxS("A pk"));
    // The rows are addressed by position from here on: 0 is the sensor, 1 the trigger, 3 the
    // hysteresis and 6 the averaging filter. A new or moved row shifts these indices.
    ASSERT_EQ(content.settings.size(), 7u);
    EXPECT_EQ(content.settings[1].label, wxS("Trigger"));
    EXPECT_EQ(content.settings[1].values[0], wxS("IMM, Falling Edge"));
    EXPECT_TRUE(content.settings[0].values[0].StartsWith(wxS("A = ")));
    EXPECT_EQ(content.settings[0].values[0].Find(wxS(",USB")), wxNOT_FOUND);
    EXPECT_EQ(content.settings[3].values[0], wxS("0.5 dB"));
    // Auto trigger mode: no averaging filter.
    EXPECT_EQ(content.settings[6].values[0], wxS("Off"));
    // The second trace of A and the unbound one leave their columns empty.
    for (const STracePrintRow& row : content.settings)
    {
        // Sensor settings are printed once per sensor, in the column of its first trace. Trace 3
        // repeats A, which already fills column 0.
        EXPECT_TRUE(row.values[2].empty()) << row.label;
        EXPECT_TRUE(row.values[3].empty()) << row.label;
    }
    EXPECT_FALSE(content.settings[1].values[1].empty());
    EXPECT_TRUE(content.pulseTitle.StartsWith(wxS("Pulse Measurements (Histogram, Power related ")))
        << content.pulseTitle;
    ASSERT_FALSE(content.markerLines.empty());
    EXPECT_EQ(content.markerLines[0].first, wxS("M1 ="));
    EXPECT_TRUE(content.markerLines[0].second.StartsWith(wxS("Trace 1, Function=Fixed Time")));

    // In normal mode the same row shows the averaging count instead of "Off". Only this fresh
    // content sees the change; the report below still uses the content built in auto mode.
    window->SetTriggerModeNormal();
    EXPECT_EQ(window->BuildPrintoutContent().settings[6].values[0],
              wxString::Format(wxS("%d"), entities.TraceEntities[0].AveragingCount));

    // The report is made whole, with the diagram's picture.
    wxReportCreator report;
    WriteTracePrintout(content, report, [window](double scale, const wxSize& size) {
        return window->GetTraceDisplay()->RenderToBitmap(scale, size);
    });
    ASSERT_TRUE(report.IsReportComplete());
    const wxString file = report.GetFileName();
    // A second report object loads the file, so the check covers what was written to disk and not
    // what the first object holds in memory.
    wxReportCreator read;
    EXPECT_GT(read.ReadReport(file), 0);
    EXPECT_FALSE(read.IsReportCorrupt());
    EXPECT_GE(read.GetPageCount(), 1);

    // Printed through GTK's print path into a PDF, its texts are all there.
    HvTest::CTempFolder printFolder;
    const std::string text = HvTest::PresentAndPrintToPdf(report, window, printFolder.File("trace.pdf"));
    for (const char* expected : {"Trace Printout", "A av", "A pk", "Trigger", "IMM, Falling Edge", "0.5 dB",
                                 "Pulse Measurements", "M1 =", "Halvik MEVA", "Page 1/"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
    if (wxFileName::FileExists(file))
        wxRemoveFile(file);
}
