// The rules of the math dialog's feeds (CMathFeedRules).
#include "UIContinuousNumericalMathDlg.h"

#include "NumberText.h"

#include <cmath>

namespace
{
const wxChar* const CONSTANT_MODE = wxS("Watt, 1");
} // namespace

wxString CMathFeedRules::StoredFeedText(const wxString& text)
{
    if (text == NoneText || IsFeedName(text) ||
        (text.StartsWith(MeasPrefixText()) && text.length() == 6 && text[5] >= '1' && text[5] <= '4'))
        return text;
    double value = 0.0;
    if (m_power.ParsePower(CONSTANT_MODE, text, value) || !std::isfinite(value))
        value = 0.0;
    // "%g" with a point, whatever the locale.
    wxString stored = wxString::Format(wxS("%g"), value);
    stored.Replace(wxS(","), wxS("."));
    return stored;
}

wxString CMathFeedRules::DisplayedFeedText(const wxString& stored)
{
    if (stored == NoneText || stored.StartsWith(MeasPrefixText()))
        return stored;
    double value = 0.0;
    if (!TextToDouble(stored, &value))
        value = 0.0;
    wxString text;
    m_power.FormatPower(CONSTANT_MODE, false, value, text);
    return text;
}

int CMathFeedRules::CheckFeedPair(const wxString& x, const wxString& y)
{
    int code = FEED_PAIR_USABLE;
    double unused = 0.0;
    if (x == NoneText)
        code = FEED_PAIR_USABLE;
    else if (y == NoneText)
        code = FEED_PAIR_SECOND_NONE;
    else if (y == x)
        code = FEED_PAIR_SAME;
    else if (TextToDouble(StoredFeedText(x), &unused) && TextToDouble(StoredFeedText(y), &unused))
        code = FEED_PAIR_TWO_CONSTANTS;
    else if (!IsFeedName(y))
    {
        double value = 0.0;
        if (m_power.ParsePower(CONSTANT_MODE, y, value) || !std::isfinite(value))
            code = FEED_PAIR_UNREADABLE;
        else if (value < 0.0 || value > 1000.0 || value < 1e-15)
            code = FEED_PAIR_CONSTANT_RANGE;
    }
    const bool xEmpty = x == NoneText || x.empty();
    const bool yEmpty = y == NoneText || y.empty();
    if (xEmpty && yEmpty)
        code = FEED_PAIR_BOTH_NONE;
    return code;
}

int CMathFeedRules::CheckConstantDivisor(const wxString& text, bool ratio)
{
    if (text.StartsWith(MeasPrefixText()) || !ratio)
        return FEED_PAIR_USABLE;
    // The stored form, so that a constant shown with its unit ("500 mW")
    // is read as the number it stands for.
    double value = 0.0;
    if (TextToDouble(StoredFeedText(text), &value) && std::isfinite(value) && std::fabs(value) >= 1e-32)
        return FEED_PAIR_USABLE;
    return FEED_PAIR_ZERO_DIVISOR;
}
