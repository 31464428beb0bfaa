/*
 * Shows seconds with a unit from s down to ps and reads such text back. FormatTime relies on
 * NormalizeTime for the mantissa and unit step, then corrects the step if rounding reaches 1000.
 * ParseTime wraps ReadTime and returns true on failure, with seconds set to 0.
 */
#include "UITimeValidation.h"

#include "ValueEntryText.h"

#include <cmath>

namespace
{
constexpr double SMALLEST_TIME = 1e-13;
}

CUITimeValidation::CUITimeValidation() : m_acceptedCharacters(MakeCharacterList(".,-0123456789 SsmnupMNUP"))
{
}

void CUITimeValidation::NormalizeTime(double value, double& mantissa, int& step)
{
    double magnitude = std::fabs(value);
    const double units = std::floor(magnitude / SMALLEST_TIME + 0.5);
    // For huge values the quotient overflows to infinity; they then keep their unrounded
    // magnitude.
    if (std::isfinite(units))
        magnitude = units * SMALLEST_TIME;
    step = 0;
    if (magnitude > SMALLEST_TIME)
    {
        // 2.5e-5 becomes 25 with step 2, shown as "25.000 us". Step can reach 4 at most, the last
        // entry of UNITS.
        while (magnitude < 1 && step <= 3)
        {
            magnitude *= 1000;
            ++step;
        }
    }
    mantissa = value < 0 ? -magnitude : magnitude;
}

void CUITimeValidation::FormatTime(double seconds, wxString& text)
{
    static const char* const UNITS[] = {"s", "ms", "us", "ns", "ps"};
    double mantissa = 0;
    int step = 0;
    NormalizeTime(seconds, mantissa, step);
    wxString shown;
    m_numberText.FormatFixed(shown, mantissa, -1, 3);
    // 0.9999996 s scales to 999.9996 ms and would show as "1000.000 ms", so it moves up to "1.000
    // s". At step 0 there is no larger unit.
    if (step >= 1 && std::fabs(m_numberText.ToDouble(shown) - 1000) < SMALLEST_TIME)
    {
        mantissa /= 1000;
        --step;
    }
    m_numberText.FormatFixed(text, mantissa, -1, 3);
    text << " " << UNITS[step];
}

SEntryReading CUITimeValidation::ReadTime(const wxString& text)
{
    wxString numberText;
    wxString unit;
    SplitNumberAndUnit(text, numberText, unit);
    unit.Trim(true).Trim(false);
    if (unit.empty())
        unit = "s";

    double factor = 1;
    // Case is ignored and a single "m" means milliseconds, not minutes.
    if (unit.IsSameAs("s", false) || unit.IsSameAs("sec", false))
        factor = 1;
    else if (unit.IsSameAs("ms", false) || unit.IsSameAs("m", false))
        factor = 1e-3;
    else if (unit.IsSameAs("us", false) || unit.IsSameAs("u", false))
        factor = 1e-6;
    else if (unit.IsSameAs("ns", false) || unit.IsSameAs("n", false))
        factor = 1e-9;
    else if (unit.IsSameAs("ps", false) || unit.IsSameAs("p", false))
        factor = 1e-12;
    else
        return SEntryReading::NotANumber();
    return ScaleEntry(ReadEntryNumber(numberText), factor);
}

bool CUITimeValidation::ParseTime(const wxString& text, double& seconds)
{
    const SEntryReading reading = ReadTime(text);
    seconds = reading.IsNumber() ? reading.Value : 0.0;
    return !reading.IsNumber();
}
