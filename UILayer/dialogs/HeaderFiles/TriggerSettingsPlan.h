// What the trigger dialog computes without a window: the three tests that
// decide what a channel's page offers (burst, time slot, immediate), and
// what one page sends when the settings are applied.
#pragma once

#include <wx/string.h>

#include <vector>

class CTriggerParams;

// The text of a field whose parameter is unsupported or meaningless.
extern const wxChar* const TRIGGER_FIELD_UNUSED;

struct STriggerWindowTests
{
    bool Burst = false;
    bool Timeslot = false;
    bool Immediate = false;
};

// triggerCapable: the channel offers a measurement function other than the
// continuous average. activeKind: the active window's kind (0 without one);
// statisticsWithoutGate: an active statistics window measures without gate.
STriggerWindowTests EvaluateTriggerWindowTests(bool triggerCapable, int activeKind, bool statisticsWithoutGate);

// A page as the user left it.
struct STriggerPageState
{
    bool Internal = false;
    bool External = false;
    bool External2 = false;
    // Both slope buttons exist (they always do) and which is ticked.
    bool SlopePositive = false;
    bool SlopeNegative = false;
    wxString Level;
    bool AutoShown = false;
    bool AutoTicked = false;
    wxString Delay;
    wxString Dropout;
    wxString Hysteresis;
    wxString Holdoff;
    bool Locked = false;
};

struct STriggerSend
{
    int Id;
    double Value;
};

struct STriggerApplyPlan
{
    std::vector<STriggerSend> Sends;
    // The slope was sent (the trigger-settings notification follows it).
    bool SlopeSent = false;
    // The level, "Auto", the delay or the source changed.
    bool Changed = false;
};

// The source of the ticked button: 0 internal, 1 external, 5 second
// external input; 0 when none is ticked.
int TriggerSourceFromButtons(bool internal, bool external, bool external2);

// The sends of one page in their order. A field showing "---" (or, for the
// level, no number) is not sent: the channel keeps its stored value.
STriggerApplyPlan PlanTriggerApply(const STriggerWindowTests& tests, const STriggerPageState& page,
                                   const CTriggerParams& stored);
