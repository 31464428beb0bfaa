// Holding back a running channel's results while a setting that changes
// what it measures travels to its sensor. The sensor goes on delivering
// what it measured before the setting until it takes it, and those results
// may still wait in the driver's queue or the channel's buffers: shown after
// the change, they would be read as results of the new setting (a curve of
// the old statistics range against the new range, a gated average of the
// old gate in the statistics of the new one). The hold drops them, the same
// way a channel start waits for the sensor to take its stop.
#include "LLChannelManager.h"

#include "ChannelNode.h"
#include "DataChannelRecord.h"
#include "USBDataManager.h"

#include <algorithm>

void CLLChannelManager::SendHoldingResults(CChannelNode* node, const char* channelName,
                                           const wxCommandEvent* resumed,
                                           const std::function<void(const wxEvent* completion)>& send)
{
    const uint32_t handle = static_cast<uint32_t>(node->SensorHandle);
    const bool visa = node->IsVisaConnection();
    bool held = false;
    {
        wxMutexLocker lock(GetDataChannelMutex());
        CDataChannelRecord* record = FindDataChannel(channelName);
        if (record && record->AcquisitionThread)
        {
            record->AcquisitionThread->PauseAcquiring();
            ClearChannelBuffers(record);
            held = true;
        }
    }
    if (!held)
    {
        send(nullptr);
        if (resumed)
            if (wxEvtHandler* target = wxDynamicCast(resumed->GetEventObject(), wxEvtHandler))
                target->QueueEvent(resumed->Clone());
        return;
    }
    auto hold = std::find_if(m_resultHolds.begin(), m_resultHolds.end(),
                             [handle, visa](const SResultHold& each)
                             { return each.SensorHandle == handle && each.VisaSensor == visa; });
    if (hold == m_resultHolds.end())
    {
        m_resultHolds.emplace_back();
        hold = std::prev(m_resultHolds.end());
        hold->SensorHandle = handle;
        hold->VisaSensor = visa;
    }
    ++hold->Pending;
    if (resumed)
        hold->Notices.emplace_back(wxDynamicCast(resumed->GetEventObject(), wxEvtHandler),
                                   std::unique_ptr<wxEvent>(resumed->Clone()));

    wxCommandEvent wake = MakeWakeEvent(channelName, *node);
    wake.SetEventObject(this);
    wake.SetExtraLong(wake.GetExtraLong() | WAKE_OF_RESULT_HOLD);
    if (node->IsDriverConnection())
    {
        send(&wake);
        return;
    }
    send(nullptr);
    AddPendingEvent(wake);
}

void CLLChannelManager::EndResultHold(uint32_t sensorHandle, bool visaSensor)
{
    auto hold = std::find_if(m_resultHolds.begin(), m_resultHolds.end(), [sensorHandle, visaSensor](const SResultHold& each)
                             { return each.SensorHandle == sensorHandle && each.VisaSensor == visaSensor; });
    if (hold == m_resultHolds.end())
        return; // the sensor's last data channel went meanwhile
    // A later setting of the same sensor keeps the results held.
    if (--hold->Pending > 0)
        return;
    auto notices = std::move(hold->Notices);
    m_resultHolds.erase(hold);
    // Results of the channel flow again before anyone hears of it.
    {
        wxMutexLocker lock(GetDataChannelMutex());
        for (CDataChannelRecord* record = m_dataChannels; record; record = record->Next)
        {
            if (!record->IsOfSensor(sensorHandle, visaSensor) || !record->AcquisitionThread)
                continue;
            // What the threads behind acquisition still held when it paused.
            ClearChannelBuffers(record);
            record->AcquisitionThread->ResumeAcquiring();
        }
    }
    for (auto& notice : notices)
        if (wxEvtHandler* target = notice.first.get())
            target->QueueEvent(notice.second.release());
}

void CLLChannelManager::DropResultHolds(uint32_t sensorHandle, bool visaSensor)
{
    m_resultHolds.erase(std::remove_if(m_resultHolds.begin(), m_resultHolds.end(),
                                       [sensorHandle, visaSensor](const SResultHold& each)
                                       { return each.SensorHandle == sensorHandle && each.VisaSensor == visaSensor; }),
                        m_resultHolds.end());
}
