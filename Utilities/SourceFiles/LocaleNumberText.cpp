#include "LocaleNumberText.h"

#include "DecimalCharacterProbe.h"
#include "NumberText.h"

#include <array>
#include <cstdio>
#include <cstring>

LocaleNumberText::LocaleNumberText()
{
    ReadLocale();
}

void LocaleNumberText::ReadLocale()
{
    // The decimal character is probed for this process; the locale itself
    // is never changed. Spreadsheets expect ";" between columns where ","
    // is the decimal character.
    ProbeDecimalCharacters(m_otherDecimalChar, m_runtimeDecimalChar);
    m_listSeparator = m_runtimeDecimalChar == ',' ? ';' : ',';
}

int LocaleNumberText::FormatToBuffer(char* buffer, size_t size, double value, int width, int precision) const
{
    if (buffer == nullptr || size < 2)
        return 0;
    std::memset(buffer, 0, size);

    // Cut to size - 1 characters; the last byte stays the terminator.
    std::snprintf(buffer, size, PrintfNumberFormat('f', width, precision).c_str(), value);
    for (char* c = buffer; *c != '\0'; ++c)
    {
        if (*c == m_otherDecimalChar)
            *c = m_runtimeDecimalChar;
    }
    return static_cast<int>(std::strlen(buffer));
}

int LocaleNumberText::FormatLocal(wxString& out, double value, int width, int precision) const
{
    out.clear();
    std::array<char, 256> buffer{};
    const int length = FormatToBuffer(buffer.data(), buffer.size(), value, width, precision);
    out = wxString(buffer.data(), wxConvLibc);
    return length;
}

int LocaleNumberText::FormatLocalTrimmed(wxString& out, double value, int width, int precision) const
{
    FormatLocal(out, value, width, precision);
    TrimTrailingZeros(out, m_runtimeDecimalChar);
    return static_cast<int>(out.length());
}

int LocaleNumberText::FormatScientific(wxString& out, double value, int precision) const
{
    // Not through FormatString: these texts go into files and must never
    // be cut.
    out = wxString::Format(wxString::FromAscii(PrintfNumberFormat('e', -1, precision).c_str()), value);
    LocaliseDecimalCharacter(out);
    return static_cast<int>(out.length());
}

int LocaleNumberText::FormatGeneral(wxString& out, double value, int precision) const
{
    out = wxString::Format(wxString::FromAscii(PrintfNumberFormat('g', -1, precision).c_str()), value);
    LocaliseDecimalCharacter(out);
    return static_cast<int>(out.length());
}

void LocaleNumberText::LocaliseDecimalCharacter(wxString& text) const
{
    text.Replace(wxString(m_otherDecimalChar), wxString(m_runtimeDecimalChar));
}
