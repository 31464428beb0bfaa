#include "TraceResultTables.h"

#include "NumberText.h"
#include "PulseParams.h"
#include "TraceGateResults.h"
#include "UITimeValidation.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceMarkerEntity.h"
#include "UIValueFormatter.h"
#include "ValueEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
bool IsBoundResultName(const wxString& name)
{
    return !name.empty() && name != wxS("None");
}

wxString UnitLabelOf(const wxString& yUnit)
{
    if (yUnit == DiagramUnitDbm)
        return wxS("dBm");
    if (yUnit == DiagramUnitDbuv)
        return wxS("dBuV");
    return wxS("W");
}

// The integer a text starts with (base 10); false when it starts with none or
// the number is out of range.
bool LeadingInteger(const wxString& text, int& value)
{
    const std::string narrow = text.ToStdString();
    const char* begin = narrow.c_str();
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}
} // namespace

int ParseDisplayTimeslots(const wxString& text, int* slots, int capacity)
{
    if (!slots || capacity <= 0)
        return 0;
    std::vector<wxString> results;
    // Tokens without a range come first.
    for (const wxString& token : wxSplit(text, wxS(';'), wxS('\0')))
        if (!token.empty() && token.Find(wxS('-')) == wxNOT_FOUND)
            results.push_back(token);
    // Then every range, each "-" giving one pair; a side that is no number
    // keeps the previous pair's value there.
    double first = 0.0;
    double last = 0.0;
    for (size_t dash = text.find(wxS('-')); dash != wxString::npos; dash = text.find(wxS('-'), dash + 1))
    {
        const size_t before = text.rfind(wxS(';'), dash);
        const size_t from = before == wxString::npos ? 0 : before + 1;
        const size_t after = text.find(wxS(';'), dash);
        const wxString firstText = text.substr(from, dash - from);
        const wxString lastText = text.substr(dash + 1, after == wxString::npos ? wxString::npos : after - dash - 1);
        double value = 0.0;
        if (TextToDouble(firstText, &value))
            first = value;
        if (TextToDouble(lastText, &value))
            last = value;
        const long long low = static_cast<long long>(first);
        const long long high = static_cast<long long>(last);
        // The list has room for capacity entries only: a range never adds
        // more than that.
        for (long long n = low; n <= high && static_cast<int>(results.size()) < capacity; ++n)
            results.push_back(wxString::Format(wxS("%lld"), n));
        if (static_cast<int>(results.size()) >= capacity)
            break;
    }
    const int count = std::min(static_cast<int>(results.size()), capacity);
    for (int i = 0; i < count; ++i)
    {
        int value = 0;
        if (LeadingInteger(results[i], value))
            slots[i] = value;
    }
    return count;
}

double ResultResolution(int index)
{
    switch (index)
    {
    case 0:
        return 0.001;
    case 1:
        return 0.01;
    case 2:
        return 0.1;
    case 3:
        return 1.0;
    default:
        return 0.0;
    }
}

int TraceFeedIndex(const wxString& feed)
{
    for (int i = 0; i < TraceFeedCount; ++i)
        if (feed == wxString::Format(wxS("Trace %d"), i + 1))
            return i;
    return -1;
}

wxString TraceMeasurandAbbreviation(const CUITraceConfigDlgEntity& trace)
{
    if (!IsBoundResultName(trace.SelectedChannel))
        return wxString();
    if (trace.Measurand == wxS("Average") || trace.Measurand == wxS("Peak") || trace.Measurand == wxS("Random"))
        return trace.GetMeasurandAbbreviation();
    return wxString();
}

wxString MathFeedLabel(const wxString& feed, const CUITraceConfigDlgEntity (&traces)[TraceFeedCount])
{
    if (IsConstantFeed(feed))
    {
        wxString text;
        CUIValueFormatter().FormatValueMilli(wxS("W"), ReadFeedConstant(feed).Value, text);
        return text;
    }
    const int trace = TraceFeedIndex(feed);
    if (trace < 0)
        return wxString();
    return traces[trace].SelectedChannel + TraceMeasurandAbbreviation(traces[trace]);
}

