// Settings that belong to the whole set-up rather than to one measurement
// window: the time-slot layout, the four gates, the pulse measurement
// settings and the name of the trigger master channel. The main window owns
// the one that counts; task files save and load its fields. GUI thread only.
#pragma once

#include "PulseParams.h"

#include <wx/string.h>

// One gate of the global gate table; times in seconds, measured from the
// trigger. Field names are the keys of the gate's task-file elements.
class CGateParams
{
public:
    double GateStart = 0.0;
    double GateLength = 1e-5;
    double FenceStart = 0.0;
    double FenceLength = 0.0;
    bool FenceActive = false;
    bool Locked = false;
};

// The time-slot frame; times in seconds. Field names are the keys of the
// task file's "Timeslots" element.
class CTimeslotParams
{
public:
    int NumOfTimeslots = 8;
    double NominalWidth = 1e-5;
    double ExcludeFromStart = 0.0;
    double ExcludeFromEnd = 0.0;
    bool FenceActive = false;
    double FenceStart = 0.0; // from the start of the slot
    double FenceLength = 0.0;
    bool Locked = false;
};

class CGlobalConfig
{
public:
    static constexpr int GATE_COUNT = 4;

    CGlobalConfig() = default;
    CGlobalConfig(const CGlobalConfig&) = default;
    CGlobalConfig& operator=(const CGlobalConfig&) = default;
    virtual ~CGlobalConfig() = default;

    // The trigger master channel's name; "None" when there is none.
    const wxString& GetText() const { return m_masterTriggerChannel; }
    // An empty name is stored as "None".
    void SetText(const wxString& name);

    CTimeslotParams m_timeslotParams;
    CGateParams m_gateParams[GATE_COUNT]; // Gate 1 to Gate 4
    CPulseMeasParams m_pulseMeasParams;

private:
    wxString m_masterTriggerChannel = wxS("None");
};
