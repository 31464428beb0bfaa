#include "ValueEntryText.h"

#include "NumberText.h"

#include <initializer_list>

bool IsOneOfAnyCase(const wxString& text, std::initializer_list<const char*> candidates)
{
    for (const char* candidate : candidates)
    {
        if (text.IsSameAs(candidate, false))
            return true;
    }
    return false;
}

namespace
{
bool IsOneOfExact(const wxString& text, std::initializer_list<const char*> candidates)
{
    for (const char* candidate : candidates)
    {
        if (text == candidate)
            return true;
    }
    return false;
}
} // namespace

wxArrayString MakeCharacterList(const wxString& characters)
{
    wxArrayString list;
    for (const wxUniChar character : characters)
        list.Add(wxString(character));
    return list;
}

wxString TrimAndNormalizeDecimalPoint(const wxString& text)
{
    wxString result = text;
    result.Trim(true).Trim(false);
    NormalizeDecimalPoint(result);
    return result;
}

bool GetPrefixedWattFactor(const wxString& unit, double& factor)
{
    // Upper and lower case "M" tell mega from milli; the other prefixes are
    // read in any case.
    if (IsOneOfAnyCase(unit, {"gw", "g"}))
        factor = 1e9;
    else if (IsOneOfExact(unit, {"MW", "M", "Mw"}))
        factor = 1e6;
    else if (IsOneOfAnyCase(unit, {"kw", "k"}))
        factor = 1e3;
    else if (IsOneOfAnyCase(unit, {"w", "watt"}))
        factor = 1;
    else if (IsOneOfExact(unit, {"mw", "m", "mW"}))
        factor = 1e-3;
    else if (IsOneOfAnyCase(unit, {"uw", "u"}))
        factor = 1e-6;
    else if (IsOneOfAnyCase(unit, {"nw", "n"}))
        factor = 1e-9;
    else if (IsOneOfAnyCase(unit, {"pw", "p"}))
        factor = 1e-12;
    else if (IsOneOfAnyCase(unit, {"fw", "f"}))
        factor = 1e-15;
    else
        return false;
    return true;
}

wxString ExtractLeadingNumber(const wxString& text, size_t& consumed)
{
    size_t position = 0;
    while (position < text.length())
    {
        const wxUniChar character = text[position];
        if (character != '+' && character != '-' && character != '.' && character != 'e' &&
            !(character >= '0' && character <= '9'))
            break;
        ++position;
    }
    const wxString number = text.Left(position);
    while (position < text.length() && text[position] == ' ')
        ++position;
    consumed = position;
    return number;
}

void SplitNumberAndUnit(const wxString& text, wxString& number, wxString& unit)
{
    const wxString normalized = TrimAndNormalizeDecimalPoint(text);
    size_t consumed = 0;
    number = ExtractLeadingNumber(normalized, consumed);
    unit = normalized.Mid(consumed);
}
