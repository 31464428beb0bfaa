// Holding back a running channel's results while a setting that changes
// what it measures travels to its sensor. The sensor goes on delivering
// what it measured before the setting until it takes it, and those results
// may still wait in the driver's queue or the channel's buffers: shown after
// the change, they would be read as results of the new setting (a curve of
// the old statistics range against the new range, a gated average of the
// old gate in the statistics of the new one). The hold drops them, the same
// way a channel start waits for the sensor to take its stop.
//
// A hold is its data channel's alone (CResultHolds): the data channel that
// receives the sensor's results when the setting is sent. It ends with the
// wake its command carries (sent or dropped, the command's completion comes
// back), at its deadline, or with its data channel; another data channel of
// the same sensor neither keeps it nor ends it.
#include "LLChannelManager.h"

#include "ChannelNode.h"
#include "DataChannelRecord.h"
#include "HVLog.h"
#include "SensorText.h"
#include "USBDataManager.h"

#include <algorithm>
#include <climits>

void CLLChannelManager::SendHoldingResults(CChannelNode* node, const char* channelName,
                                           const wxCommandEvent* resumed,
                                           const std::function<void(const wxEvent* completion)>& send)
{
    // Hold numbers are positive: the wake carries its hold as its id.
    m_lastHoldId = m_lastHoldId == INT_MAX ? 1 : m_lastHoldId + 1;
    const int holdId = m_lastHoldId;
    bool held = false;
    {
        wxMutexLocker lock(GetDataChannelMutex());
        CDataChannelRecord* owner = FindDataChannel(channelName);
        if (owner && owner->AcquisitionThread)
        {
            owner->AcquisitionThread->PauseAcquiring();
            ClearChannelBuffers(owner);
            owner->Holds.Begin(holdId, CResultHolds::Clock::now() + m_resultHoldDeadline, resumed);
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
    ArmResultHoldDeadline();

    wxCommandEvent wake = MakeWakeEvent(channelName, *node);
    wake.SetEventObject(this);
    wake.SetId(holdId);
    wake.SetExtraLong(wake.GetExtraLong() | WAKE_OF_RESULT_HOLD);
    if (node->IsDriverConnection())
    {
        send(&wake);
        return;
    }
    send(nullptr);
    AddPendingEvent(wake);
}

void CLLChannelManager::EndResultHold(int holdId)
{
    CResultHolds::Notices notices;
    {
        wxMutexLocker lock(GetDataChannelMutex());
        CDataChannelRecord* owner = m_dataChannels;
        while (owner && !owner->Holds.End(holdId))
            owner = owner->Next;
        // A later setting sent to the same channel keeps its results held.
        if (!owner || !owner->Holds.IsEmpty())
            return;
        // What the threads behind acquisition still held when it paused.
        ClearChannelBuffers(owner);
        owner->AcquisitionThread->ResumeAcquiring();
        notices = owner->Holds.TakeNotices();
    }
    // Results of the channel flow again before anyone hears of it.
    for (auto& notice : notices)
        if (wxEvtHandler* target = notice.first.get())
            target->QueueEvent(notice.second.release());
}

void CLLChannelManager::ArmResultHoldDeadline()
{
    CResultHolds::Clock::time_point next = CResultHolds::Clock::time_point::max();
    {
        wxMutexLocker lock(GetDataChannelMutex());
        for (const CDataChannelRecord* record = m_dataChannels; record; record = record->Next)
            next = std::min(next, record->Holds.NextDeadline());
    }
    if (next == CResultHolds::Clock::time_point::max())
    {
        if (m_holdDeadlineTimer)
            m_holdDeadlineTimer->Stop();
        return;
    }
    if (!m_holdDeadlineTimer)
    {
        m_holdDeadlineTimer = std::make_unique<wxTimer>(this);
        Bind(wxEVT_TIMER, &CLLChannelManager::OnResultHoldDeadline, this, m_holdDeadlineTimer->GetId());
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - CResultHolds::Clock::now());
    m_holdDeadlineTimer->StartOnce(static_cast<int>(std::clamp<long long>(wait.count(), 1, INT_MAX)));
}

void CLLChannelManager::OnResultHoldDeadline(wxTimerEvent&)
{
    std::vector<std::pair<int, wxString>> expired;
    {
        wxMutexLocker lock(GetDataChannelMutex());
        const CResultHolds::Clock::time_point now = CResultHolds::Clock::now();
        for (const CDataChannelRecord* record = m_dataChannels; record; record = record->Next)
            for (int holdId : record->Holds.Expired(now))
                expired.emplace_back(holdId, SensorTextToString(record->GetSensorName()));
    }
    for (const auto& hold : expired)
    {
        HVLog::Error(wxT("The sensor of channel %s did not confirm a setting in time: the channel's results ")
                         wxT("are no longer held back for it."),
                     hold.second);
        EndResultHold(hold.first);
    }
    ArmResultHoldDeadline();
}
