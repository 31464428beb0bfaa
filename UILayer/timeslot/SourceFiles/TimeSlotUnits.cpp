/*
 * Picks the display unit of a time-slot configuration, relative or absolute, and formats table
 * cells in it.
 */
#include "TimeSlotUnits.h"

#include "NumericalEntities.h"
#include "UIValueFormatter.h"
#include "UnitConversion.h"
#include "UnitTexts.h"

#include <cmath>

wxString GetDisplayUnit(const CUITimeslotMeasConfigEntity& record)
{
    return record.RelativeChecked ? record.RelUnit : record.AbsUnit;
}

int GetDisplayUnitCode(const CUITimeslotMeasConfigEntity& record)
{
    return record.RelativeChecked ? record.RelUnitIndex : record.AbsUnitIndex;
}

// Logarithmic units express a ratio in dB, linear ones as a plain factor. An unknown unit yields
// an empty string.
wxString RatioUnitOf(const wxString& displayUnit)
{
    if (displayUnit == UNIT_WATT || displayUnit == UNIT_LINEAR || displayUnit == UNIT_DELTA_PERCENT)
        return UNIT_LINEAR;
    if (displayUnit == UNIT_DBM || displayUnit == UNIT_DBUV || displayUnit == UNIT_DB)
        return UNIT_DB;
    return wxString();
}

wxString FormatSlotCell(const wxString& unit, double value, double step)
{
    // NaN and infinity appear as dashes instead of reaching the formatter.
    if (!std::isfinite(value))
        return wxS("--");
    CUIValueFormatter formatter;
    wxString text;
    formatter.FormatValueResolution(unit, value, text, step);
    return text;
}
