/*
 * Checks that marker lists survive the way to template XML and back, first as text and then
 * through files. GoldenList and GoldenText hold the same five markers in two forms, so a change to
 * one needs the matching change in the other. Template wraps XML fragments for the reading tests,
 * which compare the resulting names, defaults and values. Reads that must replace or preserve a
 * list start from Untouched, whose contents occur in none of the inputs. ExpectSameMarkers does
 * the field-by-field comparison for the round trips.
 */
#include "MarkerParamsXml.h"
#include "../TempUserFolders.h"
#include "CommaLocale.h"
#include "MachineNeeds.h"
#include "UITraceMarkerEntity.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One marker of every value class: time, power, time offset, offset with
// unit, none.
CUITraceMarkerList GoldenList()
{
    // The order of adding matters, because the marker at position n is written as element
    // MarkerIndex followed by n.
    CUITraceMarkerList list;
    list.SetTitle(wxS("Pulse set"));
    list.SetShowNames(false);
    CUITraceMarker* time = list.AddMarker(wxS("T1"));
    time->SetTraceIndex(2);
    // This has more digits than the text keeps. Six significant digits turn 1.0000004 into 1,
    // which is what GoldenText holds.
    time->SetTimePosition(1.0000004);
    CUITraceMarker* power = list.AddMarker(wxS("P1"));
    power->SetType(CUITraceMarker::TYPE_FIXED_POWER);
    // Power levels are written in watts whatever unit they were set in: 0 dBm is 1 mW and appears
    // as 0.001.
    power->SetPowerLevel(wxS("dBm"), 0.0);
    // An explicit "None" is written out as MarkerCalcRef. T1, R1 and A1 set no calc reference and
    // get no such element, so the two states stay distinct in the file.
    power->SetCalcReferenceName(wxS("None"));
    CUITraceMarker* offset = list.AddMarker(wxS("R1"));
    offset->SetType(CUITraceMarker::TYPE_REL_TIME);
    offset->SetReferenceName(wxS("T1"));
    offset->SetTimeOffset(2.5e-6);
    offset->SetVisible(false);
    CUITraceMarker* relative = list.AddMarker(wxS("D1"));
    relative->SetType(CUITraceMarker::TYPE_REL_POWER_LEFT);
    relative->SetTraceIndex(5);
    relative->SetReferenceName(wxS("P1"));
    relative->SetCalcReferenceName(wxS("T1"));
    // A relative power is not converted to watts. Its number and its unit travel as two separate
    // elements.
    relative->SetRelPower(-3.0, wxS("dB"));
    CUITraceMarker* peak = list.AddMarker(wxS("A1"));
    // This type has no value of its own, so its element ends after MarkerFunction.
    peak->SetType(CUITraceMarker::TYPE_AUTO_PEAK);
    peak->SetTraceIndex(0);
    return list;
}

