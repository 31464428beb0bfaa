/*
 * Formats, converts and reads values in watts, logarithmic units, plain ratios and percent
 * deviations. FormatValue derives a printf format from the resolution and hands the value to one
 * formatter per kind of unit; these share ScaleToPrefix, whose step counts factors of 1000
 * downwards, so 1 is milli and -1 is kilo. For reading, SplitValueText cuts the text into number,
 * exponent and unit, and ReadValue, ParseUnitText and NormalizeNumberText build on it. Living
 * formatters share one character list, counted under a lock.
 */
#include "UIValueFormatter.h"

#include "FormatString.h"
#include "UnitConversion.h"
#include "UnitTexts.h"
#include "ValueEntryText.h"

#include <wx/thread.h>

#include <atomic>
#include <cmath>
#include <memory>

namespace
{
// Shared by every formatter; see the class comment.
wxCriticalSection g_formatterLock;
// Number of living formatters, changed only under the lock. The first one creates the character
// list and the last one frees it.
int g_referenceCount = 0;
// Set exactly while at least one formatter lives; ConvertUnit reads it
// without the lock.
std::atomic<bool> g_formatterPresent{false};
std::unique_ptr<wxArrayString> g_acceptedCharacters;

// "M" and "m" appear twice: the list has always had 43 entries.
const char* const ACCEPTED_CHARACTERS = "0123456789.,- %DdBbMmWweEgGKkUuMmPpFfIiNnVv";

// Serves both as the grain for rounding magnitudes and as the tolerance when a shown number is
// compared with 1000.
constexpr double FORMATTER_TINY = 1e-32;
// Below this a resolution cannot be shown (2^-52).
constexpr double SMALLEST_RESOLUTION = 2.220446049250313e-16;
constexpr long LARGEST_EXPONENT = 99;

bool IsAnyCase(const wxString& text, const wxString& expected)
{
    return text.IsSameAs(expected, false);
}

// The factor of a typed unit into the base unit; false for an unknown unit.
bool GetTypedUnitFactor(const wxString& unit, double& factor)
{
    if (GetPrefixedWattFactor(unit, factor))
        return true;
    // Units without a prefix leave the number as typed; a logarithmic value is not converted here.
    factor = 1;
    return IsAnyCase(unit, "dBm") || IsAnyCase(unit, "dBuV") || IsAnyCase(unit, "dB") || unit == "1" ||
           IsAnyCase(unit, UNIT_DELTA_PERCENT);
}

// Reads an exponent text as a base-10 integer; 0 when it holds no number.
// False for digits too many for the reader: such an exponent is refused,
// never read as 0.
bool ReadExponent(const wxString& text, long& exponent)
{
    exponent = 0;
    if (text.ToLong(&exponent, 10))
        return true;
    // The failed read may have left a value behind, so it is cleared again.
    exponent = 0;
    const size_t digitsFrom = text.StartsWith(wxS("-")) || text.StartsWith(wxS("+")) ? 1 : 0;
    // An empty text or a lone sign has no digits and counts as exponent 0, while a run of digits
    // that failed above is too long and gives false.
    bool digits = text.length() > digitsFrom;
    for (size_t i = digitsFrom; i < text.length() && digits; ++i)
        digits = text[i] >= '0' && text[i] <= '9';
    return !digits;
}
} // namespace

// step must lie between -3 (GW) and 5 (fW), as the index is not checked; step 0 is "W" at index 3.
const char* PrefixedWattUnit(int step)
{
    static const char* const UNITS[] = {"GW", "MW", "KW", "W", "mW", "uW", "nW", "pW", "fW"};
    return UNITS[step + 3];
}

CUIValueFormatter::CUIValueFormatter()
{
    wxCriticalSectionLocker locker(g_formatterLock);
    if (g_referenceCount == 0)
    {
        // The list is built before the flag is raised, both under the lock.
        g_acceptedCharacters = std::make_unique<wxArrayString>(MakeCharacterList(ACCEPTED_CHARACTERS));
        g_formatterPresent = true;
    }
    ++g_referenceCount;
}

// Delegating to the default constructor makes the copy count its own reference, which its
// destructor later gives back.
CUIValueFormatter::CUIValueFormatter(const CUIValueFormatter& other) : CUIValueFormatter()
{
    m_numberText = other.m_numberText;
}

CUIValueFormatter::~CUIValueFormatter()
{
    wxCriticalSectionLocker locker(g_formatterLock);
    // The last formatter lowers the flag before it frees the list.
    if (g_referenceCount == 1)
    {
        g_formatterPresent = false;
        g_acceptedCharacters.reset();
    }
    --g_referenceCount;
}