wxString MathResultLabel(const CUITraceMathDlgEntity& math, const CUITraceConfigDlgEntity (&traces)[TraceFeedCount])
{
    const wxString first = MathFeedLabel(math.Feed1, traces);
    const wxString second = MathFeedLabel(math.Feed2, traces);
    switch (math.Operation)
    {
    case CUIBaseMathDlgEntity::OPERATION_RATIO:
        return first + wxS(" / ") + second;
    case CUIBaseMathDlgEntity::OPERATION_DIFF:
        return first + wxS(" - ") + second;
    case CUIBaseMathDlgEntity::OPERATION_SWR:
        return wxS("SWR(") + first + wxS(", ") + second + wxS(")");
    default:
        return wxString();
    }
}

bool IsFirstTraceOfSensor(const CUITraceConfigDlgEntity (&traces)[TraceFeedCount], int trace)
{
    if (trace < 0 || trace >= TraceFeedCount || !IsBoundResultName(traces[trace].SelectedChannel))
        return false;
    for (int earlier = 0; earlier < trace; ++earlier)
        if (traces[earlier].SelectedChannel == traces[trace].SelectedChannel)
            return false;
    return true;
}

std::vector<wxString> BuildGateRowLabels(const CUITraceEntityBlock& block, const wxString (&mathLabels)[TraceFeedCount],
                                         const bool (&gateActive)[4])
{
    std::vector<wxString> rows;
    if (std::none_of(std::begin(gateActive), std::end(gateActive), [](bool on) { return on; }))
        return rows;
    auto add = [&rows](const wxString& label) {
        if (std::find(rows.begin(), rows.end(), label) == rows.end())
            rows.push_back(label);
    };
    for (const CUITraceConfigDlgEntity& trace : block.TraceEntities)
    {
        if (!IsBoundResultName(trace.SelectedChannel))
            continue;
        const wxString base = GateRowBaseLabel(trace);
        if (trace.GatedAvg)
            add(ComposeGateRowLabel(base, GATE_KIND_AVERAGE));
        if (trace.GatedPeak)
            add(ComposeGateRowLabel(base, GATE_KIND_PEAK));
        if (trace.GatedPeakAvg)
            add(ComposeGateRowLabel(base, GATE_KIND_PEAK_TO_AVERAGE));
    }
    for (int m = 0; m < TraceFeedCount; ++m)
        if (block.MathEntities[m].Enabled && block.MathEntities[m].Gate)
            add(ComposeGateRowLabel(mathLabels[m], GATE_KIND_PLAIN));
    return rows;
}

std::vector<wxString> BuildTimeslotRowLabels(const CUITraceEntityBlock& block,
                                             const wxString (&mathLabels)[TraceFeedCount])
{
    std::vector<wxString> rows;
    for (int i = 0; i < TraceFeedCount; ++i)
    {
        if (!IsFirstTraceOfSensor(block.TraceEntities, i))
            continue;
        const wxString& sensor = block.TraceEntities[i].SelectedChannel;
        const bool slots = std::any_of(std::begin(block.TraceEntities), std::end(block.TraceEntities),
                                       [&](const CUITraceConfigDlgEntity& t) {
                                           return t.TimeSlot && t.SelectedChannel == sensor;
                                       });
        if (slots)
            rows.push_back(sensor);
    }
    for (int m = 0; m < TraceFeedCount; ++m)
        if (block.MathEntities[m].Enabled && block.MathEntities[m].TimeSlot)
            rows.push_back(mathLabels[m]);
    return rows;
}

// Formats with the unit, or without it (cut at the first blank, six blanks
// appended), or as a dB ratio (three blanks appended).
wxString CTraceResultTexts::FormatResult(double value, const wxString& yUnit, double resolution, bool ratio,
                                         bool unitless)
{
    wxString text;
    const bool asDb = ratio && IsDbDiagramUnit(yUnit);
    m_values.FormatValueResolution(asDb ? wxString(wxS("dB")) : UnitLabelOf(yUnit), value, text, resolution);
    if (asDb)
        return text + wxS("   ");
    if (unitless)
        return text.BeforeFirst(wxS(' ')) + wxS("      ");
    return text;
}

wxString CTraceResultTexts::FormatGateResultText(double value, int status, const wxString& kindText,
                                                 int channel, int mathOperation, const wxString& yUnit,
                                                 double resolution)
{
    if (status == GATE_NO_RESULT)
        return wxS("---");
    const bool math = channel >= 4;
    const bool peakToAverage = kindText == wxS("pk/av");
    const bool ratioMath = math && mathOperation == CUIBaseMathDlgEntity::OPERATION_RATIO;
    const bool diffMath = math && mathOperation == CUIBaseMathDlgEntity::OPERATION_DIFF;
    const bool swrMath = math && mathOperation == CUIBaseMathDlgEntity::OPERATION_SWR;
    const bool ratio = (!math && peakToAverage) || ratioMath || (diffMath && peakToAverage);
    const bool watt = yUnit == DiagramUnitWatt;
    const bool unitless = swrMath || (ratioMath && watt) || (watt && peakToAverage && (!math || diffMath));
    return FormatResult(value, yUnit, resolution, ratio, unitless);
}

