/*
 * Works out what a marker panel may offer for a marker and keeps marker names and references
 * consistent when markers are renamed or removed. The choice functions each return a row of label,
 * value and flag, plus the current value; trace, reference and function rows keep a current
 * setting that is no longer on offer and set its flag. Markers refer to each other by name, while
 * the rows identify them by list position, so MarkerPosition translates between the two.
 * ParseValueWithUnit stands apart and splits typed text into a number and a unit.
 */
#include "MarkerPanelRules.h"

#include "ConfigEntities.h"
#include "NumberText.h"
#include "UITraceMarkerEntity.h"
#include "ValueEntry.h"
#include "ValueEntryText.h"

namespace
{
template <typename Visit> void ForEachMarker(const CUITraceMarkerList& list, Visit visit)
{
    int position = 0;
    for (auto* node = list.GetFirst(); node; node = node->GetNext())
        visit(*node->GetData(), position++);
}

bool Offers(const SMarkerChoiceRow& row, int value)
{
    for (const SMarkerChoice& choice : row.Choices)
        if (choice.Value == value)
            return true;
    return false;
}

// These numbers are handed to CUITraceMarker::GetTypeName and compared with GetType, so they have
// to agree with the type numbers of that class.
enum EMarkerType
{
    FIXED_TIME = 0,
    FIXED_POWER = 1,
    AUTO_PEAK = 2,
    REL_TIME = 4,
    REL_POWER = 5,
    REL_POWER_LEFT = 6,
    REL_POWER_RIGHT = 7,
    NEXT_PEAK_LEFT = 8,
    NEXT_PEAK_RIGHT = 9
};
} // namespace

SMarkerChoiceRow MarkerTraceChoices(const CUITraceMarker& marker, const bool (&activeTraces)[8])
{
    SMarkerChoiceRow row;
    row.Choices.push_back({wxS("Line"), -1, false});
    for (int i = 0; i < 8; ++i)
    {
        // An inactive trace is left out unless the marker sits on it; then it stays in the row
        // with its flag set, so the current value still has an entry.
        if (!activeTraces[i] && marker.GetTraceIndex() != i)
            continue;
        // Indexes 0 to 3 give "Trace 1" to "Trace 4", and 4 to 7 give "Math 1" to "Math 4".
        const wxString label =
            i < 4 ? wxString::Format(wxS("Trace %d"), i + 1) : wxString::Format(wxS("Math %d"), i - 3);
        row.Choices.push_back({label, i, !activeTraces[i]});
    }
    row.Value = marker.GetTraceIndex();
    return row;
}

// Returns the zero-based position of the first marker with this name, or -1. The visit cannot stop
// early, so the test on found keeps a later duplicate from replacing the first match.
int MarkerPosition(const CUITraceMarkerList& list, const wxString& name)
{
    int found = -1;
    ForEachMarker(list,
                  [&](const CUITraceMarker& candidate, int position)
                  {
                      if (found < 0 && candidate.GetName() == name)
                          found = position;
                  });
    return found;
}

// A candidate is valid when its chain of references reaches "None" without meeting the marker
// itself. With B referring to A and C to B, A may not take C, since the walk C, B, A comes back to
// A. A name that finds no marker ends the loop and makes the candidate invalid.
bool IsValidReference(const CUITraceMarkerList& list, const CUITraceMarker* marker,
                      const CUITraceMarker* candidate, int budget)
{
    // Iterative form of the chain walk: each step costs one of the budget.
    while (marker && candidate && budget > 0)
    {
        --budget;
        if (candidate == marker)
            return false;
        if (candidate->GetReferenceName() == NoneText)
            return true;
        candidate = list.FindMarker(candidate->GetReferenceName());
    }
    return false;
}