const wxArrayString& CUIValueFormatter::GetAcceptedCharacters() const
{
    // This object holds a reference, so the list exists and does not change.
    return *g_acceptedCharacters;
}

void CUIValueFormatter::GetResolutionFormat(wxString& format, double resolution)
{
    wxCriticalSectionLocker locker(g_formatterLock);
    const double magnitude = std::fabs(resolution);
    // A resolution of 0.01 gives 2 decimals and "%.2f". The fixed 25 for tiny resolutions also
    // avoids the logarithm of zero, which is infinite.
    const int decimals = magnitude < 1e-25 ? 25 : int(std::floor(std::fabs(std::log10(magnitude))));
    format = FormatString("%%.%df", decimals);
    NormalizeDecimalPoint(format);
}

double CUIValueFormatter::RoundToResolution(double value, double resolution)
{
    double magnitude = std::fabs(resolution);
    // A resolution of practically zero rounds to whole numbers.
    if (magnitude < 1e-25)
        magnitude = 1;
    // Only the power of ten of the resolution counts: 0.02 gives a step of 0.01, and 1.237 becomes
    // 1.24. Halves go upwards, so -2.5 rounds to -2 with a step of 1.
    const double step = std::pow(10.0, std::floor(std::log10(magnitude)));
    return std::floor(value / step + 0.5) * step;
}

void CUIValueFormatter::ScaleToPrefix(double value, double& mantissa, int& step)
{
    double magnitude = std::fabs(value);
    // Rounding to a multiple of 1e-32 only matters for tiny values; for huge
    // ones the quotient would overflow and the value would turn infinite.
    const double units = std::floor(magnitude / FORMATTER_TINY + 0.5);
    if (std::isfinite(units))
        magnitude = units * FORMATTER_TINY;
    step = 0;
    if (magnitude > FORMATTER_TINY)
    {
        if (magnitude < 1)
        {
            do
            {
                // Below femto there is no unit, so the mantissa may stay under 1: 1e-17 ends as
                // 0.01 with step 5.
                if (step >= 5)
                    break;
                magnitude *= 1000;
                ++step;
            } while (magnitude < 1);
        }
        else
        {
            // Exactly 1000 is not scaled down, which is why callers check for a shown 1000
            // afterwards. At giga the loop stops, whatever the size.
            while (magnitude > 1000 && step > -3)
            {
                magnitude /= 1000;
                --step;
            }
        }
    }
    mantissa = value < 0 ? -magnitude : magnitude;
}

int CUIValueFormatter::AdjustPrefixForResolution(double mantissa, int step)
{
    if (step < -3 || step > 5)
        return 0;
    if (step == -3 || std::fabs(mantissa) <= FORMATTER_TINY)
        return step;
    // For positive mantissas the larger unit is chosen when the integer part is a nonzero multiple
    // of ten: 20.4 moves up one prefix, while 25 and 7 stay.
    const double tens = std::trunc(mantissa / 10);
    if (tens == 0)
        return step;
    if (std::trunc(mantissa) > 10 * tens)
        return step;
    // Only the step changes here; the caller has to multiply the mantissa by 0.001 to match.
    return step - 1;
}

void CUIValueFormatter::AppendExponent(wxString& text, int step)
{
    // Steps run downwards, hence the minus sign: step -2 becomes exponent 6.
    text += FormatString("%d", -3 * step);
}

void CUIValueFormatter::ExtractNumberText(const wxString& text, wxString& number, size_t& consumed)
{
    number = ExtractLeadingNumber(text, consumed);
}

void CUIValueFormatter::SplitMantissa(const wxString& text, wxString& mantissa, size_t& position)
{
    int found = text.Find('e');
    if (found == wxNOT_FOUND)
        found = text.Find('E');
    // Without an exponent letter the position is the text length and the mantissa is the whole
    // text.
    position = found == wxNOT_FOUND ? text.length() : size_t(found);
    mantissa = text.Left(position);
}

CUIValueFormatter::SValueParts CUIValueFormatter::SplitValueText(const wxString& text)
{
    SValueParts parts;
    size_t consumed = 0;
    if (text.Find('e') != wxNOT_FOUND)
    {
        size_t position = 0;
        SplitMantissa(text, parts.number, position);
        // In "2.5e3" the number is "2.5" and the exponent is read from "3". What follows the
        // exponent is the unit, so consumed counts from behind the letter.
        const wxString afterE = text.Mid(position + 1);
        wxString exponentText;
        ExtractNumberText(afterE, exponentText, consumed);
        parts.hasExponent = true;
        parts.exponentReadable = ReadExponent(exponentText, parts.exponent);
        parts.exponentText = exponentText;
        parts.unit = afterE.Mid(consumed);
    }
    else
    {
        ExtractNumberText(text, parts.number, consumed);
        parts.unit = text.Mid(consumed);
    }
    return parts;
}

