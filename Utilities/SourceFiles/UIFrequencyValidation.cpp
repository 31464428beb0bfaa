/*
 * Turns hertz into text with a KHz, MHz or GHz unit and reads such text back. NormalizeFrequency
 * supplies the mantissa and unit step for FormatFrequency, while ReadFrequency does the reading
 * for ParseFrequency, which returns true on failure.
 */
#include "UIFrequencyValidation.h"

#include "ValueEntryText.h"

#include <cmath>

CUIFrequencyValidation::CUIFrequencyValidation()
    : m_acceptedCharacters(MakeCharacterList("., 0123456789HhZzGgKkMm"))
{
}

int CUIFrequencyValidation::NormalizeFrequency(double hertz, double& mantissa, int& step)
{
    step = 0;
    // Written as a negated range test so that NaN is refused as well.
    if (!(hertz >= 1 && hertz <= 1e12))
    {
        mantissa = 0;
        return 1;
    }
    // Rounds to the nearest 0.001 Hz before a unit is chosen.
    double magnitude = std::floor(std::fabs(hertz) / 0.001 + 0.5) * 0.001;
    if (magnitude > 0.001)
    {
        // 2500000 becomes 2.5 with step 2. The limit of 3 keeps step inside the UNITS table, so
        // 1e12 stays 1000 GHz.
        while (magnitude >= 1000 && step < 3)
        {
            magnitude *= 0.001;
            ++step;
        }
    }
    mantissa = hertz < 0 ? -magnitude : magnitude;
    return 0;
}

bool CUIFrequencyValidation::FormatFrequency(double hertz, wxString& text)
{
    static const char* const UNITS[] = {"KHz", "KHz", "MHz", "GHz"};
    double mantissa = 0;
    int step = 0;
    // Out of range gives mantissa 0, shown as "0.000 KHz".
    NormalizeFrequency(hertz, mantissa, step);
    // Step 0 means plain hertz, which has no unit text of its own: 500 Hz is shown as "0.500 KHz".
    if (step == 0)
        mantissa /= 1000;
    m_numberText.FormatFixed(text, mantissa, -1, 3);
    text << " " << UNITS[step];
    return false;
}

SEntryReading CUIFrequencyValidation::ReadFrequency(const wxString& text)
{
    wxString numberText;
    wxString unit;
    SplitNumberAndUnit(text, numberText, unit);
    unit.Trim(true).Trim(false);

    // Case is ignored, so a single "m" means mega here. A number without a unit is taken as hertz.
    double factor = 1;
    if (unit.IsSameAs("khz", false) || unit.IsSameAs("k", false))
        factor = 1e3;
    else if (unit.IsSameAs("mhz", false) || unit.IsSameAs("m", false))
        factor = 1e6;
    else if (unit.IsSameAs("ghz", false) || unit.IsSameAs("g", false))
        factor = 1e9;
    else if (unit.IsSameAs("hz", false) || unit.empty())
        factor = 1;
    else
        return SEntryReading::NotANumber();
    return ScaleEntry(ReadEntryNumber(numberText), factor);
}

bool CUIFrequencyValidation::ParseFrequency(const wxString& text, double& hertz)
{
    const SEntryReading reading = ReadFrequency(text);
    hertz = reading.IsNumber() ? reading.Value : 0.0;
    return !reading.IsNumber();
}
