// What the gates dialog computes without a window: the commit of one of a
// gate's four time fields (which fields it rewrites and what each field
// falls back to), the six stores of a gate with their setting ids, and the
// re-configuration of an active gated window's sensors.
#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <vector>

class CLLChannelManager;

enum EGateField
{
    GATE_FIELD_START = 0,
    GATE_FIELD_LENGTH,
    GATE_FIELD_FENCE_START,
    GATE_FIELD_FENCE_LENGTH,
    GATE_FIELD_COUNT
};

// One gate's page: the four field texts and the value each field falls back
// to when its text does not parse (the fence start counted from the
// trigger, as the table keeps it): what the page last showed, the record
// defaults until it showed anything.
struct SGatePage
{
    wxString Texts[GATE_FIELD_COUNT];
    double Memory[GATE_FIELD_COUNT] = {0.0, 0.00001, 0.0, 0.0};
};

// Takes what the page's texts show as the values its fields fall back to
// (an unreadable text leaves its field's memory as it was).
void RememberShownGateValues(SGatePage& page);

// Commits the field of gate 0..3: rewrites the texts, an unreadable one
// with what the page showed before it, and remembers what they now show.
void CommitGateField(int gate, EGateField field, SGatePage& page);

// The setting ids of gate 0..3 in the order they are stored: locked, gate
// start, gate length, fence start, fence length, fence active.
enum EGateSetting
{
    GATE_SETTING_LOCKED = 0,
    GATE_SETTING_START,
    GATE_SETTING_LENGTH,
    GATE_SETTING_FENCE_START,
    GATE_SETTING_FENCE_LENGTH,
    GATE_SETTING_FENCE_ACTIVE,
    GATE_SETTING_COUNT
};
int GateSettingId(int gate, EGateSetting setting);

struct SGateStore
{
    int Id;
    double Value;
};
// The six stores of a page in the order they go out: gate start, gate
// length, fence start (gate start plus the page's fence start), fence
// length, fence active, locked. Unreadable texts count as 0.
std::vector<SGateStore> PlanGateStores(int gate, const wxString texts[GATE_FIELD_COUNT], bool fenceActive,
                                       bool locked);

// Whether a gate's times (end, start, fence start, fence length, as the
// sensor is sent them) leave a channel's ranges of slot width, exclusion
// from start, mid-exclusion offset and length (maximum, then minimum, of
// each: CChannelNode::GetParamRangesG5).
bool GateExceedsRanges(const double (&times)[4], const double (&ranges)[8]);
// What the user is told of a gate (1 to 4) that exceeds the ranges of a
// measurement's channel.
wxString GateRangeExceededText(int gateNumber, const wxString& channel);

// A gated measurement window as the gates dialog re-configures it.
class IGateConfiguredWindow
{
public:
    static constexpr int MeasurementCount = 4;
    virtual ~IGateConfiguredWindow() = default;
    // The window's gate, 1 to 4.
    virtual int GetGateNumber() const = 0;
    // Checks (and reports) whether the gate exceeds the ranges of the
    // measurement's channel; force: check even an unchanged gate.
    virtual bool CheckGateRange(int measurement, bool force) = 0;
    virtual bool IsGateRangeExceeded(int measurement) const = 0;
    // The measurement's channel name; "None" when unbound.
    virtual wxString GetMeasurementChannel(int measurement) const = 0;
    // What the window wants queued to it once the measurement's sensor has
    // taken the gate; what the sensor measured with the gate before is held
    // back until then. An event of type wxEVT_NULL (the default): nothing.
    virtual wxCommandEvent GateTakenEvent(int) const { return wxCommandEvent(); }
};

// Checks the window's gate of the global table against the ranges of every
// measurement's channel (reporting a gate that exceeds them) and sends it to
// the sensors of the bound measurements it keeps to: one slot ending at the
// gate's end, the time before the gate start and the fence excluded, and
// asks for the window's GateTakenEvent with it. Without a manager only the
// ranges are checked. The gated window runs it when its
// gate changes, the gates dialog when the table changes.
void ReconfigureGatedWindow(CLLChannelManager* manager, IGateConfiguredWindow& window);
