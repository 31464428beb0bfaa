/*
 * Feeds XML descriptions of sensor parameters to the parser and checks the entries and group masks
 * it builds, then what of them reaches the parameter table. A golden fixture covers the regular
 * kinds, while short inline descriptions cover quoting, addresses, number limits and refused text.
 * The order is always Parse first, then reading the parser or applying it to a table. Groups and
 * numbers count from 1, and number n is bit n - 1 of its group's mask.
 */
#include "ParamDescriptionParser.h"
#include "SensorParamTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
// Returns the fixture's bytes unchanged. EXPECT is used because the ASSERT macros need a function
// returning void; with a missing file the text is empty, which Parse refuses, so the caller's
// ASSERT stops the test.
std::string ReadFixture(const char* name)
{
    const std::string path = std::string(HVMEVA_SOURCE_DIR) + "/Tests/Common/Fixtures/" + name;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Describe(const std::string& commands)
{
    // The closing part "\n</commands>\n" is 13 characters long. The "unclosed" case below cuts off
    // exactly that many, so both must change together.
    return "<?xml version=\"1.0\"?>\n<commands>\n" + commands + "\n</commands>\n";
}

// One row of the golden table: the address of an entry followed by each value it must hold.
struct SExpectedEntry
{
    int group;
    int number;
    int kind;
    double current;
    double defaultValue;
    double minimum;
    double maximum;
    uint32_t choiceMask;
    bool supported;
};

// Each message carries the address, such as "(3,10)", because all rows fail on the same lines
// here.
void ExpectEntry(const CSensorParamEntry& entry, const SExpectedEntry& e)
{
    const std::string where = "(" + std::to_string(e.group) + "," + std::to_string(e.number) + ")";
    EXPECT_EQ(entry.m_kind, e.kind) << where;
    EXPECT_DOUBLE_EQ(entry.m_currentValue, e.current) << where;
    EXPECT_DOUBLE_EQ(entry.m_default, e.defaultValue) << where;
    EXPECT_DOUBLE_EQ(entry.m_minimum, e.minimum) << where;
    EXPECT_DOUBLE_EQ(entry.m_maximum, e.maximum) << where;
    EXPECT_EQ(entry.m_choiceMask, e.choiceMask) << where;
    EXPECT_EQ(entry.m_supported, e.supported) << where;
}

// True if the parser holds nothing at all: no mask bit and no entry field that differs from zero.
// Used after a refused text to show that no partial result was left behind.
bool AllZero(const CParamDescriptionParser& parser)
{
    for (int group = 0; group < SENSOR_PARAM_GROUP_COUNT; ++group)
    {
        if (parser.GetGroupMasks()[group] != 0)
            return false;
        for (int number = 0; number < SENSOR_PARAM_PARAM_COUNT; ++number)
        {
            const CSensorParamEntry& entry = parser.GetEntry(group, number);
            if (entry.m_kind != 0 || entry.m_supported || entry.m_choiceMask != 0 ||
                entry.m_currentValue != 0 || entry.m_default != 0 || entry.m_minimum != 0 ||
                entry.m_maximum != 0)
                return false;
        }
    }
    return true;
}

// A choice mask is the sum of the bits of the known choices: 0x2F for (3,10) is 1 + 2 + 4 + 8 +
// 32. A bool has the range 1 to 2 and mask 0x3 whether or not it lists choices.
const SExpectedEntry goldenEntries[] = {
    // group, number, kind, current, default, minimum, maximum, choice mask, supported
    {1, 1, 0, 0, 0, 0, 0, 0, false},           // novalue: mask bit only
    {2, 1, 1, 1, 1, 0, 0, 0x10F, true},        // quoted video bandwidths, "OFF" is 256
    {3, 1, 8, 16, 4, 1, 1048576, 0, true},     // int
    {3, 6, 5, 0, 0, -200, 200, 0, true},       // names in mixed case
    {3, 9, 5, 1e9, 5e7, 8e3, 1.8e10, 0, true}, // double
    {3, 10, 1, 1, 1, 0, 0, 0x2F, true},        // no "def": the current value
    {3, 17, 1, 1, 1, 1, 2, 0x3, true},         // bool with choices
    {4, 1, 5, 0.02, 0.02, 1e-5, 2, 0, true},   // other child before the kind
    {4, 4, 1, 2, 2, 1, 2, 0x3, true},          // bool without choices
    {5, 3, 0, 0, 0, 0, 0, 0, true},            // unknown kind: supported, kind unset
    {7, 2, 5, 0, 0, -3, 3, 0, true},           // absent "def" stays 0
    {9, 12, 5, 1e-4, 1e-4, 1e-7, 0.2, 0, true},
    {9, 14, 1, 4, 2, 0, 0, 0x3F, true}, // "internal" is not "INTernal"
    {12, 32, 1, 1, 1, 1, 2, 0x7, true}, // string; number 32 is bit 31
    {25, 3, 8, 5, 0, 0, 10, 0, true},
};
} // namespace

