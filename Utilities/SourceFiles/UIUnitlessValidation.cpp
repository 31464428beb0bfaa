/*
 * Reads numbers that carry no unit, either as decimals or as whole numbers. The Get methods return
 * true on failure, and they differ in what they then leave in value.
 */
#include "UIUnitlessValidation.h"

#include "ValueEntryText.h"

#include <cmath>

CUIUnitlessValidation::CUIUnitlessValidation()
    : m_signedDecimalCharacters(MakeCharacterList(".,-0123456789")),
      m_unsignedDecimalCharacters(MakeCharacterList(".,0123456789")),
      m_signedIntegerCharacters(MakeCharacterList("-0123456789")),
      m_unsignedIntegerCharacters(MakeCharacterList("0123456789")),
      m_integerListCharacters(MakeCharacterList(";,-0123456789"))
{
}

CUIUnitlessValidation::~CUIUnitlessValidation() = default;

SEntryReading CUIUnitlessValidation::ReadNumber(const wxString& text)
{
    return ReadEntryNumber(TrimAndNormalizeDecimalPoint(text));
}

SEntryReading CUIUnitlessValidation::ReadWholeNumber(const wxString& text)
{
    return ReadEntryWholeNumber(text);
}

bool CUIUnitlessValidation::GetIntValue(const wxString& text, long& value)
{
    if (text.empty())
        return true;
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    // Reading into a local keeps the caller's value unchanged on failure. Text with anything after
    // the digits, such as "12a", fails.
    long read = 0;
    if (!trimmed.ToLong(&read, 10))
        return true;
    value = read;
    return false;
}

bool CUIUnitlessValidation::GetDoubleValue(const wxString& text, double& value)
{
    // Empty text leaves value untouched, whereas text that cannot be read sets it to 0.
    if (text.empty())
        return true;
    const SEntryReading reading = ReadNumber(text);
    value = reading.IsNumber() ? reading.Value : 0.0;
    return !reading.IsNumber();
}
