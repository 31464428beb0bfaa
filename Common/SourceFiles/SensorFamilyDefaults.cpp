#include "SensorFamilyDefaults.h"

#include "AsciiText.h"
#include "SensorParamTable.h"

#include <cstring>

namespace
{
bool EndsWithAny(const char* text, std::initializer_list<const char*> endings)
{
    for (const char* ending : endings)
    {
        if (EndsWith(text, ending))
            return true;
    }
    return false;
}

// An "F" row with all reals 0 keeps an integer range in its integer fields;
// loading it as a real range would give 0..0 (no averaging resolution, no
// time slots).
bool IsIntegerRangeInRealRow(const SDefaultParamRow& row)
{
    return row.r1 == 0.0f && row.r2 == 0.0f && row.r3 == 0.0f && (row.i1 != 0 || row.i2 != 0 || row.i3 != 0);
}

void LoadRow(CSensorParamTable& table, const SDefaultParamRow& row)
{
    switch (row.letter)
    {
    case 'E':
        table.SetEnum(row.group, row.param, SENSOR_PARAM_ENUM, static_cast<float>(row.i1),
                      static_cast<uint32_t>(row.i2));
        break;
    case 'L':
        table.SetNumericRange(row.group, row.param, SENSOR_PARAM_INT_RANGE, static_cast<float>(row.i1),
                              static_cast<float>(row.i2), static_cast<float>(row.i3));
        break;
    case 'F':
        if (IsIntegerRangeInRealRow(row))
            table.SetNumericRange(row.group, row.param, SENSOR_PARAM_INT_RANGE, static_cast<float>(row.i1),
                                  static_cast<float>(row.i2), static_cast<float>(row.i3));
        else
            table.SetNumericRange(row.group, row.param, SENSOR_PARAM_REAL_RANGE, row.r1, row.r2, row.r3);
        break;
    default:
        break;
    }
}
} // namespace

ESensorFamily FindSensorFamily(const char* sensorType)
{
    if (sensorType == nullptr)
        return SENSOR_FAMILY_NONE;
    if (EndsWithAny(sensorType, {"P", "PN"}))
        return SENSOR_FAMILY_P;
    if (EndsWithAny(sensorType, {"C", "CN"}))
        return SENSOR_FAMILY_C;
    if (EndsWithAny(sensorType, {"H", "HN"}))
        return SENSOR_FAMILY_H;
    if (EndsWithAny(sensorType, {"HBD", "HBDN", "HD", "HDN"}))
        return SENSOR_FAMILY_HD;
    return SENSOR_FAMILY_NONE;
}

ESensorFamily LoadFamilyDefaultParamRanges(CSensorParamTable& table, const char* sensorType)
{
    const ESensorFamily family = FindSensorFamily(sensorType);
    const SSensorFamilyDefaults* defaults = GetSensorFamilyDefaults(family);
    if (defaults == nullptr)
        return SENSOR_FAMILY_NONE;

    // Supported flags come from the masks alone: rows of parameters whose
    // bit is clear fill their entries but leave them unsupported.
    table.SetGroupMasks(defaults->groupMasks, defaults->groupMaskCount);
    for (const SDefaultParamRow* row = defaults->rows; row->group > 0 && row->param > 0; ++row)
        LoadRow(table, *row);
    return family;
}
