// The channel that a measurement control addresses: the connected channel of
// the name, and only while it measures. Controls for idle channels do nothing.
#include "LLChannelManager.h"

#include "ChannelList.h"
#include "MeasWindowKinds.h"

CChannelNode* CLLChannelManager::GetActiveChannelNode(const char* channelName)
{
    CChannelNode* node = GetConnectedChannelNode(channelName);
    return node && node->RunState.Running ? node : nullptr;
}

CChannelNode* CLLChannelManager::GetActiveChannelNode(const wxString& channelName)
{
    CChannelNode* node = GetConnectedChannelNode(channelName);
    return node && node->RunState.Running ? node : nullptr;
}

bool CLLChannelManager::IsNumericalMode(int mode)
{
    return mode >= MEAS_WINDOW_CONTINUOUS && mode <= MEAS_WINDOW_TIMESLOT;
}
