// The marker panel's choice lists, references, renaming, removing and entry
// reading, on marker lists without a panel.
#include "MarkerPanelRules.h"
#include "UITraceMarkerEntity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Joins each label with a "!" when its choice carries a warning, so one vector comparison checks
// text, order and warnings together. The row's Value is not part of it and is checked separately.
std::vector<wxString> Labels(const SMarkerChoiceRow& row)
{
    std::vector<wxString> labels;
    for (const SMarkerChoice& choice : row.Choices)
        labels.push_back(choice.Label + (choice.Warning ? wxS("!") : wxS("")));
    return labels;
}

// C refers to B, B to A; A is a Fixed Time line.
void AddChain(CUITraceMarkerList& list)
{
    list.AddMarker(wxS("A"));
    list.AddMarker(wxS("B"))->SetReferenceName(wxS("A"));
    list.AddMarker(wxS("C"))->SetReferenceName(wxS("B"));
}
} // namespace

TEST(MarkerPanelRules, ChannelChoicesOfferActiveChannelsAndWarnAboutTheMarkersOwn)
{
    CUITraceMarker marker;
    const bool none[8] = {};
    EXPECT_EQ(Labels(MarkerTraceChoices(marker, none)), (std::vector<wxString>{wxS("Line")}));
    // Channel 5 is off in both arrays below, yet the row must still list it, with a warning,
    // because it is the marker's current channel.
    marker.SetTraceIndex(5);
    SMarkerChoiceRow row = MarkerTraceChoices(marker, none);
    EXPECT_EQ(Labels(row), (std::vector<wxString>{wxS("Line"), wxS("Math 2!")}));
    // Value is the trace index itself, not the place in the row: "Math 2" stands second there, but
    // Value is 5.
    EXPECT_EQ(row.Value, 5);
    // The flags are indexed by channel: entry 1 gives "Trace 2" and entry 4 gives "Math 1".
    const bool some[8] = {false, true, false, false, true, false, false, false};
    EXPECT_EQ(Labels(MarkerTraceChoices(marker, some)),
              (std::vector<wxString>{wxS("Line"), wxS("Trace 2"), wxS("Math 1"), wxS("Math 2!")}));
}

TEST(MarkerPanelRules, ReferencesMayNotCloseACycleNorEndNowhere)
{
    CUITraceMarkerList list;
    AddChain(list);
    CUITraceMarker* a = list.FindMarker(wxS("A"));
    CUITraceMarker* b = list.FindMarker(wxS("B"));
    CUITraceMarker* c = list.FindMarker(wxS("C"));
    // The last argument limits how far the chain is followed. Three, the number of markers in the
    // list, is enough for B and then A, while 1 is refused below although the same chain has no
    // cycle.
    EXPECT_TRUE(IsValidReference(list, c, b, 3));
    EXPECT_FALSE(IsValidReference(list, a, c, 3)) << "C leads back to A";
    EXPECT_FALSE(IsValidReference(list, c, c, 3));
    EXPECT_FALSE(IsValidReference(list, c, b, 1)) << "budget";
    EXPECT_FALSE(IsValidReference(list, c, nullptr, 3));
    // A's reference row offers none of the markers that lead back to it.
    EXPECT_EQ(Labels(MarkerReferenceChoices(*a, list)), (std::vector<wxString>{wxS("None")}));
    // B refers to A and is not offered to A; C offers A and B.
    SMarkerChoiceRow row = MarkerReferenceChoices(*c, list);
    EXPECT_EQ(Labels(row), (std::vector<wxString>{wxS("None"), wxS("A"), wxS("B")}));
    // Value is the position in the marker list, where A is 0 and B is 1. It is not the place in
    // the row, where "None" comes first and B has index 2.
    EXPECT_EQ(row.Value, 1);
    // A reference to a missing marker ends nowhere.
    list.AddMarker(wxS("D"))->SetReferenceName(wxS("gone"));
    EXPECT_EQ(Labels(MarkerReferenceChoices(*a, list)), (std::vector<wxString>{wxS("None")}));
    // A marker whose current reference is not permitted shows it warned.
    a->SetReferenceName(wxS("C"));
    row = MarkerReferenceChoices(*a, list);
    // A to C to B to A is a cycle, so C is not offered as a normal choice. It is still appended at
    // the end as the current reference, and Value gives its list position, 2.
    EXPECT_EQ(Labels(row).back(), wxS("C!"));
    EXPECT_EQ(row.Value, 2);
}

