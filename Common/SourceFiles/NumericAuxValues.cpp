/*
 * Maps auxiliary value names to indexes and back. The name lookup searches through the index
 * lookup, so one array serves both directions: "Mean" gives 3 and 3 gives "Mean".
 */
#include "NumericAuxValues.h"

wxString SNumericAuxValues::AuxValueNameFromIndex(int index)
{
    // The position is the index, so the order must follow the AUX constants, with an entry for
    // each index up to AUX_AVG_COUNT.
    static const wxChar* const names[] = {wxS(""),      wxS("Min"),   wxS("Max"),           wxS("Mean"),
                                          wxS("StDev"), wxS("Freq"),  wxS("Count"),         wxS("Freq (Feed 1)"),
                                          wxS("Freq (Feed 2)"), wxS("Avg Count")};
    return index >= 0 && index <= AUX_AVG_COUNT ? wxString(names[index]) : wxString();
}

int SNumericAuxValues::AuxValueIndexFromName(const wxString& name)
{
    // These three spellings are not in the array and need their own tests.
    if (name == wxS("None"))
        return AUX_NONE;
    if (name == wxS("Standard Deviation"))
        return AUX_STDEV;
    if (name == wxS("Num"))
        return AUX_COUNT;
    for (int index = 0; index <= AUX_AVG_COUNT; ++index)
        if (AuxValueNameFromIndex(index) == name)
            return index;
    return -1;
}
