#include "UnitRange.h"

#include "UnitTexts.h"

namespace
{
const UnitRangeTable& GetDefaultRangeTable()
{
    static const UnitRangeTable table = {
        {UNIT_WATT, 1e-10, 1.0},
        {UNIT_DBM, -70.0, 30.0},
        {UNIT_DBUV, 36.99, 136.99},
        {UNIT_DB, -120.0, 60.0},
        {UNIT_LINEAR, -2.0, 12.0},
        {UNIT_PERCENT, -100.0, 999.999},
        {UNIT_DELTA_PERCENT, -100.0, 999.999},
        {UNIT_SWR, 1.0, 5.0},
    };
    return table;
}

const UnitRangeTable& GetLimitRangeTable()
{
    static const UnitRangeTable table = {
        {UNIT_WATT, -1e12, 1e12},
        {UNIT_DBM, -290.0, 250.0},
        {UNIT_DBUV, -287.0, 427.0},
        {UNIT_DB, -200.0, 200.0},
        {UNIT_LINEAR, -1e20, 1e20},
        {UNIT_PERCENT, -1000.0, 1000.0},
        {UNIT_DELTA_PERCENT, -1000.0, 1000.0},
        {UNIT_SWR, 0.0, 100.0},
    };
    return table;
}

bool FindRange(const UnitRangeTable& table, const wxString& unit, double& minimum, double& maximum)
{
    for (const UnitRange& row : table)
    {
        if (row.m_unit.IsSameAs(unit, false))
        {
            minimum = row.m_minimum;
            maximum = row.m_maximum;
            return true;
        }
    }
    return false;
}
} // namespace

UnitRange::UnitRange(const wxString& unit, double minimum, double maximum)
    : m_unit(unit), m_minimum(minimum), m_maximum(maximum)
{
}

bool GetDefaultRangeOfUnit(const wxString& unit, double& minimum, double& maximum)
{
    return FindRange(GetDefaultRangeTable(), unit, minimum, maximum);
}

bool GetLimitRangeOfUnit(const wxString& unit, double& minimum, double& maximum)
{
    return FindRange(GetLimitRangeTable(), unit, minimum, maximum);
}
