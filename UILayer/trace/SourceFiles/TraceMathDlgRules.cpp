#include "TraceMathDlgRules.h"

#include "ConfigEntities.h"
#include "UIPowerValidation.h"
#include "ValueEntry.h"

#include <cmath>

bool IsTraceFeed(const wxString& feed)
{
    return feed.StartsWith(wxS("Trace "));
}

bool ConvertEnteredFeed(const wxString& text, wxString& stored)
{
    if (text == NoneText || IsTraceFeed(text))
    {
        stored = text;
        return true;
    }
    return EnteredFeedConstant(text, stored);
}

wxString FeedDisplayText(const wxString& stored)
{
    if (stored == NoneText || IsTraceFeed(stored))
        return stored;
    const SEntryReading constant = ReadFeedConstant(stored);
    if (!constant.IsNumber())
        return stored;
    CUIPowerValidation power;
    wxString text;
    power.FormatPowerText(wxS("Watt, 1"), false, constant.Value, text);
    return text;
}

int CheckFeedPair(const wxString& feed1, const wxString& feed2)
{
    if (feed1 == NoneText || feed2 == NoneText)
        return MATH_FEED_NONE;
    if (feed1 == feed2)
        return MATH_FEEDS_EQUAL;
    if (!IsTraceFeed(feed1) && !IsTraceFeed(feed2))
        return MATH_FEEDS_NO_TRACE;
    for (const wxString* feed : {&feed1, &feed2})
    {
        if (IsTraceFeed(*feed))
            continue;
        const SEntryReading constant = ReadFeedConstant(*feed);
        if (!constant.IsNumber() || !IsFeedConstantInRange(constant.Value))
            return MATH_CONSTANT_OUT_OF_RANGE;
    }
    return MATH_FEEDS_VALID;
}

int CheckRatioConstant(const wxString& feed2, const wxString& operationText)
{
    if (IsTraceFeed(feed2) || operationText != wxS("Ratio"))
        return MATH_FEEDS_VALID;
    const SEntryReading constant = ReadFeedConstant(feed2);
    if (!constant.IsNumber() || std::fabs(constant.Value) < 1e-32)
        return MATH_RATIO_CONSTANT_ZERO;
    return MATH_FEEDS_VALID;
}

bool IsMathRowValid(const wxString& feed1, const wxString& feed2, const wxString& operationText)
{
    return CheckFeedPair(feed1, feed2) == MATH_FEEDS_VALID &&
           CheckRatioConstant(feed2, operationText) != MATH_RATIO_CONSTANT_ZERO;
}

bool HasViewedOperationConflict(const std::vector<wxString>& viewedOperations)
{
    bool swr = false;
    bool differ = false;
    for (const wxString& operation : viewedOperations)
    {
        swr = swr || operation == wxS("SWR");
        differ = differ || operation != viewedOperations.front();
    }
    return swr && differ;
}

bool CheckMathKinds(const std::vector<SMathKindRow>& rows, bool powerTracesShown)
{
    int previous = 0;
    for (const SMathKindRow& row : rows)
    {
        if (!row.BothFeedsSet || !row.View)
            continue;
        int kind = previous;
        if (row.Selection == 0 || row.Selection == 1)
            kind = 1;
        else if (row.Selection == 2)
            kind = 2;
        if (previous != 0 && kind != previous)
            return false;
        if (powerTracesShown && kind != 1)
            return false;
        previous = kind;
    }
    return true;
}

wxString TraceFeedLabel(int trace)
{
    return wxString::Format(wxS("Trace %d"), trace + 1);
}

bool DetachFeedLabel(wxString& feed1, wxString& feed2, const wxString& label)
{
    bool changed = false;
    if (feed1 == label)
    {
        feed1 = NoneText;
        feed2 = NoneText;
        changed = true;
    }
    if (feed2 == label)
    {
        feed2 = NoneText;
        changed = true;
    }
    return changed;
}
