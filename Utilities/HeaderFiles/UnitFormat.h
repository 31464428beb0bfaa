// Tables of power units (GW down to fW) and time units (s down to ns) with
// their factors, and the interface through which display code walks them.
//
// The tables are built on first use and never change afterwards, so they
// need no lock.
#pragma once

#include <wx/string.h>

struct UnitTableEntry
{
    // Size of the unit in the base unit (W or s).
    double m_factor;
    wxString m_name;
};

class CUnitFormat
{
public:
    virtual ~CUnitFormat() = default;

    // The entry at index; the default entry for an index outside the table.
    virtual const UnitTableEntry& GetUnit(int index) const = 0;
    virtual int GetUnitCount() const { return 0; }
    virtual int GetDefaultIndex() const { return 0; }

    // The value as "%5.3f", a blank and a unit of the table chosen for it:
    // with a = 10 to the power trunc(log10(value)) (1 for |value| below
    // 1e-32), the first pair of neighbouring units with factor(i - 1) > a >=
    // factor(i) gives unit i, or unit i - 1 when the value is 10 or more of
    // unit i; without such a pair (also for a negative value) the value
    // keeps the default unit. unitText receives the unit's text.
    wxString FormatScaled(double value, wxString& unitText) const;
};

// GW, MW, KW, W, mW, uW, nW, pW, fW; the default is W.
class CPowerUnitFormat : public CUnitFormat
{
public:
    const UnitTableEntry& GetUnit(int index) const override;
    int GetUnitCount() const override;
    int GetDefaultIndex() const override;
};

// s, ms, us, ns; the default is s.
class CTimeUnitFormat : public CUnitFormat
{
public:
    const UnitTableEntry& GetUnit(int index) const override;
    int GetUnitCount() const override;
    int GetDefaultIndex() const override;
};

// The value divided by the factor of the power unit of that name (letter
// case counts: "KW", not "kW"); the value unchanged for an unknown name.
double DivideByPowerUnitFactor(double value, const wxString& unitName);
// The same for the time units.
double DivideByTimeUnitFactor(double value, const wxString& unitName);
