// The value columns of a numerical window's printout: one per shown
// measurement panel, in panel order, telling the sensor, the averaging, the
// aperture and the duty-cycle correction of the measurement behind it. A
// channel is described once: a later measurement of a channel already
// described gets an empty column. Plain values, no window: the display
// gathers what it needs of the panels and the channel nodes.
#pragma once

#include <wx/string.h>

#include <functional>
#include <optional>
#include <vector>

class CUIContinuousNumericalMeasDlgEntity;

// What the printout shows of a connected channel.
struct SReportSensorFacts
{
    // The node's sensor description ("H&V type,serial,connection").
    wxString Description;
    double ApertureSeconds = 0.0;
};

// A shown panel: its kind (0 measurement, 1 math) and its display index.
struct SReportPanel
{
    int Kind = 0;
    int Display = -1;
};

// The four lines of a column; an empty text leaves its line empty.
struct SNumericalReportColumn
{
    wxString Sensor;
    wxString Averaging;
    wxString Aperture;
    wxString DutyCycle;
};

// The facts of the connected channel of that name; none when it is not
// connected.
using ReportSensorLookup = std::function<std::optional<SReportSensorFacts>(const wxString& channelName)>;

// "name = description" without the ",USB" of a legacy connection and the
// maker's prefix: "A = KYL-18P,100001 (Legacy)".
wxString ReportSensorText(const wxString& channelName, const wxString& description);

// The columns of the shown panels; measurements holds the window's four
// measurement entities. Math panels and panels without a measurement get no
// column.
std::vector<SNumericalReportColumn> PlanNumericalReportColumns(const std::vector<SReportPanel>& panels,
                                                              const CUIContinuousNumericalMeasDlgEntity* measurements,
                                                              const ReportSensorLookup& lookup);