// The writer's output is compared with this character by character, so indentation, element order
// and the final newline all count. Each marker has at most one kind of value, chosen by its type:
// MarkerTime, MarkerPower, MarkerDeltaTime or the MarkerDeltaPower0 pair.
const char* const GoldenText = R"(<?xml version="1.0" ?>
<MarkerParams>
    <MarkerSchemeName>Pulse set</MarkerSchemeName>
    <MarkerShowNames>0</MarkerShowNames>
    <MarkerCount>5</MarkerCount>
    <MarkerIndex0>
        <MarkerName>T1</MarkerName>
        <MarkerView>1</MarkerView>
        <MarkerMeasRef>2</MarkerMeasRef>
        <MarkerDeltaRef>None</MarkerDeltaRef>
        <MarkerFunction>0</MarkerFunction>
        <MarkerTime>1</MarkerTime>
    </MarkerIndex0>
    <MarkerIndex1>
        <MarkerName>P1</MarkerName>
        <MarkerView>1</MarkerView>
        <MarkerMeasRef>-1</MarkerMeasRef>
        <MarkerDeltaRef>None</MarkerDeltaRef>
        <MarkerCalcRef>None</MarkerCalcRef>
        <MarkerFunction>1</MarkerFunction>
        <MarkerPower>0.001</MarkerPower>
    </MarkerIndex1>
    <MarkerIndex2>
        <MarkerName>R1</MarkerName>
        <MarkerView>0</MarkerView>
        <MarkerMeasRef>-1</MarkerMeasRef>
        <MarkerDeltaRef>T1</MarkerDeltaRef>
        <MarkerFunction>4</MarkerFunction>
        <MarkerDeltaTime>2.5e-06</MarkerDeltaTime>
    </MarkerIndex2>
    <MarkerIndex3>
        <MarkerName>D1</MarkerName>
        <MarkerView>1</MarkerView>
        <MarkerMeasRef>5</MarkerMeasRef>
        <MarkerDeltaRef>P1</MarkerDeltaRef>
        <MarkerCalcRef>T1</MarkerCalcRef>
        <MarkerFunction>6</MarkerFunction>
        <MarkerDeltaPower0>-3</MarkerDeltaPower0>
        <MarkerDeltaPowerUnit0>dB</MarkerDeltaPowerUnit0>
    </MarkerIndex3>
    <MarkerIndex4>
        <MarkerName>A1</MarkerName>
        <MarkerView>1</MarkerView>
        <MarkerMeasRef>0</MarkerMeasRef>
        <MarkerDeltaRef>None</MarkerDeltaRef>
        <MarkerFunction>2</MarkerFunction>
    </MarkerIndex4>
</MarkerParams>
)";

// A template of the given marker elements under "MarkerParams".
std::string Template(const std::string& inside)
{
    // The fragment goes in without escaping, so a case can pass empty, repeated or oddly named
    // elements just as they should reach the reader.
    return "<?xml version=\"1.0\" ?>\n<MarkerParams>" + inside + "</MarkerParams>\n";
}

// Names come in list order, so comparing the vector also checks the order and number of markers.
std::vector<wxString> Names(const CUITraceMarkerList& list)
{
    std::vector<wxString> names;
    for (const wxCUITraceMarkerListNode* node = list.GetFirst(); node; node = node->GetNext())
        names.push_back(node->GetData()->GetName());
    return names;
}

// A list that a failed read must leave as it is.
CUITraceMarkerList Untouched()
{
    CUITraceMarkerList list;
    list.SetTitle(wxS("before"));
    list.AddMarker(wxS("kept"));
    return list;
}

void ExpectUntouched(const CUITraceMarkerList& list)
{
    // Title and markers are both compared, so a read that fails after taking over only one of them
    // is noticed.
    EXPECT_EQ(list.GetTitle(), wxS("before"));
    EXPECT_EQ(Names(list), (std::vector<wxString>{wxS("kept")}));
}

// Walks both lists in step and compares markers at the same position, so order matters as well as
// content. An ASSERT here leaves only this function, not the calling test.
void ExpectSameMarkers(const CUITraceMarkerList& expected, const CUITraceMarkerList& actual)
{
    EXPECT_EQ(actual.GetTitle(), expected.GetTitle());
    EXPECT_EQ(actual.GetShowNames(), expected.GetShowNames());
    // This has to stop the function on a mismatch: the loop runs over the expected list and would
    // step past the end of a shorter actual one.
    ASSERT_EQ(actual.GetCount(), expected.GetCount());
    const wxCUITraceMarkerListNode* a = actual.GetFirst();
    for (const wxCUITraceMarkerListNode* e = expected.GetFirst(); e; e = e->GetNext(), a = a->GetNext())
    {
        const CUITraceMarker& x = *e->GetData();
        const CUITraceMarker& y = *a->GetData();
        SCOPED_TRACE(std::string(x.GetName().utf8_str().data()));
        EXPECT_EQ(y.GetName(), x.GetName());
        EXPECT_EQ(y.IsVisible(), x.IsVisible());
        EXPECT_EQ(y.GetTraceIndex(), x.GetTraceIndex());
        EXPECT_EQ(y.GetReferenceName(), x.GetReferenceName());
        EXPECT_EQ(y.GetCalcReferenceName(), x.GetCalcReferenceName());
        EXPECT_EQ(y.GetType(), x.GetType());
        EXPECT_DOUBLE_EQ(y.GetTimePosition(), x.GetTimePosition());
        EXPECT_DOUBLE_EQ(y.GetTimeOffset(), x.GetTimeOffset());
        // Both levels are asked for in watts, so a marker set in dBm compares equal to one read
        // back from watts.
        EXPECT_DOUBLE_EQ(y.GetPowerLevelIn(wxS("W")), x.GetPowerLevelIn(wxS("W")));
        EXPECT_DOUBLE_EQ(y.GetRelPowerValue(), x.GetRelPowerValue());
        EXPECT_EQ(y.GetRelPowerUnit(), x.GetRelPowerUnit());
    }
}

} // namespace

