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
#include <functional>

namespace
{
// What the stopped sensors queued before they took the stop is dropped:
// their queues are emptied 30 and 40 ms after the stop, and the drain is
// over 50 ms after it. waitUntil(ms after the stop) waits as its caller
// does; beforeTheEnd runs after the last emptying.
void DropQueuedResults(CDLSensorComm* driver, const std::vector<std::int32_t>& handles,
                       const std::function<void(int)>& waitUntil, const std::function<void()>& beforeTheEnd)
{
    const auto emptyAll = [&]
    {
        if (driver)
            for (const std::int32_t handle : handles)
                driver->EmptyAllBuffers(handle);
    };
    waitUntil(30);
    emptyAll();
    waitUntil(40);
    emptyAll();
    if (beforeTheEnd)
        beforeTheEnd();
    waitUntil(static_cast<int>(CLLChannelManager::DrainTime.count()));
}
} // namespace

void CLLChannelManager::StopChannel(const char* channelName, bool stop, intptr_t key)
{
    if (channelName)
        StopChannels({{channelName, stop, key}});
}

void CLLChannelManager::StopChannels(const std::vector<SChannelStop>& stops)
{
    struct SStopped
    {
        CChannelNode* Node;
        intptr_t Key;
    };
    std::vector<SStopped> stopped;
    // Only a running channel has results on their way that the stop must
    // let arrive and drop; one that does not run (a window stopping what it
    // never started) is stopped without a wait.
    bool drain = false;
    bool changed = false;
    for (const SChannelStop& request : stops)
    {
        const char* channelName = request.Name.c_str();
        if (channelName[0] == '\0' || std::strcmp(channelName, "None") == 0 || !m_channelList)
            continue;
        changed = true;
        CChannelNode* node = m_channelList->GetFirstNode();
        while (node && !(node->IsPresent() && node->Settings.ChannelName.Equals(channelName)))
            node = node->FindNextPresentNode();
        // A window stops only what it started: a channel that measures for
        // another window meanwhile (the one that took the sensor over) is
        // left alone, so that a late stop of the window that gave it up
        // cannot end the new measurement.
        if (!node || (node->RunState.Running && IsChannelHeldByOtherKey(*node, request.Key)))
            continue;
        drain = drain || node->RunState.Running;
        node->RunState.MeasurementMode = -1;
        node->RunState.Running = false;
        if (request.Stop)
        {
            m_sensorConfigure->StopMeasurement(node, nullptr);
            stopped.push_back({node, request.Key});
        }
    }
    if (!stopped.empty() && drain && m_drainDeferrals > 0)
    {
        // The channels end now; the sensors' last results wait in the
        // driver until the next start or the deferral's end drops them.
        for (const SStopped& channel : stopped)
        {
            m_pendingDrains.push_back(channel.Node->GetDriverHandle());
            RemoveDataChannel(channel.Node->GetSensorId(), channel.Key);
        }
        m_pendingDrainsStopped = std::chrono::steady_clock::now();
    }
    else if (!stopped.empty())
    {
        std::vector<std::int32_t> handles;
        for (const SStopped& channel : stopped)
            handles.push_back(channel.Node->GetDriverHandle());
        // A channel that ran waits for its sensor's last results; one that
        // did not has none on their way.
        int waited = 0;
        const auto waitUntil = [drain, &waited](int afterStop)
        {
            if (drain)
                CountedSleep::For(std::chrono::milliseconds(afterStop - waited));
            waited = afterStop;
        };
        DropQueuedResults(m_host ? m_host->GetSensorComm() : nullptr, handles, waitUntil,
                          [&]
                          {
                              for (const SStopped& channel : stopped)
                                  RemoveDataChannel(channel.Node->GetSensorId(), channel.Key);
                          });
    }
    if (changed)
        NotifyChannelsChanged();
}

void CLLChannelManager::FinishPendingDrains()
{
    if (m_pendingDrains.empty())
        return;
    std::vector<std::int32_t> handles;
    handles.swap(m_pendingDrains);
    // The time since the stop counts: only what remains of each wait is
    // waited.
    const auto waitUntil = [stopped = m_pendingDrainsStopped](int afterStop)
    {
        const auto remaining = stopped + std::chrono::milliseconds(afterStop) - std::chrono::steady_clock::now();
        if (remaining > std::chrono::steady_clock::duration::zero())
            CountedSleep::For(std::chrono::ceil<std::chrono::milliseconds>(remaining));
    };
    DropQueuedResults(m_host ? m_host->GetSensorComm() : nullptr, handles, waitUntil, nullptr);
}

CLLChannelManager::CDeferredDrains::CDeferredDrains(CLLChannelManager* manager) : m_manager(manager)
{
    if (m_manager)
        ++m_manager->m_drainDeferrals;
}

CLLChannelManager::CDeferredDrains::~CDeferredDrains()
{
    if (m_manager && --m_manager->m_drainDeferrals == 0)
        m_manager->FinishPendingDrains();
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
