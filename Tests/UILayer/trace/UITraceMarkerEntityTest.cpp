/*
 * Checks the trace marker entity and its list without a window or a sensor, by setting values on a
 * marker and reading them back in other units, as text or through a copy. Powers go in with a unit
 * and come out as a number or as formatted text, so the expected figures fix both the conversion
 * and the rounding. The marker type decides which values one marker takes over from another. The
 * list cases cover name lookup, removal order and the independence of copied lists.
 */
#include "UITraceMarkerEntity.h"
#include "TraceDisplayData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Reports operation 2 for math index 1 and 0 for the others, so just one math trace counts as SWR
// in the cases below.
class CMathOperations : public ITraceMathOperations
{
public:
    int GetMathOperation(int math) const override { return math == 1 ? 2 : 0; }
};

// Collects the names in list order, so a comparison with a vector checks the order and the
// duplicates as well as the content.
std::vector<wxString> MarkerNames(const CUITraceMarkerList& list)
{
    std::vector<wxString> names;
    for (const wxCUITraceMarkerListNode* node = list.GetFirst(); node; node = node->GetNext())
        names.push_back(node->GetData()->GetName());
    return names;
}
} // namespace

TEST(UITraceMarker, TypesTheirNamesValueClassesAndKinds)
{
    struct Case
    {
        int type;
        const wxChar* name;
        int valueClass;
        int kind;
    };
    // The numbers outside the known types, 10 and -1, must give the same name, value class and
    // kind as type 3.
    const Case cases[] = {
        {0, wxS("Fixed Time"), 1, 1},    {1, wxS("Fixed Power"), 2, 2},   {2, wxS("Auto Peak"), 0, 0},
        {3, wxS("Invalid"), 1, 1},       {4, wxS("Rel. Time"), 3, 1},     {5, wxS("Rel. Power"), 4, 2},
        {6, wxS("Rel. Power <-"), 4, 2}, {7, wxS("Rel. Power ->"), 4, 2}, {8, wxS("Next Peak <-"), 0, 0},
        {9, wxS("Next Peak ->"), 0, 0},  {10, wxS("Invalid"), 1, 1},      {-1, wxS("Invalid"), 1, 1}};
    for (const Case& c : cases)
    {
        CUITraceMarker marker;
        marker.SetType(c.type);
        EXPECT_EQ(CUITraceMarker::GetTypeName(c.type), c.name) << c.type;
        EXPECT_EQ(marker.GetValueClass(), c.valueClass) << c.type;
        EXPECT_EQ(marker.GetValueKind(), c.kind) << c.type;
    }
}

