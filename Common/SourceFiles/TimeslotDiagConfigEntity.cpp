#include "TimeslotDiagConfigEntity.h"

#include "ColourScheme.h"
#include "ScaleRange.h"
#include "UIValueFormatter.h"
#include "UnitRange.h"
#include "UnitTexts.h"

namespace
{
bool IsPowerUnit(const wxString& unit)
{
    return unit == UNIT_DBM || unit == UNIT_DBUV || unit == UNIT_WATT;
}

bool IsRelativeUnit(const wxString& unit)
{
    return unit == UNIT_DB || unit == UNIT_LINEAR || unit == UNIT_PERCENT || unit == UNIT_DELTA_PERCENT;
}
} // namespace

void CUITimeslotDiagConfigEntity::SetDefaults()
{
    FocusPower = -70.0;
    MaxPower = 30.0;
    PowerDiv = 10.0;
    MaxPowEnabled = false;
    GridViewable = true;
    TSWinName = wxS("Timeslot");
    const CColourScheme* scheme = CColourScheme::GetScheme();
    BkgndColor = scheme->GetColour(ZORCOL_TRCBG);
    GridColor = scheme->GetColour(ZORCOL_GRID);
    for (wxColour& colour : BkgndCustomColours)
        colour = BkgndColor;
    for (wxColour& colour : GridCustomColours)
        colour = GridColor;
    m_unit.clear();
}

double CUITimeslotDiagConfigEntity::GetMaxPower(int divisions) const
{
    return MaxPowEnabled ? FocusPower + divisions * PowerDiv : MaxPower;
}

void CUITimeslotDiagConfigEntity::SetUnit(const wxString& unit)
{
    bool converted = false;
    if (IsPowerUnit(m_unit) == !IsRelativeUnit(unit))
    {
        // The value formatter's unit tables exist while a formatter does.
        CUIValueFormatter formatter;
        double lo = CUIValueFormatter::ConvertUnit(unit, m_unit, FocusPower);
        double hi = CUIValueFormatter::ConvertUnit(unit, m_unit, MaxPower);
        double a = 0.0;
        double b = 0.0;
        if (GetLimitRangeOfUnit(unit, a, b))
        {
            bool moveLow = true;
            if (a >= lo)
            {
                lo = a;
                moveLow = false;
            }
            if (lo >= b)
                lo = b;
            if (hi >= b)
                hi = b;
            if (a >= hi)
            {
                hi = a;
                moveLow = false;
            }
            KeepMinimumSpan(lo, hi, moveLow, 0.0001);
        }
        if (hi > lo && (hi - lo) / 10.0 > 0.0)
        {
            FocusPower = lo;
            MaxPower = hi;
            PowerDiv = (hi - lo) / 10.0;
            converted = true;
        }
    }
    double a = 0.0;
    double b = 0.0;
    if (!converted && GetDefaultRangeOfUnit(unit, a, b))
    {
        FocusPower = a;
        MaxPower = b;
        PowerDiv = (b - a) / 10.0;
    }
    m_unit = unit;
}
