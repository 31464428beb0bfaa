// What the trace window's result tables hold, worked out from its records
// without any window: the rows of the gates and time-slot tables, the
// displayed time slots, the texts of gate, time-slot and pulse values, the
// labels of math channels and the rows of a marker's group in the marker
// table. The window builds its sheets from these and writes what they give.
#pragma once

#include "StoredMeasConfigs.h"
#include "TraceEntities.h"
#include "UITimeValidation.h"
#include "UIValueFormatter.h"

#include <wx/string.h>

#include <vector>

class CPulseTreeNode;
class CUITraceMarker;

// The displayed-slot list a selection text gives (see the time-slot table):
// single slots first, in text order, then every slot of each "a-b" range.
// At most capacity entries are written (the rest is cut); returns how many.
// Entries that are not numbers leave their place in slots unchanged.
int ParseDisplayTimeslots(const wxString& text, int* slots, int capacity);

// 0..3 give 0.001, 0.01, 0.1, 1; any other index 0.
double ResultResolution(int index);

// "Trace n" (n 1..4) gives n - 1, anything else -1.
int TraceFeedIndex(const wxString& feed);
// The measurand abbreviation of a bound trace ("av", "pk", "rd"); an empty
// text for an unbound one.
wxString TraceMeasurandAbbreviation(const CUITraceConfigDlgEntity& trace);
// A feed as the labels show it: a constant as a power in W, a trace feed as
// that trace's sensor name directly followed by its measurand abbreviation.
wxString MathFeedLabel(const wxString& feed, const CUITraceConfigDlgEntity (&traces)[TraceFeedCount]);
// The result label of a math channel: "a / b" (Ratio), "a - b" (Diff),
// "SWR(a, b)"; other operations give an empty text.
wxString MathResultLabel(const CUITraceMathDlgEntity& math, const CUITraceConfigDlgEntity (&traces)[TraceFeedCount]);

// Trace i bound to a sensor that no earlier trace names.
bool IsFirstTraceOfSensor(const CUITraceConfigDlgEntity (&traces)[TraceFeedCount], int trace);

// Rows of the gates table: none while no gate is active; per bound trace its
// av, pk and pk/av rows as selected, then one per selected math channel with
// gate results; a label already present is not added again.
std::vector<wxString> BuildGateRowLabels(const CUITraceEntityBlock& block, const wxString (&mathLabels)[TraceFeedCount],
                                         const bool (&gateActive)[4]);
// Rows of the time-slot table: the sensor of each first trace of its sensor
// when some trace of that sensor has time-slot results, then each selected
// math channel with time-slot results.
std::vector<wxString> BuildTimeslotRowLabels(const CUITraceEntityBlock& block,
                                             const wxString (&mathLabels)[TraceFeedCount]);

// The texts of the values of one result table. A table keeps one for its
// life: its formatters cost more to build than a text, and a table is
// written many times a second. Not shared between threads: each table's
// writer uses its own.
class CTraceResultTexts
{
public:
    // The text of a gate value of display channel 0..7. kindText "av", "pk"
    // or "pk/av"; mathOperation: the math channel's operation code (traces:
    // -1).
    wxString FormatGateResultText(double value, int status, const wxString& kindText, int channel,
                                  int mathOperation, const wxString& yUnit, double resolution);
    // The text of a time-slot value of display channel 0..7.
    wxString FormatTimeSlotResultText(double value, int status, int channel, int mathOperation,
                                      const wxString& yUnit, double resolution);
    // The text of a pulse value (v in s, W or percent by the node's kind).
    wxString FormatPulseValueText(const CPulseTreeNode& node, double value, const wxString& yUnit,
                                  double resolution);

private:
    wxString FormatResult(double value, const wxString& yUnit, double resolution, bool ratio, bool unitless);

    CUIValueFormatter m_values;
    CUITimeValidation m_times;
};

// One row of a marker's group in the marker table.
enum EMarkerRowKind
{
    MARKER_ROW_TEXT = 0,
    MARKER_ROW_TIME,
    MARKER_ROW_POWER,
    MARKER_ROW_REL_TIME,
    MARKER_ROW_REL_POWER
};
struct SMarkerTableRow
{
    wxString label;
    // The fixed text of the text rows; value rows start empty.
    wxString value;
    int kind = MARKER_ROW_TEXT;
};
// The rows of the marker's group, from row 0 on.
std::vector<SMarkerTableRow> BuildMarkerGroupRows(const CUITraceMarker& marker);
// The calculation reference, or the delta reference when that is empty.
wxString MarkerCalcReference(const CUITraceMarker& marker);
