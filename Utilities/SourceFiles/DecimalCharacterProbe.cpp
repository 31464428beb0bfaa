#include "DecimalCharacterProbe.h"

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<DecimalCharacterProbe> g_probe{&ProbeRuntimeFormatting};
} // namespace

char ProbeRuntimeFormatting()
{
    char buffer[80] = {};
    std::snprintf(buffer, sizeof(buffer), "%4.2f", 1.23);
    return buffer[1];
}

char ProbeDecimalCharacter()
{
    return g_probe.load()();
}

DecimalCharacterProbe SetDecimalCharacterProbe(DecimalCharacterProbe probe)
{
    return g_probe.exchange(probe != nullptr ? probe : &ProbeRuntimeFormatting);
}

void ProbeDecimalCharacters(char& otherDecimalChar, char& runtimeDecimalChar)
{
    if (ProbeDecimalCharacter() == '.')
    {
        otherDecimalChar = ',';
        runtimeDecimalChar = '.';
    }
    else
    {
        otherDecimalChar = '.';
        runtimeDecimalChar = ',';
    }
}