TEST(MarkerPanelRules, FunctionChoicesFollowChannelAndReference)
{
    CUITraceMarkerList list;
    CUITraceMarker* line = list.AddMarker(wxS("L"));
    CUITraceMarker* onTrace = list.AddMarker(wxS("T"));
    onTrace->SetTraceIndex(0);
    // Without a reference only the fixed functions and the peak search are offered. A line can
    // hold a time or a power, whereas a marker on a trace gets "Auto Peak" in place of the power.
    EXPECT_EQ(Labels(MarkerFunctionChoices(*line, list)),
              (std::vector<wxString>{wxS("Fixed Time"), wxS("Fixed Power")}));
    EXPECT_EQ(Labels(MarkerFunctionChoices(*onTrace, list)),
              (std::vector<wxString>{wxS("Fixed Time"), wxS("Auto Peak")}));

    CUITraceMarker* relative = list.AddMarker(wxS("R"));
    relative->SetTraceIndex(1);
    relative->SetReferenceName(wxS("T"));
    relative->SetType(4);
    EXPECT_EQ(Labels(MarkerFunctionChoices(*relative, list)),
              (std::vector<wxString>{wxS("Rel. Time"), wxS("Rel. Power <-"), wxS("Rel. Power ->"),
                                     wxS("Next Peak <-"), wxS("Next Peak ->")}));
    // On a time line reference; then on a power line (nothing for a trace).
    relative->SetReferenceName(wxS("L"));
    // L is a time line and has no power to measure from, so both "Rel. Power" entries drop out
    // while the time and peak functions stay.
    EXPECT_EQ(Labels(MarkerFunctionChoices(*relative, list)),
              (std::vector<wxString>{wxS("Rel. Time"), wxS("Next Peak <-"), wxS("Next Peak ->")}));
    line->SetType(1);
    // With L turned into a power line nothing fits a marker on a trace. The current type 4 is then
    // the only entry left, and it is marked with a warning.
    EXPECT_EQ(Labels(MarkerFunctionChoices(*relative, list)), (std::vector<wxString>{wxS("Rel. Time!")}));
    relative->SetTraceIndex(-1);
    relative->SetType(5);
    // As a line itself, R can be set off from a power line only in power. Type 5 is that function,
    // so no warned entry is added.
    EXPECT_EQ(Labels(MarkerFunctionChoices(*relative, list)), (std::vector<wxString>{wxS("Rel. Power")}));
    relative->SetReferenceName(wxS("T"));
    // T lies on a trace, which supplies both a time and a power, so a line may refer to either.
    EXPECT_EQ(Labels(MarkerFunctionChoices(*relative, list)),
              (std::vector<wxString>{wxS("Rel. Time"), wxS("Rel. Power")}));
}

TEST(MarkerPanelRules, ResultChoices)
{
    CUITraceMarkerList list;
    AddChain(list);
    CUITraceMarker* b = list.FindMarker(wxS("B"));
    SMarkerChoiceRow row = MarkerResultChoices(*b, list);
    // Only the marker itself is left out. C is offered although it refers to B, so the cycle rule
    // for references does not apply to this row.
    EXPECT_EQ(Labels(row), (std::vector<wxString>{wxS("Ref. Marker"), wxS("None"), wxS("A"), wxS("C")}));
    // The two leading entries have negative values, -2 for "Ref. Marker" and -1 for "None".
    // Markers use their list position, so C gives 2 even though B is missing from the row.
    EXPECT_EQ(row.Value, -2);
    b->SetCalcReferenceName(wxS("C"));
    EXPECT_EQ(MarkerResultChoices(*b, list).Value, 2);
    b->SetCalcReferenceName(wxS("None"));
    EXPECT_EQ(MarkerResultChoices(*b, list).Value, -1);
}

