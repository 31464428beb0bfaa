// The rules of the marker configuration panel, apart from its property
// grid: the entries each choice row offers, which markers may serve as
// reference, renaming and removing markers with their references, new
// marker names and the reading of a relative power entry.
#pragma once

#include <wx/string.h>

#include <vector>

class CUITraceMarker;
class CUITraceMarkerList;

// One entry of a choice row; Warning marks an entry shown only because it
// is the current value.
struct SMarkerChoice
{
    wxString Label;
    int Value = 0;
    bool Warning = false;
};
// A choice row's entries and its value.
struct SMarkerChoiceRow
{
    std::vector<SMarkerChoice> Choices;
    int Value = 0;
};

// "Line" (-1), then "Trace 1".."Trace 4" (0-3) and "Math 1".."Math 4" (4-7)
// for the active channels and the marker's own.
SMarkerChoiceRow MarkerTraceChoices(const CUITraceMarker& marker, const bool (&activeTraces)[8]);
// "None" (-1), then the markers (by list position) that may be the
// marker's reference, and its current reference.
SMarkerChoiceRow MarkerReferenceChoices(const CUITraceMarker& marker, const CUITraceMarkerList& list);
// The types the marker's channel and its reference allow; the current type
// is added with the warning when it is not among them.
SMarkerChoiceRow MarkerFunctionChoices(const CUITraceMarker& marker, const CUITraceMarkerList& list);
// "Ref. Marker" (-2), "None" (-1), then every other marker by list position.
SMarkerChoiceRow MarkerResultChoices(const CUITraceMarker& marker, const CUITraceMarkerList& list);

// True when candidate's chain of references ends at "None" without passing
// through marker, within budget steps.
bool IsValidReference(const CUITraceMarkerList& list, const CUITraceMarker* marker,
                      const CUITraceMarker* candidate, int budget);
// The list position of the marker of that name, -1 when none.
int MarkerPosition(const CUITraceMarkerList& list, const wxString& name);

// Renames the marker and every reference and calculation reference to it.
// False, changing nothing, for an empty name, "None" or a name in use.
bool RenameMarker(CUITraceMarkerList& list, const wxString& oldName, const wxString& newName);
// Removes the marker; markers that referred to it take its reference, and
// those whose results referred to it take its calculation reference. The
// names of the markers whose reference changed are returned.
std::vector<wxString> RemoveMarkerKeepingChains(CUITraceMarkerList& list, const wxString& name);
// "Marker<n>" with the counter, counting on while that name is in use; the
// counter ends one past the number taken.
wxString NextMarkerName(const CUITraceMarkerList& list, int& counter);

// A relative power entry: the leading number (0 when none) and the unit
// ("dBm", "dBuV", "dBW", "dB", "%", "W" with the number scaled by its
// prefix, "s" likewise, or empty). False when the leading text is no
// number in the double's range (ValueEntry.h).
bool ParseValueWithUnit(const wxString& text, double& value, wxString& unit);
