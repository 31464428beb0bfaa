/*
 * Maps the ending of a sensor type name to a family and hands out that family's fixed table of
 * group masks, parameter rows and power limits. Compact text listings name the parameters, and
 * ParseRows expands them into rows, taking the numbers from the family's own values, the common
 * values or plain defaults. TableOfFamily builds the tables once, on its first call, and returns
 * them as const references, so a reference or a row pointer from FindRow can be kept for the rest
 * of the run. CSensorModel picks its table in the constructor, replays it for SYST:INIT and reads
 * limits from it.
 */
#include "SensorModel/SensorFamily.h"

#include <map>
#include <sstream>
#include <utility>

namespace HvSim
{
namespace
{
bool EndsWith(const std::string& text, const char* ending)
{
    const std::string tail(ending);
    // The size check has to come first: the sizes are unsigned, so the subtraction would wrap
    // around for a text shorter than the ending.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Parameters per group, written "group: param+kind ...; ...". The sensors
// answer counts (averages, slots, points) as integer ranges in every family.
const char* kRowsP =
    "1: 2E 3L; 2: 9L; 3: 1L 2E 3F 4E 5E 6F 7E 8E 9F 10E 12L 13E 14F 15F 16F 17E 18F 19L 20L 21F 22E "
    "23E 24F 25F 26E 30E 31L; 4: 1F 2L 3E 4E; 5: 1L 2F 4F 5F; 6: 1F; 7: 1E 2F 3L 4E 5F 6L 13E "
    "14F; 8: 5F 6L 8F 9F 10L 11L; 9: 2E 6E 7L 8F 9E 10F 12F 13E 14E 15F 16F 17E 18E 19E 20L; "
    "10: 1E 2L 3L 4L 5L 6L 11E 12L 14F 23L 25L 26F 31L; 11: 4L; 13: 1L 2L 3L 4L 5E 28F; 14: 2F "
    "5F 6F 8F; 16: 1E 2E; 17: 1E; 20: 2L 3E 5L 7E 9L 10L 11E 22L 23F 24F 25L 26E 28E 29E";
// Equals kRowsP without groups 6, 7, 14, 16 and 17, which BuildC also leaves out of its masks.
// Listing and masks have to change together.
const char* kRowsC =
    "1: 2E 3L; 2: 9L; 3: 1L 2E 3F 4E 5E 6F 7E 8E 9F 10E 12L 13E 14F 15F 16F 17E 18F 19L 20L 21F 22E "
    "23E 24F 25F 26E 30E 31L; 4: 1F 2L 3E 4E; 5: 1L 2F 4F 5F; 8: 5F 6L 8F 9F 10L 11L; 9: 2E 6E 7L "
    "8F 9E 10F 12F 13E 14E 15F 16F 17E 18E 19E 20L; 10: 1E 2L 3L 4L 5L 6L 11E 12L 14F 23L 25L 26F "
    "31L; 11: 4L; 13: 1L 2L 3L 4L 5E 28F; 20: 2L 3E 5L 7E 9L 10L 11E 22L 23F 24F 25L 26E 28E 29E";
// Compared with kRowsC this lacks group 5, parameters 12, 13, 14 and 17 of group 3 and parameter 1
// of group 10, and adds parameter 9 of group 15. BuildH and BuildHD share it, so an edit reaches
// both families.
const char* kRowsH =
    "1: 2E 3L; 2: 9L; 3: 1L 2E 3F 4E 5E 6F 7E 8E 9F 10E 15F 16F 18F 19L 20L 21F 22E 23E 24F 25F 26E "
    "30E 31L; 4: 1F 2L 3E 4E; 8: 5F 6L 8F 9F 10L 11L; 9: 2E 6E 7L 8F 9E 10F 12F 13E 14E 15F 16F 17E "
    "18E 19E 20L; 10: 2L 3L 4L 5L 6L 11E 12L 14F 23L 25L 26F 31L; 11: 4L; 13: 1L 2L 3L 4L 5E 28F; "
    "15: 9F; 20: 2L 3E 5L 7E 9L 10L 11E 22L 23F 24F 25L 26E 28E 29E";

// Values every family shares; family-specific ones follow below.
const std::map<std::pair<int, int>, std::vector<double>>& CommonValues()
{
    // The key is group and parameter. Integers and reals hold default, maximum, minimum in that
    // order: {3, 1} has default 4 and runs from 1 to 65536. A choice holds two numbers, the second
    // a bit mask. An entry takes effect only where a family's listing names the parameter, so {14,
    // 2} reaches P alone.
    static const std::map<std::pair<int, int>, std::vector<double>> values = {
        {{1, 3}, {1, 16, 1}},
        {{2, 9}, {1, 4, 1}},
        {{3, 1}, {4, 65536, 1}},
        {{3, 2}, {2, 0x7}},
        {{3, 3}, {1, 100, 0.001}},
        {{3, 6}, {0, 200, -200}},
        {{3, 8}, {1, 0x3}},
        {{3, 9}, {5e7, 1.8e10, 9999999}},
        {{3, 10}, {1, 0x1}},
        {{3, 12}, {2, 2, 0}},
        {{3, 13}, {2, 0x3}},
        {{3, 14}, {0, 0, -20}},
        {{3, 15}, {0, 1, 0}},
        {{3, 16}, {0, 1, 0}},
        {{3, 17}, {1, 0x1}},
        {{3, 18}, {4, 999.99, 0.01}},
        {{3, 19}, {3, 4, 1}},
        {{3, 20}, {1, 32, 1}},
        {{3, 21}, {0.01, 1, 0.0001}},
        {{3, 22}, {1, 0x3}},
        {{3, 23}, {1, 0x3}},
        {{3, 24}, {0, 1, 0}},
        {{3, 25}, {0, 360, -360}},
        {{3, 26}, {1, 0x3}},
        {{3, 30}, {1, 0x7}},
        {{3, 31}, {1001, 1001, 1}},
        {{4, 1}, {0.02, 2, 1e-5}},
        {{4, 2}, {1, 1, 0}},
        {{4, 4}, {1, 0x3}},
        {{5, 1}, {1, 16, 1}},
        {{5, 2}, {0.001, 0.1, 1e-5}},
        {{5, 4}, {0, 0.1, 0}},
        {{5, 5}, {0, 0.1, 0}},
        {{6, 1}, {1e-6, 0.3, 0}},
        {{7, 2}, {0, 3, -3}},
        {{7, 3}, {1024, 8192, 1}},
        {{7, 5}, {0.01, 1, 1e-5}},
        {{7, 6}, {4, 65536, 1}},
        {{8, 5}, {1e-10, 0.2, 1e-12}},
        {{9, 7}, {1, 100, 1}},
        {{9, 8}, {0, 10, -5}},
        {{9, 10}, {0, 10, 0}},
        {{9, 12}, {1e-6, 0.2, 1e-7}},
        {{9, 13}, {1, 0x3}},
        {{9, 14}, {2, 0x3F}},
        {{9, 15}, {0, 10, 0}},
        {{9, 16}, {0, 10, 0}},
        {{14, 2}, {0.001, 0.3, 1e-5}},
        {{14, 5}, {-30, 20, -80}},
        {{14, 6}, {20, 100, 0.01}},
        {{14, 8}, {0.01, 1, 0.001}},
    };
    return values;
}

// Splits the listing at semicolons into groups and each group at blanks into parameters. Rows keep
// the listing order, which is also the order AnswerInit sends. A blank group, as from a doubled
// semicolon, would make std::stoi throw.
std::vector<ParameterRow> ParseRows(const char* listing,
                                    const std::map<std::pair<int, int>, std::vector<double>>& own)
{
    std::vector<ParameterRow> rows;
    std::stringstream groups(listing);
    std::string groupText;
    while (std::getline(groups, groupText, ';'))
    {
        std::stringstream words(groupText);
        std::string word;
        words >> word;
        // The word still carries its colon; std::stoi stops there, so "13:" gives 13.
        const int group = std::stoi(word);
        while (words >> word)
        {
            ParameterRow row;
            row.group = group;
            row.kind = word.back();
            row.param = std::stoi(word.substr(0, word.size() - 1));
            // Plain defaults for parameters without values of their own.
            static const std::vector<double> choice = {1, 0x3};
            static const std::vector<double> integers = {1, 100, 0};
            static const std::vector<double> reals = {0, 1, 0};
            const auto key = std::make_pair(group, row.param);
            const std::vector<double>* values = row.kind == 'E'   ? &choice
                                                : row.kind == 'L' ? &integers
                                                                  : &reals;
            // Own values win over common ones, and those over the defaults by kind. For P, 3/20
            // becomes {1, 128, 1} instead of the common {1, 32, 1}, while 3/4 is in neither map
            // and keeps the choice {1, 0x3}.
            if (own.count(key))
                values = &own.at(key);
            else if (CommonValues().count(key))
                values = &CommonValues().at(key);
            for (std::size_t i = 0; i < values->size() && i < 3; ++i)
                row.values[i] = (*values)[i];
            rows.push_back(row);
        }
    }
    return rows;
}

// Bit n - 1 stands for parameter n: 0xB2 for group 14 of P sets bits 1, 4, 5 and 7, the listed
// parameters 2, 5, 6 and 8. A mask may also cover a parameter without a row, such as parameter 1
// of group 1.
std::vector<std::uint32_t> Masks(std::initializer_list<std::pair<int, std::uint32_t>> entries)
{
    // The index is the group number, 0 to 20, and entries are not range-checked, so a higher group
    // needs a larger vector. Groups not named keep a zero mask.
    std::vector<std::uint32_t> masks(21, 0u);
    for (const auto& entry : entries)
        masks[entry.first] = entry.second;
    return masks;
}

FamilyTable BuildP()
{
    FamilyTable table;
    table.family = SensorFamily::P;
    // Group 14 (statistics) besides the listed groups: these heads measure
    // the power distribution as well.
    table.groupMasks = Masks({{1, 0x7},
                              {2, 0x940},
                              {3, 0x73FFFBFF},
                              {4, 0xF},
                              {5, 0x1B},
                              {6, 0x1},
                              {7, 0x303F},
                              {8, 0x7BF},
                              {9, 0xFFFE7},
                              {10, 0x63402C3F},
                              {11, 0xF},
                              {12, 0x1},
                              {13, 0x0800001F},
                              {14, 0xB2},
                              {15, 0x40},
                              {16, 0x3FFFB83},
                              {17, 0x1}});
    // Trace-capable heads offer every function: average, time slot, burst,
    // trace, gated average and statistics. They measure the pulse of each
    // trace too (group 16: the switch, the algorithm and the results 8 to
    // 26; group 17: equivalent-time sampling of the edges).
    table.rows = ParseRows(kRowsP, {{{3, 10}, {1, 0x3F}}, {{3, 20}, {1, 128, 1}}});
    table.maxPowerW = 0.2;
    table.minPowerW = 1e-10;
    // Without this flag ExecuteSetting refuses every function but the continuous average. Of the
    // four builders only this one sets it.
    table.measuresTraces = true;
    return table;
}

FamilyTable BuildC()
{
    FamilyTable table;
    table.family = SensorFamily::C;
    table.groupMasks = Masks({{1, 0x7},
                              {2, 0x940},
                              {3, 0x73FFFBFF},
                              {4, 0xF},
                              {5, 0x1B},
                              {8, 0x7BF},
                              {9, 0xFFFE7},
                              {10, 0x63402C3F},
                              {11, 0xF},
                              {12, 0x1},
                              {13, 0x0800001F},
                              {15, 0x40},
                              {20, 0x7FFFFFFF}});
    table.rows =
        ParseRows(kRowsC, {{{3, 9}, {5e7, 6.000001e9, 8999.999}}, {{3, 23}, {1, 0x1}}, {{3, 31}, {1, 1, 1}}});
    table.maxPowerW = 0.2;
    table.minPowerW = 1e-10;
    return table;
}

FamilyTable BuildH()
{
    FamilyTable table;
    table.family = SensorFamily::H;
    table.groupMasks = Masks({{1, 0x7},
                              {2, 0x940},
                              {3, 0x73FFFBFF},
                              {4, 0xF},
                              {5, 0x1B},
                              {6, 0x1},
                              {7, 0x303F},
                              {8, 0x7BF},
                              {9, 0xFFFE7},
                              {10, 0x63402C3F},
                              {11, 0xF},
                              {12, 0x1},
                              {13, 0x0800001F},
                              {15, 0x40}});
    table.rows = ParseRows(
        kRowsH, {{{3, 9}, {5e7, 1.8e10, 0}}, {{4, 1}, {0.005, 0.3, 0.0005}}, {{9, 12}, {3e-5, 0.1, 3e-6}}});
    table.maxPowerW = 2.0;
    table.minPowerW = 1e-9;
    return table;
}

FamilyTable BuildHD()
{
    FamilyTable table;
    table.family = SensorFamily::HD;
    // Group 3 lacks bits 11, 12, 13 and 16 here, in step with parameters 12, 13, 14 and 17 missing
    // from kRowsH. Bit 0 of group 10 is clear for the same reason, and 0x140 in group 15 covers
    // the listed parameter 9.
    table.groupMasks = Masks({{1, 0x77},
                              {2, 0x940},
                              {3, 0x73FEC3FF},
                              {4, 0xF},
                              {8, 0x7BF},
                              {9, 0xFFFE7},
                              {10, 0x63402C3E},
                              {11, 0xF},
                              {12, 0x1},
                              {13, 0x0800001F},
                              {15, 0x140},
                              {20, 0x7FFFFFFF}});
    table.rows = ParseRows(kRowsH, {{{3, 9}, {6e10, 9.000001e10, 6e10}},
                                    {{3, 23}, {1, 0x1}},
                                    {{3, 31}, {1, 1, 1}},
                                    {{4, 1}, {0.005, 0.3, 0.0005}},
                                    {{9, 12}, {3e-5, 0.1, 3e-6}}});
    table.maxPowerW = 0.1;
    table.minPowerW = 1e-9;
    return table;
}
} // namespace

// The order of the tests does not matter because no name fits two of them: one ending in "HDN"
// ends in "DN", not "HN". The match is case-sensitive, and a name without a known ending stays
// Unknown, which TableOfFamily answers with a default-constructed table.
SensorFamily FamilyOfType(const std::string& type)
{
    SensorFamily family = SensorFamily::Unknown;
    if (EndsWith(type, "P") || EndsWith(type, "PN"))
        family = SensorFamily::P;
    if (EndsWith(type, "C") || EndsWith(type, "CN"))
        family = SensorFamily::C;
    if (EndsWith(type, "H") || EndsWith(type, "HN"))
        family = SensorFamily::H;
    if (EndsWith(type, "HBD") || EndsWith(type, "HBDN") || EndsWith(type, "HD") || EndsWith(type, "HDN"))
        family = SensorFamily::HD;
    return family;
}

const FamilyTable& TableOfFamily(SensorFamily family)
{
    static const FamilyTable p = BuildP();
    static const FamilyTable c = BuildC();
    static const FamilyTable h = BuildH();
    static const FamilyTable hd = BuildHD();
    static const FamilyTable none;
    switch (family)
    {
    case SensorFamily::P:
        return p;
    case SensorFamily::C:
        return c;
    case SensorFamily::H:
        return h;
    case SensorFamily::HD:
        return hd;
    default:
        return none;
    }
}

// Returns the first match in listing order, or null when the family has no such row, so callers
// have to test the result before reading values.
const ParameterRow* FindRow(const FamilyTable& table, int group, int param)
{
    for (const auto& row : table.rows)
        if (row.group == group && row.param == param)
            return &row;
    return nullptr;
}
} // namespace HvSim
