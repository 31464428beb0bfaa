// What the measurement and math configuration dialogs of the numerical
// windows share: the ranges of reference and limit entries per unit, the
// reading of typed reference and limit values, the averaging-count rules of
// the count fields, the once-only rule of the auxiliary values, the view
// limit and the dialogs' messages.
//
// Plain functions without a dialog, so that tests can call them directly.
#pragma once

#include "AveragingCountSteps.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

class CUILimitEntity;
class CUIValueFormatter;

namespace NumericalConfigRules
{
// The dialogs' messages and their caption.
extern const wxChar* const TooManyViewedText;     // "Maximum number of viewable channels are 4"
extern const wxChar* const DuplicateChannelsText; // "Duplicate Channels Cannot Be Selected"
extern const wxChar* const MessageCaption;        // the product title
// Shows a message of the dialogs (one OK button).
void ShowConfigMessage(const wxString& text);

// At most four measurements and math results of one window are viewed.
constexpr int MaxViewedResults = 4;
inline bool TooManyViewed(int viewedMeasurements, int viewedMaths)
{
    return viewedMeasurements + viewedMaths > MaxViewedResults;
}

// Range of a reference value (both dialogs) and of a measurement's limit
// entry: "W" -1e9..1e9, "dBm" -160..140, "dBuV" -53..247, "dB" -200..200,
// "1" -1e20..1e20, "Δ%" -100..999.999. False (value untouched) for any
// other unit.
bool ClampToReferenceRange(const wxString& unit, double& value);
// Range of a math result's limit entry: "W" 1e-15..9.99999e11, "dBm"
// -120..90, "dBuV" -13.01..196.99, the others as the reference ranges.
bool ClampToMathLimitRange(const wxString& unit, double& value);

// A typed value in an absolute unit ("W", "dBm", "dBuV", "dB", "1",
// "Δ%"): the unit part is read with `unit` as the default, the number is
// converted from the typed unit into `unit`. False when the text is no
// number (ValueEntry.h: "nan", "inf", "--5") or the converted value is not
// finite; a number too small or too large for a double gives the lowest or
// the highest double, for the entry's range to limit.
bool ReadUnitEntry(CUIValueFormatter& formatter, const wxString& unit, const wxString& text, double& value);
// A typed number of a relative unit (no conversion); as above.
bool ReadPlainEntry(CUIValueFormatter& formatter, const wxString& text, double& value);

// The range a limit entry is kept within (one of the two Clamp functions).
using LimitRangeClamp = bool (*)(const wxString& unit, double& value);
// A typed upper or lower limit of a column in `unit`: a plain number while
// the column is relative, else a value in the unit. A readable value is
// kept within `clamp` and stored in `limits`; the text the field shows
// afterwards is returned (the stored limit again when the text was not
// readable).
wxString ReadLimitEntry(CUIValueFormatter& formatter, CUILimitEntity& limits, const wxString& unit, bool relative,
                        bool upper, const wxString& typed, LimitRangeClamp clamp);

// Averaging counts of the count fields (shared with the trace window).
using ::EnteredAveragingCount;
using ::MaxAveragingCount;
using ::SteppedAveragingCount;

// The three aux lists of one column: the selection of list `changed`
// (0..2) repeats the selection of another list and is not "None".
bool AuxChoiceConflicts(const int selections[3], int changed, int noneIndex);

// The dialogs place their controls on a pixel grid made for 20-pixel
// lists and fields; GTK's controls need more height, so the whole grid is
// scaled by one factor (positions and sizes alike), which keeps every
// control clear of its neighbours.
constexpr double DialogGridScale = 1.75;
inline int GridPixels(int pixels)
{
    return static_cast<int>(pixels * DialogGridScale + 0.5);
}
inline wxPoint GridPoint(int x, int y)
{
    return wxPoint(GridPixels(x), GridPixels(y));
}
inline wxSize GridSize(int width, int height)
{
    return wxSize(GridPixels(width), GridPixels(height));
}

// Fixed-point text with three decimals and a point ("%.3f").
wxString FormatThreeDecimals(double value);
} // namespace NumericalConfigRules