SMarkerChoiceRow MarkerReferenceChoices(const CUITraceMarker& marker, const CUITraceMarkerList& list)
{
    SMarkerChoiceRow row;
    row.Choices.push_back({NoneText, -1, false});
    // A chain without a loop visits each marker at most once, so the marker count is enough
    // budget; a loop that bypasses the marker uses it up and counts as invalid.
    const int budget = static_cast<int>(list.GetCount());
    ForEachMarker(list,
                  [&](const CUITraceMarker& candidate, int position)
                  {
                      const bool valid = IsValidReference(list, &marker, &candidate, budget);
                      const bool current = candidate.GetName() == marker.GetReferenceName();
                      if (valid || current)
                          row.Choices.push_back({candidate.GetName(), position, !valid});
                  });
    // "None" and a name that is not in the list both give -1, the value of the first choice.
    row.Value = MarkerPosition(list, marker.GetReferenceName());
    return row;
}

// The types on offer depend on whether the marker sits on the line (trace index -1) or on a trace,
// and on what its reference is. Absolute types need no reference; the relative ones appear only
// once a reference name is set.
SMarkerChoiceRow MarkerFunctionChoices(const CUITraceMarker& marker, const CUITraceMarkerList& list)
{
    SMarkerChoiceRow row;
    auto offer = [&](std::initializer_list<int> types)
    {
        for (int type : types)
            row.Choices.push_back({CUITraceMarker::GetTypeName(type), type, false});
    };
    const bool line = marker.GetTraceIndex() == -1;
    if (marker.GetReferenceName() == NoneText)
    {
        if (line)
            offer({FIXED_TIME, FIXED_POWER});
        else
            offer({FIXED_TIME, AUTO_PEAK});
    }
    else
    {
        const CUITraceMarker* reference = list.FindMarker(marker.GetReferenceName());
        // A reference name that finds no marker is treated like a time marker on the line, so a
        // marker on the line is then offered REL_TIME alone.
        const int refChannel = reference ? reference->GetTraceIndex() : -1;
        const int refClass = reference ? reference->GetValueClass() : 1;
        const bool refTime = refClass == 1 || refClass == 3;
        const bool refPower = refClass == 2 || refClass == 4;
        if (line)
        {
            if (refChannel != -1)
                offer({REL_TIME, REL_POWER});
            else if (refTime)
                offer({REL_TIME});
            else if (refPower)
                offer({REL_POWER});
        }
        else
        {
            if (refChannel != -1)
                offer({REL_TIME, REL_POWER_LEFT, REL_POWER_RIGHT, NEXT_PEAK_LEFT, NEXT_PEAK_RIGHT});
            else if (refTime)
                offer({REL_TIME, NEXT_PEAK_LEFT, NEXT_PEAK_RIGHT});
        }
    }
    row.Value = marker.GetType();
    // The current type may not fit the present trace and reference; it is added with its flag set
    // so that row.Value matches an entry.
    if (!Offers(row, row.Value))
        row.Choices.push_back({CUITraceMarker::GetTypeName(row.Value), row.Value, true});
    return row;
}

SMarkerChoiceRow MarkerResultChoices(const CUITraceMarker& marker, const CUITraceMarkerList& list)
{
    SMarkerChoiceRow row;
    row.Choices.push_back({wxS("Ref. Marker"), -2, false});
    row.Choices.push_back({NoneText, -1, false});
    ForEachMarker(list,
                  [&](const CUITraceMarker& other, int position)
                  {
                      if (other.GetName() != marker.GetName())
                          row.Choices.push_back({other.GetName(), position, false});
                  });
    const wxString& calc = marker.GetCalcReferenceName();
    // An empty name selects -2, the reference marker entry, and is distinct from "None", which
    // MarkerPosition turns into -1.
    row.Value = calc.empty() ? -2 : MarkerPosition(list, calc);
    return row;
}

bool RenameMarker(CUITraceMarkerList& list, const wxString& oldName, const wxString& newName)
{
    CUITraceMarker* marker = list.FindMarker(oldName);
    // The new name must be free, so renaming a marker to its present name also returns false.
    // NoneText is refused because references use it to mean no marker.
    if (!marker || newName.empty() || newName == NoneText || list.FindMarker(newName))
        return false;
    marker->SetName(newName);
    // References are held by name, so both kinds must follow the rename or they would no longer
    // find the marker.
    for (auto* node = list.GetFirst(); node; node = node->GetNext())
    {
        CUITraceMarker* other = node->GetData();
        if (other->GetReferenceName() == oldName)
            other->SetReferenceName(newName);
        if (other->GetCalcReferenceName() == oldName)
            other->SetCalcReferenceName(newName);
    }
    return true;
}

