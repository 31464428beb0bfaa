// Unit arithmetic of the time-slot window. Unit codes (those of
// AbsUnitToIndex and RelUnitToIndex): 0 W, 1 dB, 2 dBm, 3 dBuV, 4 linear
// ratio, 5 percent deviation.
#pragma once

#include "UnitConversion.h"

#include <wx/string.h>

class CUITimeslotMeasConfigEntity;


// RelUnit while RelativeChecked, else AbsUnit; the same for the codes.
wxString GetDisplayUnit(const CUITimeslotMeasConfigEntity& record);
int GetDisplayUnitCode(const CUITimeslotMeasConfigEntity& record);
// Unit of the peak-to-average row: "1" for "W", "1" and "Δ%"; "dB" for
// "dBm", "dBuV" and "dB"; empty otherwise.
wxString RatioUnitOf(const wxString& displayUnit);
// Text of a table cell: the value at the resolution step in the unit; "--"
// for a value that is not finite. A logarithmic value that rounds to zero
// shows no sign ("0.00 dBm", never "-0.00 dBm").
wxString FormatSlotCell(const wxString& unit, double value, double step);
