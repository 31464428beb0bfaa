#include "TracePulseFeeds.h"

#include "TraceResultTables.h"
#include "UITraceDiagDlgEntity.h"

namespace
{
// The first trace naming the sensor of trace; -1 for an unbound trace.
int DecidingTrace(const CUITraceConfigDlgEntity (&traces)[TraceFeedCount], int trace)
{
    for (int first = 0; first <= trace; ++first)
        if (IsFirstTraceOfSensor(traces, first) &&
            traces[first].SelectedChannel == traces[trace].SelectedChannel)
            return first;
    return -1;
}
} // namespace

bool SensorAsksForPulses(const CUITraceConfigDlgEntity (&traces)[TraceFeedCount], int trace)
{
    if (trace < 0 || trace >= TraceFeedCount)
        return false;
    const int deciding = DecidingTrace(traces, trace);
    return deciding >= 0 && traces[deciding].IsSelected && traces[deciding].Pulse;
}

bool IsPulseAnalysisOn(const CUITraceDiagDlgEntity& diagram,
                       const CUITraceConfigDlgEntity (&traces)[TraceFeedCount], int trace)
{
    return diagram.IsPulseMeasurementOn() && SensorAsksForPulses(traces, trace);
}

std::vector<int> PulseAnalysedSensorTraces(const CUITraceDiagDlgEntity& diagram,
                                           const CUITraceConfigDlgEntity (&traces)[TraceFeedCount])
{
    std::vector<int> firsts;
    for (int trace = 0; trace < TraceFeedCount; ++trace)
        if (IsFirstTraceOfSensor(traces, trace) && IsPulseAnalysisOn(diagram, traces, trace))
            firsts.push_back(trace);
    return firsts;
}
