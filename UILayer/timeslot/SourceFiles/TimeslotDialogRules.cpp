/*
 * Keeps the numbers typed into the timeslot dialogs within what a unit and a record allow.
 * Averaging counts are steered to powers of two, and levels are clamped to the range of their
 * unit, with units that have no known range passed through or refused. The diagram functions hold
 * one relation together: the top of the scale is the bottom plus ten divisions, so changing one of
 * the three values recomputes another. The Apply functions return false and leave the record
 * untouched when a value cannot give a rising scale.
 */
#include "TimeslotDialogRules.h"

#include "NumericalEntities.h"
#include "PowerOfTwo.h"
#include "TimeslotDiagConfigEntity.h"
#include "UIValueFormatter.h"
#include "UnitTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// The dBuV limits are the dBm limits raised by 107, the rounded offset between the two units at 50
// ohms. For another unit the outputs stay as they were.
bool ReferenceRange(const wxString& unit, double& minimum, double& maximum)
{
    if (unit == UNIT_WATT)
    {
        minimum = -1e9;
        maximum = 1e9;
    }
    else if (unit == UNIT_DBM)
    {
        minimum = -160.0;
        maximum = 140.0;
    }
    else if (unit == UNIT_DBUV)
    {
        minimum = -53.0;
        maximum = 247.0;
    }
    else
        return false;
    return true;
}

// The value as "%.15g" writes it, read back.
double CutTo15Digits(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return std::strtod(text, nullptr);
}
} // namespace

// Compares the arrows' new value with the stored count to find the direction: 64 stepped up
// arrives as 65 and becomes 128, 64 stepped down arrives as 63 and becomes 32. The step from 1 to
// 2 is already a power of two and is taken as it is.
int SpinAveragingCount(int current, int value)
{
    if (value > current)
        return value == 2 ? 2 : std::min<int>(NextPowerOfTwo(value) < 0 ? TIMESLOT_MAX_AVERAGING_COUNT
                                                                         : NextPowerOfTwo(value),
                                              TIMESLOT_MAX_AVERAGING_COUNT);
    if (value < current)
        return std::max<int>(PreviousPowerOfTwo(value), 1);
    return current;
}

// A typed power of two within the range stays. Anything else is raised by one before rounding,
// with 1 as the least, so 0 and -1 both go in as 1.
int CommitAveragingCount(int value)
{
    int exponent = 0;
    if (value >= 1 && value <= TIMESLOT_MAX_AVERAGING_COUNT && GetPowerOfTwoExponent(value, exponent))
        return value;
    const int raised = value < TIMESLOT_MAX_AVERAGING_COUNT ? std::max(value + 1, 1) : TIMESLOT_MAX_AVERAGING_COUNT;
    return std::min<int>(RoundToPowerOfTwo(std::min(raised, TIMESLOT_MAX_AVERAGING_COUNT)),
                         TIMESLOT_MAX_AVERAGING_COUNT);
}

// Each absolute unit has its own field in the record, so storing a dBm value leaves the watt value
// alone. An unknown unit stores nothing.
void StoreReferenceValue(CUITimeslotMeasConfigEntity& record, double value)
{
    double minimum = 0.0;
    double maximum = 0.0;
    if (!ReferenceRange(record.AbsUnit, minimum, maximum))
        return;
    value = std::min(std::max(value, minimum), maximum);
    if (record.AbsUnit == UNIT_WATT)
        record.AbsChRef = value;
    else if (record.AbsUnit == UNIT_DBM)
        record.AbsDBMChRef = value;
    else
        record.AbsDBUVChRef = value;
}

bool GetReferenceValue(const CUITimeslotMeasConfigEntity& record, double& value)
{
    if (record.AbsUnit == UNIT_WATT)
        value = record.AbsChRef;
    else if (record.AbsUnit == UNIT_DBM)
        value = record.AbsDBMChRef;
    else if (record.AbsUnit == UNIT_DBUV)
        value = record.AbsDBUVChRef;
    else
        return false;
    return true;
}

