// Entry of powers in text fields: the characters such a field accepts, the
// reading of a typed power in one of the unit modes of the trace display
// ("Watt, 1", "dBm, dB", "dBuV, dB") and the text of a power in such a mode.
//
// The parse operation returns false when the text was accepted and true
// when it was rejected.
#pragma once

#include "NumberText.h"
#include "ValueEntry.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class CUIPowerValidation
{
public:
    CUIPowerValidation();

    // The characters a power field accepts, one per entry, for a text
    // validator that filters by a list of characters.
    const wxArrayString& GetAcceptedCharacters() const { return m_acceptedCharacters; }


    // Number and unit of the value in the mode; in "dBm, dB" and "dBuV, dB"
    // relative selects "dB". Returns 0, or 1 for an unknown mode (both parts
    // empty then).
    int FormatPowerParts(const wxString& mode, bool relative, double value, wxString& number, wxString& unit);
    // FormatPowerParts joined by a blank.
    int FormatPower(const wxString& mode, bool relative, double value, wxString& text);
    int FormatPowerText(wxString mode, bool relative, double value, wxString& text);
    // Fixed-point text with width 5 and 3 decimals.
    void FormatNumber(double value, wxString& text);

    // Reads a typed power (ValueEntry.h): a number and an optional unit.
    // "Watt, 1": a prefixed watt unit (none is "W"), in watts; logarithmic
    // units read as no number. "dBm, dB" and "dBuV, dB": the number as typed,
    // whatever unit follows it, except watts and the other logarithmic unit.
    // An unknown mode reads as no number.
    SEntryReading ReadPower(const wxString& mode, const wxString& text);
    // ReadPower as accepted (false) or rejected (true, value 0): only a
    // number in the double's range is accepted.
    bool ParsePower(const wxString& mode, const wxString& text, double& value);

private:
    wxArrayString m_acceptedCharacters;
    NumberText m_numberText;
};