TEST(MarkerParamsXml, GoldenTemplateWhateverTheLocale)
{
    EXPECT_EQ(MarkerTemplateText(GoldenList()), GoldenText);

    HvTest::CCommaLocale locale;
    // The comparison above has already run by this point, so it also counts on a machine where the
    // locale cannot be set up.
    if (!locale.Use())
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::LocaleSources, locale.GetProblem());
    EXPECT_EQ(MarkerTemplateText(GoldenList()), GoldenText);
    CUITraceMarkerList read;
    wxString error;
    ASSERT_EQ(ReadMarkerTemplateText(GoldenText, read, error), MARKER_TEMPLATE_LOADED);
    // A conversion that follows a decimal-comma locale would stop at the point in "2.5e-06" and
    // return 2, so this value shows that reading ignores the locale.
    EXPECT_DOUBLE_EQ(read.FindMarker(wxS("R1"))->GetTimeOffset(), 2.5e-6);
}

TEST(MarkerParamsXml, GoldenTemplateReadsBackAsWritten)
{
    // Starting from a filled list shows that a successful read replaces the old title and markers
    // and does not add to them.
    CUITraceMarkerList read = Untouched();
    wxString error;
    ASSERT_EQ(ReadMarkerTemplateText(GoldenText, read, error), MARKER_TEMPLATE_LOADED);
    CUITraceMarkerList expected = GoldenList();
    expected.FindMarker(wxS("T1"))->SetTimePosition(1.0); // six significant digits
    ExpectSameMarkers(expected, read);
    // 1 mW reads back as 1 mW whatever unit it is asked in.
    EXPECT_NEAR(read.FindMarker(wxS("P1"))->GetPowerLevelIn(wxS("dBm, dB")), 0.0, 1e-12);
}

