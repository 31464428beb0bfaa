// The manager's list of data channels (one per started measurement): adding,
// removing with the end of both threads, and clearing the channels' buffers.
//
// Lock order: the data-channel mutex first, then the raw-buffer lock or the
// node's buffer lock (processed and visualisation buffers), one at a time.
// The acquisition and processing threads never take the mutex, so a removal
// may wait for them under it.
#include "LLChannelManager.h"

#include "Buffers.h"
#include "CSRepository.h"
#include "ChannelNode.h"
#include "DataChannelRecord.h"
#include "LLDataProcessing.h"
#include "SensorText.h"
#include "USBDataManager.h"

#include <wx/thread.h>

wxMutex& CLLChannelManager::GetDataChannelMutex()
{
    // Created with the program (first use is the manager's construction) and
    // re-entrant: operations that hold it call ResetChannelBuffers.
    static wxMutex mutex(wxMUTEX_RECURSIVE);
    return mutex;
}

void CLLChannelManager::AddDataChannel(const char* channelName, const CChannelNode& node,
                                       CDataChannelRecord* record)
{
    if (!record)
        return;
    record->SetSensorName(channelName);
    record->Node = &node;
    record->SensorHandle = node.SensorHandle;
    record->VisaSensor = node.IsVisaConnection();
    wxMutexLocker lock(GetDataChannelMutex());
    record->Next = m_dataChannels;
    m_dataChannels = record;
}

template <typename Match> void CLLChannelManager::RemoveFirstDataChannel(Match matches)
{
    wxMutexLocker lock(GetDataChannelMutex());
    CDataChannelRecord** link = &m_dataChannels;
    while (*link && !matches(**link))
        link = &(*link)->Next;
    CDataChannelRecord* record = *link;
    if (!record)
        return;
    *link = record->Next;
    record->Next = nullptr;
    // Both threads end (joined) before their buffers and locks go; the
    // channel's result holds go with it.
    record->Release();
    delete record;
}

void CLLChannelManager::RemoveDataChannel(int sensorId, intptr_t key)
{
    RemoveFirstDataChannel([&](const CDataChannelRecord& record)
                           { return record.GetSensorId() == sensorId && record.Key == key; });
}

void CLLChannelManager::RemoveAllDataChannels()
{
    wxMutexLocker lock(GetDataChannelMutex());
    while (CDataChannelRecord* record = m_dataChannels)
    {
        m_dataChannels = record->Next;
        record->Next = nullptr;
        record->Release();
        delete record;
    }
    m_dataChannels = nullptr;
}

CDataChannelRecord* CLLChannelManager::FindDataChannel(const char* channelName) const
{
    for (CDataChannelRecord* record = m_dataChannels; record; record = record->Next)
    {
        if (record->HasSensorName(channelName))
            return record;
    }
    return nullptr;
}

void CLLChannelManager::ClearDataBuffer(CDataChannelRecord* record)
{
    if (!record)
        return;
    if (record->RawBuffer)
    {
        CCSLock lock(CS_CATEGORY_RAW_BUFFER, record->RawBufferLock, "CLLChannelManager::ClearDataBuffer",
                     __LINE__);
        record->RawBuffer->Clear();
    }
    if (record->ProcessedBuffer)
    {
        CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, record->ProcessedBufferLock,
                     "CLLChannelManager::ClearDataBuffer", __LINE__);
        record->ProcessedBuffer->Clear();
    }
}

void CLLChannelManager::ClearChannelBuffers(CDataChannelRecord* record)
{
    if (record->RawBuffer)
    {
        CCSLock lock(CS_CATEGORY_RAW_BUFFER, record->RawBufferLock, "CLLChannelManager::ClearChannelBuffers",
                     __LINE__);
        record->RawBuffer->Clear();
    }
    // The record's processed-buffer lock is its node's buffer lock, which
    // guards the node's visualisation buffer too: both empty together, so
    // that a trace window never reads a block of one without the other.
    CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, record->ProcessedBufferLock,
                 "CLLChannelManager::ClearChannelBuffers", __LINE__);
    if (record->ProcessedBuffer)
        record->ProcessedBuffer->Clear();
    if (record->Node && record->Node->VisualizationBuffer)
        record->Node->VisualizationBuffer->Clear();
}

void CLLChannelManager::ClearChBuffers(const char* channelName)
{
    CChannelNode* node = GetConnectedChannelNode(channelName);
    if (!node || node->SensorHandle == 0 || !node->RunState.Running)
        return;
    wxMutexLocker lock(GetDataChannelMutex());
    if (CDataChannelRecord* record = FindDataChannel(channelName))
        ClearChannelBuffers(record);
}

CDataChannelRecord* CLLChannelManager::ResetChannelBuffers(const char* channelName)
{
    wxMutexLocker lock(GetDataChannelMutex());
    CDataChannelRecord* record = FindDataChannel(channelName);
    if (record)
        ClearChannelBuffers(record);
    return record;
}

uint64_t CLLChannelManager::GetProcessedBlockCount(const char* channelName)
{
    wxMutexLocker lock(GetDataChannelMutex());
    const CDataChannelRecord* record = FindDataChannel(channelName);
    return record && record->ProcessingThread ? record->ProcessingThread->GetProcessedBlockCount() : 0;
}

wxCommandEvent CLLChannelManager::MakeWakeEvent(const char* channelName, const CChannelNode& node)
{
    wxCommandEvent wake(EVT_SENSOR_WAKE, wxID_ANY);
    wake.SetString(SensorTextToString(channelName));
    wake.SetInt(static_cast<int>(node.SensorHandle));
    wake.SetExtraLong(node.IsVisaConnection() ? WAKE_OF_VISA_SENSOR : 0);
    return wake;
}

void CLLChannelManager::OnWakeAcquisition(wxCommandEvent& event)
{
    const uint32_t sensorHandle = static_cast<uint32_t>(event.GetInt());
    const bool visa = (event.GetExtraLong() & WAKE_OF_VISA_SENSOR) != 0;
    if ((event.GetExtraLong() & WAKE_OF_RESULT_HOLD) != 0)
    {
        EndResultHold(event.GetId());
        return;
    }
    wxMutexLocker lock(GetDataChannelMutex());
    for (CDataChannelRecord* record = m_dataChannels; record; record = record->Next)
    {
        if (record->IsOfSensor(sensorHandle, visa))
        {
            // A hold begun since the start resumes the channel when it ends.
            if (record->AcquisitionThread && record->Holds.IsEmpty())
                record->AcquisitionThread->SetAcquiring(true);
            return;
        }
    }
}
