// Stopping a channel: its run state, the sensor's measurement, and the end
// of its data channel (both threads joined before anything they use goes).
#include "LLChannelManager.h"

#include "ChannelList.h"
#include "ChannelManagerHost.h"
#include "CountedSleep.h"
#include "DLSensorComm.h"
#include "DataChannelRecord.h"
#include "LLSensorConfigure.h"

#include <cstring>

void CLLChannelManager::StopChannel(const char* channelName, bool stop, intptr_t key)
{
    if (!channelName || channelName[0] == '\0' || std::strcmp(channelName, "None") == 0)
        return;
    if (!m_channelList)
        return;

    CChannelNode* node = m_channelList->GetFirstNode();
    while (node && !(node->IsPresent() && node->Settings.ChannelName.Equals(channelName)))
        node = node->FindNextPresentNode();
    // A window stops only what it started: a channel that measures for
    // another window meanwhile (the one that took the sensor over) is left
    // alone, so that a late stop of the window that gave it up cannot end
    // the new measurement.
    if (node && node->RunState.Running && IsChannelHeldByOtherKey(*node, key))
        node = nullptr;
    if (node)
    {
        // Only a running channel has results on their way that the stop
        // must let arrive and drop; one that does not run (a window stopping
        // what it never started) is stopped without a wait.
        const bool drain = node->RunState.Running;
        const auto drainWait = [drain](int milliseconds)
        {
            if (drain)
                CountedSleep::For(std::chrono::milliseconds(milliseconds));
        };
        node->RunState.MeasurementMode = -1;
        node->RunState.Running = false;
        if (stop)
        {
            m_sensorConfigure->StopMeasurement(node, nullptr);
            CDLSensorComm* driver = m_host ? m_host->GetSensorComm() : nullptr;
            // Results the sensor queued before it took the stop are dropped.
            drainWait(30);
            if (driver)
                driver->EmptyAllBuffers(node->GetDriverHandle());
            drainWait(10);
            if (driver)
                driver->EmptyAllBuffers(node->GetDriverHandle());
            RemoveDataChannel(node->GetSensorId(), key);
            drainWait(10);
        }
    }
    NotifyChannelsChanged();
}

bool CLLChannelManager::IsChannelHeldByOtherKey(const CChannelNode& node, intptr_t key)
{
    const bool visa = node.IsVisaConnection();
    wxMutexLocker lock(GetDataChannelMutex());
    bool other = false;
    for (const CDataChannelRecord* record = m_dataChannels; record; record = record->Next)
    {
        if (!record->IsOfSensor(node.SensorHandle, visa))
            continue;
        if (record->Key == key)
            return false;
        other = true;
    }
    return other;
}

void CLLChannelManager::AbortMeasurement(const char* channelName)
{
    CDLSensorComm* driver = m_host ? m_host->GetSensorComm() : nullptr;
    CChannelNode* node = driver ? GetConnectedChannelNode(channelName) : nullptr;
    // By the node: a VISA session may carry the number of a driver handle,
    // and must never stop that driver sensor.
    if (!node || !node->IsDriverConnection())
        return;
    driver->SendCommand(node->GetDriverHandle(), "INIT:CONT OFF", nullptr);
    driver->SendCommand(node->GetDriverHandle(), "ABOR", nullptr);
}
