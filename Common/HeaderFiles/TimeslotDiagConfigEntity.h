// How a time-slot window's diagram looks: the power axis (bottom, top,
// power per division and which of the two the user sets), the grid switch,
// the window name, the background and grid colours and the unit of the
// three powers. A plain value; the window and its dialog keep
// FocusPower < MaxPower and PowerDiv > 0.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

class CUITimeslotDiagConfigEntity
{
public:
    static constexpr int CUSTOM_COLOUR_COUNT = 16;

    CUITimeslotDiagConfigEntity() { SetDefaults(); }
    virtual ~CUITimeslotDiagConfigEntity() = default;
    CUITimeslotDiagConfigEntity(const CUITimeslotDiagConfigEntity&) = default;
    CUITimeslotDiagConfigEntity& operator=(const CUITimeslotDiagConfigEntity&) = default;

    // Every field to its default; colours from the active colour scheme.
    void SetDefaults();
    double GetFocusPower() const { return FocusPower; }
    // MaxPower, or FocusPower + divisions x PowerDiv while MaxPowEnabled.
    double GetMaxPower(int divisions) const;
    // Changes the unit and converts or resets the three powers: between
    // power units, and from anything but a power unit into a relative one,
    // the ends are converted and limited to the unit's input range (a span
    // below 0.001 is widened); otherwise, or when that leaves no span, the
    // unit's default range is taken (a unit without one keeps the powers).
    void SetUnit(const wxString& unit);
    const wxString& GetUnit() const { return m_unit; }

    double FocusPower;
    double MaxPower;
    double PowerDiv;
    bool MaxPowEnabled;
    bool GridViewable;
    wxString TSWinName;
    wxColour BkgndColor;
    wxColour GridColor;
    wxColour BkgndCustomColours[CUSTOM_COLOUR_COUNT];
    wxColour GridCustomColours[CUSTOM_COLOUR_COUNT];

private:
    wxString m_unit;
};
