#include "NumericalReportTable.h"

#include "ReportCreator.h"
#include "ReportTextFit.h"

#include <wx/font.h>

#include <memory>

namespace
{
// One printed line, in millimetres.
constexpr double LINE_HEIGHT = 4.2333333;
// The widths the arrangement gives the label column and each value column,
// and the room between the labels and the first values.
constexpr double LABEL_WIDTH = 25.0;
constexpr double COLUMN_WIDTH = 45.0;
constexpr double LABEL_GAP = 1.0;
constexpr int LINE_COUNT = 4;

void AddText(wxReportCreator& report, double x, double y, double width, const wxString& text, const wxFont& font,
             bool rightAligned)
{
    auto element = std::make_unique<CReportObject>(x, y, width, LINE_HEIGHT);
    element->SetTextString(text);
    element->SetFont(FitReportFont(font, {text}, width));
    element->SetRightAligned(rightAligned);
    report.AddHeaderObject(std::move(element));
}
} // namespace

void AddNumericalSettingsTable(wxReportCreator& report, double y, const std::vector<SNumericalReportColumn>& columns,
                               const wxFont& labelFont, const wxFont& valueFont)
{
    // The averaging line is the third: a free line follows the sensors.
    const double lines[LINE_COUNT] = {y, y + 2 * LINE_HEIGHT, y + 3 * LINE_HEIGHT, y + 4 * LINE_HEIGHT};
    const std::vector<wxString> labels = {wxS("Sensor(s):"), wxS("Avg-Filter:"), wxS("Aperture:"),
                                          wxS("DutyCycle Corr.:")};
    std::vector<std::vector<wxString>> values;
    std::vector<SReportColumn> needs = {{LABEL_WIDTH, WidestReportText(labelFont, labels)}};
    for (const SNumericalReportColumn& column : columns)
    {
        values.push_back({column.Sensor, column.Averaging, column.Aperture, column.DutyCycle});
        needs.push_back({COLUMN_WIDTH, WidestReportText(valueFont, values.back())});
    }
    const std::vector<double> widths = FitReportColumns(needs, ReportContentWidth() - LABEL_GAP);

    for (int line = 0; line < LINE_COUNT; ++line)
        AddText(report, 0, lines[line], widths[0], labels[line], labelFont, true);
    double x = widths[0] + LABEL_GAP;
    for (size_t c = 0; c < values.size(); ++c)
    {
        for (int line = 0; line < LINE_COUNT; ++line)
        {
            if (!values[c][line].empty())
                AddText(report, x, lines[line], widths[c + 1], values[c][line], valueFont, false);
        }
        x += widths[c + 1];
    }
}
