#include "UnitFormat.h"

#include "NumberText.h"
#include "UnitTexts.h"

#include <cmath>

#include <vector>

namespace
{
using UnitTable = std::vector<UnitTableEntry>;

const UnitTable& GetPowerUnitTable()
{
    static const UnitTable table = {
        {1e9, UNIT_GIGAWATT},  {1e6, UNIT_MEGAWATT},   {1e3, UNIT_KILOWATT},
        {1.0, UNIT_WATT},      {1e-3, UNIT_MILLIWATT}, {1e-6, UNIT_MICROWATT},
        {1e-9, UNIT_NANOWATT}, {1e-12, UNIT_PICOWATT}, {1e-15, UNIT_FEMTOWATT},
    };
    return table;
}

const UnitTable& GetTimeUnitTable()
{
    static const UnitTable table = {
        {1.0, UNIT_SECOND},
        {1e-3, UNIT_MILLISECOND},
        {1e-6, UNIT_MICROSECOND},
        {1e-9, UNIT_NANOSECOND},
    };
    return table;
}

const UnitTableEntry& EntryOrDefault(const UnitTable& table, int index, int defaultIndex)
{
    if (index < 0 || index >= static_cast<int>(table.size()))
        index = defaultIndex;
    return table[static_cast<size_t>(index)];
}

double DivideByFactorOf(const UnitTable& table, double value, const wxString& unitName)
{
    for (const UnitTableEntry& entry : table)
    {
        if (entry.m_name == unitName)
            return value / entry.m_factor;
    }
    return value;
}

constexpr int POWER_DEFAULT_INDEX = 3; // W
constexpr int TIME_DEFAULT_INDEX = 0;  // s
} // namespace

const UnitTableEntry& CPowerUnitFormat::GetUnit(int index) const
{
    return EntryOrDefault(GetPowerUnitTable(), index, POWER_DEFAULT_INDEX);
}

int CPowerUnitFormat::GetUnitCount() const
{
    return static_cast<int>(GetPowerUnitTable().size());
}

int CPowerUnitFormat::GetDefaultIndex() const
{
    return POWER_DEFAULT_INDEX;
}

const UnitTableEntry& CTimeUnitFormat::GetUnit(int index) const
{
    return EntryOrDefault(GetTimeUnitTable(), index, TIME_DEFAULT_INDEX);
}

int CTimeUnitFormat::GetUnitCount() const
{
    return static_cast<int>(GetTimeUnitTable().size());
}

int CTimeUnitFormat::GetDefaultIndex() const
{
    return TIME_DEFAULT_INDEX;
}

double DivideByPowerUnitFactor(double value, const wxString& unitName)
{
    return DivideByFactorOf(GetPowerUnitTable(), value, unitName);
}

double DivideByTimeUnitFactor(double value, const wxString& unitName)
{
    return DivideByFactorOf(GetTimeUnitTable(), value, unitName);
}

wxString CUnitFormat::FormatScaled(double value, wxString& unitText) const
{
    unitText = GetUnit(GetDefaultIndex()).m_name;
    double decade = 1.0;
    if (std::fabs(value) >= 1e-32)
        decade = value > 0.0 ? std::pow(10.0, std::trunc(std::log10(value))) : NAN;
    double shown = value;
    for (int i = 1; i < GetUnitCount(); ++i)
    {
        const UnitTableEntry& larger = GetUnit(i - 1);
        const UnitTableEntry& smaller = GetUnit(i);
        if (!(larger.m_factor > decade && decade >= smaller.m_factor))
            continue;
        shown = value / smaller.m_factor;
        unitText = smaller.m_name;
        if (std::fabs(shown) >= 10.0)
        {
            shown = value / larger.m_factor;
            unitText = larger.m_name;
        }
        break;
    }
    wxString text;
    NumberText().FormatFixed(text, shown, 5, 3);
    return text + wxS(" ") + unitText;
}