TEST(MarkerParamsXml, EveryTypeAndANonAsciiNameRoundTrip)
{
    CUITraceMarkerList list;
    list.SetTitle(wxString::FromUTF8("Messung \xc3\xa4\xc3\xb6 \xc2\xb5s"));
    // The loop runs to TYPE_COUNT, so a type added later is covered without changing the test.
    for (int type = 0; type < CUITraceMarker::TYPE_COUNT; ++type)
    {
        CUITraceMarker* marker = list.AddMarker(wxString::Format(wxS("M%d"), type));
        marker->SetType(type);
        // Cycles through -1 to 7, which is the line and the eight channels: type 0 gives -1 and
        // type 5 gives 4.
        marker->SetTraceIndex(type % 9 - 1);
        // All values are set on every marker although only the one matching its type is written.
        // They are short enough for six significant digits: type 3 gets 3.75e-4 s, -7.5e-7 s, 3.5
        // W and -1.5 dBm.
        marker->SetTimePosition(type * 1.25e-4);
        marker->SetTimeOffset(-type * 2.5e-7);
        marker->SetPowerLevel(wxS("W"), 0.5 + type);
        marker->SetRelPower(type - 4.5, type % 2 ? wxS("dBm") : wxS("W"));
        // Each marker refers to the one before it, and M0 to none. The explicit wxString gives
        // both branches of the conditional the same type.
        marker->SetReferenceName(type > 0 ? wxString::Format(wxS("M%d"), type - 1) : wxString(wxS("None")));
    }
    // Besides the letters outside ASCII, the name holds characters that XML reserves, so it comes
    // back intact only if the writer escapes them.
    list.FindMarker(wxS("M3"))->SetName(wxString::FromUTF8("M\xc3\xa4rker \xe2\x86\x92 <&>"));
    list.FindMarker(wxS("M5"))->SetRelPower(3.0, wxString()); // no unit: element left out

    CUITraceMarkerList read;
    wxString error;
    const std::string text = MarkerTemplateText(list);
    EXPECT_EQ(text.find("MarkerDeltaPowerUnit0></MarkerDeltaPowerUnit0"), std::string::npos);
    ASSERT_EQ(ReadMarkerTemplateText(text, read, error), MARKER_TEMPLATE_LOADED) << error;

    // Only the value of the type's class travels; the others read as 0.
    CUITraceMarkerList expected;
    expected.SetTitle(list.GetTitle());
    // Each expected marker first gets the values a reader leaves when nothing is written for them.
    // CopyValueFrom then puts in the one value that belongs to its type, so the type has to be set
    // before it.
    for (const wxCUITraceMarkerListNode* node = list.GetFirst(); node; node = node->GetNext())
    {
        const CUITraceMarker& source = *node->GetData();
        CUITraceMarker* marker = expected.AddMarker(source.GetName());
        marker->SetType(source.GetType());
        marker->SetTraceIndex(source.GetTraceIndex());
        marker->SetReferenceName(source.GetReferenceName());
        // 1 mW, or 0 dBm, is the level of a read marker whose type carries no power level. A Fixed
        // Power marker that lacks its MarkerPower element reads as 0 W instead, as the defaults
        // test below shows.
        marker->SetPowerLevel(wxS("W"), 0.001);
        marker->SetRelPower(0.0, wxS("dB"));
        marker->CopyValueFrom(&source);
        // Concerns M5, the marker whose unit was cleared above. Its offset of 3.0 is set again
        // without a unit, so the expectation does not depend on how the copy treats a missing one.
        if (marker->GetValueClass() == CUITraceMarker::VALUE_CLASS_REL_POWER &&
            source.GetRelPowerUnit().empty())
            marker->SetRelPower(source.GetRelPowerValue(), wxString());
    }
    ExpectSameMarkers(expected, read);
}

TEST(MarkerParamsXml, DefaultsOfMissingElements)
{
    CUITraceMarkerList read = Untouched();
    wxString error;
    ASSERT_EQ(ReadMarkerTemplateText(Template("<MarkerCount>2</MarkerCount><MarkerIndex0/>"
                                              "<MarkerIndex1><MarkerName></MarkerName><MarkerFunction>1"
                                              "</MarkerFunction></MarkerIndex1>"),
                                     read, error),
              MARKER_TEMPLATE_LOADED);
    // The old title "before" must go even though the text has no MarkerSchemeName, since a missing
    // element means the default and not the previous value.
    EXPECT_TRUE(read.GetTitle().empty());
    EXPECT_TRUE(read.GetShowNames());
    // A missing name and an empty name element both fall back to "Marker" and the element's
    // number. The ASSERT guards the lookups below, which are dereferenced unchecked.
    ASSERT_EQ(Names(read), (std::vector<wxString>{wxS("Marker0"), wxS("Marker1")}));
    const CUITraceMarker& first = *read.FindMarker(wxS("Marker0"));
    EXPECT_TRUE(first.IsVisible());
    EXPECT_EQ(first.GetTraceIndex(), -1);
    EXPECT_EQ(first.GetReferenceName(), wxS("None"));
    EXPECT_TRUE(first.GetCalcReferenceName().empty());
    EXPECT_EQ(first.GetType(), 0);
    EXPECT_EQ(first.GetTimePosition(), 0.0);
    // Type 1 without a MarkerPower element gives 0 W.
    EXPECT_EQ(read.FindMarker(wxS("Marker1"))->GetPowerLevelIn(wxS("W")), 0.0);
}