TEST(MarkerPanelRules, RenameCarriesReferencesAndRefusesBadNames)
{
    CUITraceMarkerList list;
    AddChain(list);
    list.FindMarker(wxS("C"))->SetCalcReferenceName(wxS("A"));
    // "None" is the choice rows' entry for no reference, so a marker of that name could not be
    // told from it. "B" is already taken by another marker.
    for (const wxChar* bad : {wxS(""), wxS("None"), wxS("B")})
        EXPECT_FALSE(RenameMarker(list, wxS("A"), bad)) << bad;
    EXPECT_NE(list.FindMarker(wxS("A")), nullptr);
    ASSERT_TRUE(RenameMarker(list, wxS("A"), wxS("X")));
    EXPECT_EQ(list.FindMarker(wxS("A")), nullptr);
    EXPECT_EQ(list.FindMarker(wxS("B"))->GetReferenceName(), wxS("X"));
    EXPECT_EQ(list.FindMarker(wxS("C"))->GetCalcReferenceName(), wxS("X"));
}

TEST(MarkerPanelRules, RemovingAMarkerKeepsTheChains)
{
    CUITraceMarkerList list;
    AddChain(list);
    list.FindMarker(wxS("B"))->SetCalcReferenceName(wxS(""));
    list.AddMarker(wxS("D"))->SetCalcReferenceName(wxS("B"));
    // The returned names are the markers whose reference was moved on: C now refers to A, which B
    // referred to. D used B only as its calc reference, so it is not reported although that name
    // changes too.
    EXPECT_EQ(RemoveMarkerKeepingChains(list, wxS("B")), std::vector<wxString>{wxS("C")});
    EXPECT_EQ(list.FindMarker(wxS("B")), nullptr);
    EXPECT_EQ(list.FindMarker(wxS("C"))->GetReferenceName(), wxS("A"));
    EXPECT_EQ(list.FindMarker(wxS("D"))->GetCalcReferenceName(), wxS(""));
}

TEST(MarkerPanelRules, NewNamesCountOnPastNamesInUse)
{
    CUITraceMarkerList list;
    list.AddMarker(wxS("Marker1"));
    list.AddMarker(wxS("Marker2"));
    // The counter is both input and output. Starting at 1, it passes the two names in use, yields
    // 3 and is left at 4 for the next call.
    int counter = 1;
    EXPECT_EQ(NextMarkerName(list, counter), wxS("Marker3"));
    EXPECT_EQ(counter, 4);
    // "Marker3" was never added to the list, so this second name depends on the counter alone.
    EXPECT_EQ(NextMarkerName(list, counter), wxS("Marker4"));
}

TEST(MarkerPanelRules, ValuesWithUnits)
{
    struct SCase
    {
        const wxChar* text;
        double value;
        const wxChar* unit;
    };
    // Prefix letters are case-sensitive, so "2 mW" is 0.002 W and "2 MW" is 2e6 W, while "dbw" is
    // still recognised as "dBW". An unknown unit such as "V" keeps the number and drops the unit.
    // "7 furlongs" is taken as seconds with the prefix f, giving 7e-15.
    const SCase cases[] = {
        {wxS("3"), 3.0, wxS("")},          {wxS("-3 dBm"), -3.0, wxS("dBm")},
        {wxS("2 mW"), 0.002, wxS("W")},    {wxS("abc"), 0.0, wxS("")},
        {wxS("4 dBuV"), 4.0, wxS("dBuV")}, {wxS("1 dbw"), 1.0, wxS("dBW")},
        {wxS("6 dB"), 6.0, wxS("dB")},     {wxS("50 %"), 50.0, wxS("%")},
        {wxS("2 watt"), 2.0, wxS("W")},    {wxS("3 kW"), 3000.0, wxS("W")},
        {wxS("5 us"), 5e-6, wxS("s")},     {wxS("7 furlongs"), 7e-15, wxS("s")},
        {wxS("8 V"), 8.0, wxS("")},        {wxS("2 MW"), 2e6, wxS("W")},
    };
    for (const SCase& c : cases)
    {
        // No case expects -1 or "x", so a parse that leaves either output unset fails, even for
        // "abc".
        double value = -1.0;
        wxString unit = wxS("x");
        ParseValueWithUnit(c.text, value, unit);
        EXPECT_NEAR(value, c.value, 1e-12 * (1.0 + std::fabs(c.value))) << c.text;
        EXPECT_EQ(unit, c.unit) << c.text;
    }
}
