#include "TimeSlotPowerField.h"

#include "TimeslotDialogRules.h"
#include "UIValueFormatter.h"
#include "UnitTexts.h"

#include <wx/font.h>
#include <wx/window.h>

#include <algorithm>
#include <map>

namespace
{
// The frame and inner padding of a one-line field, with a little room.
const int FIELD_PADDING = 24;
} // namespace

int PowerFieldWidth(wxWindow* field)
{
    if (!field)
        return 0;
    // The width depends on the font alone, and every layout of the window
    // asks for it: the hundred-odd texts are measured once per font.
    static std::map<wxString, int> widthByFont;
    const wxString font =
        field->GetFont().GetNativeFontInfoDesc() + wxString::Format(wxS(" @%g"), field->GetContentScaleFactor());
    if (const auto known = widthByFont.find(font); known != widthByFont.end())
        return known->second;
    // Eights are as wide as any digit; a value of each prefix and the ends
    // of every unit's range, limited to that range as the dialogs limit it.
    const double samples[] = {-888.888e-15, -888.888e-12, -888.888e-9, -888.888e-6, -888.888e-3, -888.888,
                              -888.888e3,   -888.888e6,   -1e9,        -160.0,      140.0,      -53.0,
                              247.0,        -200.0,       200.0,       -100.0,      999.999,    -1e20,
                              1e20,         -8.88888e19};
    const wxChar* units[] = {UNIT_WATT, UNIT_DBM, UNIT_DBUV, UNIT_DB, UNIT_LINEAR, UNIT_DELTA_PERCENT};
    CUIValueFormatter formatter;
    int widest = 0;
    for (const wxChar* unit : units)
        for (double sample : samples)
        {
            bool passed = false;
            wxString text;
            formatter.FormatValueMilli(unit, ClampToUnitRange(unit, sample, passed), text);
            widest = std::max(widest, field->GetTextExtent(text).x);
        }
    return widthByFont.emplace(font, widest + FIELD_PADDING).first->second;
}