// Markers that referred to the removed one take over its own references: if C refers to B and B to
// A, removing B leaves C referring to A. The returned names cover changed references only, not
// changed calc references.
std::vector<wxString> RemoveMarkerKeepingChains(CUITraceMarkerList& list, const wxString& name)
{
    // Both names are copied before RemoveMarker, as the loop below still needs them. If no such
    // marker exists, leftover references to the name become "None".
    wxString reference = NoneText;
    wxString calcReference = NoneText;
    if (const CUITraceMarker* removed = list.FindMarker(name))
    {
        reference = removed->GetReferenceName();
        calcReference = removed->GetCalcReferenceName();
    }
    list.RemoveMarker(name);
    std::vector<wxString> rereferenced;
    for (auto* node = list.GetFirst(); node; node = node->GetNext())
    {
        CUITraceMarker* other = node->GetData();
        if (other->GetReferenceName() == name)
        {
            other->SetReferenceName(reference);
            rereferenced.push_back(other->GetName());
        }
        if (other->GetCalcReferenceName() == name)
            other->SetCalcReferenceName(calcReference);
    }
    return rereferenced;
}

// The counter ends one past the number used: starting at 3 with Marker3 taken, the result is
// Marker4 and the counter is 5.
wxString NextMarkerName(const CUITraceMarkerList& list, int& counter)
{
    wxString name = wxString::Format(wxS("Marker%d"), counter++);
    while (list.FindMarker(name))
        name = wxString::Format(wxS("Marker%d"), counter++);
    return name;
}

// The result says only whether a number was read. An unrecognised unit leaves unit empty and the
// value unscaled; without a number the value is 0.
bool ParseValueWithUnit(const wxString& text, double& value, wxString& unit)
{
    size_t consumed = 0;
    const SEntryReading reading = ReadEntryNumber(ExtractLeadingNumber(text, consumed));
    value = reading.IsNumber() ? reading.Value : 0.0;
    wxString rest = text.Mid(consumed);
    rest.Trim(true).Trim(false);
    unit.clear();
    if (rest.empty())
        return reading.IsNumber();
    const wxString upper = rest.Upper();
    // Prefixes are compared in the case typed, unlike the unit itself, because "m" is a factor of
    // 1e-3 and "M" one of 1e6.
    auto scaled = [&](const char* letters, const double* factors, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            if (rest[0] == wxUniChar(letters[i]))
            {
                value *= factors[i];
                return;
            }
    };
    // Order matters: "dBW" also ends in "W", so the decibel units are tested before the watt
    // branch, where a prefix would scale the value.
    if (upper.EndsWith(wxS("DBM")))
        unit = wxS("dBm");
    else if (upper.EndsWith(wxS("DBUV")))
        unit = wxS("dBuV");
    else if (upper.EndsWith(wxS("DBW")))
        unit = wxS("dBW");
    else if (upper.EndsWith(wxS("DB")))
        unit = wxS("dB");
    else if (upper.EndsWith(wxS("%")))
        unit = wxS("%");
    else if (upper == wxS("WATT"))
        unit = wxS("W");
    else if (upper.EndsWith(wxS("W")))
    {
        // Factors pair with letters by index, so "5 mW" becomes 0.005 with unit "W". A bare "W"
        // matches no letter and keeps its value.
        static const double factors[] = {1e3, 1e6, 1e9, 1e12, 1e15, 1e-3, 1e-6, 1e-9, 1e-12, 1e-15};
        scaled("kMGTPmunpf", factors, 10);
        unit = wxS("W");
    }
    else if (upper.EndsWith(wxS("S")))
    {
        static const double factors[] = {1e-3, 1e-6, 1e-9, 1e-12, 1e-15};
        scaled("munpf", factors, 5);
        unit = wxS("s");
    }
    return reading.IsNumber();
}