// Gives the number as the reader will see it: 999.9996 with "%.3f" comes back as 1000. Checks on
// the raw mantissa would miss that.
double CUIValueFormatter::ReadBackFormatted(const wxString& format, double mantissa)
{
    wxString text = FormatString(format, mantissa);
    NormalizeDecimalPoint(text);
    return m_numberText.ToDouble(text);
}

void CUIValueFormatter::FormatValue(const wxString& unit, double value, wxString& text, double resolution,
                                    bool round)
{
    // A resolution that is not finite gives no number of decimals either.
    if (std::fabs(resolution) <= SMALLEST_RESOLUTION || !std::isfinite(resolution))
    {
        text = "RESOL? ";
        return;
    }
    text.clear();
    // Rounding comes first, so that prefix and layout are chosen for the rounded value.
    if (round)
        value = RoundToResolution(value, resolution);
    wxString format;
    GetResolutionFormat(format, resolution);

    // These comparisons are exact, and a unit that matches none leaves the text empty.
    if (unit == "W")
        FormatPowerValue(value, text, resolution, round, format);
    else if (unit == "dBm" || unit == "dBuV" || unit == "dB")
        FormatLogValue(unit, value, text, format);
    else if (unit == "1")
        FormatRatioValue(value, text, format);
    else if (unit == UNIT_DELTA_PERCENT)
        FormatPercentDeviation(value, text, format);
    DropSignOfZero(text);
}

void CUIValueFormatter::FormatPowerValue(double value, wxString& text, double resolution, bool round,
                                         wxString format)
{
    double mantissa = 0;
    int step = 0;
    ScaleToPrefix(value, mantissa, step);
    // The limit on step leaves room for one more prefix, so that it never goes below -3.
    if (std::fabs(ReadBackFormatted(format, mantissa)) > 1000 && step >= -2)
    {
        --step;
        mantissa *= 0.001;
    }
    if (round)
    {
        // The resolution is given in watts but the format applies to the shown unit, so it is
        // scaled along: 1e-8 W is 0.01 uW and asks for two decimals.
        const int adjustedStep = AdjustPrefixForResolution(mantissa, step);
        if (adjustedStep != step)
            mantissa *= 0.001;
        double factor = 1;
        if (adjustedStep == 2)
            factor = 1e6;
        else if (adjustedStep > 0)
            factor = std::pow(1000.0, adjustedStep);
        GetResolutionFormat(format, resolution * factor);
        step = adjustedStep;
    }
    text = FormatString(format, mantissa);
    NormalizeDecimalPoint(text);
    text << " " << PrefixedWattUnit(step);
}

void CUIValueFormatter::FormatLogValue(const wxString& unit, double value, wxString& text,
                                       const wxString& format)
{
    // Below these limits the value is shown as minus infinity. NaN fails the comparisons that
    // follow as well and leaves the text empty.
    const double lowerLimit = unit == "dBuV" ? -93 : -300;
    if (value < lowerLimit)
    {
        text = "-INF " + unit;
    }
    else if (value < 1000)
    {
        text = FormatString(format, value);
        NormalizeDecimalPoint(text);
        text << " " << unit;
    }
    else if (value >= 1000)
    {
        // From 1000 on an exponent replaces the prefix: 1500 dBm is written as "1.5e3 dBm".
        double mantissa = 0;
        int step = 0;
        ScaleToPrefix(value, mantissa, step);
        // A value of exactly 1000 comes back unscaled with step 0 and turns into 1 with step -1,
        // shown as "1.0e3".
        if (std::fabs(ReadBackFormatted(format, mantissa) - 1000) < FORMATTER_TINY)
        {
            --step;
            mantissa /= 1000;
        }
        m_numberText.FormatFixed(text, mantissa, -1, 1);
        text << "e";
        AppendExponent(text, step);
        text << " " << unit;
    }
}

