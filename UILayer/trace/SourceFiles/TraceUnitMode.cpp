/*
 * Picks the unit mode that applies to a trace and supplies the matching pair of conversions to and
 * from linear values.
 */
#include "TraceUnitMode.h"

#include "ConfigEntities.h"
#include "UnitConversion.h"

namespace
{
double Unchanged(double value)
{
    return value;
}
} // namespace

int GetTraceUnitMode(int windowUnitMode, int trace, int mathOperationCode)
{
    // In a dBm window trace 5 becomes dB, unless its operation is OPERATION_DIFF, which keeps the
    // window's unit.
    const bool dimensionlessMath =
        trace >= 4 && trace <= 7 && mathOperationCode != CUIBaseMathDlgEntity::OPERATION_DIFF;
    if (dimensionlessMath && (windowUnitMode == TRACE_UNIT_DBM || windowUnitMode == TRACE_UNIT_DBUV))
        return TRACE_UNIT_DB;
    return windowUnitMode;
}

bool GetTraceUnitConversion(int unitMode, STraceUnitConversion& conversion)
{
    switch (unitMode)
    {
    case TRACE_UNIT_WATT:
    case TRACE_UNIT_LINEAR:
        conversion = {Unchanged, Unchanged};
        return true;
    case TRACE_UNIT_DB:
        conversion = {ConvertDbToLinear, ConvertLinearToDb};
        return true;
    case TRACE_UNIT_DBM:
        conversion = {ConvertDbmToWatt, ConvertWattToDbm};
        return true;
    case TRACE_UNIT_DBUV:
        conversion = {ConvertDbuvToWatt, ConvertWattToDbuv};
        return true;
    // An unknown mode leaves the caller's conversion untouched, so it must not be relied on after
    // false.
    default:
        return false;
    }
}

bool IsRelativeUnit(const wxString& unit)
{
    return unit == wxS("dB") || unit == wxS("%") || unit == wxS("1");
}