TEST(MarkerParamsXml, MarkerElementsBelowTheCountInNumberOrder)
{
    // The fragment follows a scheme name in the template; the names are the expected markers in
    // list order.
    struct Case
    {
        const char* what;
        std::string inside;
        std::vector<wxString> names;
    };
    // The count is an upper bound for the element numbers, not the number of markers: with 3,
    // elements 0 and 2 give two markers. A count of 2147483647 must finish at once, so the reader
    // cannot try each number in turn. Numbers must be written plainly, so "01", "-1" and "1x" are
    // skipped. A second marker named N is dropped without taking the fallback name "Marker1",
    // which the next element can then use.
    const Case cases[] = {
        {"indices 0 and 2 of 3",
         "<MarkerCount>3</MarkerCount><MarkerIndex0><MarkerName>A</MarkerName></MarkerIndex0>"
         "<MarkerIndex2/>",
         {wxS("A"), wxS("Marker2")}},
        {"count 0", "<MarkerCount>0</MarkerCount><MarkerIndex0/>", {}},
        {"negative count", "<MarkerCount>-1</MarkerCount><MarkerIndex0/>", {}},
        {"no count", "<MarkerIndex0/>", {}},
        {"largest count", "<MarkerCount>2147483647</MarkerCount><MarkerIndex7/>", {wxS("Marker7")}},
        {"count beyond the integers",
         "<MarkerCount>99999999999</MarkerCount><MarkerIndex1/>",
         {wxS("Marker1")}},
        {"beyond the count", "<MarkerCount>2</MarkerCount><MarkerIndex1/><MarkerIndex2/>", {wxS("Marker1")}},
        {"out of order",
         "<MarkerCount>3</MarkerCount><MarkerIndex2/><MarkerIndex0/>",
         {wxS("Marker0"), wxS("Marker2")}},
        {"names not as written",
         "<MarkerCount>12</MarkerCount><MarkerIndex01/><MarkerIndex-1/><MarkerIndex1x/>"
         "<MarkerIndex/><MarkerIndex11/>",
         {wxS("Marker11")}},
        {"number twice: the first",
         "<MarkerCount>1</MarkerCount><MarkerIndex0><MarkerName>X</MarkerName></MarkerIndex0>"
         "<MarkerIndex0><MarkerName>Y</MarkerName></MarkerIndex0>",
         {wxS("X")}},
        {"duplicate names: the first",
         "<MarkerCount>3</MarkerCount><MarkerIndex0><MarkerName>N</MarkerName><MarkerTime>1</MarkerTime>"
         "</MarkerIndex0><MarkerIndex1><MarkerName>N</MarkerName></MarkerIndex1>"
         "<MarkerIndex2><MarkerName>Marker1</MarkerName></MarkerIndex2>",
         {wxS("N"), wxS("Marker1")}},
        {"count with text after", "<MarkerCount>2 markers</MarkerCount><MarkerIndex1/>", {wxS("Marker1")}},
    };
    for (const Case& c : cases)
    {
        // A count of 0 is a successful read too, so the marker "kept" has to disappear in those
        // cases as well.
        CUITraceMarkerList read = Untouched();
        wxString error;
        ASSERT_EQ(ReadMarkerTemplateText(Template("<MarkerSchemeName>S</MarkerSchemeName>" + c.inside), read,
                                         error),
                  MARKER_TEMPLATE_LOADED)
            << c.what;
        EXPECT_EQ(Names(read), c.names) << c.what;
        EXPECT_EQ(read.GetTitle(), wxS("S")) << c.what;
    }
    CUITraceMarkerList read;
    wxString error;
    // The names alone cannot tell which of two equal markers was kept. Their times differ, 1 and
    // 2, and the first must win.
    ReadMarkerTemplateText(Template("<MarkerCount>3</MarkerCount><MarkerIndex0><MarkerName>N</MarkerName>"
                                    "<MarkerTime>1</MarkerTime></MarkerIndex0><MarkerIndex1><MarkerName>N"
                                    "</MarkerName><MarkerTime>2</MarkerTime></MarkerIndex1>"),
                           read, error);
    EXPECT_EQ(read.FindMarker(wxS("N"))->GetTimePosition(), 1.0);
}