void CUIValueFormatter::FormatRatioValue(double value, wxString& text, const wxString& format)
{
    // Magnitudes from about 0.1 to 10 are written plainly, the rest with an exponent: 0.05 becomes
    // "50.0e-3". Zero takes the exponent form too, as "0.0e0".
    const bool fixedForm = (value >= -10 && value < -0.1) || (value >= 0.1 && value < 10);
    const bool exponentForm = value < -10 || (value >= -0.1 && value < 0.1) || value >= 10;
    if (fixedForm)
    {
        text = FormatString(format, value);
        NormalizeDecimalPoint(text);
    }
    else if (exponentForm)
    {
        double mantissa = 0;
        int step = 0;
        ScaleToPrefix(value, mantissa, step);
        double shown = ReadBackFormatted(format, mantissa);
        // An infinite value would never drop below 1000.
        while (std::isfinite(shown) && (shown > 1000 || shown < -1000))
        {
            // ScaleToPrefix stops at step -3, but an exponent has no such end. 5e15 arrives as 5e6
            // and needs two more rounds, to 5 with step -5, shown as "5.0e15".
            shown /= 1000;
            --step;
        }
        if (std::fabs(shown - 1000) < FORMATTER_TINY)
        {
            --step;
            shown /= 1000;
        }
        m_numberText.FormatFixed(text, shown, -1, 1);
        text << "e";
        AppendExponent(text, step);
    }
}

void CUIValueFormatter::FormatPercentDeviation(double value, wxString& text, const wxString& format)
{
    // Both limits belong to the plain form; above it 2500 is written as "2.5e3 %".
    if (value >= -1000 && value <= 1000)
    {
        text = FormatString(format, value);
        NormalizeDecimalPoint(text);
        text << " " << UNIT_DELTA_PERCENT;
    }
    else if (value < -1000 || value > 1000)
    {
        double mantissa = 0;
        int step = 0;
        ScaleToPrefix(value, mantissa, step);
        double shown = ReadBackFormatted(format, mantissa);
        while (std::isfinite(shown) && shown > 1000)
        {
            shown /= 1000;
            --step;
        }
        if (std::fabs(shown - 1000) < FORMATTER_TINY)
        {
            shown /= 1000;
            --step;
        }
        m_numberText.FormatFixed(text, shown, -1, 1);
        text << "e";
        AppendExponent(text, step);
        // The exponent form ends in a plain "%".
        text << " %";
    }
}

void CUIValueFormatter::FormatValueMilli(const wxString& unit, double value, wxString& text)
{
    FormatValue(unit, value, text, 0.001, false);
}

void CUIValueFormatter::FormatValueResolution(const wxString& unit, double value, wxString& text,
                                              double resolution)
{
    FormatValue(unit, value, text, resolution, false);
}

// Removes trailing zeros from the three decimals but keeps one digit after the point: "2.500 mW"
// becomes "2.5 mW" and "3.000 W" becomes "3.0 W".
void CUIValueFormatter::FormatValueTrimmed(const wxString& unit, double value, wxString& text)
{
    FormatValueMilli(unit, value, text);
    // The last blank separates number and unit. Text without a blank, such as a ratio, gives an
    // empty number and stays as it is.
    const int blank = text.Find(' ', true);
    wxString number = blank == wxNOT_FOUND ? wxString() : text.Left(blank);
    const wxString unitPart = blank == wxNOT_FOUND ? text : text.Mid(blank + 1);
    // Without a decimal point the zeros belong to the whole number and must not be cut; "-INF dBm"
    // also leaves here.
    if (number.Find('.') == wxNOT_FOUND)
        return;
    while (!number.empty() && (number.Last() == '0' || number.Last() == ' '))
        number.RemoveLast();
    if (!number.empty() && number.Last() == '.')
        number += "0";
    text = number + " " + unitPart;
}

// The target unit must match exactly, while the case of the source unit is ignored. A source with
// no conversion to a known target returns the value unchanged, and an unknown target gives 0.
double CUIValueFormatter::ConvertUnit(const wxString& targetUnit, const wxString& sourceUnit, double value)
{
    if (!g_formatterPresent)
        return value;
    if (targetUnit == "W")
    {
        if (IsAnyCase(sourceUnit, "dBm"))
            return ConvertDbmToWatt(value);
        if (IsAnyCase(sourceUnit, "dBuV"))
            return ConvertDbuvToWatt(value);
        return value;
    }
    if (targetUnit == "dBm")
    {
        if (IsAnyCase(sourceUnit, "W"))
            return ConvertWattToDbm(value);
        if (IsAnyCase(sourceUnit, "dBuV"))
            return ConvertDbuvToDbm(value);
        return value;
    }
    if (targetUnit == "dBuV")
    {
        if (IsAnyCase(sourceUnit, "W"))
            return ConvertWattToDbuv(value);
        if (IsAnyCase(sourceUnit, "dBm"))
            return ConvertDbmToDbuv(value);
        return value;
    }
    // Watts are treated as a linear quantity here, while a value in another unit passes through
    // unchanged.
    if (targetUnit == "dB")
        return IsAnyCase(sourceUnit, "W") ? ConvertLinearToDb(value) : value;
    if (targetUnit == "1" || targetUnit == UNIT_DELTA_PERCENT)
        return value;
    return 0;
}

