// Unit arithmetic of the time-slot window. Unit codes (those of
// AbsUnitToIndex and RelUnitToIndex): 0 W, 1 dB, 2 dBm, 3 dBuV, 4 linear
// ratio, 5 percent deviation.
#pragma once

#include <wx/string.h>

class CUITimeslotMeasConfigEntity;

// A linear value (W or ratio) in the unit: code 1 10·log10|x|, 2 dBm,
// 3 dBuV; any other code returns x.
double LinearToUnitIndex(double x, int unitIndex);
// The inverse: code 1 10^(x/10), 2 dBm to W, 3 dBuV to W; else x.
double UnitIndexToLinear(double x, int unitIndex);
// The reference value in force in W, chosen by AbsUnitIndex (0 AbsChRef,
// 2 AbsDBMChRef, 3 AbsDBUVChRef); 0 for any other code.
double GetReferenceInWatt(const CUITimeslotMeasConfigEntity& record);

// RelUnit while RelativeChecked, else AbsUnit; the same for the codes.
wxString GetDisplayUnit(const CUITimeslotMeasConfigEntity& record);
int GetDisplayUnitCode(const CUITimeslotMeasConfigEntity& record);
// Resolution 1..4 gives 1, 0.1, 0.01, 0.001; any other value counts as 3.
double ResolutionStep(int resolution);
// Unit of the peak-to-average row: "1" for "W", "1" and "Δ%"; "dB" for
// "dBm", "dBuV" and "dB"; empty otherwise.
wxString RatioUnitOf(const wxString& displayUnit);
// Text of a table cell: the value at the resolution step in the unit; "--"
// for a value that is not finite. A logarithmic value that rounds to zero
// shows no sign ("0.00 dBm", never "-0.00 dBm").
wxString FormatSlotCell(const wxString& unit, double value, double step);
