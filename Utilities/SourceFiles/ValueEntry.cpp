#include "ValueEntry.h"

#include "NumberText.h"
#include "UIPowerValidation.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace
{
bool IsDigit(wxUniChar character)
{
    return character >= '0' && character <= '9';
}

wxString Trimmed(const wxString& text)
{
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    return trimmed;
}

// A value read from digits that were not all zero: beyond the double's range
// it is an overflow, below its smallest normal magnitude an underflow.
SEntryReading Classify(double value, bool negative, bool nonZeroDigits)
{
    if (!std::isfinite(value))
        return {EEntryKind::Overflow, negative ? -HUGE_VAL : HUGE_VAL};
    if (nonZeroDigits && std::fabs(value) < DBL_MIN)
        return {EEntryKind::Underflow, 0.0};
    // "-0" is 0.
    return SEntryReading::Number(value == 0.0 ? 0.0 : value);
}
} // namespace

SEntryReading ReadEntryNumber(const wxString& text, bool allowExponent)
{
    const wxString trimmed = Trimmed(text);
    const size_t length = trimmed.length();
    std::string number;
    size_t at = 0;
    bool negative = false;
    if (at < length && (trimmed[at] == '+' || trimmed[at] == '-'))
    {
        negative = trimmed[at] == '-';
        number += static_cast<char>(trimmed[at].GetValue());
        ++at;
    }
    bool digits = false;
    bool nonZeroDigits = false;
    bool separator = false;
    for (; at < length; ++at)
    {
        const wxUniChar character = trimmed[at];
        if (IsDigit(character))
        {
            digits = true;
            nonZeroDigits = nonZeroDigits || character != '0';
            number += static_cast<char>(character.GetValue());
        }
        else if ((character == '.' || character == ',') && !separator)
        {
            separator = true;
            number += '.';
        }
        else
        {
            break;
        }
    }
    if (!digits)
        return SEntryReading::NotANumber();
    if (allowExponent && at < length && (trimmed[at] == 'e' || trimmed[at] == 'E'))
    {
        number += 'e';
        ++at;
        if (at < length && (trimmed[at] == '+' || trimmed[at] == '-'))
            number += static_cast<char>(trimmed[at++].GetValue());
        bool exponentDigits = false;
        for (; at < length && IsDigit(trimmed[at]); ++at)
        {
            exponentDigits = true;
            number += static_cast<char>(trimmed[at].GetValue());
        }
        if (!exponentDigits)
            return SEntryReading::NotANumber();
    }
    if (at != length)
        return SEntryReading::NotANumber();
    return Classify(ReadCNumber(number.c_str()), negative, nonZeroDigits);
}

SEntryReading ReadEntryWholeNumber(const wxString& text)
{
    const wxString trimmed = Trimmed(text);
    size_t at = trimmed.StartsWith("-") || trimmed.StartsWith("+") ? 1 : 0;
    if (at == trimmed.length())
        return SEntryReading::NotANumber();
    for (size_t i = at; i < trimmed.length(); ++i)
    {
        if (!IsDigit(trimmed[i]))
            return SEntryReading::NotANumber();
    }
    const std::string narrow = trimmed.ToStdString();
    errno = 0;
    const long value = std::strtol(narrow.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return {EEntryKind::Overflow, value < 0 ? -HUGE_VAL : HUGE_VAL};
    return SEntryReading::Number(static_cast<double>(value));
}

SEntryReading ScaleEntry(const SEntryReading& reading, double factor)
{
    if (!reading.IsNumber() || reading.Value == 0.0)
        return reading;
    return Classify(reading.Value * factor, reading.Value < 0, true);
}

double LimitEntryToRange(double value, double minimum, double maximum)
{
    if (value > maximum)
        value = maximum;
    if (value < minimum)
        value = minimum;
    return value;
}

bool EntryValueToTake(const SEntryReading& reading, double minimum, double maximum, double& value)
{
    switch (reading.Kind)
    {
    case EEntryKind::Number:
        value = reading.Value;
        return true;
    case EEntryKind::Underflow:
        value = minimum;
        return true;
    case EEntryKind::Overflow:
        value = reading.Value < 0 ? minimum : maximum;
        return true;
    case EEntryKind::NotANumber:
        break;
    }
    return false;
}

double TakeEntry(const SEntryReading& reading, double lastAccepted, double minimum, double maximum)
{
    double value = 0.0;
    if (!EntryValueToTake(reading, minimum, maximum, value))
        return lastAccepted;
    return LimitEntryToRange(value, minimum, maximum);
}

SEntryReading ReadFeedConstant(const wxString& text)
{
    return CUIPowerValidation().ReadPower(wxS("Watt, 1"), text);
}

bool IsFeedConstantInRange(double watts)
{
    return watts >= 1e-15 && watts <= 1000.0;
}

wxString FeedConstantText(double watts)
{
    return FormattedWithPoint(wxS("%g"), watts);
}

bool EnteredFeedConstant(const wxString& text, wxString& stored)
{
    const SEntryReading constant = ReadFeedConstant(text);
    if (!constant.IsNumber() || !IsFeedConstantInRange(constant.Value))
        return false;
    stored = FeedConstantText(constant.Value);
    return true;
}

wxString NormalizedFeedText(const wxString& text)
{
    const SEntryReading constant = ReadFeedConstant(text);
    return constant.IsNumber() ? FeedConstantText(constant.Value) : text;
}
