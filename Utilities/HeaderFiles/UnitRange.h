// Value ranges per display unit: the default range of a display and the
// range of values accepted as input. The tables are built on first use and
// never change afterwards.
#pragma once

#include <wx/string.h>

#include <vector>

struct UnitRange
{
    UnitRange(const wxString& unit, double minimum, double maximum);

    wxString m_unit;
    double m_minimum;
    double m_maximum;
};

using UnitRangeTable = std::vector<UnitRange>;

// Look the unit up (whole text, letter case ignored). True with both limits
// written when found; false with nothing written otherwise.
bool GetDefaultRangeOfUnit(const wxString& unit, double& minimum, double& maximum);
bool GetLimitRangeOfUnit(const wxString& unit, double& minimum, double& maximum);