TEST(ParamDescriptionParserTest, GoldenDescriptionGivesTheExpectedTable)
{
    auto parser = std::make_unique<CParamDescriptionParser>();
    ASSERT_TRUE(parser->Parse(ReadFixture("SensorParamDescription.xml")));

    // Only the listed addresses are compared; unexpected commands are caught by the mask check
    // below.
    for (const SExpectedEntry& expected : goldenEntries)
        ExpectEntry(parser->GetEntry(expected.group, expected.number), expected);

    // Starts at zero for all groups, so the loop also finds a bit set in a group that should have
    // none.
    uint32_t expectedMasks[SENSOR_PARAM_GROUP_COUNT] = {};
    expectedMasks[1] = 0x1;
    expectedMasks[2] = 0x1;
    expectedMasks[3] = 0x10321; // numbers 1, 6, 9, 10, 17
    expectedMasks[4] = 0x9;
    expectedMasks[5] = 0x4;
    expectedMasks[7] = 0x2;
    // Numbers 12 and 14 are bits 11 and 13: 0x800 + 0x2000.
    expectedMasks[9] = 0x2800;
    expectedMasks[12] = 0x80000000;
    expectedMasks[25] = 0x4;
    for (int group = 0; group < SENSOR_PARAM_GROUP_COUNT; ++group)
        EXPECT_EQ(parser->GetGroupMasks()[group], expectedMasks[group]) << "group " << group;
}

TEST(ParamDescriptionParserTest, AppliedDescriptionSetsMasksOfGroups1To20AndRangesButNoCurrentValues)
{
    auto parser = std::make_unique<CParamDescriptionParser>();
    ASSERT_TRUE(parser->Parse(ReadFixture("SensorParamDescription.xml")));
    auto table = std::make_unique<CSensorParamTable>();
    // Marks all of group 30 as supported before the description is applied, so the test can see
    // that the old state is dropped.
    uint32_t stale[31] = {};
    stale[30] = 0xFFFFFFFF;
    table->SetGroupMasks(stale, 31);

    // Copies from the parser into the table; the expectations below compare the table with the
    // golden rows above.
    parser->ApplyToTable(*table);

    EXPECT_EQ(table->GetGroupMask(3), 0x10321u);
    EXPECT_EQ(table->GetGroupMask(12), 0x80000000u);
    EXPECT_EQ(table->GetGroupMask(25), 0u) << "only groups 1 to 20 are applied";
    EXPECT_FALSE(table->IsSupported(30, 1)) << "every supported flag is rebuilt";
    EXPECT_TRUE(table->IsSupported(3, 10));
    EXPECT_TRUE(table->IsSupported(1, 1)) << "a novalue command is supported through its mask bit";
    EXPECT_EQ(table->GetEntry(1, 1).m_kind, 0);

    const CSensorParamEntry count = table->GetEntry(3, 1);
    EXPECT_EQ(count.m_kind, SENSOR_PARAM_INT_RANGE);
    // The golden row for (3,1) has 16 as current and 4 as default value, so the two cannot be
    // confused.
    EXPECT_EQ(count.m_currentValue, 4.0) << "the current value is the default, not the sensor's";
    EXPECT_EQ(count.m_maximum, 1048576.0);
    double minimum = 0.0;
    double maximum = 0.0;
    EXPECT_TRUE(table->GetRangeG3P6(minimum, maximum));
    // The description gives -200 to 200 for this parameter, but this getter reports the narrower
    // range.
    EXPECT_DOUBLE_EQ(minimum, -99.999);
    EXPECT_DOUBLE_EQ(maximum, 99.999);
    EXPECT_TRUE(table->GetRangeG3P9(minimum, maximum));
    // The limit passes through single precision. 1.8e10 has no exact float; the nearest is
    // 17999998976, so a comparison with the double 1.8e10 would fail.
    EXPECT_EQ(maximum, static_cast<double>(1.8e10f));

    const CSensorParamEntry function = table->GetEntry(3, 10);
    EXPECT_EQ(function.m_kind, SENSOR_PARAM_ENUM);
    EXPECT_EQ(function.m_choiceMask, 0x2Fu);
    EXPECT_TRUE(table->IsTriggerSourceExt2Supported());
    EXPECT_EQ(table->GetEntry(5, 3).m_kind, 0) << "an unset kind is taken by no setter";
    EXPECT_TRUE(table->IsSupported(5, 3));
    // Kind and values are stored for group 25 as well. Support is still false, because it follows
    // the mask, which is not applied for this group.
    EXPECT_EQ(table->GetEntry(25, 3).m_kind, SENSOR_PARAM_INT_RANGE);
    EXPECT_FALSE(table->IsSupported(25, 3));
}

