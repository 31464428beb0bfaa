// Statistics timing and the two read-back queries.
#include "LLSensorConfigure.h"

#include "ChannelNode.h"
#include "StatisticEntities.h"
#include "StatisticsTiming.h"

void CLLSensorConfigure::ApplyStatisticsTiming(CChannelNode* node,
                                               const CUIStatisticMeasEntityContainer& statistics)
{
    if (node == nullptr)
        return;
    double time = 0.0;
    double offset = 0.0;
    double exclusionTime = 0.0;
    double exclusionOffset = 0.0;
    if (!GetStatisticsTimes(*node, statistics, time, offset, exclusionTime, exclusionOffset))
        return;
    const int averageCount = StatisticsAveragingCount(*node, statistics, time);

    uint32_t handle = 0;
    CLLUsbSensorConfigure* builder = BuilderFor(node, handle);
    if (builder == nullptr)
        return;
    builder->SetStatisticsTime(handle, time);
    builder->SetStatisticsOffsetTime(handle, offset);
    builder->SetStatisticsMidExclusionTime(handle, exclusionTime);
    builder->SetStatisticsMidExclusionOffset(handle, exclusionOffset);
    if (node->ParamTable.IsSupported(7, 4))
        SetTraceRealTime(node, false);
    SetTraceAverageState(node, true);
    SetTraceAverageTerminalControl(node, true);
    SetTraceAverageCount(node, averageCount);
    if (statistics.SensorParams.Aquisition.GateNumber != 0)
        ApplyTriggerMode(node, 0);
    else
        SetTriggerSource(node, 2);
}

void CLLSensorConfigure::QueryAverageCount(CChannelNode* node)
{
    if (node == nullptr)
        return;
    if (node->IsDriverConnection())
    {
        m_usbConfigure.QueryAverageCount(static_cast<uint32_t>(node->GetDriverHandle()), nullptr);
    }
    else if (node->IsVisaConnection())
    {
        int count = 1;
        m_visaConfigure.QueryAverageCount(node->GetVisaSession(), &count);
        node->ParamTable.SetValue(3, 1, SENSOR_PARAM_INT_VALUE, static_cast<float>(count), node->GetName());
    }
}

void CLLSensorConfigure::QueryTriggerLevel(CChannelNode* node)
{
    if (node == nullptr)
        return;
    if (node->IsDriverConnection())
    {
        m_usbConfigure.QueryTriggerLevel(static_cast<uint32_t>(node->GetDriverHandle()));
    }
    else if (node->IsVisaConnection())
    {
        float level = 0.0f;
        m_visaConfigure.QueryTriggerLevel(node->GetVisaSession(), &level);
        if (level >= 1e-6f)
            node->ParamTable.SetValue(9, 12, SENSOR_PARAM_REAL_VALUE, level, node->GetName());
    }
}
