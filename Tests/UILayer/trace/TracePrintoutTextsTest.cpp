// Every text of the trace window's printout shows whole on its page: the
// title and channel labels, the settings and pulse tables, the pulse title
// and the marker lines, from an ordinary window's content and from the most
// crowded content, measured in the report's fonts as the preview draws them.
#include "TraceWindowFixture.h"

#include "../PrintedTextCheck.h"
#include "ReportCreator.h"
#include "TracePrintout.h"
#include "UITraceMarkerEntity.h"

#include <wx/filename.h>

#include <algorithm>

using namespace HvTest;

namespace
{
std::vector<std::string> CutTextsOf(const STracePrintout& content, std::vector<wxString>& drawn,
                                    const std::function<wxBitmap*(double, const wxSize&)>& diagram = {})
{
    wxReportCreator report;
    report.SetDeleteFileOnDestruction(true);
    WriteTracePrintout(content, report, diagram);
    if (!report.IsReportComplete())
        return {"the report is not complete"};
    return FindCutTextsInFile(report.GetFileName(), &drawn);
}

// Four LAN sensors, four math channels, every table filled with its longest
// texts and marker lines of five entries each.
STracePrintout CrowdedContent()
{
    STracePrintout content;
    const char* channels[] = {"A", "B", "C", "D"};
    for (const char* channel : channels)
        content.headerLabels.push_back({wxString::FromUTF8(channel) + wxS(" av"), *wxBLUE, 13.5});
    for (int j = 0; j < 4; ++j)
        content.headerLabels.push_back({wxString::Format(wxS("Math%d: A av / B pk"), j + 1), *wxRED, 23.0});
    const wxChar* labels[] = {wxS("Sensor(s)"), wxS("Trigger"), wxS("Trg.Level"), wxS("Hysteresis"),
                              wxS("Hold-Off"),  wxS("Dropout"), wxS("Avg-Filter")};
    for (const wxChar* label : labels)
    {
        STracePrintRow row{label, {}};
        for (int i = 0; i < 4; ++i)
            row.values[i] = wxString(label) == wxS("Sensor(s)")
                                ? wxString::FromUTF8(channels[i]) + wxS(" = KYL4PN,555001,Network (VISA)")
                                : wxString(wxS("EXT2, Falling Edge"));
        content.settings.push_back(row);
    }
    content.hasPulseTable = true;
    content.pulseTitle =
        wxS("Pulse Measurements (Integration, Power related 10.0% -- 50.0% -- 90.0%)");
    for (const wxChar* label : {wxS("Pulse Top Equiv. Power"), wxS("Duty Cycle"), wxS("Pulse Period")})
        content.pulse.push_back({label, {wxS("-123.456 dBm"), wxS("-123.456 dBm"), wxS("99.999 %"),
                                         wxS("123.456 ms")}});
    for (int m = 1; m <= 4; ++m)
        content.markerLines.emplace_back(
            wxString::Format(wxS("Marker %d ="), m),
            wxS("Trace 4, Function=Rel. Power Crossing Left, Time=-123.456 us, Power=-123.456 dBm, "
                "Ref. Marker=Marker 3"));
    return content;
}

bool Contains(const std::vector<wxString>& texts, const wxString& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(TracePrintoutTextsTest, CrowdedPrintoutShowsEveryTextWhole)
{
    ASSERT_TRUE(HasDisplay());
    const STracePrintout content = CrowdedContent();
    std::vector<wxString> drawn;
    for (const std::string& problem : CutTextsOf(content, drawn))
        ADD_FAILURE() << problem;
    for (const wxString& text : std::vector<wxString>{wxS("Trace Printout"), wxS("Math4: A av / B pk"), wxS("Hysteresis"),
                                 wxS("D = KYL4PN,555001,Network (VISA)"), content.pulseTitle,
                                 wxS("Pulse Top Equiv. Power"), wxS("Marker 4 ="), content.markerLines[0].second})
        EXPECT_TRUE(Contains(drawn, text)) << text;
}

// A window with its marker: what it prints from its own tables shows whole,
// the diagram's picture included on the page.
TEST_F(TraceWindowTest, PrintoutOfAWindowShowsEveryTextWhole)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    CUITraceEntityBlock& entities = window->GetTraceEntities();
    entities.TraceEntities[1].SelectedChannel = wxS("B");
    entities.TraceEntities[1].View = true;
    CUITraceMarkerList& markers = window->GetMarkerList();
    markers.Clear();
    markers.AddMarker(wxS("M1"))->SetTraceIndex(0);
    window->RebuildMarkerTable();
    window->SetTriggerModeNormal();

    const STracePrintout content = window->BuildPrintoutContent();
    ASSERT_FALSE(content.settings.empty());
    std::vector<wxString> drawn;
    for (const std::string& problem : CutTextsOf(content, drawn, [window](double scale, const wxSize& size) {
             return window->GetTraceDisplay()->RenderToBitmap(scale, size);
         }))
        ADD_FAILURE() << problem;
    EXPECT_TRUE(Contains(drawn, content.settings[0].values[0])) << content.settings[0].values[0];
    EXPECT_TRUE(Contains(drawn, content.settings[0].values[1])) << content.settings[0].values[1];
    EXPECT_TRUE(Contains(drawn, wxS("M1 =")));
}
} // namespace
