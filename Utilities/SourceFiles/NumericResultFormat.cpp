/*
 * Turns a measured value into text and unit for a readout in watts, dBm, dBuV, dB, percent or as a
 * plain number. SetPowerValue derives from the power the lowest dB levels and the smallest decimal
 * exponent worth showing; SetValue chooses the prefix and the decimals within that limit. Both
 * also look at the choice made before, so that a value close to a threshold does not flicker
 * between two forms. The Format methods read this state and change none of it, so resolution,
 * power and value have to be set first.
 */
#include "NumericResultFormat.h"

#include "FormatString.h"
#include "NumberText.h"
#include "UnitConversion.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double TINY = 1e-32;
// The readout's scale starts this far below the measured power.
constexpr double LEVEL_MARGIN_DB = 37;

// x/10 moved 0.5 away from zero, truncated, times 10: the multiple of 10
// nearest to x.
double RoundToTens(double x)
{
    // Example: -37 gives -3.7, then -4.2, truncated to -4, so -40.
    const double tens = x / 10;
    return std::trunc(tens < 0 ? tens - 0.5 : tens + 0.5) * 10;
}

double TenToThe(int exponent)
{
    return std::pow(10.0, exponent);
}

// A number in a printf form built from field width, decimals and the
// conversion letter ("f" or "e"), with "." as decimal point.
wxString FormatNumberText(double value, int width, int decimals, char conversion)
{
    wxString format = FormatString("%%%d.%d", width, decimals);
    format += conversion;
    wxString text = FormatString(format, value);
    NormalizeDecimalPoint(text);
    return text;
}
} // namespace

CNumericResultFormat::CNumericResultFormat() = default;

void CNumericResultFormat::SetValue(double value)
{
    m_value = value;
    // UpdateExponent compares with the exponent in use until now, so it is kept before a new one
    // is chosen.
    m_previousExponent = m_exponent;
    UpdateExponent();
    UpdateDecimals();
}

void CNumericResultFormat::SetPowerValue(double power)
{
    // A power that is not finite has no levels and no digits worth showing;
    // the readout keeps those of the last real one.
    if (!std::isfinite(power))
        return;
    // The lower bound keeps the argument of log10 above zero.
    m_power = std::fabs(power) < TINY ? TINY : std::fabs(power);
    // Watts to dBm, less the margin. Example: 0.001 W is 0 dBm, so the level is -37, rounded to
    // -40 dBm, and the dBW level is -70.
    const double level = 10 * std::log10(m_power) + 30 - LEVEL_MARGIN_DB;
    m_dbmLevel = RoundToTens(level);
    m_dbuvLevel = RoundToTens(level + DBM_TO_DBUV_OFFSET);
    // A level of 0 becomes -10. Example: 5 W is 36.99 dBm, which less the margin is -0.01 and
    // rounds to 0.
    if (std::fabs(m_dbmLevel) < 1e-12)
        m_dbmLevel = -10;
    if (std::fabs(m_dbuvLevel) < 1e-12)
        m_dbuvLevel = -10;
    m_dbwLevel = m_dbmLevel - 30;
    // Must come before UpdateExponent and UpdateDecimals, which both stop at this minimum.
    UpdateMinimumExponent();
    m_previousExponent = m_exponent;
    UpdateExponent();
    UpdateDecimals();
}

void CNumericResultFormat::SetResolution(int resolution)
{
    m_resolution = std::clamp(resolution, 1, 4);
    // The exponent and the decimals follow a new resolution only at the next SetValue or
    // SetPowerValue.
    UpdateMinimumExponent();
}

void CNumericResultFormat::UpdateMinimumExponent()
{
    const double resolution = std::max(m_resolution, 2);
    // The smallest decade shown lies a fixed distance below the power and moves down with a finer
    // resolution. Example: 1 W at resolution 3 gives a decade of -2 and a distance of 1.7, so the
    // minimum exponent is -1; at resolution 4 the distance is 2.7 and the minimum -2.
    const double powerDecade = std::log10(m_power * 0.01);
    const double distance = (resolution - 3.3) - powerDecade;
    if (distance >= 0)
        m_minimumExponent = -int(std::trunc(distance));
    else
        m_minimumExponent = int(std::trunc((4.3 - resolution) + powerDecade));
}

void CNumericResultFormat::UpdateExponent()
{
    const double magnitude = std::fabs(m_value);
    int exponent = 6;
    for (;;)
    {
        // Goes down from 10^6 in steps of three until the value reaches 0.2 of the unit; the
        // exponent already in use is held down to 0.18. Example: 0.19 W stays 0.19 W if the
        // exponent was 0, but coming from -3 it is shown as 190 mW, provided the minimum exponent
        // allows -3.
        if (exponent == m_previousExponent && magnitude >= 0.18 * TenToThe(exponent))
            break;
        if (magnitude >= 0.2 * TenToThe(exponent))
            break;
        if (exponent - 3 < m_minimumExponent)
            break;
        exponent -= 3;
        // The lowest exponent is thus -18, the last one that FormatEngineering has a prefix for.
        if (exponent < -15)
            break;
    }
    m_exponent = exponent;
}

