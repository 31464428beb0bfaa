// The four sensor families: which parameters each supports (group masks),
// their ranges and defaults, and a few limits of the sensor heads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace HvSim
{
enum class SensorFamily
{
    Unknown,
    P,  // peak power sensors: trace, statistics, time slots, bursts
    C,  // continuous average sensors
    H,  // thermal sensors
    HD  // high-frequency diode sensors
};

// Family by the ending of the type text ("...P", "...PN", "...HBD" ...).
SensorFamily FamilyOfType(const std::string& type);

struct ParameterRow
{
    int group = 0;
    int param = 0;
    char kind = 'F';          // 'E' choice, 'L' integer range, 'F' real range
    double values[3] = {0, 0, 0}; // E: default bit, choice mask; L and F: default, maximum, minimum
};

struct FamilyTable
{
    SensorFamily family = SensorFamily::Unknown;
    std::vector<std::uint32_t> groupMasks; // indexed by group, bit k-1 = parameter k
    std::vector<ParameterRow> rows;
    double maxPowerW = 0.0;
    double minPowerW = 0.0;
    bool measuresTraces = false;
};

const FamilyTable& TableOfFamily(SensorFamily family);
const ParameterRow* FindRow(const FamilyTable& table, int group, int param);
} // namespace HvSim
