/*
 * Looks up gates in one configuration that is registered by pointer and not copied, so it must
 * outlive its use here. Until one is registered, lookups give null or false.
 */
#include "GlobalGateTimes.h"

#include "GlobalConfig.h"

namespace
{
const CGlobalConfig* g_gateTable = nullptr;
} // namespace

void SetGlobalGateTable(const CGlobalConfig* config)
{
    g_gateTable = config;
}

const CGateParams* GetGlobalGate(int gateIndex)
{
    if (!g_gateTable || gateIndex < 0 || gateIndex >= CGlobalConfig::GATE_COUNT)
        return nullptr;
    return &g_gateTable->m_gateParams[gateIndex];
}

bool GetGlobalGateTimes(int gateIndex, double& end, double& start, double& fenceStart, double& fenceLength)
{
    const CGateParams* gate = GetGlobalGate(gateIndex);
    if (!gate)
        return false;
    // A start of 2 and a length of 3 give an end of 5.
    end = gate->GateStart + gate->GateLength;
    start = gate->GateStart;
    // The table keeps the fence start counted from the trigger, as the gate start.
    fenceStart = gate->FenceStart;
    fenceLength = gate->FenceLength;
    return true;
}