TEST(MarkerParamsXml, ValueEncodings)
{
    // One element for a single marker and the three fields it should lead to. All three are
    // compared in every row, so an element that also changed another field would be noticed.
    struct Case
    {
        const char* element;
        const char* text;
        double time;
        int trace;
        bool view;
    };
    // Defaults: time 0, trace -1, view on.
    const Case cases[] = {
        {"MarkerTime", "1,5e-3", 1.5e-3, -1, true},
        {"MarkerTime", "2.5", 2.5, -1, true},
        {"MarkerTime", "abc", 0.0, -1, true},
        {"MarkerTime", "1e999", 0.0, -1, true},
        {"MarkerTime", "nan", 0.0, -1, true},
        {"MarkerTime", "-inf", 0.0, -1, true},
        {"MarkerMeasRef", "abc", 0.0, 0, true},
        {"MarkerMeasRef", "  7xyz", 0.0, 7, true},
        {"MarkerMeasRef", "99", 0.0, 99, true},
        {"MarkerMeasRef", "-99999999999", 0.0, INT_MIN, true},
        {"MarkerMeasRef", "99999999999", 0.0, INT_MAX, true},
        {"MarkerView", "0", 0.0, -1, false},
        {"MarkerView", "abc", 0.0, -1, false},
        {"MarkerView", "2", 0.0, -1, true},
        {"MarkerView", "-1", 0.0, -1, true},
    };
    // Times accept a comma or a point, and anything that is not a finite number becomes 0. Whole
    // numbers are read from their leading digits and limited to the int range, so "  7xyz" is 7.
    // Without digits they are 0, not the default: "abc" gives trace 0 instead of -1 and hides the
    // marker. A trace of 99 is kept as written, and any view number other than 0 means visible.
    for (const Case& c : cases)
    {
        const std::string element = std::string("<") + c.element + ">" + c.text + "</" + c.element + ">";
        CUITraceMarkerList read;
        wxString error;
        ASSERT_EQ(ReadMarkerTemplateText(
                      Template("<MarkerCount>1</MarkerCount><MarkerIndex0>" + element + "</MarkerIndex0>"),
                      read, error),
                  MARKER_TEMPLATE_LOADED)
            << element;
        // Stops the test before the first node is dereferenced in case no marker was read.
        ASSERT_EQ(read.GetCount(), 1u);
        const CUITraceMarker& marker = *read.GetFirst()->GetData();
        EXPECT_DOUBLE_EQ(marker.GetTimePosition(), c.time) << element;
        EXPECT_EQ(marker.GetTraceIndex(), c.trace) << element;
        EXPECT_EQ(marker.IsVisible(), c.view) << element;
    }
}

TEST(MarkerParamsXml, InputThatIsNoTemplate)
{
    // The result code separates text that cannot be parsed from well-formed XML whose root is not
    // MarkerParams.
    struct Case
    {
        const char* what;
        std::string text;
        int result;
    };
    std::string deep;
    // Each pass wraps the previous string once more, giving 64 nested elements. The text is
    // well-formed, so only its depth can be the reason for refusing it.
    for (int i = 0; i < 64; ++i)
        deep = "<a>" + deep + "</a>";
    // The NUL case passes its length, 14 + 1 + 15 = 30, because a string built without it would
    // end at the NUL. In the "too large" case the title alone has the maximum size, so the tags
    // around it push the text over the limit. A MarkerParams below another root counts as absent.
    const Case cases[] = {
        {"malformed", "<?xml version=\"1.0\" ?>\n<MarkerParams><MarkerCount>1</MarkerParams>",
         MARKER_TEMPLATE_UNREADABLE},
        {"not XML", "MarkerParams", MARKER_TEMPLATE_UNREADABLE},
        {"empty", "", MARKER_TEMPLATE_UNREADABLE},
        {"deeply nested", "<MarkerParams>" + deep + "</MarkerParams>", MARKER_TEMPLATE_UNREADABLE},
        {"NUL byte", std::string("<MarkerParams>\0</MarkerParams>", 30), MARKER_TEMPLATE_UNREADABLE},
        {"too large",
         Template("<MarkerSchemeName>" + std::string(MarkerTemplateMaxSize, 'x') + "</MarkerSchemeName>"),
         MARKER_TEMPLATE_UNREADABLE},
        {"no MarkerParams", "<?xml version=\"1.0\" ?>\n<Other><MarkerCount>1</MarkerCount></Other>",
         MARKER_TEMPLATE_WITHOUT_MARKERS},
        {"nested MarkerParams", "<Task><MarkerParams/></Task>", MARKER_TEMPLATE_WITHOUT_MARKERS},
    };
    for (const Case& c : cases)
    {
        CUITraceMarkerList list = Untouched();
        wxString error;
        EXPECT_EQ(ReadMarkerTemplateText(c.text, list, error), c.result) << c.what;
        // An error text is expected exactly when the text is unreadable. XML without markers is
        // reported by its result code alone.
        EXPECT_EQ(error.empty(), c.result != MARKER_TEMPLATE_UNREADABLE) << c.what;
        ExpectUntouched(list);
    }
    // Without a list nothing is read.
    TiXmlDocument document;
    // This document is a good template, so the first -1 below can only come from the null list.
    document.Parse(GoldenText);
    EXPECT_EQ(ReadMarkerParams(&document, nullptr), -1);
    EXPECT_EQ(ReadMarkerParams(nullptr, nullptr), -1);
}

