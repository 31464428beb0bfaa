// Snapshot lines of the numerical windows and the texts of recorded results.
//
// A snapshot appends one line per Snap to the window type's file in the
// "Snapshots" folder: the milliseconds since the program started, then for
// each of the four measurements its name (channel name and measurand
// abbreviation; empty when not selected), then their four values (0 when not
// selected); nine fields, eight separators, "\n".
#pragma once

#include "LocaleNumberText.h"

#include <wx/string.h>

#include <string>

struct SSnapshotMeasurement
{
    bool Selected = false;
    wxString Name;
    double Value = 0.0;
};

// "MEVA_CA.csv", "MEVA_BA.csv" or "MEVA_TG.csv" for the continuous, burst
// and gated window; empty for any other type.
wxString SnapshotFileName(int windowType);
// A value below 1e-20 in magnitude reads "0.0", any other in "%e" form, with
// the runtime's decimal character.
wxString FormatSnapshotValue(double value, const LocaleNumberText& numbers);
// The whole line in UTF-8. Names holding a blank, the separator, a quote, CR
// or LF are quoted.
std::string BuildSnapshotLine(unsigned long milliseconds, const SSnapshotMeasurement (&measurements)[4],
                              const LocaleNumberText& numbers);
enum class ESnapshotWrite
{
    Written,
    // The file could not be opened (read-only, its folder missing or not a
    // folder): the error text says why.
    NotOpened,
    // Opened, but the line did not reach the disk completely (a full disk):
    // the error text says why. The file keeps its whole lines; one that the
    // snapshot made is removed again.
    Failed
};
// Appends the line to the file (made when missing).
ESnapshotWrite AppendSnapshotLine(const wxString& path, const std::string& line, wxString& error);

// The unit a result is recorded in: any prefixed watt is "W", any prefixed
// hertz "Hz", a ratio "1" has no unit.
wxString NormalizeRecordUnit(const wxString& unit);
