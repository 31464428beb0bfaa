#include "TouchstoneOptionLine.h"

#include "NumberText.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace
{
// The words of the text as written, and the same in upper case.
void SplitWords(const std::string& text, std::vector<std::string>& written, std::vector<std::string>& upper)
{
    std::string spaced = text;
    for (char& c : spaced)
    {
        if (c == '\t' || c == '\r')
            c = ' ';
    }
    std::istringstream stream(spaced);
    std::string token;
    while (stream >> token)
    {
        written.push_back(token);
        for (char& c : token)
        {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        upper.push_back(token);
    }
}

// A reference impedance as the rows' numbers are read: "," or "." as
// decimal point, as far as the token is a number.
bool ReadImpedance(std::string token, double& impedance)
{
    if (token.empty())
        return false;
    const char c = token.front();
    if (!(c == '+' || c == '-' || c == '.' || c == ',' || c == 'E' || (c >= '0' && c <= '9')))
        return false;
    for (char& d : token)
    {
        if (d == ',')
            d = '.';
    }
    impedance = ReadCNumber(token.c_str());
    return std::isfinite(impedance);
}

struct SUnit
{
    const char* word;
    double multiplier;
};
const SUnit kUnits[] = {{"GHZ", 1e9}, {"MHZ", 1e6}, {"KHZ", 1e3}, {"HZ", 1.0}};
const char* const kKinds[] = {"S", "Y", "Z", "H", "G"};
const char* const kFormats[] = {"DB", "MA", "RI"};

int OptionWordIndex(const std::string& token, const char* const* words, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (token == words[i])
            return i;
    }
    return -1;
}

double UnitMultiplier(const std::string& token)
{
    for (const SUnit& unit : kUnits)
    {
        if (token == unit.word)
            return unit.multiplier;
    }
    return 0.0;
}

// The form files have always been read in: unit, parameter, format, R and
// impedance, in this order; what follows the fifth token does not count.
bool ReadFixedOrder(const std::vector<std::string>& tokens, STouchstoneOptions& options)
{
    if (tokens.size() < 5)
        return false;
    STouchstoneOptions read;
    read.multiplier = UnitMultiplier(tokens[0]);
    const int kind = OptionWordIndex(tokens[1], kKinds, 5);
    const int format = OptionWordIndex(tokens[2], kFormats, 3);
    if (read.multiplier == 0.0 || kind < 0 || format < 0 || tokens[3] != "R" ||
        !ReadImpedance(tokens[4], read.impedance))
        return false;
    read.kind = SXP_PARAMETER_S + kind;
    read.format = SXP_FORMAT_DB + format;
    read.fixedOrder = true;
    options = read;
    return true;
}
} // namespace

bool ReadTouchstoneOptionLine(const std::string& text, STouchstoneOptions& options, std::string& reason)
{
    std::vector<std::string> written;
    std::vector<std::string> tokens;
    SplitWords(text, written, tokens);
    if (ReadFixedOrder(tokens, options))
        return true;

    written.clear();
    tokens.clear();
    SplitWords(text.substr(0, text.find('!')), written, tokens);
    STouchstoneOptions read;
    bool unit = false;
    bool kind = false;
    bool format = false;
    bool reference = false;
    for (size_t t = 0; t < tokens.size(); ++t)
    {
        const size_t at = t;
        const std::string& token = tokens[t];
        bool twice = false;
        if (const double multiplier = UnitMultiplier(token); multiplier != 0.0)
        {
            twice = unit;
            unit = true;
            read.multiplier = multiplier;
        }
        else if (const int k = OptionWordIndex(token, kKinds, 5); k >= 0)
        {
            twice = kind;
            kind = true;
            read.kind = SXP_PARAMETER_S + k;
        }
        else if (const int f = OptionWordIndex(token, kFormats, 3); f >= 0)
        {
            twice = format;
            format = true;
            read.format = SXP_FORMAT_DB + f;
        }
        else if (token == "R")
        {
            twice = reference;
            reference = true;
            if (t + 1 == tokens.size() || !ReadImpedance(tokens[t + 1], read.impedance))
            {
                reason = "R is not followed by a reference impedance";
                return false;
            }
            ++t;
        }
        else
        {
            reason = "'" + written[at] + "' is no frequency unit, parameter, format or R";
            return false;
        }
        if (twice)
        {
            reason = "'" + written[at] + "' sets again what the line has set before";
            return false;
        }
    }
    options = read;
    return true;
}

const char* TouchstoneParameterLetter(int kind)
{
    return kind >= SXP_PARAMETER_S && kind <= SXP_PARAMETER_G ? kKinds[kind - SXP_PARAMETER_S] : "?";
}
