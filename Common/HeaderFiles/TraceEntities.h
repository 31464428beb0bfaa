// Configuration entities of a trace window: the record of one trace and of
// one math channel, and the block of four of each that a channel node keeps
// per window position. The window, its display, its dialogs and the task
// files share these records; they hold plain values and copy member-wise.
#pragma once

#include "ConfigEntities.h"

#include <wx/colour.h>

constexpr int TraceFeedCount = 4;
constexpr int TraceCustomColourCount = 16;

// One trace of a trace window (trace 1 to 4 by its place in the window).
// A trace is bound when SelectedChannel is neither empty nor "None"; the
// window draws it when both View and IsSelected are set. Measurand only
// changes through SetMeasurand, so it always holds one of the three texts.
class CUITraceConfigDlgEntity : public CUIBaseConfigDlgEntity
{
public:
    // Channel "None", measurand "Average", every flag off, counts 4, colour
    // not set (the window gives each trace its scheme colour).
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
    // The display keeps the point-wise maximum of successive traces.
    bool MaxHold = false;
    // Run-time request to restart the maximum; never stored in files. The
    // window's "Hold Reset" sets it, the display's data intake clears it.
    bool MaxHoldReset = false;
    // Trace averaging in the sensor. AveragingCount is the count in effect;
    // AveragingCountUser keeps the user's count while averaging is off.
    bool AveragingEnabled = false;
    int AveragingCount = 4;
    int AveragingCountUser = 4;
};

// A math channel of a trace window. In an open window a feed reads "Trace 1"
// to "Trace 4", a number (a constant power in W) or "None"; in a stored
// configuration a trace feed reads channel name, a comma and the measurand.
class CUITraceMathDlgEntity : public CUIBaseMathDlgEntity
{
public:
    // No operation yet: the data thread computes nothing until OperationCode
    // is set. Kept apart from the dialog's Operation (the base class's index,
    // which starts at Ratio).
    static constexpr int OPERATION_CODE_NONE = -1;

    // Sets OperationCode from a stored "Operation" value; the values 0, 1 and
    // 2 (Ratio, Diff, SWR) also set the dialog's Operation.
    void SetStoredOperation(int code);

    // Replaced by the scheme's math colour whenever the window stores or
    // reloads its records.
    wxColour Colour{255, 0, 0};
    wxColour CustomColours[TraceCustomColourCount] = {
        {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
        {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
        {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}};
    bool MaxHold = false;
    // As in the trace record: set by "Hold Reset", cleared by the display.
    bool MaxHoldReset = false;
    bool Pulse = false;
    bool Gate = false;
    bool TimeSlot = false;
    // The operation the data thread and the auto scaling run: 0 Ratio,
    // 1 Diff, 2 SWR, -1 none.
    int OperationCode = OPERATION_CODE_NONE;
    int Resolution = 0;
};

class CUITraceEntityBlock
{
public:
    CUITraceConfigDlgEntity TraceEntities[TraceFeedCount];
    CUITraceMathDlgEntity MathEntities[TraceFeedCount];
};