TEST(UITraceMarker, DefaultsUnitsAndTexts)
{
    CUITraceMarker marker;
    EXPECT_TRUE(marker.IsVisible());
    EXPECT_EQ(marker.GetTraceIndex(), -1);
    EXPECT_EQ(marker.GetReferenceName(), wxS("None"));
    EXPECT_TRUE(marker.GetCalcReferenceName().empty());
    // The default level is 1 mW, which reads 0.001 in watts and 0 in dBm.
    EXPECT_DOUBLE_EQ(marker.GetPowerLevelIn(wxS("W")), 0.001);
    EXPECT_NEAR(marker.GetPowerLevelIn(wxS("dBm, dB")), 0.0, 1e-12);
    EXPECT_EQ(marker.GetRelPowerUnit(), wxS("dB"));

    marker.SetPowerLevel(wxS("dBm"), 10.0);
    EXPECT_NEAR(marker.GetPowerLevelIn(wxS("Watt, 1")), 0.01, 1e-15);
    // 10 dBm lies 10 dB above 1 mW, and 1 mW is 106.99 dBuV at 50 ohms, hence 116.99.
    EXPECT_NEAR(marker.GetPowerLevelIn(wxS("dBuV, dB")), 116.99, 1e-9);
    EXPECT_NEAR(marker.GetPowerLevelIn(wxS("dBW")), -20.0, 1e-9);
    // An unknown unit falls back to the plain watt value, so the misspelt name yields 0.01 and not
    // 10.
    EXPECT_NEAR(marker.GetPowerLevelIn(wxS("dbm")), 0.01, 1e-15); // units are case-sensitive
    marker.SetDeltaPower(wxS("dB"), 3.0);
    EXPECT_NEAR(marker.GetDeltaPowerIn(wxS("1")), std::pow(10.0, 0.3), 1e-12);

    struct Case
    {
        const wxChar* unit;
        double value;
        const wxChar* text;
    };
    // Values are linear and the unit picks the form: 0.0012 becomes 10 * log10(1.2) = 0.792 in
    // dBm, but 1.2 with prefix m in W. "Watt, 1" takes no prefix, so 1000 stays 1000.0 W, and 1e16
    // W stays at T, the largest prefix expected here, with a mantissa of 10000.
    const Case cases[] = {{wxS("W"), 0.0012, wxS("1.2 mW")},
                          {wxS("dBm"), 0.0012, wxS("0.792 dBm")},
                          {wxS("W"), 2000.0, wxS("2.0 kW")},
                          {wxS("1"), 0.0005, wxS("500.0 u")},
                          {wxS("W"), 1e16, wxS("10000.0 TW")},
                          {wxS("SWR"), 1.5, wxS("1.5")},
                          {wxS("SWR"), 1.0, wxS("1.0")},
                          {wxS("W"), 0.0, wxS("0.0 W")},
                          {wxS("Watt, 1"), 1000.0, wxS("1000.0 W")},
                          {wxS("W"), -0.0025, wxS("-2.5 mW")},
                          {wxS("dB"), 2.0, wxS("3.01 dB")},
                          {wxS("%"), 12.5, wxS("12.5 %")},
                          {wxS("dBuV, dB"), 1e-3, wxS("106.99 dBuV")},
                          {wxS("other"), 0.5, wxS("0.5")}};
    for (const Case& c : cases)
    {
        wxString text;
        EXPECT_TRUE(CUITraceMarker::FormatValue(c.unit, c.value, text));
        EXPECT_EQ(text, c.text) << c.unit << " " << c.value;
    }
    // Below the smallest prefix the mantissa stays below 1.
    double scaled = 0.0;
    // 1e-20 divided by 1e-18, the factor of prefix a, leaves 0.01.
    EXPECT_EQ(CUITraceMarker::SplitEngineeringPrefix(1e-20, scaled), wxS("a"));
    EXPECT_NEAR(scaled, 0.01, 1e-12);
}

TEST(UITraceMarker, SwrTracesAndValueCopies)
{
    const CMathOperations maths;
    CUITraceMarker marker;
    marker.SetTraceIndex(5); // math 2: SWR
    marker.SetDeltaPower(wxS("1"), 2.0);
    EXPECT_TRUE(marker.IsOnMathTrace());
    EXPECT_TRUE(marker.IsOnSwrMathTrace(&maths));
    // Without a source of math operations no trace can be recognised as SWR, and the null pointer
    // must be tolerated.
    EXPECT_FALSE(marker.IsOnSwrMathTrace(nullptr));
    marker.SetSwrUnit(true);
    // With the SWR unit on, a relative power has no meaningful text, whatever unit is asked for.
    EXPECT_EQ(marker.GetDeltaPowerText(wxS("dBm, dB")), wxS("---"));
    EXPECT_EQ(marker.GetPowerLevelText(wxS("dBm, dB")), wxS("1.0 m")); // 0.001 shown plain
    marker.SetTraceIndex(4);
    EXPECT_FALSE(marker.IsOnSwrMathTrace(&maths));
    // -1, the default for no trace, counts as a valid index; 8 and 100 lie beyond the last one, 7.
    for (int index : {-1, 3, 8, 100})
    {
        marker.SetTraceIndex(index);
        EXPECT_FALSE(marker.IsOnSwrMathTrace(&maths)) << index;
        EXPECT_EQ(marker.IsTraceIndexValid(), index <= 7) << index;
    }

    CUITraceMarker relRight;
    relRight.SetType(CUITraceMarker::TYPE_REL_POWER_RIGHT);
    relRight.SetRelPower(3.0, wxS("dBm"));
    CUITraceMarker relPower;
    relPower.SetType(CUITraceMarker::TYPE_REL_POWER);
    // Both types have value class 4, so the value moves together with its unit, here dBm in place
    // of the default dB.
    relPower.CopyValueFrom(&relRight);
    EXPECT_EQ(relPower.GetRelPowerValue(), 3.0);
    EXPECT_EQ(relPower.GetRelPowerUnit(), wxS("dBm"));

    CUITraceMarker fixedTime;
    fixedTime.SetTimePosition(2e-3);
    CUITraceMarker invalid;
    invalid.SetType(CUITraceMarker::TYPE_INVALID);
    // Type 3 shares value class 1 with a fixed time, so the time position is taken over.
    invalid.CopyValueFrom(&fixedTime);
    EXPECT_EQ(invalid.GetTimePosition(), 2e-3);
    CUITraceMarker relTime;
    relTime.SetType(CUITraceMarker::TYPE_REL_TIME);
    // A relative time has value class 3, so a fixed time must change neither its position nor its
    // offset; a null source must change nothing either.
    relTime.CopyValueFrom(&fixedTime);
    relTime.CopyValueFrom(nullptr);
    EXPECT_EQ(relTime.GetTimePosition(), 0.0);
    EXPECT_EQ(relTime.GetTimeOffset(), 0.0);
}