SEntryReading CUIValueFormatter::ReadValue(const wxString& text)
{
    SValueParts parts = SplitValueText(TrimAndNormalizeDecimalPoint(text));
    // A bare number is read as a plain ratio, with factor 1.
    if (parts.unit.empty())
        parts.unit = "1";
    double factor = 1;
    if (!GetTypedUnitFactor(parts.unit, factor))
        return SEntryReading::NotANumber();

    SEntryReading reading = ReadEntryNumber(parts.number, false);
    if (parts.hasExponent && reading.IsNumber())
    {
        // The exponent is read again from its text, because this result tells an overflow apart
        // from text that is no number.
        const SEntryReading exponent = ReadEntryWholeNumber(parts.exponentText);
        if (exponent.Kind == EEntryKind::NotANumber)
            return SEntryReading::NotANumber();
        // Zero stays zero for whatever exponent was read, so "0e500" is not an overflow.
        if (reading.Value == 0.0)
            return reading;
        // Beyond e99 a number is too large for any field.
        if (exponent.Value > LARGEST_EXPONENT)
            return {EEntryKind::Overflow, reading.Value < 0 ? -HUGE_VAL : HUGE_VAL};
        // Large positive exponents have left above, so an overflow here lies far below zero and
        // the number shrinks to nothing.
        if (exponent.Kind == EEntryKind::Overflow)
            return {EEntryKind::Underflow, 0.0};
        // The exponent is applied before the unit factor: "2e-3" is 0.002, which is then scaled by
        // the unit.
        reading = ScaleEntry(reading, std::pow(10.0, exponent.Value));
    }
    return ScaleEntry(reading, factor);
}

bool CUIValueFormatter::ParseValue(const wxString& text, double& value)
{
    const SEntryReading reading = ReadValue(text);
    value = reading.IsNumber() ? reading.Value : 0.0;
    return !reading.IsNumber();
}

// Returns true when the typed unit does not fit the expected one. Empty text also gives true and
// leaves unit untouched.
bool CUIValueFormatter::ParseUnitText(const wxString& expectedUnit, const wxString& text, wxString& unit)
{
    if (text.empty())
        return true;
    const SValueParts parts = SplitValueText(TrimAndNormalizeDecimalPoint(text));
    // Ratios and percent deviations accept whatever unit was typed and report the expected one.
    if (IsAnyCase(expectedUnit, "1"))
    {
        unit = "1";
        return false;
    }
    if (IsAnyCase(expectedUnit, UNIT_DELTA_PERCENT))
    {
        unit = UNIT_DELTA_PERCENT;
        return false;
    }
    // The typed unit is handed back even when the check below fails.
    unit = parts.unit;
    if (IsAnyCase(expectedUnit, "W"))
    {
        double factor = 1;
        return !GetPrefixedWattFactor(parts.unit, factor);
    }
    return !IsAnyCase(parts.unit, expectedUnit);
}

bool CUIValueFormatter::NormalizeNumberText(const wxString& text, wxString& number, wxString& unit)
{
    wxCriticalSectionLocker locker(g_formatterLock);
    // "-INF" has to be tested first, because "INF" is part of it. Either one drops the unit.
    if (text.Contains("-INF"))
    {
        number = "-INF";
        unit.clear();
        return false;
    }
    if (text.Contains("INF"))
    {
        number = "INF";
        unit.clear();
        return false;
    }
    if (text.empty())
    {
        number.clear();
        unit.clear();
        return true;
    }
    const wxString normalized = TrimAndNormalizeDecimalPoint(text);
    const SValueParts parts = SplitValueText(normalized);
    // A readable exponent is written anew in plain decimal form, so "2.5e03" becomes "2.5e3".
    number = parts.number;
    // An exponent too long to read stays as typed, so that reading the
    // text refuses it.
    if (parts.hasExponent)
        number << "e" << (parts.exponentReadable ? FormatString("%ld", parts.exponent) : parts.exponentText);
    unit = parts.unit;
    return false;
}
