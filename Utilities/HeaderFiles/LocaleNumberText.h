// Number texts for exported text files that the user opens in other
// programs: the runtime's decimal character and a list separator that
// matches it (";" where the decimal character is ",", else ",").
//
// The locale is only read, never changed: the decimal character is probed
// for the running process (see DecimalCharacterProbe.h) when the object is
// built. The object owns nothing.
#pragma once

#include <wx/string.h>

#include <cstddef>

class LocaleNumberText
{
public:
    LocaleNumberText();

    // Probes the decimal character and derives the list separator.
    void ReadLocale();

    // Fixed-point text into a narrow buffer of size bytes, cut to size - 1
    // characters; a null buffer or a size below 2 gives 0. A negative width
    // means no width, a negative precision the default of six digits.
    // Returns the text length.
    int FormatToBuffer(char* buffer, size_t size, double value, int width, int precision) const;
    // The same into a string (at most 255 characters).
    int FormatLocal(wxString& out, double value, int width, int precision) const;
    // FormatLocal with trailing zeros removed; one "0" stays after the
    // decimal character.
    int FormatLocalTrimmed(wxString& out, double value, int width, int precision) const;
    // "%e" and "%g" forms; a negative precision uses the format's default.
    int FormatScientific(wxString& out, double value, int precision) const;
    int FormatGeneral(wxString& out, double value, int precision) const;

    char GetListSeparator() const { return m_listSeparator; }
    char GetRuntimeDecimalChar() const { return m_runtimeDecimalChar; }

private:
    // Puts the runtime decimal character in place of the other one.
    void LocaliseDecimalCharacter(wxString& text) const;

    char m_otherDecimalChar = ',';
    char m_runtimeDecimalChar = '.';
    char m_listSeparator = ',';
};
