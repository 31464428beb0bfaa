// The rules of the math dialog's feeds (CMathFeedRules).
#include "UIContinuousNumericalMathDlg.h"

#include "ValueEntry.h"

#include <cmath>

namespace
{
const wxChar* const CONSTANT_MODE = wxS("Watt, 1");
} // namespace

bool CMathFeedRules::IsMeasurementFeed(const wxString& text) const
{
    return text == NoneText || IsFeedName(text) ||
           (text.StartsWith(MeasPrefixText()) && text.length() == 6 && text[5] >= '1' && text[5] <= '4');
}

wxString CMathFeedRules::StoredFeedText(const wxString& text)
{
    if (IsMeasurementFeed(text))
        return text;
    const SEntryReading constant = ReadFeedConstant(text);
    return FeedConstantText(constant.IsNumber() ? constant.Value : 0.0);
}

bool CMathFeedRules::EnteredFeed(const wxString& text, wxString& stored)
{
    if (IsMeasurementFeed(text))
    {
        stored = text;
        return true;
    }
    return EnteredFeedConstant(text, stored);
}

wxString CMathFeedRules::DisplayedFeedText(const wxString& stored)
{
    if (stored == NoneText || stored.StartsWith(MeasPrefixText()))
        return stored;
    const double value = ReadFeedConstant(stored).Value;
    wxString text;
    m_power.FormatPower(CONSTANT_MODE, false, value, text);
    return text;
}

int CMathFeedRules::CheckFeedPair(const wxString& x, const wxString& y)
{
    int code = FEED_PAIR_USABLE;
    if (x == NoneText)
        code = FEED_PAIR_USABLE;
    else if (y == NoneText)
        code = FEED_PAIR_SECOND_NONE;
    else if (y == x)
        code = FEED_PAIR_SAME;
    else if (ReadFeedConstant(StoredFeedText(x)).IsNumber() && ReadFeedConstant(StoredFeedText(y)).IsNumber())
        code = FEED_PAIR_TWO_CONSTANTS;
    else if (!IsFeedName(y))
    {
        const SEntryReading constant = ReadFeedConstant(y);
        if (!constant.IsNumber())
            code = FEED_PAIR_UNREADABLE;
        else if (!IsFeedConstantInRange(constant.Value))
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
    const SEntryReading constant = ReadFeedConstant(StoredFeedText(text));
    if (constant.IsNumber() && std::fabs(constant.Value) >= 1e-32)
        return FEED_PAIR_USABLE;
    return FEED_PAIR_ZERO_DIVISOR;
}
