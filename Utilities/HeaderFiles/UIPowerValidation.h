// Entry of powers in text fields: the characters such a field accepts, the
// reading of a typed power in one of the unit modes of the trace display
// ("Watt, 1", "dBm, dB", "dBuV, dB") and the text of a power in such a mode.
//
// The parse operation returns false when the text was accepted and true
// when it was rejected.
#pragma once

#include "NumberText.h"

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

    // Reads a typed power. "Watt, 1": a number (a missing one counts as 0)
    // with an optional prefixed watt unit, in watts; logarithmic units are
    // rejected. "dBm, dB" and "dBuV, dB": the number as typed, whatever
    // follows it, except watts and the other logarithmic unit; a text
    // without digits is rejected. Rejected (true, value 0) too: an empty
    // text, a value that is not finite, an unknown mode.
    bool ParsePower(const wxString& mode, const wxString& text, double& value);

private:
    wxArrayString m_acceptedCharacters;
    NumberText m_numberText;
};
