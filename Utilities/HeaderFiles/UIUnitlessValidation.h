// Entry of numbers without a unit: the characters the different kinds of
// number fields accept, and the reading of a typed whole or decimal number.
//
// The parse operations return false when the text was accepted and true
// when it was rejected.
#pragma once

#include "ValueEntry.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class CUIUnitlessValidation
{
public:
    CUIUnitlessValidation();
    virtual ~CUIUnitlessValidation();

    // The character lists, one character per entry, for text validators
    // that filter by a list of characters.
    const wxArrayString& GetSignedDecimalCharacters() const { return m_signedDecimalCharacters; }
    const wxArrayString& GetUnsignedDecimalCharacters() const { return m_unsignedDecimalCharacters; }
    const wxArrayString& GetSignedIntegerCharacters() const { return m_signedIntegerCharacters; }
    const wxArrayString& GetUnsignedIntegerCharacters() const { return m_unsignedIntegerCharacters; }
    // Lists of signed whole numbers separated by ";" or ",".
    const wxArrayString& GetIntegerListCharacters() const { return m_integerListCharacters; }

    // A typed decimal number, "," read as point, and a typed whole number
    // (ValueEntry.h).
    SEntryReading ReadNumber(const wxString& text);
    SEntryReading ReadWholeNumber(const wxString& text);

    // The trimmed text read as a base-10 whole number. Rejected (true): an
    // empty or unreadable text; the value is then left unchanged.
    bool GetIntValue(const wxString& text, long& value);
    // ReadNumber as accepted (false) or rejected (true): an empty text
    // leaves the value unchanged; anything but a number in the double's
    // range gives 0.
    bool GetDoubleValue(const wxString& text, double& value);

private:
    wxArrayString m_signedDecimalCharacters;
    wxArrayString m_unsignedDecimalCharacters;
    wxArrayString m_signedIntegerCharacters;
    wxArrayString m_unsignedIntegerCharacters;
    wxArrayString m_integerListCharacters;
};
