#include "TracePowerLimits.h"

#include "UITraceDiagDlgEntity.h"

bool TracePowerLimits(const wxString& unit, bool relative, double& lower, double& upper)
{
    if (unit == DiagramUnitDbm)
    {
        lower = -160.0;
        upper = 140.0;
    }
    else if (unit == DiagramUnitDbuv)
    {
        lower = -53.0;
        upper = 247.0;
    }
    else if (unit == DiagramUnitWatt)
    {
        lower = relative ? 0.0 : -1e9;
        upper = relative ? 100.0 : 1e9;
    }
    else
    {
        return false;
    }
    return true;
}

bool TracePowerPerDivLimits(const wxString& unit, bool relative, double& lower, double& upper)
{
    if (unit == DiagramUnitDbm || unit == DiagramUnitDbuv)
    {
        lower = 0.009;
        upper = 30.0;
    }
    else if (unit == DiagramUnitWatt)
    {
        lower = relative ? 0.01 : 2e-10;
        upper = relative ? 10.0 : 2e8;
    }
    else
    {
        return false;
    }
    return true;
}

int CheckUpperPowerValue(double value, const wxString& unit, bool relative)
{
    double lower = 0.0;
    double upper = 0.0;
    return TracePowerLimits(unit, relative, lower, upper) && value > upper ? TRACE_POWER_TOO_HIGH : TRACE_POWER_OK;
}

int CheckLowerPowerValue(double value, const wxString& unit, bool relative)
{
    double lower = 0.0;
    double upper = 0.0;
    return TracePowerLimits(unit, relative, lower, upper) && value < lower ? TRACE_POWER_TOO_LOW : TRACE_POWER_OK;
}

int CheckPowerPerDiv(double value, const wxString& unit, bool relative)
{
    double lower = 0.0;
    double upper = 0.0;
    return TracePowerPerDivLimits(unit, relative, lower, upper) && value < lower ? TRACE_POWER_PER_DIV_TOO_SMALL
                                                                                  : TRACE_POWER_OK;
}

bool ClampPowerPerDiv(double& value, const wxString& unit, bool relative)
{
    double lower = 0.0;
    double upper = 0.0;
    if (!TracePowerPerDivLimits(unit, relative, lower, upper))
        return false;
    if (value < lower)
    {
        value = lower;
        return true;
    }
    if (value > upper)
    {
        value = upper;
        return true;
    }
    return false;
}

bool ClampReferenceLevel(double& value, const wxString& unit, bool relative, bool upperSide)
{
    double lower = 0.0;
    double upper = 0.0;
    if (!TracePowerLimits(unit, relative, lower, upper))
        return false;
    if (!upperSide && value < lower)
    {
        value = lower;
        return true;
    }
    if (upperSide && value > upper)
    {
        value = upper;
        return true;
    }
    return false;
}

void LimitReferencePower(double& value, double& perDivision, int divisions, const wxString& unit, bool relative)
{
    ClampPowerPerDiv(perDivision, unit, relative);
    ClampReferenceLevel(value, unit, relative, false);
    ClampReferenceLevel(value, unit, relative, true);
    double lower = 0.0;
    double upper = 0.0;
    if (!TracePowerLimits(unit, relative, lower, upper))
        return;
    const double bottom = value;
    const double top = value + divisions * perDivision;
    if (CheckLowerPowerValue(bottom, unit, relative) != TRACE_POWER_OK)
        value = lower;
    if (CheckUpperPowerValue(top, unit, relative) != TRACE_POWER_OK)
        value = upper - divisions * perDivision;
}
