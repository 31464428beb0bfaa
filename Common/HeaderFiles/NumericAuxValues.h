// The extra values a numeric panel can show under its reading, by index and
// by the names the configuration dialogs show and the task files keep.
#pragma once

#include <wx/string.h>

struct SNumericAuxValues
{
    enum EAuxKind
    {
        AUX_NONE = 0,
        AUX_MIN,
        AUX_MAX,
        AUX_MEAN,
        AUX_STDEV,
        AUX_FREQ,
        AUX_COUNT,
        AUX_FREQ_FEED1,
        AUX_FREQ_FEED2,
        AUX_AVG_COUNT
    };

    // "" for AUX_NONE, "Min", "Max", "Mean", "StDev", "Freq", "Count",
    // "Freq (Feed 1)", "Freq (Feed 2)", "Avg Count"; "" out of range.
    static wxString AuxValueNameFromIndex(int index);
    // Also takes the older names "None", "Standard Deviation" and "Num";
    // -1 for an unknown name.
    static int AuxValueIndexFromName(const wxString& name);
};
