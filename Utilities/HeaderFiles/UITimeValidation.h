// Entry of times in seconds in text fields: the characters such a field
// accepts, the reading of a typed time with an optional unit ("s", "ms",
// "us", "ns", "ps", or their first letter) and the text of a time.
//
// The parse operation returns false when the text was accepted and true
// when it was rejected.
#pragma once

#include "NumberText.h"
#include "ValueEntry.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class CUITimeValidation
{
public:
    CUITimeValidation();

    const wxArrayString& GetAcceptedCharacters() const { return m_acceptedCharacters; }

    // Brings |value| into 1..1000 by steps of 1000 towards "ns"; there is no
    // step above seconds. The mantissa keeps the value's sign.
    static void NormalizeTime(double value, double& mantissa, int& step);
    // Three decimals, a blank and "s", "ms", "us", "ns" or "ps".
    void FormatTime(double seconds, wxString& text);
    // A typed time in seconds (ValueEntry.h): a number and an optional
    // unit; an unknown unit reads as no number.
    SEntryReading ReadTime(const wxString& text);
    // ReadTime as accepted (false) or rejected (true, 0): only a number in
    // the double's range is accepted.
    bool ParseTime(const wxString& text, double& seconds);

private:
    wxArrayString m_acceptedCharacters;
    NumberText m_numberText;
};
