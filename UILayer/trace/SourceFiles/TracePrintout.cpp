#include "TracePrintout.h"

#include "ReportCreator.h"
#include "ReportFooter.h"
#include "ReportLogo.h"
#include "ReportObject.h"
#include "ReportTextFit.h"
#include "ReportWorkFolder.h"

#include <wx/bitmap.h>
#include <wx/datetime.h>
#include <wx/font.h>

#include <algorithm>
#include <memory>

namespace
{
constexpr double ROW_HEIGHT = 4.2333333;
// The arrangement's widths: the title, the row labels and value columns of
// the settings and pulse tables, the pulse title, the marker labels and
// values (with the room between them).
constexpr double TITLE_LEFT = 16.0;
constexpr double TITLE_WIDTH = 30.0;
constexpr double HEADER_LABELS_LEFT = 44.0;
constexpr double ROW_LABEL_WIDTH = 45.0;
constexpr double VALUE_WIDTH = 34.0;
constexpr double PULSE_TITLE_WIDTH = 180.0;
constexpr double MARKER_LABEL_WIDTH = 22.5;
constexpr double MARKER_GAP = 1.0;
constexpr double MARKER_VALUE_WIDTH = 158.5;

// Where the columns of the settings and pulse tables lie and the font of
// each: label column first, then the four value columns.
struct SRowLayout
{
    double left[5] = {};
    double width[5] = {};
    wxFont font[5];
};

SRowLayout LayOutRows(const STracePrintout& content, const wxFont& font)
{
    std::vector<wxString> texts[5];
    for (const std::vector<STracePrintRow>* rows : {&content.settings, &content.pulse})
    {
        for (const STracePrintRow& row : *rows)
        {
            texts[0].push_back(row.label);
            for (int i = 0; i < 4; ++i)
                texts[i + 1].push_back(row.values[i]);
        }
    }
    std::vector<SReportColumn> needs;
    for (int c = 0; c < 5; ++c)
        needs.push_back({c == 0 ? ROW_LABEL_WIDTH : VALUE_WIDTH, WidestReportText(font, texts[c])});
    const std::vector<double> widths = FitReportColumns(needs, ReportContentWidth());
    SRowLayout layout;
    double x = 0.0;
    for (int c = 0; c < 5; ++c)
    {
        layout.left[c] = x;
        layout.width[c] = widths[c];
        layout.font[c] = FitReportFont(font, texts[c], widths[c]);
        x += widths[c];
    }
    return layout;
}

wxFont ReportFont(int size, wxFontStyle style, wxFontWeight weight, bool underlined = false)
{
    return wxFont(size, wxFONTFAMILY_SWISS, style, weight, underlined);
}

std::unique_ptr<CReportObject> Text(double x, double y, double width, double height, const wxString& text,
                                    const wxFont& font)
{
    auto element = std::make_unique<CReportObject>(x, y, width, height);
    element->SetTextString(text);
    element->SetFont(font);
    return element;
}

std::unique_ptr<CReportObject> Bound(double x, double y, double width, const wxString* source, const wxFont& font,
                                     bool rightAligned)
{
    auto element = std::make_unique<CReportObject>(x, y, width, ROW_HEIGHT);
    element->SetStringSource(source, REPORT_KIND_STRING_TEXT);
    element->SetAdvance(0, ROW_HEIGHT);
    element->SetFont(font);
    element->SetRightAligned(rightAligned);
    return element;
}

// A section of a label column and four value columns fed from row.
void WriteRows(wxReportCreator& report, const std::vector<STracePrintRow>& rows, const SRowLayout& layout)
{
    STracePrintRow row;
    report.BeginSection();
    report.AddObject(Bound(layout.left[0], 5, layout.width[0], &row.label, layout.font[0], true));
    for (int i = 0; i < 4; ++i)
        report.AddObject(Bound(layout.left[i + 1], 5, layout.width[i + 1], &row.values[i], layout.font[i + 1], true));
    report.WriteSectionDefinition();
    for (const STracePrintRow& each : rows)
    {
        row = each;
        report.WriteSectionData();
    }
}
} // namespace

wxString TriggerSourceText(int source, bool risingSlope)
{
    wxString text;
    switch (source)
    {
    case 0:
        text = wxS("INT");
        break;
    case 1:
        text = wxS("EXT");
        break;
    case 5:
        text = wxS("EXT2");
        break;
    default:
        text = wxS("IMM");
        break;
    }
    return text + wxS(", ") + wxString(risingSlope ? wxS("Rising Edge") : wxS("Falling Edge"));
}

std::vector<std::pair<wxString, wxString>> MarkerPrintLines(int rows, int cols,
                                                            const std::function<wxString(int, int)>& cell,
                                                            const std::function<wxString(int)>& colLabel)
{
    std::vector<std::pair<wxString, wxString>> lines;
    for (int g = 0; g < cols / 3; ++g)
    {
        const int c = 3 * g + 1;
        wxString label = colLabel(c) + wxS(" =");
        wxString value;
        int k = 0;
        for (int m = 0; m < rows; ++m)
        {
            wxString name = cell(m, c);
            if (name.empty())
                continue;
            if (m == 0)
                name.clear();
            if (!value.empty())
                value += wxS(", ");
            name.Trim(true).Trim(false);
            if (!name.empty())
                value += name + wxS("=");
            wxString text = cell(m, c + 1);
            value += text.Trim(true).Trim(false);
            if (++k == 5)
            {
                lines.emplace_back(label, value);
                label.clear();
                value.clear();
                k = 0;
            }
        }
        if (k > 0)
            lines.emplace_back(label, value);
    }
    return lines;
}

