// Entry of frequencies in hertz in text fields: the characters such a field
// accepts, the reading of a typed frequency with an optional unit ("Hz",
// "kHz", "MHz", "GHz", or "k", "m", "g"; letter case ignored) and the text
// of a frequency in "KHz", "MHz" or "GHz".
//
// The parse operation returns false when the text was accepted and true
// when it was rejected.
#pragma once

#include "NumberText.h"
#include "ValueEntry.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class CUIFrequencyValidation
{
public:
    CUIFrequencyValidation();

    const wxArrayString& GetAcceptedCharacters() const { return m_acceptedCharacters; }

    // Brings hertz into 1..1000 by steps of 1000 up to "GHz" (step 3).
    // Returns 1 with mantissa 0 for a value outside 1 Hz .. 1e12 Hz, else 0.
    static int NormalizeFrequency(double hertz, double& mantissa, int& step);
    // Three decimals, a blank and the unit; below 1 kHz still in "KHz".
    // Always returns false.
    bool FormatFrequency(double hertz, wxString& text);
    // A typed frequency in hertz (ValueEntry.h): a number and an optional
    // unit; an unknown unit reads as no number.
    SEntryReading ReadFrequency(const wxString& text);
    // ReadFrequency as accepted (false) or rejected (true, 0): only a number
    // in the double's range is accepted.
    bool ParseFrequency(const wxString& text, double& hertz);

private:
    wxArrayString m_acceptedCharacters;
    NumberText m_numberText;
};
