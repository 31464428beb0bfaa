// Unit modes of the trace window's data and the conversions between a
// trace's displayed values and linear power.
#pragma once

#include <wx/string.h>

enum ETraceUnitMode
{
    TRACE_UNIT_WATT = 0,
    TRACE_UNIT_DB = 1,
    TRACE_UNIT_DBM = 2,
    TRACE_UNIT_DBUV = 3,
    TRACE_UNIT_LINEAR = 4 // a plain ratio
};

// The pair of conversions of a unit mode.
struct STraceUnitConversion
{
    double (*toLinear)(double);
    double (*fromLinear)(double);
};

// The unit mode in which display trace 0..7 holds its values: the window's
// mode, except for a math trace (4..7) whose operation is not Diff (1), where
// dBm and dBuV become dB: a ratio or an SWR has no power unit.
int GetTraceUnitMode(int windowUnitMode, int trace, int mathOperationCode);

// The conversions of a unit mode: none for 0 and 4, dB, dBm or dBuV to and
// from linear for 1, 2 and 3. False for any other mode, which has no
// conversion (callers give no result).
bool GetTraceUnitConversion(int unitMode, STraceUnitConversion& conversion);

// True exactly for the unit texts "dB", "%" and "1".
bool IsRelativeUnit(const wxString& unit);
