#include "NumericalConfigRules.h"

#include "MessageBoxes.h"
#include "NumericalEntities.h"
#include "NumberText.h"
#include "UIValueFormatter.h"
#include "UnitTexts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace NumericalConfigRules
{
const wxChar* const TooManyViewedText = wxS("Maximum number of viewable channels are 4");
const wxChar* const DuplicateChannelsText = wxS("Duplicate Channels Cannot Be Selected");
const wxChar* const MessageCaption = wxS("H&V MEVA");

void ShowConfigMessage(const wxString& text)
{
    ShowMessageBox(text, MessageCaption);
}

namespace
{
struct SRange
{
    const wxChar* unit;
    double minimum;
    double maximum;
};

const SRange REFERENCE_RANGES[] = {{UNIT_WATT, -1e9, 1e9},     {UNIT_DBM, -160.0, 140.0},
                                   {UNIT_DBUV, -53.0, 247.0},  {UNIT_DB, -200.0, 200.0},
                                   {UNIT_LINEAR, -1e20, 1e20}, {UNIT_DELTA_PERCENT, -100.0, 999.999}};
const SRange MATH_LIMIT_RANGES[] = {{UNIT_WATT, 1e-15, 9.99999e11}, {UNIT_DBM, -120.0, 90.0},
                                    {UNIT_DBUV, -13.01, 196.99},    {UNIT_DB, -200.0, 200.0},
                                    {UNIT_LINEAR, -1e20, 1e20},     {UNIT_DELTA_PERCENT, -100.0, 999.999}};

template <size_t N> bool Clamp(const SRange (&table)[N], const wxString& unit, double& value)
{
    for (const SRange& range : table)
    {
        if (unit != range.unit)
            continue;
        value = std::min(std::max(value, range.minimum), range.maximum);
        return true;
    }
    return false;
}
} // namespace

bool ClampToReferenceRange(const wxString& unit, double& value)
{
    return Clamp(REFERENCE_RANGES, unit, value);
}

bool ClampToMathLimitRange(const wxString& unit, double& value)
{
    return Clamp(MATH_LIMIT_RANGES, unit, value);
}

namespace
{
// A number too small or too large for a double stands as the lowest or the
// highest double, which the range of every entry then limits to its own.
bool TakeBeyondDoubleRange(const SEntryReading& reading, double& value)
{
    return EntryValueToTake(reading, -DBL_MAX, DBL_MAX, value);
}
} // namespace

bool ReadUnitEntry(CUIValueFormatter& formatter, const wxString& unit, const wxString& text, double& value)
{
    // The unit written after the number; a prefixed watt unit ("mW") has
    // been read as watts already.
    wxString typedUnit;
    formatter.ParseUnitText(unit, text, typedUnit);
    wxString wattUnit;
    if (typedUnit.empty())
        typedUnit = unit;
    else if (!formatter.ParseUnitText(UNIT_WATT, text, wattUnit))
        typedUnit = UNIT_WATT;
    const SEntryReading reading = formatter.ReadValue(text);
    if (!reading.IsNumber())
        return TakeBeyondDoubleRange(reading, value);
    const double converted = CUIValueFormatter::ConvertUnit(unit, typedUnit, reading.Value);
    if (!std::isfinite(converted))
        return false;
    value = converted;
    return true;
}

bool ReadPlainEntry(CUIValueFormatter& formatter, const wxString& text, double& value)
{
    const SEntryReading reading = formatter.ReadValue(text);
    if (!reading.IsNumber())
        return TakeBeyondDoubleRange(reading, value);
    value = reading.Value;
    return true;
}

wxString ReadLimitEntry(CUIValueFormatter& formatter, CUILimitEntity& limits, const wxString& unit, bool relative,
                        bool upper, const wxString& typed, LimitRangeClamp clamp)
{
    double value = 0.0;
    const bool read =
        relative ? ReadPlainEntry(formatter, typed, value) : ReadUnitEntry(formatter, unit, typed, value);
    if (!read)
        return upper ? limits.GetUpperLimitText(unit) : limits.GetLowerLimitText(unit);
    clamp(unit, value);
    if (upper)
        limits.SetUpperLimit(value, unit);
    else
        limits.SetLowerLimit(value, unit);
    wxString text;
    formatter.FormatValueMilli(unit, value, text);
    return text;
}

bool AuxChoiceConflicts(const int selections[3], int changed, int noneIndex)
{
    const int chosen = selections[changed];
    if (chosen == noneIndex)
        return false;
    for (int k = 0; k < 3; ++k)
        if (k != changed && selections[k] == chosen)
            return true;
    return false;
}

wxString FormatThreeDecimals(double value)
{
    wxString text;
    NumberText().FormatFixed(text, value, -1, 3);
    return text;
}
} // namespace NumericalConfigRules
