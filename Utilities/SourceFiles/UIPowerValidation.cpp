#include "UIPowerValidation.h"

#include "ValueEntryText.h"

#include <algorithm>
#include <cmath>

namespace
{
const char* const MODE_WATT = "Watt, 1";
const char* const MODE_DBM = "dBm, dB";
const char* const MODE_DBUV = "dBuV, dB";

constexpr double TINY = 1e-32;
constexpr double LARGEST_SHOWN = 999.999;

const char* PrefixedWattUnit(int step)
{
    static const char* const UNITS[] = {"GW", "MW", "KW", "W", "mW", "uW", "nW", "pW", "fW"};
    return UNITS[step + 3];
}

bool ContainsDigit(const wxString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](const wxUniChar character) { return character >= '0' && character <= '9'; });
}

bool IsOneOfAnyCase(const wxString& text, std::initializer_list<const char*> candidates)
{
    return std::any_of(candidates.begin(), candidates.end(),
                       [&text](const char* candidate) { return text.IsSameAs(candidate, false); });
}
} // namespace

CUIPowerValidation::CUIPowerValidation()
    : m_acceptedCharacters(MakeCharacterList(".,- 0123456789DBMdbmWwGgKkUuNnPpFfVv"))
{
}

wxString CUIPowerValidation::ExtractNumber(const wxString& text, size_t& consumed)
{
    return ExtractLeadingNumber(text, consumed);
}

void CUIPowerValidation::NormalizePower(double value, double& mantissa, int& step)
{
    double magnitude = std::fabs(value);
    // Rounding to a multiple of 1e-32 only matters for tiny values; for huge
    // ones the quotient would overflow and the value would turn infinite.
    const double units = std::floor(magnitude / TINY + 0.5);
    if (std::isfinite(units))
        magnitude = units * TINY;
    step = 0;
    if (magnitude > TINY)
    {
        if (magnitude < 1)
        {
            do
            {
                if (step >= 5)
                    break;
                magnitude *= 1000;
                ++step;
            } while (magnitude < 1);
        }
        else
        {
            while (magnitude > 1000 && step > -3)
            {
                magnitude *= 0.001;
                --step;
            }
        }
    }
    mantissa = value < 0 ? -magnitude : magnitude;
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
        NormalizePower(value, mantissa, step);
        if (std::fabs(mantissa) <= 0.0001 || std::fabs(value) < 1e-16)
        {
            mantissa = 0;
            step = 0;
        }
        wxString shown;
        m_numberText.FormatFixed(shown, mantissa, -1, 3);
        // "1000.000 mW" reads better as "1.000 W"; there is no prefix above
        // giga to move to.
        if (std::fabs(m_numberText.ToDouble(shown) - 1000) < TINY && step > -3)
        {
            mantissa /= 1000;
            --step;
        }
        unit = PrefixedWattUnit(step);
        m_numberText.FormatFixed(number, std::clamp(mantissa, -LARGEST_SHOWN, LARGEST_SHOWN), -1, 3);
        return 0;
    }
    if (mode == MODE_DBM || mode == MODE_DBUV)
    {
        m_numberText.FormatFixed(number, std::clamp(value, -LARGEST_SHOWN, LARGEST_SHOWN), -1, 3);
        if (relative)
            unit = "dB";
        else
            unit = mode == MODE_DBM ? "dBm" : "dBuV";
        return 0;
    }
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

bool CUIPowerValidation::ParsePower(const wxString& mode, const wxString& text, double& value)
{
    value = 0;
    if (text.empty())
        return true;
    const wxString normalized = TrimAndNormalizeDecimalPoint(text);
    size_t consumed = 0;
    const wxString numberText = ExtractNumber(normalized, consumed);
    wxString unit = normalized.Mid(consumed);

    double result = 0;
    if (mode == MODE_WATT)
    {
        // A missing number counts as 0 here; the unit decides.
        const double number = m_numberText.ToDouble(numberText);
        if (unit.empty())
            unit = "W";
        if (IsOneOfAnyCase(unit, {"dB", "dBm", "dBuV"}))
            return true;
        double factor = 1;
        if (!GetPrefixedWattFactor(unit, factor))
            return true;
        result = number * factor;
    }
    else if (mode == MODE_DBM || mode == MODE_DBUV)
    {
        const char* const otherLogUnit = mode == MODE_DBM ? "dBuV" : "dBm";
        if (IsOneOfAnyCase(unit, {"W", "watt", otherLogUnit}))
            return true;
        // Any other unit passes, but the number itself must be there:
        // "inf", "-nan" or "abc" are no 0 dBm.
        if (!ContainsDigit(numberText) || !TextToDouble(numberText, &result))
            return true;
    }
    else
    {
        return true;
    }
    if (!std::isfinite(result))
        return true;
    value = result;
    return false;
}
