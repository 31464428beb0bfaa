/*
 * Works out what a trigger page has to send to its channel, without touching a control or a
 * device. The active measurement window is first reduced to three tests; these, the page's state
 * and the stored parameters then go into the planning step. That step returns an ordered list of
 * id and value pairs, with flags telling whether a setting differs from the stored one and whether
 * a slope was sent. A field showing the unused marker adds no entry.
 */
#include "TriggerSettingsPlan.h"

#include "ChannelSettingIds.h"
#include "MeasWindowKinds.h"
#include "NumberText.h"
#include "TriggerParams.h"
#include "UITimeValidation.h"
#include "UnitConversion.h"

#include <cmath>

const wxChar* const TRIGGER_FIELD_UNUSED = wxS("---");

// A channel that cannot trigger gets Immediate alone, whatever the window. A capable one in a
// statistics window with a gate gets none of the three, which leaves its source, slope and mode
// open to the page.
STriggerWindowTests EvaluateTriggerWindowTests(bool triggerCapable, int activeKind, bool statisticsWithoutGate)
{
    STriggerWindowTests tests;
    tests.Burst = triggerCapable && activeKind == MEAS_WINDOW_BURST;
    tests.Timeslot = triggerCapable && activeKind == MEAS_WINDOW_TIMESLOT;
    tests.Immediate = !triggerCapable || activeKind == MEAS_WINDOW_CONTINUOUS ||
                      (activeKind == MEAS_WINDOW_STATISTICS && statisticsWithoutGate);
    return tests;
}

int TriggerSourceFromButtons(bool internal, bool external, bool external2)
{
    if (internal)
        return 0;
    if (external)
        return 1;
    // The source numbers are not consecutive: the third button gives 5. With no button set the
    // result is 0, the same as for internal.
    if (external2)
        return 5;
    return 0;
}

namespace
{
bool IsUnused(const wxString& text)
{
    return text.Strip(wxString::both) == TRIGGER_FIELD_UNUSED;
}

// A time field: false (not sent) for "---"; an unreadable text counts as 0.
bool ReadTime(const wxString& text, double& seconds)
{
    if (IsUnused(text))
        return false;
    CUITimeValidation times;
    if (times.ParseTime(text, seconds))
        seconds = 0.0;
    return true;
}
} // namespace

STriggerApplyPlan PlanTriggerApply(const STriggerWindowTests& tests, const STriggerPageState& page,
                                   const CTriggerParams& stored)
{
    STriggerApplyPlan plan;
    const bool fixedSource = tests.Burst || tests.Immediate;
    const auto send = [&plan](int id, double value) { plan.Sends.push_back({id, value}); };

    const int source = TriggerSourceFromButtons(page.Internal, page.External, page.External2);
    if (!fixedSource && source != stored.TriggerSource)
    {
        send(CSID_TriggerSource, source);
        plan.Changed = true;
    }
    // Equal buttons, both set or both clear, express no choice, so no slope is sent.
    if (!fixedSource && page.SlopePositive != page.SlopeNegative)
    {
        send(CSID_TriggerSlope, page.SlopePositive ? 1.0 : 0.0);
        plan.SlopeSent = true;
    }
    // Immediate also fixes the source, so neither block above has run and the plan returned here
    // is empty and unchanged.
    if (tests.Immediate)
        return plan;

    double dbm = 0.0;
    // An unreadable level is left out altogether, unlike an unreadable hysteresis, which is sent
    // as 0. The comparison is made in watts: -30 dBm is 1e-6 W.
    if (!IsUnused(page.Level) && TextToDouble(page.Level, &dbm))
    {
        const double watt = ConvertDbmToWatt(dbm);
        if (std::fabs(watt - stored.TriggerLevel) > 1e-32)
            plan.Changed = true;
        send(CSID_TriggerLevel, watt);
    }
    if (page.AutoShown && !tests.Burst && !tests.Timeslot)
    {
        const bool mode = !page.AutoTicked;
        if (mode != stored.TriggerMode)
            plan.Changed = true;
        send(CSID_TriggerMode, mode ? 1.0 : 0.0);
    }
    double seconds = 0.0;
    if (!tests.Burst && ReadTime(page.Delay, seconds))
    {
        if (std::fabs(seconds - stored.TriggerDelay) > 1e-13)
            plan.Changed = true;
        send(CSID_TriggerDelay, seconds);
    }
    if (ReadTime(page.Dropout, seconds))
        send(CSID_TriggerDropout, seconds);
    if (!IsUnused(page.Hysteresis))
    {
        double hysteresis = 0.0;
        if (!TextToDouble(page.Hysteresis, &hysteresis))
            hysteresis = 0.0;
        send(CSID_TriggerHysteresis, hysteresis);
    }
    if (ReadTime(page.Holdoff, seconds))
        send(CSID_TriggerHoldoff, seconds);
    if (!tests.Burst)
        send(CSID_TriggerLock, page.Locked ? 1.0 : 0.0);
    return plan;
}
