/*
 * Formats and reads power values in one of three modes, chosen by comparing the mode text with the
 * constants below. Watt values get an SI prefix through CUIValueFormatter, while the two
 * logarithmic modes keep the number as it is and only limit its size. FormatPower joins the parts
 * that FormatPowerParts delivers, and ParsePower wraps ReadPower. The format calls return 0 on
 * success and ParsePower returns false.
 */
#include "UIPowerValidation.h"

#include "UIValueFormatter.h"
#include "ValueEntryText.h"

#include <algorithm>
#include <cmath>

namespace
{
const char* const MODE_WATT = "Watt, 1";
const char* const MODE_DBM = "dBm, dB";
const char* const MODE_DBUV = "dBuV, dB";

constexpr double TINY_POWER = 1e-32;
// The largest magnitude that fits three digits before and three after the decimal point; larger
// values are clamped to it.
constexpr double LARGEST_SHOWN = 999.999;
} // namespace

CUIPowerValidation::CUIPowerValidation()
    : m_acceptedCharacters(MakeCharacterList(".,- 0123456789DBMdbmWwGgKkUuNnPpFfVv"))
{
}

int CUIPowerValidation::FormatPowerParts(const wxString& mode, bool relative, double value, wxString& number,
                                         wxString& unit)
{
    number.clear();
    unit.clear();
    if (mode == MODE_WATT)
    {
        double mantissa = 0;
        int step = 0;
        CUIValueFormatter::ScaleToPrefix(value, mantissa, step);
        // Values too small to show drop their prefix too: 1e-17 W would be 0.01 fW and becomes
        // "0.000 W".
        if (std::fabs(mantissa) <= 0.0001 || std::fabs(value) < 1e-16)
        {
            mantissa = 0;
            step = 0;
        }
        wxString shown;
        // A trial run: only the rounded text tells whether the number would show as 1000.000.
        // 0.9999996 W scales to 999.9996 mW, which rounds up to that and so moves to 1.000 W.
        m_numberText.FormatFixed(shown, mantissa, -1, 3);
        // "1000.000 mW" reads better as "1.000 W"; there is no prefix above
        // giga to move to.
        if (std::fabs(m_numberText.ToDouble(shown) - 1000) < TINY_POWER && step > -3)
        {
            mantissa /= 1000;
            --step;
        }
        unit = PrefixedWattUnit(step);
        // The clamp takes effect at the top prefix, where larger values have no further unit to
        // move to.
        m_numberText.FormatFixed(number, std::clamp(mantissa, -LARGEST_SHOWN, LARGEST_SHOWN), -1, 3);
        return 0;
    }
    if (mode == MODE_DBM || mode == MODE_DBUV)
    {
        m_numberText.FormatFixed(number, std::clamp(value, -LARGEST_SHOWN, LARGEST_SHOWN), -1, 3);
        // A relative value is a difference, so both logarithmic modes show it in plain dB. The
        // watt mode ignores this flag.
        if (relative)
            unit = "dB";
        else
            unit = mode == MODE_DBM ? "dBm" : "dBuV";
        return 0;
    }
    // An unknown mode leaves number and unit empty; FormatPower then still writes its text, a
    // single blank.
    return 1;
}

int CUIPowerValidation::FormatPower(const wxString& mode, bool relative, double value, wxString& text)
{
    wxString number;
    wxString unit;
    const int result = FormatPowerParts(mode, relative, value, number, unit);
    text = number + " " + unit;
    return result;
}

int CUIPowerValidation::FormatPowerText(wxString mode, bool relative, double value, wxString& text)
{
    return FormatPower(mode, relative, value, text);
}

void CUIPowerValidation::FormatNumber(double value, wxString& text)
{
    m_numberText.FormatFixed(text, value, 5, 3);
}

SEntryReading CUIPowerValidation::ReadPower(const wxString& mode, const wxString& text)
{
    wxString numberText;
    wxString unit;
    SplitNumberAndUnit(text, numberText, unit);

    if (mode == MODE_WATT)
    {
        // A bare number counts as watts.
        if (unit.empty())
            unit = "W";
        if (IsOneOfAnyCase(unit, {"dB", "dBm", "dBuV"}))
            return SEntryReading::NotANumber();
        double factor = 1;
        if (!GetPrefixedWattFactor(unit, factor))
            return SEntryReading::NotANumber();
        return ScaleEntry(ReadEntryNumber(numberText), factor);
    }
    if (mode == MODE_DBM || mode == MODE_DBUV)
    {
        // Any other unit passes: the number is taken as typed.
        const char* const otherLogUnit = mode == MODE_DBM ? "dBuV" : "dBm";
        // In dBm mode "30 W" and "30 dBuV" are refused, as no conversion is done here, while "30
        // dB" is read as 30.
        if (IsOneOfAnyCase(unit, {"W", "watt", otherLogUnit}))
            return SEntryReading::NotANumber();
        return ReadEntryNumber(numberText);
    }
    return SEntryReading::NotANumber();
}

bool CUIPowerValidation::ParsePower(const wxString& mode, const wxString& text, double& value)
{
    const SEntryReading reading = ReadPower(mode, text);
    value = reading.IsNumber() ? reading.Value : 0.0;
    return !reading.IsNumber();
}
