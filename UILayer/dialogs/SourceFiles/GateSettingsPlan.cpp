/*
 * Corrects, remembers and stores the fields of a gate page, and passes global gate times on to the
 * measurements' channels. CommitGateField adjusts the texts against each other and then records
 * them as seconds in the page's Memory, which later corrections fall back on. On the page the
 * fence start counts from the gate start, whereas Memory and the planned stores hold the sum of
 * both, so the gate start is added or subtracted on each crossing.
 */
#include "GateSettingsPlan.h"

#include "ConfigEntities.h"
#include "GlobalGateTimes.h"
#include "LLChannelManager.h"
#include "NumberText.h"
#include "UITimeValidation.h"

#include <cmath>

namespace
{
// The largest gate start or length a field takes.
constexpr double GATE_TIME_LIMIT = 999.999;

// A field's time; a text that is no number counts as 0 (readable false), a
// time too small to read as 0 and one too large as the largest time.
double ParsedOrZero(CUITimeValidation& times, const wxString& text, bool* readable = nullptr)
{
    double value = 0.0;
    const bool taken = EntryValueToTake(times.ReadTime(text), 0.0, GATE_TIME_LIMIT, value);
    if (readable)
        *readable = taken;
    return taken ? value : 0.0;
}

wxString Formatted(CUITimeValidation& times, double seconds)
{
    wxString text;
    times.FormatTime(seconds, text);
    return text;
}

void CorrectGateFields(CUITimeValidation& times, int gate, EGateField field, SGatePage& page)
{
    wxString* texts = page.Texts;
    const double start = ParsedOrZero(times, texts[GATE_FIELD_START]);
    const double length = ParsedOrZero(times, texts[GATE_FIELD_LENGTH]);
    const double fenceStart = ParsedOrZero(times, texts[GATE_FIELD_FENCE_START]);
    const double fenceLength = ParsedOrZero(times, texts[GATE_FIELD_FENCE_LENGTH]);
    // Gate 1's start commit writes its zero text without the blank.
    wxString zeroText = wxS("0.000 s");
    if (gate == 0 && field == GATE_FIELD_START)
    {
        NumberText().FormatFixed(zeroText, 0.0, -1, 3);
        zeroText += wxS("s");
    }

    // With a gate length of 2, a fence from 1.5 lasting 1 ends at 2.5 and is beyond the gate; the
    // room is 0.5, which becomes the fence length. A fence start of 3 leaves a room of -1, so the
    // start moves to 2 and the length becomes zero.
    const bool beyond = fenceStart + fenceLength > length;
    const bool negative = !beyond && field == GATE_FIELD_FENCE_START && fenceStart < 0.0;
    const double room = length - fenceStart;

    bool readable = false;
    const double value = ParsedOrZero(times, texts[field], &readable);
    // An unreadable entry goes back to its remembered time, and the other fields are left alone. A
    // remembered fence start of 5 s with a gate start of 2 s is shown as 3 s.
    if (!readable)
    {
        // The page's fence start counts from the gate start.
        const double shown = page.Memory[field] - (field == GATE_FIELD_FENCE_START ? start : 0.0);
        texts[field] = Formatted(times, shown);
        return;
    }
    // The edited field is rewritten in standard form first; the branches below then overwrite only
    // the fields they correct.
    texts[field] = Formatted(times, value);

    if ((field == GATE_FIELD_START || field == GATE_FIELD_LENGTH) &&
        value > static_cast<double>(static_cast<float>(GATE_TIME_LIMIT)))
    {
        texts[field] = wxS("999.999 s");
        return;
    }
    if (fenceLength < 0.0)
    {
        texts[GATE_FIELD_FENCE_LENGTH] = zeroText;
        return;
    }
    if (length < 0.0)
    {
        texts[GATE_FIELD_LENGTH] = zeroText;
        return;
    }
    if (!beyond && !negative)
        return;
    if (negative)
    {
        texts[GATE_FIELD_FENCE_START] = zeroText;
    }
    else if (std::fabs(fenceLength) < 1e-13)
    {
        texts[GATE_FIELD_FENCE_START] = Formatted(times, length);
    }
    else if (room < 0.0)
    {
        texts[GATE_FIELD_FENCE_START] = Formatted(times, length);
        texts[GATE_FIELD_FENCE_LENGTH] = zeroText;
    }
    else
    {
        texts[GATE_FIELD_FENCE_LENGTH] = Formatted(times, room);
    }
}
} // namespace

