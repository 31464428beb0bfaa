// Frame-wide settings that the time-slot, gates and pulse dialogs hand to the
// channel manager by id: stored into the main window's CGlobalConfig, which
// the start sequence and the windows' gate and time-slot code read.
#include "LLChannelManager.h"

#include "ChannelManagerHost.h"
#include "GlobalConfig.h"

#include <cmath>

namespace
{
// How a value that arrives as a double is kept.
bool FlagNotZero(double value)
{
    return value != 0.0;
}
bool FlagIntegerPart(double value)
{
    return static_cast<int>(value) != 0;
}
bool FlagAtLeastHalf(double value)
{
    return std::fabs(value) >= 0.5;
}

// The gate ids: gate 1 leaves 8052 unused, gates 2 to 4 are contiguous.
struct SGateIds
{
    int Locked, Start, Length, FenceStart, FenceLength, FenceActive;
};
const SGateIds GateIds[CGlobalConfig::GATE_COUNT] = {
    {8049, 8050, 8051, 8053, 8054, 8055},
    {8056, 8057, 8058, 8059, 8060, 8061},
    {8062, 8063, 8064, 8065, 8066, 8067},
    {8068, 8069, 8070, 8071, 8072, 8073},
};

bool StoreGateSetting(CGateParams& gate, const SGateIds& ids, int id, double value)
{
    if (id == ids.Locked)
        gate.Locked = FlagIntegerPart(value);
    else if (id == ids.Start)
        gate.GateStart = value;
    else if (id == ids.Length)
        gate.GateLength = value;
    else if (id == ids.FenceStart)
        gate.FenceStart = value;
    else if (id == ids.FenceLength)
        gate.FenceLength = value;
    else if (id == ids.FenceActive)
        gate.FenceActive = FlagIntegerPart(value);
    else
        return false;
    return true;
}

bool StoreTimeslotSetting(CTimeslotParams& slots, int id, double value)
{
    switch (id)
    {
    case 8041:
        slots.NumOfTimeslots = static_cast<int>(value);
        return true;
    case 8042:
        slots.NominalWidth = value;
        return true;
    case 8043:
        slots.ExcludeFromStart = value;
        return true;
    case 8044:
        slots.ExcludeFromEnd = value;
        return true;
    case 8045:
        slots.FenceActive = FlagNotZero(value);
        return true;
    case 8046:
        slots.FenceStart = value;
        return true;
    case 8047:
        slots.FenceLength = value;
        return true;
    case 8048:
        slots.Locked = FlagNotZero(value);
        return true;
    default:
        return false;
    }
}

bool StorePulseSetting(CPulseMeasParams& pulse, int id, double value)
{
    switch (id)
    {
    case 8122:
        pulse.Algorithm = static_cast<int>(value);
        return true;
    case 8123:
        pulse.ThresholdRel = FlagAtLeastHalf(value);
        return true;
    case 8124:
        pulse.Distal = value;
        return true;
    case 8125:
        pulse.Mesial = value;
        return true;
    case 8126:
        pulse.Proximal = value;
        return true;
    case 8127:
        pulse.EquivalentSamplingMode = FlagAtLeastHalf(value);
        return true;
    default:
        return false;
    }
}
} // namespace

int CLLChannelManager::SetGlobalSetting(int id, double value)
{
    CGlobalConfig* config = m_host ? m_host->GetGlobalConfig() : nullptr;
    if (!config)
        return 1;
    if (StoreTimeslotSetting(config->m_timeslotParams, id, value) ||
        StorePulseSetting(config->m_pulseMeasParams, id, value))
        return 0;
    for (int gate = 0; gate < CGlobalConfig::GATE_COUNT; ++gate)
    {
        if (StoreGateSetting(config->m_gateParams[gate], GateIds[gate], id, value))
            return 0;
    }
    return 1;
}