TEST(ParamDescriptionParserTest, ChoiceTableGivesTheBitOfEachText)
{
    // The bit depends on the address as well as the text: EXT1 is 16 at (20,29) and 0 at (20,27).
    // Quotes are part of the text, so OFF at (2,1) is known only with them, while (2,2) takes it
    // without. Case matters too: EXTernal1 is known, external is not. Unknown, empty and null
    // texts give 0.
    const struct
    {
        int group;
        int number;
        const char* text;
        uint32_t bit;
    } cases[] = {
        {2, 1, "\"OFF\"", 256},
        {2, 1, "OFF", 0},
        {2, 2, "OFF", 1},
        {2, 1, "\"300 kHz\"", 8},
        {2, 1, "\"300 KHz\"", 0},
        {2, 1, "\"FULL", 0},
        {2, 1, "\"\"", 0},
        {2, 1, "\"", 0},
        {3, 10, "\"XPOWer:CCDFunction\"", 32},
        {3, 10, "\"XTIM:VOLT:IQ\"", 128},
        {3, 10, "XTIMe:POWer", 0},
        {3, 10, "ON", 0},
        {9, 1, "\"PDF:TRAC\"", 256},
        {9, 14, "EXT2", 32},
        {9, 14, "EXTernal1", 16},
        {9, 14, "external", 0},
        {9, 14, "OFF", 0},
        {16, 2, "FAST", 8},
        {20, 28, "EXTernal2", 32},
        {20, 29, "EXT1", 16},
        {20, 27, "EXT1", 0},
        {1, 1, "0", 1},
        {1, 1, "1", 2},
        {1, 1, "UFR", 16},
        {1, 1, "HEXadecimal", 2},
        {1, 1, "INTernal", 1},
        {1, 1, "DBUV", 4},
        {1, 1, "W", 2},
        {1, 1, "dbm", 0},
        {1, 1, "", 0},
        {1, 1, nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CParamDescriptionParser::GetChoiceBit(c.group, c.number, c.text), c.bit)
            << c.group << "," << c.number << " " << (c.text ? c.text : "(null)");
}

// A choice that is not recognised adds no bit, but the entry still gets its kind, its support flag
// and its bit in the group mask.
TEST(ParamDescriptionParserTest, QuotedChoicesAreKnownAndUnquotedOnesAreNot)
{
    const char* const quoted = R"(<command group="3" number="10"><enum>
        <choice>"POWer:AVG"</choice><choice>"XTIMe:POWer"</choice></enum></command>)";
    const char* const unquoted = R"(<command group="3" number="10"><enum>
        <choice>POWer:AVG</choice><choice>XTIMe:POWer</choice></enum></command>)";
    // The entity &quot; becomes a plain quote before the lookup, and blanks outside the quotes are
    // dropped, so this gives the same mask as the first text.
    const char* const escaped = R"(<command group="3" number="10"><enum>
        <choice>&quot;POWer:AVG&quot;</choice><choice> "XTIMe:POWer" </choice></enum></command>)";
    const struct
    {
        const char* commands;
        // 9 is 1 for "POWer:AVG" plus 8 for "XTIMe:POWer".
        uint32_t mask;
    } cases[] = {{quoted, 9}, {unquoted, 0}, {escaped, 9}};
    for (const auto& c : cases)
    {
        auto parser = std::make_unique<CParamDescriptionParser>();
        ASSERT_TRUE(parser->Parse(Describe(c.commands)));
        const CSensorParamEntry& entry = parser->GetEntry(3, 10);
        EXPECT_EQ(entry.m_kind, SENSOR_PARAM_ENUM);
        EXPECT_TRUE(entry.m_supported);
        EXPECT_EQ(entry.m_choiceMask, c.mask) << c.commands;
        // Number 10 is bit 9; the mask is the same in all three cases, with or without known
        // choices.
        EXPECT_EQ(parser->GetGroupMasks()[3], 1u << 9);
    }
}