void RememberShownGateValues(SGatePage& page)
{
    CUITimeValidation times;
    double values[GATE_FIELD_COUNT] = {};
    bool readable[GATE_FIELD_COUNT] = {};
    // The fields are all read before any is stored, because the fence start needs the gate start.
    // Unreadable fields keep their old memory.
    for (int field = 0; field < GATE_FIELD_COUNT; ++field)
        values[field] = ParsedOrZero(times, page.Texts[field], &readable[field]);
    for (int field = 0; field < GATE_FIELD_COUNT; ++field)
        if (readable[field])
            page.Memory[field] = field == GATE_FIELD_FENCE_START ? values[GATE_FIELD_START] + values[field]
                                                                  : values[field];
}

void CommitGateField(int gate, EGateField field, SGatePage& page)
{
    CUITimeValidation times;
    // The correction may fall back on the page's Memory, so it has to run before that is
    // overwritten with the shown texts.
    CorrectGateFields(times, gate, field, page);
    RememberShownGateValues(page);
}

int GateSettingId(int gate, EGateSetting setting)
{
    // Gate 1 owns 8049 to 8055 and leaves 8052 free; the others six each.
    if (gate == 0)
    {
        static const int GATE1[GATE_SETTING_COUNT] = {8049, 8050, 8051, 8053, 8054, 8055};
        return GATE1[setting];
    }
    // Gate index 2 with setting 3 gives 8056 + 6 + 3 = 8065. This relies on EGateSetting running
    // from 0 to 5 in the order of the table above.
    return 8056 + 6 * (gate - 1) + setting;
}

std::vector<SGateStore> PlanGateStores(int gate, const wxString texts[GATE_FIELD_COUNT], bool fenceActive,
                                       bool locked)
{
    CUITimeValidation times;
    // Also the origin of the fence: a gate start of 2 s and a fence start of 1 s are stored as 2
    // and 3. Unreadable texts are stored as 0, without a look at the page's Memory.
    const double start = ParsedOrZero(times, texts[GATE_FIELD_START]);
    return {{GateSettingId(gate, GATE_SETTING_START), start},
            {GateSettingId(gate, GATE_SETTING_LENGTH), ParsedOrZero(times, texts[GATE_FIELD_LENGTH])},
            {GateSettingId(gate, GATE_SETTING_FENCE_START), start + ParsedOrZero(times, texts[GATE_FIELD_FENCE_START])},
            {GateSettingId(gate, GATE_SETTING_FENCE_LENGTH), ParsedOrZero(times, texts[GATE_FIELD_FENCE_LENGTH])},
            {GateSettingId(gate, GATE_SETTING_FENCE_ACTIVE), fenceActive ? 1.0 : 0.0},
            {GateSettingId(gate, GATE_SETTING_LOCKED), locked ? 1.0 : 0.0}};
}

void ReconfigureGatedWindow(CLLChannelManager* manager, IGateConfiguredWindow& window)
{
    for (int measurement = 0; measurement < IGateConfiguredWindow::MeasurementCount; ++measurement)
    {
        // Runs before the exceeded flag is read below. A measurement that fails a condition is
        // passed over, and the remaining ones are still handled.
        window.CheckGateRange(measurement, true);
        const wxString channel = window.GetMeasurementChannel(measurement);
        if (!manager || window.IsGateRangeExceeded(measurement) || IsFreeFeed(channel))
            continue;
        double end = 0.0;
        double start = 0.0;
        double fenceStart = 0.0;
        double fenceLength = 0.0;
        // The window numbers its gates from 1, while the global times are indexed from 0.
        if (!GetGlobalGateTimes(window.GetGateNumber() - 1, end, start, fenceStart, fenceLength))
            continue;
        // The fences go out whether or not they are active.
        manager->SetTimeslotCount(channel, 1);
        // The gate goes out as a single timeslot: its end time is the width, its start is the
        // excluded beginning, and the fence becomes the middle offset and length.
        manager->SetExcludeStop(channel, 0.0);
        manager->SetTimeslotWidth(channel, end);
        manager->SetExcludeStart(channel, start);
        manager->SetTimeslotMidOffset(channel, fenceStart);
        const wxCommandEvent taken = window.GateTakenEvent(measurement);
        // Only the last call carries the event, after the other gate values have been handed over.
        // An event of type wxEVT_NULL means that none is wanted.
        manager->SetTimeslotMidLength(channel, fenceLength, taken.GetEventType() != wxEVT_NULL ? &taken : nullptr);
    }
}

bool GateExceedsRanges(const double (&times)[4], const double (&ranges)[8])
{
    // Each time has its maximum before its minimum in ranges: times[2] is checked against
    // ranges[5] below and ranges[4] above. A time equal to a limit is still within range.
    for (int p = 0; p < 4; ++p)
        if (times[p] < ranges[2 * p + 1] || times[p] > ranges[2 * p])
            return true;
    return false;
}

wxString GateRangeExceededText(int gateNumber, const wxString& channel)
{
    // The channel name is appended, never used as a format.
    return wxString::Format(wxS("Values in the global Gate %d exceeds the range of values supported by Channel :"),
                            gateNumber) +
           channel;
}
