#include "NumberText.h"

#include "DecimalCharacterProbe.h"

#include <cctype>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

double ReadCNumber(const char* text, char** end)
{
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    if (cLocale == static_cast<locale_t>(0))
        return std::strtod(text, end);
    return strtod_l(text, end, cLocale);
}

namespace
{
size_t ClampedLength(const char* text, int length)
{
    const size_t whole = std::strlen(text);
    if (length < 0 || static_cast<size_t>(length) > whole)
        return whole;
    return static_cast<size_t>(length);
}

std::string ToNarrowAscii(const wxString& text)
{
    std::string narrow;
    narrow.reserve(text.length());
    for (wxUniChar c : text)
        narrow += c.GetValue() < 128 ? static_cast<char>(c.GetValue()) : '_';
    return narrow;
}

} // namespace

NumberText::NumberText()
{
    ProbeDecimalCharacters(m_otherDecimalChar, m_runtimeDecimalChar);
}

int NumberText::FormatFixed(wxString& out, double value, int width, int precision) const
{
    // Formatted without FormatString: these texts are stored and sent as
    // well as shown, so they must never be cut.
    out = wxString::Format(wxString::FromAscii(PrintfNumberFormat('f', width, precision).c_str()), value);
    NormalizeDecimalPoint(out);
    return static_cast<int>(out.length());
}

int NumberText::FormatFixedTrimmed(wxString& out, double value, int width, int precision) const
{
    FormatFixed(out, value, width, precision);
    TrimTrailingZeros(out, '.');
    return static_cast<int>(out.length());
}

double NumberText::ParseDouble(const char* text, int length)
{
    ProbeDecimalCharacters(m_otherDecimalChar, m_runtimeDecimalChar);
    if (text == nullptr)
        return 0.0;

    std::string copy(text, ClampedLength(text, length));

    // A text of nothing but zeros, signs, blanks and decimal characters is
    // zero without conversion.
    if (copy.find_first_not_of(" -0.,") == std::string::npos)
        return 0.0;

    // Both decimal characters are read as a decimal point. The text is read
    // with the C number format after turning "," into ".", which gives what
    // the runtime's atof would give after turning the other character into
    // its own, and does not depend on the probe being right.
    for (char& c : copy)
    {
        if (c == ',')
            c = '.';
    }
    return ReadCNumber(copy.c_str());
}

double NumberText::ToDouble(const wxString& text)
{
    const std::string narrow = ToNarrowAscii(text);
    return ParseDouble(narrow.c_str(), static_cast<int>(narrow.length()));
}

bool NumberText::IsNumber(const wxString& text) const
{
    const std::string narrow = ToNarrowAscii(text);
    return IsNumber(narrow.c_str(), static_cast<int>(narrow.length()));
}

bool NumberText::IsNumber(const char* text, int length) const
{
    if (text == nullptr)
        return false;
    const size_t end = ClampedLength(text, length);
    size_t i = 0;
    while (i < end && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == end)
        return false;
    const char first = text[i];
    return first == '+' || first == '-' || first == m_runtimeDecimalChar || first == m_otherDecimalChar ||
           first == 'e' || first == 'E' || (first >= '0' && first <= '9');
}

bool TextToDouble(const wxString& text, double* out)
{
    if (out == nullptr)
        return false;
    NumberText numberText;
    if (!numberText.IsNumber(text))
        return false;
    *out = numberText.ToDouble(text);
    return true;
}

void NormalizeDecimalPoint(wxString& text)
{
    text.Replace(wxT(","), wxT("."));
}

std::string PrintfNumberFormat(char conversion, int width, int precision)
{
    std::string format = "%";
    if (width >= 0)
        format += std::to_string(width);
    if (precision >= 0)
        format += "." + std::to_string(precision);
    return format + conversion;
}

void TrimTrailingZeros(wxString& text, char decimalChar)
{
    if (text.Find(decimalChar) == wxNOT_FOUND)
        return;
    while (text.EndsWith(wxT("0")))
        text.RemoveLast();
    if (text.EndsWith(wxString(decimalChar)))
        text += wxT("0");
}

wxString FixedText(double value, int decimals)
{
    wxString text;
    NumberText().FormatFixed(text, value, -1, decimals);
    return text;
}

wxString FormattedWithPoint(const wxChar* format, double value)
{
    wxString text = wxString::Format(format, value);
    NormalizeDecimalPoint(text);
    return text;
}

void DropSignOfZero(wxString& text, bool keepWidth)
{
    size_t start = 0;
    while (start < text.length() && text[start] == ' ')
        ++start;
    size_t end = start;
    while (end < text.length() && text[end] != ' ')
        ++end;
    // A minus followed by a digit or a decimal point: "---" is no number.
    if (end - start < 2 || text[start] != '-')
        return;
    const wxUniChar next = text[start + 1];
    if (!((next >= '0' && next <= '9') || next == '.'))
        return;
    double value = 0;
    if (!TextToDouble(text.Mid(start, end - start), &value) || std::fabs(value) >= 1e-32)
        return;
    if (keepWidth)
        text[start] = ' ';
    else
        text.erase(start, 1);
}