double ClampToUnitRange(const wxString& unit, double value, bool& passedThrough)
{
    double minimum = 0.0;
    double maximum = 0.0;
    passedThrough = false;
    if (ReferenceRange(unit, minimum, maximum))
    {
    }
    else if (unit == UNIT_DB)
    {
        minimum = -200.0;
        maximum = 200.0;
    }
    else if (unit == UNIT_LINEAR)
    {
        minimum = -1e20;
        maximum = 1e20;
    }
    else if (unit == UNIT_DELTA_PERCENT)
    {
        minimum = -100.0;
        maximum = 999.999;
    }
    else
    {
        passedThrough = true;
        return value;
    }
    return std::min(std::max(value, minimum), maximum);
}

bool ReadLevelEntry(CUIValueFormatter& formatter, const wxString& text, const wxString& unit, double& value)
{
    const SEntryReading reading = formatter.ReadValue(text);
    if (!reading.IsNumber())
    {
        // Clamping infinity yields the unit's own limits, for dB -200 and 200. A unit without
        // limits refuses such an entry.
        bool unlimited = false;
        const double lowest = ClampToUnitRange(unit, -HUGE_VAL, unlimited);
        const double highest = ClampToUnitRange(unit, HUGE_VAL, unlimited);
        return !unlimited && EntryValueToTake(reading, lowest, highest, value);
    }
    wxString entered = unit;
    formatter.ParseUnitText(unit, text, entered);
    value = CUIValueFormatter::ConvertUnit(unit, entered, reading.Value);
    return true;
}

// A difference between two logarithmic levels is a plain dB figure, whatever their reference.
wxString GetDivisionUnit(const wxString& unit)
{
    if (unit == UNIT_DBM || unit == UNIT_DBUV || unit == UNIT_DB)
        return UNIT_DB;
    if (unit == UNIT_WATT || unit == UNIT_LINEAR || unit == UNIT_DELTA_PERCENT)
        return unit;
    return wxString();
}

bool ApplyMinimumPower(CUITimeslotDiagConfigEntity& record, double value)
{
    bool passed = false;
    double minimum = ClampToUnitRange(record.GetUnit(), value, passed);
    if (minimum >= record.MaxPower)
        return false;
    if (!record.MaxPowEnabled)
    {
        const double top = ClampToUnitRange(record.GetUnit(), minimum + 10.0 * record.PowerDiv, passed);
        // The bottom gives way when the top hits the limit: in dBm, a minimum of 100 with 10 per
        // division would need 200, so the top becomes 140 and the bottom 40.
        if (!passed)
            minimum = top - 10.0 * record.PowerDiv;
        record.MaxPower = top;
        record.FocusPower = minimum;
        return true;
    }
    const double perDivision = (record.MaxPower - minimum) / 10.0;
    if (perDivision <= 0.0)
        return false;
    record.PowerDiv = perDivision;
    record.FocusPower = minimum;
    return true;
}

bool ApplyMaximumPower(CUITimeslotDiagConfigEntity& record, double value)
{
    bool passed = false;
    const double maximum = ClampToUnitRange(record.GetUnit(), value, passed);
    if (!(record.FocusPower < maximum))
        return false;
    const double perDivision = (maximum - record.FocusPower) / 10.0;
    if (perDivision <= 0.0)
        return false;
    record.PowerDiv = perDivision;
    record.MaxPower = maximum;
    return true;
}

bool ApplyPowerPerDivision(CUITimeslotDiagConfigEntity& record, double value)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(value > 0.0))
        return false;
    bool passed = false;
    const double top = ClampToUnitRange(record.GetUnit(), value * 10.0 + record.FocusPower, passed);
    if (!passed)
        value = (top - record.FocusPower) / 10.0;
    record.MaxPower = top;
    record.PowerDiv = value;
    return true;
}

// Cutting to 15 digits drops binary residue, so 0.30000000000000004 becomes 0.3. The maximum is
// derived last, from the two cut values, to keep the ten divisions exact.
void NormalizeDiagramPowers(CUITimeslotDiagConfigEntity& record)
{
    bool passed = false;
    record.FocusPower = CutTo15Digits(ClampToUnitRange(record.GetUnit(), record.FocusPower, passed));
    record.PowerDiv = CutTo15Digits(record.PowerDiv);
    record.MaxPower = record.PowerDiv * 10.0 + record.FocusPower;
}