TEST(MarkerParamsXml, TemplateFilesWithNonAsciiNamesAndFailures)
{
    const HvTest::CTempUserFolders temporary;
    // The folder name contains a euro sign, which Latin-1 lacks, so a path squeezed through that
    // encoding would not reach the folder.
    const wxString folder = temporary.Root() + wxString::FromUTF8("/Marker \xc3\xa4\xe2\x82\xac/");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString path = folder + wxString::FromUTF8("Vorlage \xc3\xbc.mrt");
    wxString error;
    ASSERT_TRUE(SaveMarkerTemplate(path, GoldenList(), error)) << error;
    ASSERT_TRUE(wxFileName::FileExists(path));
    CUITraceMarkerList read;
    ASSERT_EQ(LoadMarkerTemplate(path, read, error), MARKER_TEMPLATE_LOADED) << error;
    EXPECT_EQ(read.GetTitle(), wxS("Pulse set"));
    EXPECT_EQ(read.GetCount(), 5u);

    // Saving again replaces the file and leaves nothing beside it.
    CUITraceMarkerList other;
    // With no markers the second text is shorter than the first, so remains of the old file would
    // show up when it is loaded again.
    other.SetTitle(wxString());
    ASSERT_TRUE(SaveMarkerTemplate(path, other, error));
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files);
    EXPECT_EQ(files.size(), 1u);
    // The list still holds the five markers of the first load, so the count of 0 below also shows
    // that they were replaced.
    ASSERT_EQ(LoadMarkerTemplate(path, read, error), MARKER_TEMPLATE_LOADED);
    EXPECT_TRUE(read.GetTitle().empty());
    EXPECT_EQ(read.GetCount(), 0u);

    // A folder that does not exist: reported with its reason, nothing
    // written.
    const wxString missing = folder + wxS("missing/x.mrt");
    // Cleared so that the text compared next can only come from this save.
    error.clear();
    EXPECT_FALSE(SaveMarkerTemplate(missing, GoldenList(), error));
    // This is the C library's English message for a missing path, so the reason comes from the
    // system and the comparison depends on its wording.
    EXPECT_EQ(error, wxS("No such file or directory"));
    CUITraceMarkerList list = Untouched();
    // Loading the same path also shows that the failed save did not create the file.
    EXPECT_EQ(LoadMarkerTemplate(missing, list, error), MARKER_TEMPLATE_UNREADABLE);
    ExpectUntouched(list);

    // A file over the size limit is refused before it is read.
    const wxString large = folder + wxS("large.mrt");
    {
        // The inner block closes the file at its end, so it has its full size on disk before it is
        // loaded.
        wxFile file(large, wxFile::write);
        // One byte over the limit is the smallest size that must be refused.
        const std::string filler(MarkerTemplateMaxSize + 1, ' ');
        file.Write(filler.data(), filler.size());
    }
    error.clear();
    EXPECT_EQ(LoadMarkerTemplate(large, list, error), MARKER_TEMPLATE_UNREADABLE);
    EXPECT_FALSE(error.empty());
    ExpectUntouched(list);
}
