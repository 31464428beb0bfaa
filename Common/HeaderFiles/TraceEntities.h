// Configuration entities of a trace window as far as the channel model
// stores and restores them: the record of one trace and of one math channel,
// and the block of four of each that a channel node keeps per window
// position. The trace window owns the remaining fields and their meaning.
#pragma once

#include "ConfigEntities.h"

#include <wx/colour.h>

constexpr int TraceFeedCount = 4;
constexpr int TraceCustomColourCount = 16;

class CUITraceConfigDlgEntity : public CUIBaseConfigDlgEntity
{
public:
    CUITraceConfigDlgEntity() { Reset(); }

    // Result families the window computes for the trace.
    bool Pulse = false;
    bool GatedAvg = false;
    bool GatedPeak = false;
    bool GatedPeakAvg = false;
    bool TimeSlot = false;
    wxString TraceName;
    wxString SensorName;
    wxColour Colour;
    bool MaxHold = false;
    bool MaxHoldReset = false;
};

// A math channel of a trace window. In an open window a feed reads "Trace 1"
// to "Trace 4", a number (a constant) or "None"; in a stored configuration
// a trace feed reads channel name, a comma and the measurand.
class CUITraceMathDlgEntity : public CUIBaseMathDlgEntity
{
public:
    wxColour Colour;
    wxColour CustomColours[TraceCustomColourCount];
};

class CUITraceEntityBlock
{
public:
    CUITraceConfigDlgEntity TraceEntities[TraceFeedCount];
    CUITraceMathDlgEntity MathEntities[TraceFeedCount];
};
