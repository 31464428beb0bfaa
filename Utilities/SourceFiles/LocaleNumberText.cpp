#include "LocaleNumberText.h"

#include "DecimalCharacterProbe.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace
{
// Printf format of "%e" or "%g" with an optional precision.
wxString BuildPrecisionFormat(char conversion, int precision)
{
    char format[40] = {};
    if (precision < 0)
        std::snprintf(format, sizeof(format), "%%%c", conversion);
    else
        std::snprintf(format, sizeof(format), "%%.%d%c", precision, conversion);
    return wxString::FromAscii(format);
}
} // namespace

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

    char format[40] = {};
    if (width < 0 && precision < 0)
        std::snprintf(format, sizeof(format), "%%f");
    else if (width < 0)
        std::snprintf(format, sizeof(format), "%%.%df", precision);
    else if (precision < 0)
        std::snprintf(format, sizeof(format), "%%%df", width);
    else
        std::snprintf(format, sizeof(format), "%%%d.%df", width, precision);

    // Cut to size - 1 characters; the last byte stays the terminator.
    std::snprintf(buffer, size, format, value);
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
    const int length = FormatLocal(out, value, width, precision);
    if (out.Find(m_runtimeDecimalChar) == wxNOT_FOUND)
        return length;
    while (out.EndsWith(wxT("0")))
        out.RemoveLast();
    if (out.EndsWith(wxString(m_runtimeDecimalChar)))
        out += wxT("0");
    return static_cast<int>(out.length());
}

int LocaleNumberText::FormatScientific(wxString& out, double value, int precision) const
{
    // Not through FormatString: these texts go into files and must never
    // be cut.
    out = wxString::Format(BuildPrecisionFormat('e', precision), value);
    LocaliseDecimalCharacter(out);
    return static_cast<int>(out.length());
}

int LocaleNumberText::FormatGeneral(wxString& out, double value, int precision) const
{
    out = wxString::Format(BuildPrecisionFormat('g', precision), value);
    LocaliseDecimalCharacter(out);
    return static_cast<int>(out.length());
}

void LocaleNumberText::LocaliseDecimalCharacter(wxString& text) const
{
    text.Replace(wxString(m_otherDecimalChar), wxString(m_runtimeDecimalChar));
}