TEST(UITraceMarkerList, AddFindRemoveAndCopies)
{
    CUITraceMarkerList list;
    EXPECT_EQ(list.GetTitle(), wxS("Marker Configuration"));
    EXPECT_TRUE(list.GetShowNames());
    ASSERT_NE(list.AddMarker(wxS("A")), nullptr);
    ASSERT_NE(list.AddMarker(wxS("B")), nullptr);
    // A name already present is refused with null and the list stays as it was.
    EXPECT_EQ(list.AddMarker(wxS("A")), nullptr);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.FindMarker(wxS("a")), nullptr); // names are case-sensitive

    // A loaded list may hold a name twice: find and remove take the first.
    auto* duplicate = new CUITraceMarker;
    duplicate->SetName(wxS("A"));
    duplicate->SetTimePosition(5.0);
    // Append skips the name check of AddMarker, which is how the second "A" gets in.
    list.Append(duplicate);
    // The time position tells the two apart: 0.0 is the first "A", 5.0 the appended one.
    EXPECT_EQ(list.FindMarker(wxS("A"))->GetTimePosition(), 0.0);
    list.RemoveMarker(wxS("A"));
    EXPECT_EQ(MarkerNames(list), (std::vector<wxString>{wxS("B"), wxS("A")}));
    EXPECT_EQ(list.FindMarker(wxS("A"))->GetTimePosition(), 5.0);
    list.RemoveMarker(wxS("missing"));
    EXPECT_EQ(list.GetCount(), 2u);

    auto source = std::make_unique<CUITraceMarkerList>();
    source->SetTitle(wxS("Set"));
    source->SetShowNames(false);
    source->AddMarker(wxS("X"))->SetSelected(true);
    source->FindMarker(wxS("X"))->SetValid(true);
    list = *source;
    // Self-assignment must keep the markers; clearing the target before copying would lose them.
    list = list;
    const CUITraceMarkerList copy(*source);
    // The source goes before the checks, so both results must hold markers of their own and not
    // pointers into it.
    source.reset();
    for (const CUITraceMarkerList* result : {static_cast<const CUITraceMarkerList*>(&list), &copy})
    {
        EXPECT_EQ(result->GetTitle(), wxS("Set"));
        EXPECT_FALSE(result->GetShowNames());
        ASSERT_EQ(MarkerNames(*result), (std::vector<wxString>{wxS("X")}));
        EXPECT_TRUE(result->FindMarker(wxS("X"))->IsSelected());
        EXPECT_TRUE(result->FindMarker(wxS("X"))->IsValid());
    }
}