int CNumericResultFormat::GetDecadePosition() const
{
    // Positions count decades from 10^-15. With exponent 0 a value of 0.5 has position 15, 5 has
    // 16 and 50 has 17.
    const int start = m_exponent + 15;
    const double mantissa = m_value / TenToThe(m_exponent);
    if (start < 0)
        return 0;
    // m_decadePosition still holds the former position here. A mantissa falling below 2 keeps the
    // higher position down to 1.8, and one falling below 20 keeps it down to 18.
    if (mantissa < 2)
        return m_decadePosition > start && mantissa >= 1.8 ? start + 1 : start;
    if (mantissa < 20)
        return m_decadePosition > start + 1 && mantissa >= 18 ? start + 2 : start + 1;
    return start + 2;
}

void CNumericResultFormat::UpdateDecimals()
{
    const int resolution = std::clamp(m_resolution, 2, 4);
    m_decadePosition = GetDecadePosition();
    // The remainder is the place within the group of three, so the digits stay about equal in
    // number. At resolution 3 and exponent 0: 0.5 gets 3 decimals, 5 gets 2 and 50 gets 1.
    int decimals = resolution - m_decadePosition % 3;
    m_lastDigitExponent = m_exponent - decimals;
    // No digit below the minimum exponent: exponent 0 with 3 decimals and a minimum of -1 leaves 1
    // decimal.
    if (m_lastDigitExponent < m_minimumExponent)
        decimals = m_exponent - m_minimumExponent;
    m_decimals = std::max(decimals, 0);
}

void CNumericResultFormat::FixNegativeZero(wxString& text)
{
    // The minus is replaced by a blank, so the text keeps its width.
    DropSignOfZero(text, true);
}

double CNumericResultFormat::GetLogInput() const
{
    // The logarithm of zero is not finite; a value that small is replaced by the power.
    const double magnitude = std::fabs(m_value);
    return magnitude <= 1e-20 ? m_power : magnitude;
}

wxString CNumericResultFormat::FormatAboveLevel(double level, double x) const
{
    // Texts stop one step of the last digit from the level, on the side towards zero. Example: at
    // resolution 3 the step is 0.01, so a level of -40 shows at least -39.99.
    const double step = TenToThe(1 - m_resolution);
    const double floor = level < 0 ? level + step : level - step;
    return FormatNumberText(std::max(floor, x), m_resolution + 4, m_resolution - 1, 'f');
}

void CNumericResultFormat::FormatWatt(wxString& text, wxString& unit)
{
    FormatEngineering(unit, m_exponent);
    unit += "W";
    // Divided by the same exponent that chose the prefix; the two must not differ.
    text = FormatNumberText(m_value / TenToThe(m_exponent), m_decimals + 5, m_decimals, 'f');
    FixNegativeZero(text);
}

void CNumericResultFormat::FormatDbm(wxString& text, wxString& unit)
{
    unit = "dBm";
    text = FormatAboveLevel(m_dbmLevel, 10 * std::log10(GetLogInput()) + 30);
    FixNegativeZero(text);
}

void CNumericResultFormat::FormatDbuv(wxString& text, wxString& unit)
{
    unit = "dBuV";
    text = FormatAboveLevel(m_dbuvLevel, 10 * std::log10(GetLogInput()) + 30 + DBM_TO_DBUV_OFFSET);
    FixNegativeZero(text);
}

void CNumericResultFormat::FormatDb(wxString& text, wxString& unit)
{
    unit = "dB";
    text = FormatNumberText(10 * std::log10(GetLogInput()), m_resolution + 4, m_resolution - 1, 'f');
    FixNegativeZero(text);
}

void CNumericResultFormat::FormatRatio(wxString& text, wxString& unit)
{
    unit = "%";
    if (std::fabs(m_value) >= 1000)
    {
        text = "---";
        return;
    }
    // Two decimals fewer than in watts: 4 become 2, 3 become 1, and fewer give none.
    const int decimals = m_decimals >= 3 ? m_decimals - 2 : 0;
    text = FormatNumberText(m_value, 7, decimals, 'f');
    FixNegativeZero(text);
}

void CNumericResultFormat::FormatNumber(wxString& text)
{
    // A value below the last decimal would show only zeros or a single rounded digit. Example:
    // 0.0005 at resolution 3 becomes 5.000e-04.
    const char conversion = std::fabs(m_value) < TenToThe(-m_resolution) ? 'e' : 'f';
    text = FormatNumberText(m_value, m_resolution + 5, m_resolution, conversion);
    FixNegativeZero(text);
}

void CNumericResultFormat::FormatEngineering(wxString& text, int exponent)
{
    static const char* const PREFIXES[] = {"T", "G", "M", "k", " ", "m", "u", "n", "p", "f", "a"};
    // Exponent 6 gives index 2, "M"; 0 gives index 4, a blank; -18 gives index 10, "a".
    const int index = 4 - exponent / 3;
    text = index < 0 || index > 10 ? "?" : PREFIXES[index];
}

double ResolutionStep(int resolution)
{
    // For 1 to 4 this equals the step in FormatAboveLevel, 10^(1 - resolution); any other
    // resolution counts as 3.
    switch (resolution)
    {
    case 1:
        return 1.0;
    case 2:
        return 0.1;
    case 4:
        return 0.001;
    default:
        return 0.01;
    }
}
