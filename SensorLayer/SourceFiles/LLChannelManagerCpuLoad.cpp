// Adapting the sensors' result and status update times to the program's
// processor load: slower updates while the load is high, faster ones while it
// is low.
#include "LLChannelManager.h"

#include "ChannelList.h"
#include "ChannelManagerHost.h"
#include "LLSensorConfigure.h"

namespace
{
constexpr int LowLoadPercent = 50;
constexpr int HighLoadPercent = 60;
constexpr double UpdateTimeStep = 0.01;    // s
constexpr double ShortestUpdateTime = 0.1; // s
constexpr double LongestUpdateTime = 9.99; // s

// The update time one step on, or the same when the step would leave the
// meaningful range; true when it moved.
bool Adapt(CSharedValue<double>& updateTime, double step)
{
    const double current = updateTime;
    if ((step < 0.0 && current > ShortestUpdateTime) || (step > 0.0 && current < LongestUpdateTime))
    {
        updateTime = current + step;
        return true;
    }
    return false;
}
} // namespace

void CLLChannelManager::AdaptToCpuUsage()
{
    const int load = ReadCpuLoad();
    double step = 0.0;
    if (load < LowLoadPercent)
        step = -UpdateTimeStep;
    else if (load > HighLoadPercent)
        step = UpdateTimeStep;

    for (CChannelNode* node = GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
    {
        if (!node->RunState.Running)
            continue;
        if (Adapt(node->RunState.ResultUpdateTime, step))
            m_sensorConfigure->SetSystemRut(node, node->RunState.ResultUpdateTime);
        if (Adapt(node->RunState.StatusUpdateTime, step))
            m_sensorConfigure->SetSystemSut(node, node->RunState.StatusUpdateTime);
    }
    if (m_host)
        m_host->ShowStatusText(wxString::Format(wxT("CPUUSAGE: %d\r\n"), load), 0);
}
