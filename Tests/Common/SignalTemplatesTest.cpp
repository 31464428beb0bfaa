// The reader of the signal-template file: names by position, values by
// position with their defaults, and the limits that keep a hand-edited file
// inside what the program's dialogs admit.
#include "SignalTemplates.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

namespace
{
// One template with the ten blocks; each argument is a block's inner XML.
std::string TemplateXml(const std::string& name, const std::string (&blocks)[10])
{
    // The tags B1 to B10 are arbitrary, since the reader goes by position. The parameter is a
    // reference to an array of ten, so a list of another length does not compile.
    std::string xml = "<" + name + ">";
    for (int block = 0; block < 10; ++block)
        xml +=
            "<B" + std::to_string(block + 1) + ">" + blocks[block] + "</B" + std::to_string(block + 1) + ">";
    return xml + "</" + name + ">";
}

// Wraps each text in its own element; an empty string still yields an element and so keeps its
// position.
std::string Values(std::initializer_list<const char*> values)
{
    std::string xml;
    for (const char* value : values)
        xml += std::string("<v>") + value + "</v>";
    return xml;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If loading fails,
// the test goes on with default values and reports further mismatches.
SSignalTemplate Read(const std::string& text, const wxString& name = wxS("T"))
{
    CSignalTemplateFile file;
    SSignalTemplate values;
    EXPECT_TRUE(file.LoadText(text)) << text;
    EXPECT_TRUE(file.GetTemplate(name, values));
    return values;
}

// Nearly every value differs from its neighbours and its default, so a shifted position shows up.
// Blocks 4 to 7 are the four gates, with the third left empty. In the last block, the empty x, y
// and z elements hold places between the groups that are read.
const std::string FullBlocks[10] = {
    Values({"0.02", "1", "1"}),
    Values({"1e-6", "2e-6", "3e-6"}),
    Values({"4", "0.0005", "1e-5", "2e-5", "1", "3e-5", "4e-5"}),
    "<g>" + Values({"1e-5", "2e-4"}) + "</g><f>" + Values({"2e-5", "3e-5"}) + "</f>",
    "<g>" + Values({"2e-5", "3e-4"}) + "</g><f/>",
    "",
    "<g>" + Values({"4e-5", "5e-4"}) + "</g><f>" + Values({"5e-5", "6e-5"}) + "</f>",
    Values({"0.002"}),
    Values({"5", "0", "1e-6", "2e-3", "1.5", "1e-7"}) + "<v Auto=\"0\">0.0002</v>" + Values({"1"}),
    "<n>" + Values({"0", "7.9", "1", "12,5"}) + "</n><x/><t>" + Values({"0", "8", "3"}) + "</t><y/><r>" +
        Values({"-1e-5", "0.001", "16"}) + "</r><s>" +
        Values({"5000", "", "CDF(Log)", "-10", "30", "5", "50"}) + "</s><z/>",
};
} // namespace

TEST(SignalTemplatesTest, NamesComeFromTheChildrenOfTheFirstElementInFileOrder)
{
    // The name with the umlaut is split into two literals because the b and e of "ber" are hex
    // digits and would be taken into the \x9C escape. That row also starts with a UTF-8 byte order
    // mark, which must be skipped.
    const struct
    {
        const char* Text;
        std::vector<wxString> Names;
    } cases[] = {
        {"<Templates><GSM/><WCDMA/></Templates>", {wxS("GSM"), wxS("WCDMA")}},
        // A declaration or a comment before the root does not hide the templates.
        {"<?xml version=\"1.0\"?><!-- standards --><Templates><LTE/><!-- x --><DECT/></Templates>",
         {wxS("LTE"), wxS("DECT")}},
        {"\xEF\xBB\xBF<R><\xC3\x9C"
         "ber/></R>",
         {wxString::FromUTF8("\xC3\x9C"
                             "ber")}},
        {"<Empty/>", {}},
    };
    for (const auto& entry : cases)
    {
        CSignalTemplateFile file;
        ASSERT_TRUE(file.LoadText(entry.Text)) << entry.Text;
        EXPECT_EQ(file.GetNames(), entry.Names) << entry.Text;
    }
}

TEST(SignalTemplatesTest, TextsThatAreNoTemplateFileAreRefused)
{
    CSignalTemplateFile file;
    // Covers empty text, text without markup, mismatched tags and runs of opening brackets.
    for (const std::string& text : {std::string(), std::string("no xml"), std::string("<a><b></a>"),
                                    std::string(200, '<'), std::string(20, '<') + "x"})
    {
        EXPECT_FALSE(file.LoadText(text)) << text;
        EXPECT_TRUE(file.GetNames().empty());
    }
    // Forty nested elements, all closed properly, so the depth alone is the reason for the
    // refusal.
    std::string deep;
    for (int level = 0; level < 40; ++level)
        deep += "<d>";
    for (int level = 0; level < 40; ++level)
        deep += "</d>";
    EXPECT_FALSE(file.LoadText(deep));
    // Well-formed, but the tags add 7 characters to padding that already fills the size limit.
    const std::string large = "<R>" + std::string(SignalTemplateMaxFileSize, ' ') + "</R>";
    EXPECT_FALSE(file.LoadText(large));
    EXPECT_FALSE(file.LoadFile(wxS("/nonexistent/SignalTemplates.xml")));
}

TEST(SignalTemplatesTest, EveryValueIsReadFromItsPosition)
{
    const SSignalTemplate values = Read("<R>" + TemplateXml("T", FullBlocks) + "</R>");
    EXPECT_TRUE(values.HasAperture);
    EXPECT_DOUBLE_EQ(values.Aperture, 0.02);
    EXPECT_TRUE(values.SecondSamplingFrequency);
    EXPECT_TRUE(values.Smoothing);
    EXPECT_DOUBLE_EQ(values.BurstExcludeStart, 1e-6);
    EXPECT_DOUBLE_EQ(values.BurstExcludeEnd, 2e-6);
    EXPECT_DOUBLE_EQ(values.BurstDropout, 3e-6);
    EXPECT_EQ(values.NumOfTimeslots, 4);
    EXPECT_DOUBLE_EQ(values.NominalWidth, 0.0005);
    EXPECT_DOUBLE_EQ(values.ExcludeFromStart, 1e-5);
    EXPECT_DOUBLE_EQ(values.ExcludeFromEnd, 2e-5);
    EXPECT_TRUE(values.FenceActive);
    EXPECT_DOUBLE_EQ(values.FenceStart, 3e-5);
    EXPECT_DOUBLE_EQ(values.FenceLength, 4e-5);
    EXPECT_DOUBLE_EQ(values.Gates[0].GateStart, 1e-5);
    EXPECT_DOUBLE_EQ(values.Gates[0].GateLength, 2e-4);
    EXPECT_DOUBLE_EQ(values.Gates[0].FenceStart, 2e-5);
    EXPECT_DOUBLE_EQ(values.Gates[0].FenceLength, 3e-5);
    // An empty fence element and an empty gate block give the defaults.
    EXPECT_DOUBLE_EQ(values.Gates[1].GateLength, 3e-4);
    // The fence element of the second gate is empty, so its length is 0, while the gate values
    // beside it are still read.
    EXPECT_DOUBLE_EQ(values.Gates[1].FenceLength, 0.0);
    EXPECT_DOUBLE_EQ(values.Gates[2].GateStart, 0.0);
    // The default gate length is 0.001, not 0, as the empty third gate shows.
    EXPECT_DOUBLE_EQ(values.Gates[2].GateLength, 0.001);
    EXPECT_DOUBLE_EQ(values.Gates[3].FenceStart, 5e-5);
    EXPECT_TRUE(values.HasStatisticsAperture);
    EXPECT_DOUBLE_EQ(values.StatisticsAperture, 0.002);
    EXPECT_EQ(values.TriggerSource, 5);
    EXPECT_FALSE(values.TriggerSlopePositive);
    EXPECT_DOUBLE_EQ(values.TriggerDelay, 1e-6);
    EXPECT_DOUBLE_EQ(values.TriggerHoldoff, 2e-3);
    EXPECT_DOUBLE_EQ(values.TriggerHysteresis, 1.5);
    EXPECT_DOUBLE_EQ(values.TriggerDropout, 1e-7);
    EXPECT_DOUBLE_EQ(values.TriggerLevel, 0.0002);
    // Comes from the Auto="0" attribute on the level element, not from a value of its own; without
    // the attribute the mode is true.
    EXPECT_FALSE(values.TriggerMode);
    EXPECT_TRUE(values.TriggerLocked);
    EXPECT_FALSE(values.NumericAveraging);
    // The text is "7.9": counts drop their fraction rather than round.
    EXPECT_EQ(values.NumericAveragingCount, 7);
    EXPECT_TRUE(values.DutyCycleCorrection);
    // The text is "12,5": a decimal comma is read like a point.
    EXPECT_DOUBLE_EQ(values.DutyCycle, 12.5);
    EXPECT_FALSE(values.TimeslotAveraging);
    EXPECT_EQ(values.TimeslotAveragingCount, 8);
    EXPECT_EQ(values.AvgRefTS, 3);
    EXPECT_DOUBLE_EQ(values.TraceTimeOffset, -1e-5);
    EXPECT_DOUBLE_EQ(values.TraceTimeSpan, 0.001);
    EXPECT_EQ(values.TraceAveragingCount, 16);
    EXPECT_DOUBLE_EQ(values.TotalSamples, 5000.0);
    // The function is stored as text in the file and turned into a number: "CDF(Log)" gives 2, and
    // a missing text gives 0.
    EXPECT_EQ(values.DistributionFunction, 2);
    EXPECT_DOUBLE_EQ(values.XValueA, -10.0);
    EXPECT_DOUBLE_EQ(values.XValueB, 30.0);
    EXPECT_DOUBLE_EQ(values.YValueA, 5.0);
    EXPECT_DOUBLE_EQ(values.YValueB, 50.0);
}

TEST(SignalTemplatesTest, MissingBlocksAndValuesTakeTheirDefaults)
{
    CSignalTemplateFile file;
    // The template Short has three blocks. Its aperture "x" is no number and counts as absent, and
    // in the third block "abc" and the empty text take the defaults 1 and 0.001. The "1" after
    // them still lands in its own place, ExcludeFromStart.
    ASSERT_TRUE(file.LoadText("<R><Short><a>" + Values({"x"}) + "</a><b/><c>" + Values({"abc", "", "1"}) +
                              "</c></Short><Same/><Same><a>" + Values({"9"}) + "</a></Same></R>"));
    SSignalTemplate values;
    ASSERT_TRUE(file.GetTemplate(wxS("Short"), values));
    // An untouched object, used to check fields against their initial values without repeating the
    // numbers.
    const SSignalTemplate defaults;
    EXPECT_FALSE(values.HasAperture);
    EXPECT_EQ(values.NumOfTimeslots, 1);
    EXPECT_DOUBLE_EQ(values.NominalWidth, 0.001);
    EXPECT_DOUBLE_EQ(values.ExcludeFromStart, 1.0);
    EXPECT_FALSE(values.HasStatisticsAperture);
    EXPECT_EQ(values.TriggerSource, 0);
    EXPECT_TRUE(values.TriggerSlopePositive);
    EXPECT_DOUBLE_EQ(values.TriggerLevel, 0.001);
    EXPECT_TRUE(values.TriggerMode);
    EXPECT_EQ(values.NumericAveragingCount, 2);
    EXPECT_DOUBLE_EQ(values.DutyCycle, 100.0);
    EXPECT_EQ(values.AvgRefTS, 1);
    EXPECT_DOUBLE_EQ(values.TraceTimeSpan, 0.001);
    EXPECT_DOUBLE_EQ(values.TotalSamples, 1000000.0);
    EXPECT_EQ(values.DistributionFunction, 0);
    EXPECT_DOUBLE_EQ(values.XValueA, defaults.XValueA);
    EXPECT_DOUBLE_EQ(values.YValueB, defaults.YValueB);
    // The first template of a name counts; names compare exactly.
    ASSERT_TRUE(file.GetTemplate(wxS("Same"), values));
    // The second Same has an aperture of 9, so false here shows that the empty first one was
    // taken.
    EXPECT_FALSE(values.HasAperture);
    EXPECT_FALSE(file.GetTemplate(wxS("short"), values));
    EXPECT_FALSE(file.GetTemplate(wxS("--Default--"), values));
}

TEST(SignalTemplatesTest, ValuesOutsideWhatTheDialogsAdmitAreLimitedOrTakeTheDefault)
{
    std::string blocks[10];
    // A number beyond a limit is moved to it: 1000000 timeslots become 16, and -1e-6 and -2 become
    // 0. 1e999 overflows a double and takes the default 0, while the valid 3e-6 at the end is
    // kept.
    blocks[2] = Values({"1000000", "2000", "-1e-6", "1e999", "1", "-2", "3e-6"});
    // The negative start becomes 0, but the negative length comes out as the default 0.001.
    blocks[3] = "<g>" + Values({"-1", "-0.001"}) + "</g>";
    // Source 3 is not accepted and falls back to 0, unlike the 5 in the full template.
    blocks[8] = Values({"3"});
    // 1e300 averages stop at INT_MAX and nan gives a duty cycle of 100. Reference slot 99 is cut
    // to the 16 timeslots, and a time span of 0 becomes 0.001. The axis pairs are out of order or
    // equal: 0.01 to 0.001 ends as 0.000001 to 0.001, and 70 to 70 as 0 to 100.
    blocks[9] = "<n>" + Values({"1", "1e300", "0", "nan"}) + "</n><x/><t>" + Values({"1", "-5", "99"}) +
                "</t><y/><r>" + Values({"0", "0", "0"}) + "</r><s>" +
                Values({"0", "", "PDF(Lin)", "0.01", "0.001", "70", "70"}) + "</s>";
    const SSignalTemplate values = Read("<R>" + TemplateXml("T", blocks) + "</R>");
    EXPECT_EQ(values.NumOfTimeslots, 16);
    // The limit is a float widened to double, which is not the same number as the double 999.999.
    EXPECT_DOUBLE_EQ(values.NominalWidth, static_cast<double>(999.999f));
    EXPECT_DOUBLE_EQ(values.ExcludeFromStart, 0.0);
    EXPECT_DOUBLE_EQ(values.ExcludeFromEnd, 0.0);
    EXPECT_DOUBLE_EQ(values.FenceStart, 0.0);
    EXPECT_DOUBLE_EQ(values.FenceLength, 3e-6);
    EXPECT_DOUBLE_EQ(values.Gates[0].GateStart, 0.0);
    EXPECT_DOUBLE_EQ(values.Gates[0].GateLength, 0.001);
    EXPECT_EQ(values.TriggerSource, 0);
    EXPECT_EQ(values.NumericAveragingCount, INT_MAX);
    EXPECT_DOUBLE_EQ(values.DutyCycle, 100.0);
    EXPECT_EQ(values.TimeslotAveragingCount, 1);
    EXPECT_EQ(values.AvgRefTS, 16);
    EXPECT_DOUBLE_EQ(values.TraceTimeSpan, 0.001);
    EXPECT_EQ(values.TraceAveragingCount, 1);
    EXPECT_DOUBLE_EQ(values.TotalSamples, 1.0);
    EXPECT_EQ(values.DistributionFunction, 4);
    EXPECT_DOUBLE_EQ(values.XValueA, 0.000001);
    EXPECT_DOUBLE_EQ(values.XValueB, 0.001);
    EXPECT_DOUBLE_EQ(values.YValueA, 0.0);
    EXPECT_DOUBLE_EQ(values.YValueB, 100.0);
}

TEST(SignalTemplatesTest, TheShippedFileListsItsStandardsWithUsableValues)
{
    // Reads the file from the source tree through a macro the build has to define, so the test
    // does not depend on the working directory.
    const std::filesystem::path shipped =
        std::filesystem::path(HVMEVA_SOURCE_DIR) / "Resources" /
        "SignalTemplate" / "SignalTemplates.xml";
    CSignalTemplateFile file;
    ASSERT_TRUE(file.LoadFile(wxString(shipped.string())));
    const std::vector<wxString> names = file.GetNames();
    // ASSERT stops the test here, because names[0] below would be invalid on an empty list.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], wxS("GSM_EDGE"));
    for (const wxString& name : names)
    {
        SSignalTemplate values;
        ASSERT_TRUE(file.GetTemplate(name, values));
        EXPECT_TRUE(values.HasAperture) << name;
        EXPECT_TRUE(values.HasStatisticsAperture) << name;
        // All timeslots together must last at least 0.5 ms.
        EXPECT_GE(values.NominalWidth * values.NumOfTimeslots, 0.0005) << name;
        // The parts excluded at both ends must fit into the slot, or nothing would be left to
        // measure.
        EXPECT_GE(values.NominalWidth, values.ExcludeFromStart + values.ExcludeFromEnd) << name;
    }
    SSignalTemplate gsm;
    ASSERT_TRUE(file.GetTemplate(wxS("GSM_EDGE"), gsm));
    EXPECT_EQ(gsm.NumOfTimeslots, 8);
    // A GSM timeslot lasts 15/26 ms, about 576.923 microseconds, so eight of them make a frame of
    // about 4.615 ms. The tolerance of 1 ns allows for the rounded figure.
    EXPECT_NEAR(gsm.NominalWidth, 576.923e-6, 1e-9);
}
