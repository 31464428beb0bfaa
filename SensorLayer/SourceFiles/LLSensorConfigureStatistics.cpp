// Statistics timing and the two read-back queries.
#include "LLSensorConfigure.h"

#include "ChannelNode.h"
#include "MeasConfigChannel.h"
#include "StatisticEntities.h"
#include "StatisticsTiming.h"

namespace
{
// The channel node as the statistics timing reads it.
class CNodeMeasConfigView : public IMeasConfigChannel
{
public:
    explicit CNodeMeasConfigView(CChannelNode& node) : m_node(node) {}

    wxString GetName() const override { return m_node.GetName(); }
    bool HasSettings() const override { return m_node.HasSettings(); }
    CChannelSettings& GetSettings() override { return m_node.Settings; }
    const CChannelSettings& GetSettings() const override { return m_node.Settings; }
    // The timing reads no stored configuration.
    CChannelMeasConfig& GetMeasConfig(int) override { return m_unused; }
    bool HasMeasFunction(int index) const override
    {
        return index >= 0 && index < MEAS_FUNCTION_COUNT && m_node.MeasFunctionFlags[index];
    }
    bool IsParamSupported(int group, int param) const override { return m_node.ParamTable.IsSupported(group, param); }
    bool GetParamRange(int group, int param, double& minimum, double& maximum) const override
    {
        const CSensorParamEntry entry = m_node.ParamTable.GetEntry(group, param);
        minimum = entry.m_minimum;
        maximum = entry.m_maximum;
        return entry.m_supported;
    }
    IMeasConfigChannel* GetNextConnectedNode() const override { return nullptr; }

private:
    CChannelNode& m_node;
    CChannelMeasConfig m_unused;
};
} // namespace

void CLLSensorConfigure::ApplyStatisticsTiming(CChannelNode* node, const CUIStatisticMeasEntityContainer& statistics)
{
    if (node == nullptr)
        return;
    CNodeMeasConfigView view(*node);
    double time = 0.0;
    double offset = 0.0;
    double exclusionTime = 0.0;
    double exclusionOffset = 0.0;
    if (!GetStatisticsTimes(view, statistics, time, offset, exclusionTime, exclusionOffset))
        return;
    const int averageCount = StatisticsAveragingCount(view, statistics, time);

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
