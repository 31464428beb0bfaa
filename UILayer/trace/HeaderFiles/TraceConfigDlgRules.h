// The rules of the trace configuration dialog and of applying it, apart from
// the controls: stepping and limiting averaging counts, the duplicate-channel
// check, which acquisitions stop and start when the channels change, which
// traces take over a channel's trigger marks, and which sensors get their
// pulse measurement switched.
#pragma once

#include <wx/string.h>

#include <vector>

// Count limits of a trace's sensor; a trace without a connected sensor has
// 1..65536 for typed counts and 1..1024 for the arrows.
struct SAvgCountLimits
{
    int Default = 2;
    int Min = 1;
    int Max = 65536;
};
SAvgCountLimits UnconnectedAvgCountLimits(bool forArrows);

// The arrows step as in the numerical windows' count fields
// (SteppedAveragingCount).
int StepAvgCount(int oldCount, int value, int min, int max);
// A typed count: limited to min..max, then rounded to the nearest power of
// two (ties up, values up to 2 kept). A rounding above max gives the
// largest power of two not above max (min when there is none), so no count
// outside the sensor's range reaches it.
int ClampAvgCount(int value, int min, int max);

// True when two traces show one channel (neither empty nor "None") with the
// same measurand.
bool HasDuplicateChannel(const wxString (&names)[4], const wxString (&measurands)[4]);

// The plan of a channel change: old are the channels of the window's
// records before the apply, names the new ones.
struct SChannelChangePlan
{
    // Traces whose channel no new trace shows: their acquisition stops
    // (while measuring).
    std::vector<int> Stop;
    // For each new trace, the old trace whose trigger marks it takes over
    // (-1: none).
    int MarksFrom[4] = {-1, -1, -1, -1};
    // Traces whose channel was shown before: their averaging is sent.
    bool ShownBefore[4] = {};
    // Traces whose new channel starts its acquisition (while measuring): not
    // shown before and not among the earlier new names.
    std::vector<int> Start;
};
SChannelChangePlan PlanChannelChange(const wxString (&old)[4], const wxString (&names)[4], bool measuring);

// One pulse switch of a sensor.
struct SPulseSwitch
{
    wxString Channel;
    bool On = false;
};
// The switches applying the records causes: pulse[i] and previous[i] tell
// whether trace i's sensor is asked for its pulses now and was before
// (SensorAsksForPulses); a switch for each selected trace where that
// changed and whose channel no earlier trace shows; none when pulse
// measurement is off in the diagram.
std::vector<SPulseSwitch> PlanPulseSwitches(const wxString (&channels)[4], const bool (&selected)[4],
                                            const bool (&pulse)[4], const bool (&previous)[4],
                                            bool pulseMeasurementOn);
