// Time-slot controls of gated and time-slot windows. A gated measurement runs
// the sensor's time-slot function with one slot and nothing excluded at the
// end, whatever the window asks.
#include "LLChannelManager.h"

#include "ChannelList.h"
#include "LLSensorConfigure.h"
#include "MeasWindowKinds.h"
#include "SensorText.h"

// Passes the slot settings of one named channel, or of all running gated channels, to
// m_sensorConfigure. The named setters start from this lookup, which yields null unless the
// channel is active in gated or time-slot mode, and a null node turns the call into a no-op. Where
// the two modes differ, the setter replaces the caller's value: gated mode gets a count of 1 and
// an end exclusion of 0.0. The mid length can also be sent under a result hold, with an event that
// tells the caller when results flow again.
CChannelNode* CLLChannelManager::GetTimeslotChannelNode(const wxString& channelName)
{
    CChannelNode* node = GetActiveChannelNode(channelName);
    if (!node)
        return nullptr;
    const int mode = node->RunState.MeasurementMode;
    return mode == MEAS_WINDOW_GATED || mode == MEAS_WINDOW_TIMESLOT ? node : nullptr;
}

void CLLChannelManager::SetTimeslotCount(const wxString& channelName, int count)
{
    if (CChannelNode* node = GetTimeslotChannelNode(channelName))
        m_sensorConfigure->SetTimeslotCount(node,
                                            node->RunState.MeasurementMode == MEAS_WINDOW_GATED ? 1 : count);
}

void CLLChannelManager::SetTimeslotWidth(const wxString& channelName, double seconds)
{
    if (CChannelNode* node = GetTimeslotChannelNode(channelName))
        m_sensorConfigure->SetTimeslotWidth(node, seconds);
}

void CLLChannelManager::SetExcludeStart(const wxString& channelName, double seconds)
{
    if (CChannelNode* node = GetTimeslotChannelNode(channelName))
        m_sensorConfigure->SetExcludeStart(node, seconds);
}

void CLLChannelManager::SetExcludeStop(const wxString& channelName, double seconds)
{
    if (CChannelNode* node = GetTimeslotChannelNode(channelName))
        m_sensorConfigure->SetExcludeStop(
            node, node->RunState.MeasurementMode == MEAS_WINDOW_GATED ? 0.0 : seconds);
}

void CLLChannelManager::SetTimeslotMidOffset(const wxString& channelName, double seconds)
{
    if (CChannelNode* node = GetTimeslotChannelNode(channelName))
        m_sensorConfigure->SetTimeslotMidOffset(node, seconds);
}

// Without resumed the length is simply sent and results keep flowing. With it, the channel's
// results are held, and a copy of the event is queued to its event object once the channel's last
// hold ends, or right after sending if there is no acquisition thread to pause.
void CLLChannelManager::SetTimeslotMidLength(const wxString& channelName, double seconds,
                                             const wxCommandEvent* resumed)
{
    CChannelNode* node = GetTimeslotChannelNode(channelName);
    if (!node)
        return;
    if (!resumed)
    {
        m_sensorConfigure->SetTimeslotMidLength(node, seconds);
        return;
    }
    // Data channels are looked up by narrow name. The string lives until the function returns, so
    // the pointer passed on stays valid throughout the call.
    std::string narrow;
    if (!StringToSensorText(channelName, narrow))
        return;
    SendHoldingResults(node, narrow.c_str(), resumed, [&](const wxEvent* completion) {
        m_sensorConfigure->SetTimeslotMidLength(node, seconds, completion);
    });
}

// Walks the whole node list, so it checks connection, run state and mode itself. Channels running
// in time-slot mode keep their own exclusion.
void CLLChannelManager::SetExcludeStartOnAllChannels(double seconds)
{
    for (CChannelNode* node = GetFirstListNode(); node; node = node->GetNext())
    {
        if (node->IsConnected() && node->RunState.Running &&
            node->RunState.MeasurementMode == MEAS_WINDOW_GATED)
            m_sensorConfigure->SetExcludeStart(node, seconds);
    }
}

void CLLChannelManager::SetTimeslotWidthOnAllChannels(double seconds)
{
    for (CChannelNode* node = GetFirstListNode(); node; node = node->GetNext())
    {
        if (node->IsConnected() && node->RunState.Running &&
            node->RunState.MeasurementMode == MEAS_WINDOW_GATED)
            m_sensorConfigure->SetTimeslotWidth(node, seconds);
    }
}
