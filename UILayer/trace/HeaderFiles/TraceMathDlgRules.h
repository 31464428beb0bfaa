// The checks of the math configuration dialog, apart from its controls: the
// validity of a row's two feeds, the operations that may be viewed together
// and the kinds of the viewed math channels. A feed text reads "None",
// "Trace 1" to "Trace 4" or a constant power as typed ("0.001", "1 mW").
#pragma once

#include <wx/string.h>

#include <vector>

enum EMathFeedCheck
{
    MATH_FEEDS_VALID = 0,
    MATH_FEED_NONE = 1,
    MATH_FEEDS_EQUAL = 2,
    MATH_FEEDS_NO_TRACE = 3,
    MATH_RATIO_CONSTANT_ZERO = 6,
    MATH_CONSTANT_OUT_OF_RANGE = 7
};

// True for "Trace 1" .. "Trace 4" (any text beginning with "Trace ").
bool IsTraceFeed(const wxString& feed);
// A typed feed as it is stored: "None" and trace feeds unchanged, a constant
// (ReadFeedConstant: "1 mW" gives "0.001", a number without unit is taken
// as W) within 1e-15 .. 1000 W in its stored form. False for a text that is
// no constant or one out of range: the feed keeps what it had.
bool ConvertEnteredFeed(const wxString& text, wxString& stored);
// A stored feed as the combo box shows it: trace feeds and "None" as they
// are, a constant as a power text with unit ("1.0 mW").
wxString FeedDisplayText(const wxString& stored);

// 1 a feed is "None", 2 both equal, 3 no trace among them, 7 a constant not
// within 1e-15 .. 1000 W, else 0.
int CheckFeedPair(const wxString& feed1, const wxString& feed2);
// 6 when the operation is "Ratio" and the constant divisor is no constant
// of magnitude 1e-32 or more; else 0.
int CheckRatioConstant(const wxString& feed2, const wxString& operationText);
bool IsMathRowValid(const wxString& feed1, const wxString& feed2, const wxString& operationText);

// True (a conflict) when an "SWR" operation is viewed together with an
// operation of another text.
bool HasViewedOperationConflict(const std::vector<wxString>& viewedOperations);

// One row as the kind check sees it.
struct SMathKindRow
{
    bool BothFeedsSet = false; // neither feed is "None"
    bool View = false;
    int Selection = -1; // 0 Ratio, 1 Diff, 2 SWR, -1 none
};
// False when the viewed rows mix power math (kind 1) with SWR (kind 2), or
// show SWR while power traces are shown.
bool CheckMathKinds(const std::vector<SMathKindRow>& rows, bool powerTracesShown);

// The label a removed trace t (0..3) has in the feeds: "Trace t+1".
wxString TraceFeedLabel(int trace);
// A row's feeds after the trace of that label went: a Feed 1 on it takes
// both feeds to "None", a Feed 2 on it only Feed 2. True when a feed changed.
bool DetachFeedLabel(wxString& feed1, wxString& feed2, const wxString& label);
