#include "NumericalReportColumns.h"

#include "NumericalEntities.h"
#include "UITimeValidation.h"

#include <algorithm>

wxString ReportSensorText(const wxString& channelName, const wxString& description)
{
    wxString sensor = description;
    sensor.Replace(wxS(",USB"), wxEmptyString);
    sensor.Replace(wxS("H&V "), wxEmptyString);
    return channelName + wxS(" = ") + sensor;
}

std::vector<SNumericalReportColumn> PlanNumericalReportColumns(const std::vector<SReportPanel>& panels,
                                                              const CUIContinuousNumericalMeasDlgEntity* measurements,
                                                              const ReportSensorLookup& lookup)
{
    std::vector<SNumericalReportColumn> columns;
    std::vector<wxString> described;
    CUITimeValidation times;
    for (const SReportPanel& panel : panels)
    {
        if (panel.Kind != 0 || panel.Display < 0 || panel.Display > 3)
            continue;
        columns.emplace_back();
        const CUIContinuousNumericalMeasDlgEntity& measurement = measurements[panel.Display];
        const wxString& channel = measurement.SelectedChannel;
        if (std::find(described.begin(), described.end(), channel) != described.end())
            continue;
        described.push_back(channel);

        SNumericalReportColumn& column = columns.back();
        const std::optional<SReportSensorFacts> facts = lookup ? lookup(channel) : std::nullopt;
        if (facts)
        {
            column.Sensor = ReportSensorText(channel, facts->Description);
            times.FormatTime(facts->ApertureSeconds, column.Aperture);
        }
        // An unconnected channel has no aperture to tell: its line stays empty.
        column.Averaging = wxString::Format(wxS("%d"), measurement.AveragingCount);
        if (measurement.AveragingEnabled)
            column.Averaging += wxS(" (Auto)");
        column.DutyCycle =
            measurement.DutyCycleEnabled ? wxString::FromCDouble(measurement.DutyCycle, 3) + wxS(" %") : wxS("Off");
    }
    return columns;
}