// Covers addresses that are too large, zero, negative, overflowing, not numeric or absent. The
// last command is the counterpart: 32 is the highest number and must still be accepted, as bit 31.
TEST(ParamDescriptionParserTest, AddressesOutsideOneTo32AreIgnored)
{
    auto parser = std::make_unique<CParamDescriptionParser>();
    ASSERT_TRUE(parser->Parse(Describe(R"(
        <command group="33" number="1"><int><val>1</val></int></command>
        <command group="0" number="1"><int><val>1</val></int></command>
        <command group="4" number="33"><int><val>1</val></int></command>
        <command group="-3" number="2"><int><val>1</val></int></command>
        <command group="99999999999999999999" number="2"><int><val>1</val></int></command>
        <command group="two" number="2"><int><val>1</val></int></command>
        <command number="2"><int><val>1</val></int></command>
        <command><int><val>1</val></int></command>
        <command group="6" number="32"><novalue/></command>)")));
    for (int group = 0; group < SENSOR_PARAM_GROUP_COUNT; ++group)
        EXPECT_EQ(parser->GetGroupMasks()[group], group == 6 ? 0x80000000u : 0u) << group;
    // A novalue command sets only the mask bit, not the flag of the entry.
    EXPECT_FALSE(parser->GetEntry(6, 32).m_supported);
    // Reading an address beyond the last number is allowed and gives an entry without a kind.
    EXPECT_EQ(parser->GetEntry(4, 33).m_kind, 0);
}

// Reals that are not finite, or are beyond the float range of about 3.4e38, read as 0. Integers
// are limited to the signed 32-bit range instead. In both, reading stops at the first character
// that does not fit, and the digits before it count.
TEST(ParamDescriptionParserTest, NumbersThatAreNotFiniteOrTooLargeNeverBecomeValues)
{
    auto parser = std::make_unique<CParamDescriptionParser>();
    ASSERT_TRUE(parser->Parse(Describe(R"(
        <command group="3" number="9"><double>
          <val>inf</val><def>2.5</def><min>nan</min><max>1e999</max></double></command>
        <command group="3" number="3"><double>
          <val>-1e39</val><def> +7.5e-3xyz</def><min>abc</min><max>-INFINITY</max></double></command>
        <command group="3" number="1"><int>
          <val>99999999999</val><def>-99999999999</def><min>12abc</min><max>0x10</max></int></command>)")));
    const CSensorParamEntry& frequency = parser->GetEntry(3, 9);
    EXPECT_EQ(frequency.m_currentValue, 0.0);
    EXPECT_EQ(frequency.m_default, 2.5);
    EXPECT_EQ(frequency.m_minimum, 0.0);
    EXPECT_EQ(frequency.m_maximum, 0.0);
    const CSensorParamEntry& real = parser->GetEntry(3, 3);
    EXPECT_EQ(real.m_currentValue, 0.0) << "beyond single precision";
    // The leading blank and plus sign are accepted and the letters after the number are ignored.
    EXPECT_DOUBLE_EQ(real.m_default, 7.5e-3);
    EXPECT_EQ(real.m_minimum, 0.0) << "no digits read as 0";
    EXPECT_EQ(real.m_maximum, 0.0);
    const CSensorParamEntry& integer = parser->GetEntry(3, 1);
    // 99999999999 is limited to 2^31 - 1, and its negative counterpart below to -2^31.
    EXPECT_EQ(integer.m_currentValue, 2147483647.0);
    EXPECT_EQ(integer.m_default, -2147483648.0);
    EXPECT_EQ(integer.m_minimum, 12.0);
    // Hexadecimal is not understood: 0x10 ends at the x and leaves 0.
    EXPECT_EQ(integer.m_maximum, 0.0);

    auto table = std::make_unique<CSensorParamTable>();
    parser->ApplyToTable(*table);
    EXPECT_EQ(table->GetEntry(3, 1).m_maximum, 0.0);
    EXPECT_EQ(table->GetEntry(3, 9).m_default, 2.5);
}

// Each text must make Parse return false and leave the parser empty, including those that contain
// a command which would be valid on its own.
TEST(ParamDescriptionParserTest, MalformedOrOversizedTextIsRefusedAndNothingIsRead)
{
    const std::string valid =
        Describe(R"(<command group="3" number="10"><enum><choice>"POWer:AVG"</choice></enum></command>)");
    // 100000 start tags take about 300 KB, well below the size limit, so the length is not what
    // gets this text refused.
    std::string nested = "<commands>";
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    std::string oversized = valid;
    // The comment alone exceeds the limit by the 7 characters of its delimiters, while the command
    // after it stays as in the valid text.
    oversized.insert(oversized.find("<commands>"),
                     "<!--" + std::string(CParamDescriptionParser::MaxDescriptionSize, '-') + "-->");

    // The NUL case passes its length, 10 + 1 + 11 = 22, because a string built from the literal
    // alone would end at the NUL.
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not XML", "SYST:PAR? is not supported"},
        {"unclosed", valid.substr(0, valid.size() - 13)},
        {"mismatched end tag", "<commands><command group=\"3\" number=\"10\"><enum></command></commands>"},
        {"no commands element",
         "<?xml version=\"1.0\"?><parameters><command group=\"3\" number=\"10\"/></parameters>"},
        {"text after the document", valid + "trailing"},
        {"unquoted attribute", "<commands><command group=3 number=\"10\"><novalue/></command></commands>"},
        {"loose character reference",
         "<commands><command group=\"3\" number=\"10\">&#x\"<a>x1;</command></commands>"},
        {"NUL byte", std::string("<commands>\0</commands>", 22)},
        {"deep nesting", nested},
        {"larger than 1 MiB", oversized},
    };
    for (const auto& c : cases)
    {
        // A new parser for each case, so that nothing read earlier can affect the check for zeros.
        auto parser = std::make_unique<CParamDescriptionParser>();
        EXPECT_FALSE(parser->Parse(c.text)) << c.name;
        EXPECT_TRUE(AllZero(*parser)) << c.name;
    }
}

TEST(ParamDescriptionParserTest, DescriptionOfExactlyOneMebibyteIsRead)
{
    std::string text =
        Describe(R"(<command group="3" number="10"><enum><choice>"POWer:AVG"</choice></enum></command>)");
    // A UTF-8 byte order mark is accepted and its 3 bytes count towards the size. It has to go in
    // before the padding is computed, or the text would end up 3 bytes over the limit.
    text.insert(0, "\xEF\xBB\xBF");
    // Line breaks may follow the root element, unlike the "trailing" text refused above.
    text.append(CParamDescriptionParser::MaxDescriptionSize - text.size(), '\n');
    ASSERT_EQ(text.size(), CParamDescriptionParser::MaxDescriptionSize);
    auto parser = std::make_unique<CParamDescriptionParser>();
    EXPECT_TRUE(parser->Parse(text));
    // Only "POWer:AVG" is listed, which is bit value 1; this shows that the content was read and
    // not just accepted.
    EXPECT_EQ(parser->GetEntry(3, 10).m_choiceMask, 1u);
}
