// Controls of statistics windows and of the pulse analysis of trace windows.
#include "LLChannelManager.h"

#include "ChannelList.h"
#include "LLSensorConfigure.h"
#include "MeasWindowKinds.h"

// Finds a channel's node by name and hands statistics and pulse settings for it to
// m_sensorConfigure. The statistics setters go through this lookup, which gives a node just for an
// active channel whose run state is in statistics mode; the pulse setters ask for an active
// channel whose parameter table supports G16P1. A request that fails its check ends silently. A
// new range is sent under a result hold and a new point count through ChangeBlockLength, while the
// other settings go out directly.
CChannelNode* CLLChannelManager::GetStatisticsChannelNode(const char* channelName)
{
    CChannelNode* node = GetActiveChannelNode(channelName);
    return node && node->RunState.MeasurementMode == MEAS_WINDOW_STATISTICS ? node : nullptr;
}

void CLLChannelManager::ApplyStatisticsTiming(const char* channelName,
                                              const CUIStatisticMeasEntityContainer* timing)
{
    CChannelNode* node = GetStatisticsChannelNode(channelName);
    if (node && timing)
        m_sensorConfigure->ApplyStatisticsTiming(node, *timing);
}

// The reference level goes out ahead of the hold, which covers the range alone. A points value of
// -1 leaves the block length as it is.
void CLLChannelManager::SetStatisticsScaleRange(const char* channelName, double referenceLevel, double range,
                                                int points)
{
    CChannelNode* node = GetStatisticsChannelNode(channelName);
    if (!node)
        return;
    m_sensorConfigure->SetStatisticsScaleReferenceLevel(node, referenceLevel);
    // SendHoldingResults calls the lambda before it returns on each of its paths, so capturing the
    // locals by reference holds. Completion is null when no hold began or the sensor has no driver
    // connection.
    SendHoldingResults(node, channelName, nullptr, [&](const wxEvent* completion) {
        m_sensorConfigure->SetStatisticsScaleRange(node, range, completion);
    });
    if (points != -1)
        SetStatisticsScalePoints(channelName, points);
}

void CLLChannelManager::SetStatisticsScalePoints(const char* channelName, int count)
{
    if (CChannelNode* node = GetStatisticsChannelNode(channelName))
        ChangeBlockLength(channelName, count, &CLLSensorConfigure::SetStatisticsScalePoints, node);
}

void CLLChannelManager::SetStatisticsFunction(const char* channelName, const char* functionName)
{
    CChannelNode* node = GetStatisticsChannelNode(channelName);
    if (node && functionName)
        m_sensorConfigure->SetStatisticsFunction(node, wxString::FromAscii(functionName));
}

void CLLChannelManager::SetPulseMeasurementState(const char* channelName, bool on)
{
    CChannelNode* node = GetActiveChannelNode(channelName);
    if (node && node->ParamTable.IsSupportedG16P1())
        m_sensorConfigure->SetPulseMeasurementState(node, on);
}

// Sends state, automatic mode and parameters in that order. The automatic mode is set to true
// whatever the value of on.
void CLLChannelManager::ApplyPulseMeasurement(const char* channelName, bool on)
{
    CChannelNode* node = GetActiveChannelNode(channelName);
    if (!node || !node->ParamTable.IsSupportedG16P1())
        return;
    m_sensorConfigure->SetPulseMeasurementState(node, on);
    m_sensorConfigure->SetPulseMeasurementAuto(node, true);
    m_sensorConfigure->ApplyPulseParameters(node);
}

void CLLChannelManager::ApplyPulseParameters(CChannelNode* node)
{
    m_sensorConfigure->ApplyPulseParameters(node);
}