wxString CTraceResultTexts::FormatTimeSlotResultText(double value, int status, int channel, int mathOperation,
                                                     const wxString& yUnit, double resolution)
{
    if (status == TIME_SLOT_NO_RESULT)
        return wxS("---");
    const bool math = channel >= 4;
    const bool ratioMath = math && mathOperation == CUIBaseMathDlgEntity::OPERATION_RATIO;
    const bool swrMath = math && mathOperation == CUIBaseMathDlgEntity::OPERATION_SWR;
    const bool unitless = swrMath || (ratioMath && yUnit == DiagramUnitWatt);
    return FormatResult(value, yUnit, resolution, ratioMath, unitless);
}

wxString CTraceResultTexts::FormatPulseValueText(const CPulseTreeNode& node, double value,
                                                 const wxString& yUnit, double resolution)
{
    if (!std::isfinite(value))
        return wxS("---");
    switch (node.GetValueKind())
    {
    case CPulseTreeNode::VALUE_TIME:
    {
        wxString text;
        m_times.FormatTime(value, text);
        return text;
    }
    case CPulseTreeNode::VALUE_POWER:
    {
        // The unit conversion works while a formatter lives (this one).
        const wxString unit = UnitLabelOf(yUnit);
        const double shown = CUIValueFormatter::ConvertUnit(unit, wxS("W"), value);
        wxString text;
        m_values.FormatValueResolution(unit, shown, text, resolution);
        return text;
    }
    case CPulseTreeNode::VALUE_RATIO_PERCENT:
    {
        wxString number = wxString::Format(wxS("%.3f"), value);
        number.Replace(wxS(","), wxS("."));
        return number + wxS(" %");
    }
    default:
        return wxString();
    }
}

wxString MarkerCalcReference(const CUITraceMarker& marker)
{
    return marker.GetCalcReferenceName().empty() ? marker.GetReferenceName() : marker.GetCalcReferenceName();
}

std::vector<SMarkerTableRow> BuildMarkerGroupRows(const CUITraceMarker& marker)
{
    std::vector<SMarkerTableRow> rows;
    const int trace = marker.GetTraceIndex();
    wxString where;
    if (trace < 0)
        where = wxS("Line");
    else if (trace >= 4)
        where = wxString::Format(wxS("Math %d"), trace - 3);
    else
        where = wxString::Format(wxS("Trace %d"), trace + 1);
    rows.push_back({wxS("Line, Trace, Math"), where, MARKER_ROW_TEXT});
    rows.push_back({wxS("Function"), CUITraceMarker::GetTypeName(marker.GetType()), MARKER_ROW_TEXT});

    bool timeRow = false;
    bool powerRow = false;
    switch (marker.GetType())
    {
    case 0:
    case 2:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
        timeRow = true;
        powerRow = trace != -1;
        rows.push_back({wxS("   Time"), wxString(), MARKER_ROW_TIME});
        if (powerRow)
            rows.push_back({wxS("   Power"), wxString(), MARKER_ROW_POWER});
        break;
    case 1:
    case 5:
        powerRow = true;
        rows.push_back({wxS("   Power"), wxString(), MARKER_ROW_POWER});
        break;
    default:
        break;
    }
    const wxString& deltaRef = marker.GetReferenceName();
    const wxString calcRef = MarkerCalcReference(marker);
    if (deltaRef != wxS("None"))
        rows.push_back({wxS("Ref. Marker"), deltaRef, MARKER_ROW_TEXT});
    if (calcRef != wxS("None") && calcRef != deltaRef)
        rows.push_back({wxS("Result refers to"), calcRef, MARKER_ROW_TEXT});
    if (calcRef != wxS("None"))
    {
        if (timeRow)
            rows.push_back({wxS("   Rel. Time"), wxString(), MARKER_ROW_REL_TIME});
        if (powerRow)
            rows.push_back({wxS("   Rel. Power"), wxString(), MARKER_ROW_REL_POWER});
    }
    return rows;
}
