// The choice table: which bit a sensor's choice text stands for. Enumeration
// values and choice masks of the parameter table hold these bits.
#include "ParamDescriptionParser.h"

#include <cstring>
#include <iterator>

namespace
{
struct SChoice
{
    const char* text;
    uint32_t bit;
};

struct SChoiceList
{
    const SChoice* begin;
    const SChoice* end;
};

// (2,1) video bandwidth. The sensor writes these texts between double quotes.
const SChoice videoBandwidthChoices[] = {
    {"\"FULL\"", 1}, {"\"5 MHz\"", 2}, {"\"1.5 MHz\"", 4}, {"\"300 kHz\"", 8}, {"\"OFF\"", 256}};

// (3,10) measurement function, texts in double quotes. Bits 1 to 32 are, in
// this order: continuous average, time slot, burst average, trace, gated
// average, statistics.
const SChoice measurementFunctionChoices[] = {{"\"POWer:AVG\"", 1},          {"\"POWer:TSLot:AVG\"", 2},
                                              {"\"POWer:BURSt:AVG\"", 4},    {"\"XTIMe:POWer\"", 8},
                                              {"\"POWer:TGATe:AVG\"", 16},   {"\"XPOWer:CCDFunction\"", 32},
                                              {"\"XPOWer:PDFunction\"", 64}, {"\"XTIM:VOLT:IQ\"", 128}};

// (9,1), texts in double quotes.
const SChoice group9Param1Choices[] = {
    {"\"POW:AVER\"", 1},  {"\"POW:PEAK\"", 2},       {"\"POW:RANDom\"", 4},
    {"\"POW:TRAC\"", 8},  {"\"POW:PEAK:TRAC\"", 16}, {"\"POW:RAND:TRAC\"", 32},
    {"\"POW:PTAV\"", 64}, {"\"CCDF:TRAC\"", 128},    {"\"PDF:TRAC\"", 256}};

// (9,14) trigger source.
const SChoice triggerSourceChoices[] = {{"HOLD", 1},       {"IMMediate", 2}, {"INTernal", 4},
                                        {"BUS", 8},        {"EXTernal", 16}, {"EXT1", 16},
                                        {"EXTernal1", 16}, {"EXT2", 32},     {"EXTernal2", 32}};

// (16,2).
const SChoice group16Param2Choices[] = {{"HISTogram", 1}, {"INTegration", 2}, {"PEAK", 4}, {"FAST", 8}};

// (20,28) and (20,29): the external trigger inputs.
const SChoice externalInputChoices[] = {{"EXT1", 16}, {"EXTernal1", 16}, {"EXT2", 32}, {"EXTernal2", 32}};

// Every other (group, number).
const SChoice generalChoices[] = {
    {"0", 1},        {"1", 2},      {"OFF", 1},      {"ON", 2},       {"ONCE", 4},   {"LFR", 8},
    {"UFR", 16},     {"NORMal", 1}, {"SWAPped", 2},  {"ASCii", 1},    {"REAL", 2},   {"HEXadecimal", 2},
    {"OCTal", 4},    {"BINary", 8}, {"NONE", 1},     {"MINMax", 2},   {"RNDMax", 4}, {"RESolution", 1},
    {"NSRatio", 2},  {"MOVing", 1}, {"REPeat", 2},   {"FREQ1", 1},    {"FREQ2", 2},  {"INTernal", 1},
    {"EXTernal", 2}, {"AUTO", 1},   {"STATic", 2},   {"SCPI", 1},     {"USER", 1},   {"SENSor", 2},
    {"HIGH", 1},     {"LOW", 2},    {"POSitive", 1}, {"NEGative", 2}, {"DBM", 1},    {"W", 2},
    {"DBUV", 4}};

template <size_t N> constexpr SChoiceList ListOf(const SChoice (&choices)[N])
{
    return {choices, choices + N};
}

SChoiceList ChoicesFor(int group, int number)
{
    if (group == 2 && number == 1)
        return ListOf(videoBandwidthChoices);
    if (group == 3 && number == 10)
        return ListOf(measurementFunctionChoices);
    if (group == 9 && number == 1)
        return ListOf(group9Param1Choices);
    if (group == 9 && number == 14)
        return ListOf(triggerSourceChoices);
    if (group == 16 && number == 2)
        return ListOf(group16Param2Choices);
    if (group == 20 && (number == 28 || number == 29))
        return ListOf(externalInputChoices);
    return ListOf(generalChoices);
}
} // namespace

uint32_t CParamDescriptionParser::GetChoiceBit(int group, int number, const char* text)
{
    if (text == nullptr)
        return 0;
    const SChoiceList list = ChoicesFor(group, number);
    for (const SChoice* choice = list.begin; choice != list.end; ++choice)
    {
        if (std::strcmp(choice->text, text) == 0)
            return choice->bit;
    }
    return 0;
}
