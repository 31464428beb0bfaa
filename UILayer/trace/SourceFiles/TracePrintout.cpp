#include "TracePrintout.h"

#include "ReportCreator.h"
#include "ReportFooter.h"
#include "ReportLogo.h"
#include "ReportObject.h"
#include "ReportWorkFolder.h"

#include <wx/bitmap.h>
#include <wx/datetime.h>
#include <wx/font.h>

#include <memory>

namespace
{
constexpr double ROW_HEIGHT = 4.2333333;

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
void WriteRows(wxReportCreator& report, const std::vector<STracePrintRow>& rows, const wxFont& font)
{
    STracePrintRow row;
    report.BeginSection();
    report.AddObject(Bound(0, 5, 45, &row.label, font, true));
    for (int i = 0; i < 4; ++i)
        report.AddObject(Bound(45 + 34 * i, 5, 34, &row.values[i], font, true));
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
    report.AddHeaderObject(Text(16, 0, 30, 12, wxS("Trace Printout"), titleFont));
    double x = 44.0;
    for (const STracePrintLabel& label : content.headerLabels)
    {
        auto element = std::make_unique<CReportObject>(x, 0, label.width, 8);
        element->SetStyledText(bodyFont, *wxWHITE, label.background, label.width, 8, label.text);
        report.AddHeaderObject(std::move(element));
        x += label.width;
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

    WriteRows(report, content.settings, bodyFont);
    ++sections;
    report.WriteSpacer();

    if (content.hasPulseTable)
    {
        wxString text;
        report.BeginSection();
        ++sections;
        auto title = std::make_unique<CReportObject>(0, 5, 180, ROW_HEIGHT);
        title->SetStringSource(&text, REPORT_KIND_STRING_TEXT);
        title->SetAdvance(0, ROW_HEIGHT);
        title->SetFont(bodyFont);
        report.AddObject(std::move(title));
        report.WriteSectionDefinition();
        report.WriteSectionData();
        text = content.pulseTitle;
        report.WriteSectionData();

        WriteRows(report, content.pulse, bodyFont);
        ++sections;

        if (!content.markerLines.empty())
        {
            wxString label;
            wxString value;
            report.BeginSection();
            ++sections;
            auto labelElement = Bound(0, 5, 22.5, &label, bodyFont, true);
            auto valueElement = Bound(23.5, 5, 158.5, &value, bodyFont, false);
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
