// Limit arithmetic of the numerical windows' measurement and math results.
#include "NumericalEntities.h"

#include "UIValueFormatter.h"
#include "UnitConversion.h"
#include "UnitTexts.h"

#include <cmath>

namespace
{
bool IsPercentUnit(const wxString& unit)
{
    return unit == UNIT_PERCENT || unit == UNIT_DELTA_PERCENT;
}

// The stored limit of a pair converted into the unit it is shown in.
double LimitInUnit(double absolute, double relative, const wxString& unit)
{
    if (unit == UNIT_DBM)
        return ConvertWattToDbm(absolute);
    if (unit == UNIT_DBUV)
        return ConvertWattToDbuv(absolute);
    if (unit == UNIT_WATT)
        return absolute;
    if (unit == UNIT_DB)
        return ConvertLinearToDb(relative);
    if (IsPercentUnit(unit))
        return ConvertLinearToPercent(relative);
    if (unit == UNIT_LINEAR)
        return relative;
    // A unit outside the known set shows as 0.
    return 0.0;
}

wxString FormatLimit(double value, const wxString& unit)
{
    CUIValueFormatter formatter;
    wxString text;
    formatter.FormatValueMilli(unit, value, text);
    return text;
}
} // namespace

bool CUILimitEntity::IsAbsoluteUnit(const wxString& unit)
{
    return unit == UNIT_DBM || unit == UNIT_DBUV || unit == UNIT_WATT;
}

bool CUILimitEntity::IsRelativeUnit(const wxString& unit)
{
    return unit == UNIT_DB || IsPercentUnit(unit) || unit == UNIT_LINEAR;
}

// Brings a shown value into the form the limits are stored in: watt for absolute units, a linear
// ratio for relative ones. 0 dBm becomes 0.001 W. Watt, linear and unknown units pass unchanged.
double CUILimitEntity::ToInternalValue(double x, const wxString& unit)
{
    if (unit == UNIT_DBM)
        return ConvertDbmToWatt(x);
    if (unit == UNIT_DBUV)
        return ConvertDbuvToWatt(x);
    if (unit == UNIT_DB)
        return ConvertDbToLinear(x);
    if (IsPercentUnit(unit))
        return ConvertPercentToLinear(x);
    return x;
}

// The absolute and the relative limit are separate fields; the unit picks the one written and the
// other keeps its value. An unknown unit changes nothing. LimitUpperCheck is left as it is, so
// storing a value does not switch the check on.
void CUILimitEntity::SetUpperLimit(double value, const wxString& unit)
{
    if (IsAbsoluteUnit(unit))
        LimitUpperAbs = ToInternalValue(value, unit);
    else if (IsRelativeUnit(unit))
        LimitUpperRel = ToInternalValue(value, unit);
}

void CUILimitEntity::SetLowerLimit(double value, const wxString& unit)
{
    if (IsAbsoluteUnit(unit))
        LimitLowerAbs = ToInternalValue(value, unit);
    else if (IsRelativeUnit(unit))
        LimitLowerRel = ToInternalValue(value, unit);
}

// Either pointer may be null when that value is not wanted. The values are written even while the
// check is off; the result tells whether it is on.
bool CUILimitEntity::GetUpperLimits(double* absolute, double* relative) const
{
    if (absolute)
        *absolute = LimitUpperAbs;
    if (relative)
        *relative = LimitUpperRel;
    return LimitUpperCheck;
}

bool CUILimitEntity::GetLowerLimits(double* absolute, double* relative) const
{
    if (absolute)
        *absolute = LimitLowerAbs;
    if (relative)
        *relative = LimitLowerRel;
    return LimitLowerCheck;
}

wxString CUILimitEntity::GetUpperLimitText(const wxString& unit) const
{
    return FormatLimit(LimitInUnit(LimitUpperAbs, LimitUpperRel, unit), unit);
}

wxString CUILimitEntity::GetLowerLimitText(const wxString& unit) const
{
    return FormatLimit(LimitInUnit(LimitLowerAbs, LimitLowerRel, unit), unit);
}

// Converts the value once and compares it with the stored limit of the same kind, absolute or
// relative. The comparison is strict, so a value equal to its limit passes. With an upper limit of
// 0.002 W, 0 dBm (0.001 W) passes and 10 dBm (0.01 W) fails. An unknown unit fails neither limit.
int CUILimitEntity::CheckLimits(double value, const wxString& unit)
{
    if (!LimitUpperCheck && !LimitLowerCheck)
    {
        // Clears a failure left by an earlier check.
        LimitState = 0;
        return 0;
    }
    const double x = ToInternalValue(value, unit);
    const bool absolute = IsAbsoluteUnit(unit);
    const bool relative = IsRelativeUnit(unit);
    int state = 0;
    if (LimitUpperCheck && ((absolute && x > LimitUpperAbs) || (relative && x > LimitUpperRel)))
        state |= LIMIT_UPPER_FAILED;
    if (LimitLowerCheck && ((absolute && LimitLowerAbs > x) || (relative && LimitLowerRel > x)))
        state |= LIMIT_LOWER_FAILED;
    // The beep bit accompanies a failure and is not set alone.
    if (LimitAudible && state != 0)
        state |= LIMIT_BEEP;
    LimitState = state;
    return state;
}
