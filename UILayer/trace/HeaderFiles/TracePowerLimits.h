// Limits of the trace window's power scale per Y unit: "dBm, dB",
// "dBuV, dB" and "Watt, 1", the last with narrower limits while an SWR math
// channel is shown ("relative"). Any other unit text passes every check and
// is never changed.
#pragma once

#include <wx/string.h>

// Violation codes of the checks.
enum ETracePowerLimitCode
{
    TRACE_POWER_OK = 0,
    TRACE_POWER_PER_DIV_TOO_SMALL = 100,
    TRACE_POWER_TOO_LOW = 101,
    TRACE_POWER_TOO_HIGH = 104
};

// The unit's lower and upper power limit; false for another unit text.
bool TracePowerLimits(const wxString& unit, bool relative, double& lower, double& upper);
// The unit's range of the value per division; false for another unit text.
bool TracePowerPerDivLimits(const wxString& unit, bool relative, double& lower, double& upper);

// 104 when the value lies above the unit's upper limit, else 0.
int CheckUpperPowerValue(double value, const wxString& unit, bool relative);
// 101 when the value lies below the unit's lower limit, else 0.
int CheckLowerPowerValue(double value, const wxString& unit, bool relative);
// 100 when the value per division lies below the unit's smallest, else 0.
int CheckPowerPerDiv(double value, const wxString& unit, bool relative);

// Moves the value per division into the unit's range; true when it changed.
bool ClampPowerPerDiv(double& value, const wxString& unit, bool relative);
// upperSide false: raises a value below the lower limit to it; true: lowers
// a value above the upper limit to it. True when it changed.
bool ClampReferenceLevel(double& value, const wxString& unit, bool relative, bool upperSide);

// The reference power the fields, spin buttons and the wheel may set: the
// value per division is clamped (and given back), the value is clamped to
// both limits, and a value whose bottom or top line (value + divisions x
// per division) lies outside the limits is moved so that the line sits on
// the limit (the top line decides when both do).
void LimitReferencePower(double& value, double& perDivision, int divisions, const wxString& unit, bool relative);
