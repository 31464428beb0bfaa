// The texts by which the program names its units. They are constants (no
// construction at start-up), so code running during static initialisation
// may use them too.
#pragma once

#include <wx/defs.h>

// Display units of a measured value.
inline constexpr const wxChar* UNIT_WATT = wxT("W");
inline constexpr const wxChar* UNIT_DBM = wxT("dBm");
inline constexpr const wxChar* UNIT_DBUV = wxT("dBuV");
inline constexpr const wxChar* UNIT_DB = wxT("dB");
// Linear ratio.
inline constexpr const wxChar* UNIT_LINEAR = wxT("1");
inline constexpr const wxChar* UNIT_PERCENT = wxT("%");
// Percent deviation from a ratio of 1 ("Δ%").
inline constexpr const wxChar* UNIT_DELTA_PERCENT = L"\u0394%";
inline constexpr const wxChar* UNIT_SWR = wxT("SWR");

// Power units with SI prefixes (kilowatt is written "KW").
inline constexpr const wxChar* UNIT_GIGAWATT = wxT("GW");
inline constexpr const wxChar* UNIT_MEGAWATT = wxT("MW");
inline constexpr const wxChar* UNIT_KILOWATT = wxT("KW");
inline constexpr const wxChar* UNIT_MILLIWATT = wxT("mW");
inline constexpr const wxChar* UNIT_MICROWATT = wxT("uW");
inline constexpr const wxChar* UNIT_NANOWATT = wxT("nW");
inline constexpr const wxChar* UNIT_PICOWATT = wxT("pW");
inline constexpr const wxChar* UNIT_FEMTOWATT = wxT("fW");

// Time units.
inline constexpr const wxChar* UNIT_SECOND = wxT("s");
inline constexpr const wxChar* UNIT_MILLISECOND = wxT("ms");
inline constexpr const wxChar* UNIT_MICROSECOND = wxT("us");
inline constexpr const wxChar* UNIT_NANOSECOND = wxT("ns");
