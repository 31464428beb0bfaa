#include "ParameterDescription.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace HvKylSim
{
namespace
{
using ChoiceTexts = std::vector<std::pair<std::uint32_t, const char*>>;

// Choice texts by bit. Most parameters share the general switch words; a few
// have their own lists, some of them with their double quotes.
const ChoiceTexts& ChoicesOf(int group, int number)
{
    static const ChoiceTexts general = {{1, "OFF"}, {2, "ON"}, {4, "ONCE"}, {8, "LFR"}, {16, "UFR"}};
    static const std::map<std::pair<int, int>, ChoiceTexts> special = {
        {{2, 1},
         {{1, "\"FULL\""}, {2, "\"5 MHz\""}, {4, "\"1.5 MHz\""}, {8, "\"300 kHz\""}, {256, "\"OFF\""}}},
        {{3, 10},
         {{1, "\"POWer:AVG\""},
          {2, "\"POWer:TSLot:AVG\""},
          {4, "\"POWer:BURSt:AVG\""},
          {8, "\"XTIMe:POWer\""},
          {16, "\"POWer:TGATe:AVG\""},
          {32, "\"XPOWer:CCDFunction\""},
          {64, "\"XPOWer:PDFunction\""},
          {128, "\"XTIM:VOLT:IQ\""}}},
        {{9, 1},
         {{1, "\"POW:AVER\""},
          {2, "\"POW:PEAK\""},
          {4, "\"POW:RANDom\""},
          {8, "\"POW:TRAC\""},
          {16, "\"POW:PEAK:TRAC\""},
          {32, "\"POW:RAND:TRAC\""},
          {64, "\"POW:PTAV\""},
          {128, "\"CCDF:TRAC\""},
          {256, "\"PDF:TRAC\""}}},
        {{9, 14},
         {{1, "HOLD"}, {2, "IMMediate"}, {4, "INTernal"}, {8, "BUS"}, {16, "EXTernal"}, {32, "EXT2"}}},
        {{16, 2}, {{1, "HISTogram"}, {2, "INTegration"}, {4, "PEAK"}, {8, "FAST"}}},
        {{20, 28}, {{16, "EXT1"}, {32, "EXT2"}}},
        {{20, 29}, {{16, "EXT1"}, {32, "EXT2"}}}};
    const auto found = special.find({group, number});
    return found == special.end() ? general : found->second;
}

const char* TokenOf(int group, int number)
{
    static const std::map<std::pair<int, int>, const char*> tokens = {
        {{2, 1}, "SENS:BWID:VID"}, {{3, 1}, "SENS:AVER:COUN"}, {{3, 2}, "SENS:AVER:STAT"},
        {{3, 9}, "SENS:FREQ"},     {{3, 10}, "SENS:FUNC"},     {{7, 2}, "SENS:TRAC:OFFS:TIME"},
        {{9, 8}, "TRIG:DEL"},      {{9, 12}, "TRIG:LEV"},      {{9, 14}, "TRIG:SOUR"}};
    const auto found = tokens.find({group, number});
    return found == tokens.end() ? nullptr : found->second;
}

std::string Real(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string ChoiceText(const ChoiceTexts& choices, std::uint32_t bit)
{
    for (const auto& choice : choices)
    {
        if (choice.first == bit)
            return choice.second;
    }
    return std::string();
}

std::string Element(const char* name, const std::string& text)
{
    return std::string("<") + name + ">" + text + "</" + name + ">";
}
} // namespace

std::string DescribeParameters(const HvSim::FamilyTable& family)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<commands>\n";
    for (std::size_t group = 1; group < family.groupMasks.size(); ++group)
    {
        for (int number = 1; number <= 32; ++number)
        {
            if ((family.groupMasks[group] & (1u << (number - 1))) == 0)
                continue;
            const int g = static_cast<int>(group);
            const HvSim::ParameterRow* row = HvSim::FindRow(family, g, number);
            const char* known = TokenOf(g, number);
            const std::string token =
                known ? known : "SYST:PAR:G" + std::to_string(g) + ":N" + std::to_string(number);
            char head[200];
            std::snprintf(head, sizeof head, "<command token=\"%s\" size=\"%d\" group=\"%d\" number=\"%d\">",
                          token.c_str(), !row ? 0 : (row->kind == 'F' ? 8 : 4), g, number);
            xml += head;
            if (!row)
            {
                xml += "<novalue/>";
            }
            else if (row->kind == 'E')
            {
                const ChoiceTexts& choices = ChoicesOf(g, number);
                const auto mask = static_cast<std::uint32_t>(row->values[1]);
                const std::string current = ChoiceText(choices, static_cast<std::uint32_t>(row->values[0]));
                xml += "<enum>";
                if (!current.empty())
                    xml += Element("val", current) + Element("def", current);
                for (const auto& choice : choices)
                {
                    if (mask & choice.first)
                        xml += Element("choice", choice.second);
                }
                xml += "</enum>";
            }
            else if (row->kind == 'L')
            {
                const auto integer = [](double value)
                { return std::to_string(static_cast<long long>(value)); };
                xml += "<int>" + Element("val", integer(row->values[0])) +
                       Element("def", integer(row->values[0])) + Element("min", integer(row->values[2])) +
                       Element("max", integer(row->values[1])) + "</int>";
            }
            else
            {
                xml += "<double>" + Element("val", Real(row->values[0])) +
                       Element("def", Real(row->values[0])) + Element("min", Real(row->values[2])) +
                       Element("max", Real(row->values[1])) + "</double>";
            }
            xml += "</command>\n";
        }
    }
    xml += "</commands>\n";
    return xml;
}
} // namespace HvKylSim
