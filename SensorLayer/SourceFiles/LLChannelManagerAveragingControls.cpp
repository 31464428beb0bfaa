// Averaging and duty-cycle controls of the numerical windows.
#include "LLChannelManager.h"

#include "ChannelList.h"
#include "LLSensorConfigure.h"

void CLLChannelManager::ResetAveraging(const char* channelName)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->ResetAveraging(node);
}

void CLLChannelManager::SetDutyCycleState(const char* channelName, bool on)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->SetDutyCycleState(node, on);
}

void CLLChannelManager::SetDutyCycle(const char* channelName, double value)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->SetDutyCycle(node, value);
}

void CLLChannelManager::SetAverageCountAuto(const char* channelName, bool on)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->SetAverageCountAuto(node, on);
}

void CLLChannelManager::SetAverageCount(const char* channelName, int count)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
    {
        node->Settings.ContinuousAverage.AverageCount = count;
        m_sensorConfigure->SetAverageCount(node, count);
    }
}

void CLLChannelManager::SetAverageCountAutoFilter(const char* channelName, int resolution)
{
    CChannelNode* node = GetConnectedChannelNode(channelName);
    if (!node)
        return;
    const CAveragingFilterSettings& filter = node->Settings.AveragingFilter;
    const int type = filter.NormalOrFixed ? 1 : 0;
    SetAverageCountAutoType(channelName, type);
    SetAverageCountAutoMaxTime(channelName, filter.MaxTime);
    if (type != 0)
        SetAverageCountAutoNsr(channelName, filter.FixedNoiseContent);
    else
        SetAverageCountAutoResolution(channelName, resolution);
}

void CLLChannelManager::SetAverageCountAutoType(const char* channelName, int type)
{
    // Type set: fixed noise content; clear: resolution.
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->SetAverageCountAutoType(node, type != 0);
}

void CLLChannelManager::SetAverageCountAutoNsr(const char* channelName, double value)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->SetAverageCountAutoNsr(node, value);
}

void CLLChannelManager::SetAverageCountAutoResolution(const char* channelName, int value)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->SetAverageCountAutoResolution(node, value);
}

void CLLChannelManager::SetAverageCountAutoMaxTime(const char* channelName, double seconds)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->SetAverageCountAutoMaxTime(node, seconds);
}

void CLLChannelManager::SetAverageCountAutoSlot(const char* channelName, int slot)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->SetAverageCountAutoSlot(node, slot);
}
