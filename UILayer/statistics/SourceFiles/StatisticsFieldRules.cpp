/*
 * Keeps typed scale settings within their limits and converts between entry texts and numbers. The
 * clamps share one idea: a range of ten divisions from its start must end at or below the top. The
 * strip and the dialog have their own variants, which differ in the order and number of their
 * bounds.
 */
#include "StatisticsFieldRules.h"

#include "StatisticWindowEntities.h"
#include "ValueEntryText.h"

#include <algorithm>
#include <cmath>

namespace HvZOR
{
namespace
{
constexpr double Divisions = StatisticsDivisions;
constexpr double FinestPerDivision = StatisticsFinestPerDivision;
} // namespace

double ClampYStart(double start, double perDivision, double top)
{
    // Start 95 with 1 per division would end at 105; for a top of 100 the start moves to 90.
    if (start + Divisions * perDivision > top)
        return top - Divisions * perDivision;
    if (start >= top)
        return top;
    return std::max(start, 0.0);
}

double ClampStripPerDivision(double value, double minimum, double top, double upper)
{
    // Here the start stays and the spread gives way: from 20 with 10 per division and a top of
    // 100, it becomes 8.
    if (minimum + Divisions * value > top)
        return (top - minimum) / Divisions;
    if (value >= upper)
        return upper;
    return std::max(value, FinestPerDivision);
}

double ClampDialogMinimum(double value, double perDivision, double top, double highest)
{
    if (value + Divisions * perDivision > top)
        return top - Divisions * perDivision;
    // The start has its own upper bound, highest, besides the one that comes from the range.
    return std::min(std::max(value, 0.0), highest);
}

double ClampDialogPerDivision(double value, double minimum, double top, double upper)
{
    if (minimum + Divisions * value > top)
        return (top - minimum) / Divisions;
    return std::min(std::max(value, FinestPerDivision), upper);
}

int ClampHorizontalResolution(double value)
{
    // The negation sends NaN to the minimum. Both bounds are tested before the cast, because
    // converting a double outside the range of int is undefined.
    if (!(value >= StatisticsMinPoints))
        return StatisticsMinPoints;
    // Fractions are cut off, so anything below the maximum plus one still ends at the maximum.
    if (value >= StatisticsMaxPoints + 1)
        return StatisticsMaxPoints;
    return static_cast<int>(value);
}

int ClampReferenceDivision(int division, int first, int last)
{
    return division < first ? first : std::min(division, last);
}

// The text is rounded and loses the sign: 4999 stays 4999, 12345 becomes "12 k" and 1e8 becomes
// "100 M".
wxString FormatTotalSamples(double count)
{
    const double a = std::fabs(count);
    if (a < 5000.0)
        return wxString::Format(wxS("%.0f"), a);
    if (a < 5000000.0)
        return wxString::Format(wxS("%.0f k"), a * 0.001);
    return wxString::Format(wxS("%.0f M"), a * 0.000001);
}

// The first use of a name is not marked, only later ones: A, B, A, None marks the third. Empty
// names and "None" may repeat.
std::array<bool, 4> FindDuplicateChannels(const std::array<wxString, 4>& names)
{
    std::array<bool, 4> repeated = {false, false, false, false};
    auto named = [](const wxString& name) { return !name.empty() && name != wxS("None"); };
    for (size_t k = 0; k + 1 < names.size(); ++k)
    {
        if (!named(names[k]))
            continue;
        for (size_t i = k + 1; i < names.size(); ++i)
            if (named(names[i]) && names[i] == names[k])
                repeated[i] = true;
    }
    return repeated;
}

int CountPercentSigns(const wxString& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), wxUniChar('%')));
}

SEntryReading ReadPercentEntry(const wxString& text)
{
    if (CountPercentSigns(text) >= 2)
        return SEntryReading::NotANumber();
    wxString number = TrimAndNormalizeDecimalPoint(text);
    // One percent sign at the end is dropped; one elsewhere stays in the text for ReadEntryNumber
    // to judge.
    if (number.EndsWith(wxS("%")))
        number.RemoveLast();
    return ReadEntryNumber(number);
}
} // namespace HvZOR
