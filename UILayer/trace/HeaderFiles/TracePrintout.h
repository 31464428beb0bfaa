// What the trace window's printout shows besides the diagram: the labels of
// the page header, the settings rows and the pulse rows (one value column
// per trace 1..4), the pulse title and the marker lines. The window gathers
// it; WriteTracePrintout lays it out on a report.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class wxBitmap;
class wxReportCreator;

struct STracePrintRow
{
    wxString label;
    wxString values[4];
};

struct STracePrintLabel
{
    wxString text;
    wxColour background;
    // 13.5 mm for a trace, 23 mm for a math channel.
    double width = 13.5;
};

struct STracePrintout
{
    std::vector<STracePrintLabel> headerLabels;
    std::vector<STracePrintRow> settings;
    // Empty: the window has no pulse table and the pulse part is left out.
    wxString pulseTitle;
    bool hasPulseTable = false;
    std::vector<STracePrintRow> pulse;
    // Label and value text of each marker line; empty: no marker section.
    std::vector<std::pair<wxString, wxString>> markerLines;
};

// The marker table read as the printout shows it, in groups of three columns
// (strip, labels, values): per group the lines of at most five entries, the
// first beginning with the group's label + " =" and the row-0 value alone.
// cell(row, col) gives a cell text; colLabel(col) a column label.
std::vector<std::pair<wxString, wxString>> MarkerPrintLines(int rows, int cols,
                                                            const std::function<wxString(int, int)>& cell,
                                                            const std::function<wxString(int)>& colLabel);

// The trigger settings texts of the settings rows.
wxString TriggerSourceText(int source, bool risingSlope);

// Lays the printout out on the report and finishes the file (CloseFile).
// diagram: the display's picture at the element's scale (may be null).
void WriteTracePrintout(const STracePrintout& content, wxReportCreator& report,
                        const std::function<wxBitmap*(double scale, const wxSize& size)>& diagram);
