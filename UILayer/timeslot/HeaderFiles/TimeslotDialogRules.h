// The value rules of the time-slot configuration dialogs, without windows.
#pragma once

#include <wx/string.h>

class CUIValueFormatter;
class CUITimeslotDiagConfigEntity;
class CUITimeslotMeasConfigEntity;

constexpr int TIMESLOT_MAX_AVERAGING_COUNT = 65536;

// --- Measurement dialog
// The count after an arrow moved the control from current to value: up
// gives 2 for 2, else the next power of two above value (at most 65536);
// down the previous power of two below value (at least 1); equal keeps it.
int SpinAveragingCount(int current, int value);
// The count of a typed value: 1 stays 1; an exact power of two stays (the
// arrows offer 2, and leaving the field must not turn it into 4); any other
// value v becomes the power of two nearest v + 1 (a tie to the larger), at
// most 65536.
int CommitAveragingCount(int value);
// Stores a reference value typed in the record's absolute unit, clamped to
// the unit's range ("W" ±1e9, "dBm" -160..140, "dBuV" -53..247); any other
// unit stores nothing.
void StoreReferenceValue(CUITimeslotMeasConfigEntity& record, double value);
// The reference value of the record's absolute unit; false for another unit.
bool GetReferenceValue(const CUITimeslotMeasConfigEntity& record, double& value);

// --- Diagram dialog and the window's level fields
// A level typed with or without a unit, in the unit (ValueEntry.h); false
// for a text that is no number. A level too small or too large for a double
// is the unit's lowest or highest; false for a unit without a range.
bool ReadLevelEntry(CUIValueFormatter& formatter, const wxString& text, const wxString& unit, double& value);
// The value limited to the unit's range ("W" ±1e9, "dBm" -160..140, "dBuV"
// -53..247, "dB" ±200, "1" ±1e20, "Δ%" -100..999.999); passedThrough is set
// for a unit without a range (the value is returned unchanged).
double ClampToUnitRange(const wxString& unit, double value, bool& passedThrough);
// Unit of the power per division: "dB" for "dBm", "dBuV" and "dB", else
// "W", "1" and "Δ%" as they are, otherwise empty.
wxString GetDivisionUnit(const wxString& unit);
// A new minimum (already read in the record's unit). False when it is
// refused (at or above the maximum, or no span left).
bool ApplyMinimumPower(CUITimeslotDiagConfigEntity& record, double value);
// A new maximum (only while MaxPowEnabled). False when refused.
bool ApplyMaximumPower(CUITimeslotDiagConfigEntity& record, double value);
// A new power per division (only while MaxPowEnabled is off). False for 0
// or less.
bool ApplyPowerPerDivision(CUITimeslotDiagConfigEntity& record, double value);
// FocusPower clamped, both values cut to 15 significant digits, MaxPower
// = FocusPower + 10 x PowerDiv.
void NormalizeDiagramPowers(CUITimeslotDiagConfigEntity& record);