void WriteTracePrintout(const STracePrintout& content, wxReportCreator& report,
                        const std::function<wxBitmap*(double scale, const wxSize& size)>& diagram)
{
    const wxFont titleFont = ReportFont(10, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true);
    const wxFont footerFont = ReportFont(6, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxFont bodyFont = ReportFont(8, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    report.SetWorkDirectory(GetReportWorkFolder());

    const std::vector<uint8_t>& logo = GetReportLogoPng();
    if (!logo.empty())
    {
        auto element = std::make_unique<CReportObject>(5, -7, 10, 10);
        element->SetImageData(logo.data(), logo.size());
        report.AddHeaderObject(std::move(element));
    }
    const wxString title = wxS("Trace Printout");
    const double titleWidth = std::max(TITLE_WIDTH, ReportTextWidth(titleFont, title));
    report.AddHeaderObject(Text(TITLE_LEFT, 0, titleWidth, 12, title, titleFont));
    // The channel labels follow the title, each as wide as its text needs
    // while the page has room.
    double x = std::max(HEADER_LABELS_LEFT, TITLE_LEFT + titleWidth);
    std::vector<SReportColumn> labelNeeds;
    for (const STracePrintLabel& label : content.headerLabels)
        labelNeeds.push_back({label.width, ReportTextWidth(bodyFont, label.text)});
    const std::vector<double> labelWidths = FitReportColumns(labelNeeds, ReportContentWidth() - x);
    for (size_t i = 0; i < content.headerLabels.size(); ++i)
    {
        const STracePrintLabel& label = content.headerLabels[i];
        const double width = labelWidths[i];
        auto element = std::make_unique<CReportObject>(x, 0, width, 8);
        element->SetStyledText(FitReportFont(bodyFont, {label.text}, width), *wxWHITE, label.background, width, 8,
                               label.text);
        report.AddHeaderObject(std::move(element));
        x += width;
    }

    auto spacer = std::make_unique<CReportObject>(0, 12, 190, 0);
    spacer->SetSpacer(-1, -1);
    report.AddFooterObject(std::move(spacer));
    AddProgramFooter(report, footerFont);
    report.SetReportTitle(wxS("Trace Report"));

    int sections = 0;
    report.BeginSection();
    ++sections;
    auto picture = std::make_unique<CReportObject>(0, 3, 185, 105);
    if (diagram)
    {
        std::unique_ptr<wxBitmap> bitmap(diagram(picture->GetScale(), wxSize(185, 100)));
        if (bitmap && bitmap->IsOk())
            picture->SetBitmap(*bitmap);
    }
    report.AddObject(std::move(picture));
    report.WriteSectionDefinition();
    report.WriteSectionData();

    const SRowLayout rows = LayOutRows(content, bodyFont);
    WriteRows(report, content.settings, rows);
    ++sections;
    report.WriteSpacer();

    if (content.hasPulseTable)
    {
        wxString text;
        report.BeginSection();
        ++sections;
        const double titleWidth =
            std::min(ReportContentWidth(), std::max(PULSE_TITLE_WIDTH, ReportTextWidth(bodyFont, content.pulseTitle)));
        auto title = std::make_unique<CReportObject>(0, 5, titleWidth, ROW_HEIGHT);
        title->SetStringSource(&text, REPORT_KIND_STRING_TEXT);
        title->SetAdvance(0, ROW_HEIGHT);
        title->SetFont(FitReportFont(bodyFont, {content.pulseTitle}, titleWidth));
        report.AddObject(std::move(title));
        report.WriteSectionDefinition();
        report.WriteSectionData();
        text = content.pulseTitle;
        report.WriteSectionData();

        WriteRows(report, content.pulse, rows);
        ++sections;

        if (!content.markerLines.empty())
        {
            wxString label;
            wxString value;
            report.BeginSection();
            ++sections;
            std::vector<wxString> labels;
            std::vector<wxString> values;
            for (const auto& line : content.markerLines)
            {
                labels.push_back(line.first);
                values.push_back(line.second);
            }
            const std::vector<double> widths =
                FitReportColumns({{MARKER_LABEL_WIDTH, WidestReportText(bodyFont, labels)},
                                  {MARKER_VALUE_WIDTH, WidestReportText(bodyFont, values)}},
                                 ReportContentWidth() - MARKER_GAP);
            auto labelElement = Bound(0, 5, widths[0], &label, FitReportFont(bodyFont, labels, widths[0]), true);
            auto valueElement = Bound(widths[0] + MARKER_GAP, 5, widths[1], &value,
                                      FitReportFont(bodyFont, values, widths[1]), false);
            report.AddObject(std::move(labelElement));
            report.AddObject(std::move(valueElement));
            report.WriteSectionDefinition();
            report.WriteSectionData();
            for (const auto& line : content.markerLines)
            {
                label = line.first;
                value = line.second;
                report.WriteSectionData();
            }
        }
    }
    for (; sections > 0; --sections)
    {
        report.WriteSectionEnd();
        report.EndSection();
    }
    report.CloseFile();
}
