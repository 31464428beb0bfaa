// Starting a channel: its buffers, its acquisition and processing threads,
// the stop of whatever the sensor did, the start sequence of the window's
// measurement kind; and the stop whose acceptance lets acquisition begin.
#include "LLChannelManager.h"

#include "Buffers.h"
#include "CSRepository.h"
#include "ChannelList.h"
#include "ChannelManagerHost.h"
#include "DLSensorComm.h"
#include "DataChannelRecord.h"
#include "FatalError.h"
#include "GlobalConfig.h"
#include "HVLog.h"
#include "LLDataProcessing.h"
#include "LLSensorConfigure.h"
#include "MeasWindowKinds.h"
#include "MeasurementStartConfig.h"
#include "SensorText.h"
#include "USBDataManager.h"

#include <wx/thread.h>

#include <cstring>
#include <memory>
#include <new>

namespace
{
constexpr uint32_t ChannelBufferCapacity = 307200;

template <typename T> T* Checked(T* allocated)
{
    if (!allocated)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    return allocated;
}

wxCriticalSection* TakeLock(int category)
{
    CCSRepository* repository = CCSRepository::GetInstance();
    return Checked(repository ? repository->CreateLock(category) : nullptr);
}

CBuffers* NewChannelBuffer(const wxChar* format, const CChannelNode& node)
{
    const wxString name = wxString::Format(format, node.GetName());
    return Checked(new (std::nothrow) CBuffers(ChannelBufferCapacity, name.ToAscii().data()));
}

uint32_t ExpectedBlockLength(int mode, const CMeasurementStartConfig* start)
{
    if (!start)
        return 0;
    if (mode == MEAS_WINDOW_TRACE)
        return start->TracePoints > 0 ? static_cast<uint32_t>(start->TracePoints) : 0;
    if (mode == MEAS_WINDOW_STATISTICS)
        return start->StatisticsPoints > 0 ? static_cast<uint32_t>(start->StatisticsPoints) : 0;
    return 0;
}
} // namespace

CBuffers* CLLChannelManager::StartChannel(const char* channelName, int mode,
                                          CMeasurementStartConfig* startConfig, wxSemaphore* consumerWake,
                                          wxCriticalSection** processedLock,
                                          std::atomic<unsigned char>* newDataFlag,
                                          const std::atomic<int>* unitMode, intptr_t key,
                                          IMeasurementResultClient* resultClient, int clientValue)
{
    // A name the data channel could not hold whole would never be found
    // again by the operations that look data channels up by name.
    if (!channelName || std::strlen(channelName) >= CDataChannelRecord::SensorNameSize)
        return nullptr;
    CChannelNode* node = GetConnectedChannelNode(channelName);
    if (!node)
        return nullptr;
    // What sensors stopped under a deferral still send must not reach a new
    // start.
    FinishPendingDrains();
    const bool statistics = mode == MEAS_WINDOW_STATISTICS;

    node->RunState.MeasurementMode = mode;
    node->RunState.Running = true;
    // A start asks the sensor afresh: its acquisition thread tells again if
    // it still does not answer, or sends what cannot be read.
    node->RunState.NotAnswering = false;
    node->RunState.DataUnreadable = false;

    std::unique_ptr<CDataChannelRecord> record(Checked(new (std::nothrow) CDataChannelRecord));
    record->Key = key;
    record->ProcessingWakeSignal = Checked(new (std::nothrow) wxSemaphore(0));
    record->Node = node;
    record->RawBufferLock = TakeLock(CS_CATEGORY_RAW_BUFFER);
    // Every data channel of the node guards its processed buffer with the
    // node's buffer lock, the one lock of the node's visualisation buffer.
    record->ProcessedBufferLock = Checked(node->GetBufferLock());
    if (processedLock)
        *processedLock = record->ProcessedBufferLock;
    // The node's visualisation buffer outlives the channel's runs: what it
    // still holds was measured before this start (an earlier run of this or
    // another window, another function), and a window reading it now would
    // take it for a result of the settings sent now.
    if (node->VisualizationBuffer)
    {
        CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, record->ProcessedBufferLock,
                     "CLLChannelManager::StartChannel", __LINE__);
        node->VisualizationBuffer->Clear();
    }

    if (!statistics)
    {
        record->RawBuffer = NewChannelBuffer(wxT("RawDataBuffer for %s"), *node);
        record->ProcessedBuffer = NewChannelBuffer(wxT("ProcessedDataBuffer for %s"), *node);
    }
    else if (!node->VisualizationBuffer)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);

    // The acquisition thread looks its node up through FindAcquisitionNode
    // while it is built.
    m_startingNode = node;
    record->AcquisitionExitSignal = Checked(new (std::nothrow) wxSemaphore(0));
    record->AcquisitionThread = Checked(new (std::nothrow) CUSBDataManager(
        m_host ? m_host->GetSensorComm() : nullptr, this, record->AcquisitionExitSignal, node->SensorHandle,
        statistics ? consumerWake : record->ProcessingWakeSignal,
        statistics ? node->VisualizationBuffer : record->RawBuffer,
        statistics ? record->ProcessedBufferLock : record->RawBufferLock,
        statistics ? CS_CATEGORY_PROCESSED_BUFFER : CS_CATEGORY_RAW_BUFFER,
        ExpectedBlockLength(mode, startConfig), unitMode, resultClient, clientValue));
    m_startingNode = nullptr;

    if (!statistics)
    {
        record->ProcessingExitSignal = Checked(new (std::nothrow) wxSemaphore(0));
        record->ProcessingThread = Checked(new (std::nothrow) CLLDataProcessing(
            record->ProcessingExitSignal, record->ProcessingWakeSignal, record->RawBuffer,
            record->ProcessedBuffer, node->VisualizationBuffer, consumerWake, record->RawBufferLock,
            record->ProcessedBufferLock, newDataFlag, unitMode));
    }

    CDataChannelRecord* started = record.release();
    AddDataChannel(channelName, *node, started);
    CBuffers* processedBuffer = started->ProcessedBuffer;

    // The processing thread waits before the first block can arrive.
    if (started->ProcessingThread && !cxRunJoinableWorker(started->ProcessingThread))
        HVLog::Error(wxT("The processing thread of channel %s could not be started."),
                     SensorTextToString(channelName));

    // The acquisition thread takes the sensor's results from here on, before
    // the stop and the start sequence are sent: their answers (the trigger
    // level the start queries) arrive after the driver's queues were
    // emptied, however late the thread runs.
    if (node->IsDriverConnection())
        started->AcquisitionThread->AttachToDriver();

    // A driver sensor's acquisition begins once the sensor has accepted the
    // stop that precedes the start sequence (the wake event travels with it).
    // The acceptance reaches the acquisition thread at once, by the start's
    // number: what the sensor measures from then on is the start's, also
    // while the GUI thread has not yet served the wake.
    if (!node->CheckResourceText())
    {
        const int startNumber = NextStartNumber();
        started->AcquisitionThread->SetStartNumber(startNumber);
        StopBeforeStart(channelName, startNumber);
    }

    CGlobalConfig* globalConfig = m_host ? m_host->GetGlobalConfig() : nullptr;
    m_sensorConfigure->ConfigureForMeasurement(globalConfig ? &globalConfig->m_timeslotParams : nullptr, node,
                                               startConfig);

    if (!cxRunJoinableWorker(started->AcquisitionThread))
        HVLog::Error(wxT("The acquisition thread of channel %s could not be started."),
                     SensorTextToString(channelName));

    if (node->CheckResourceText())
    {
        wxCommandEvent wake = MakeWakeEvent(channelName, *node);
        AddPendingEvent(wake);
    }

    DoNothing(channelName, node->SensorType, node->SerialNumber, mode);
    NotifyChannelsChanged();
    return processedBuffer;
}

void CLLChannelManager::AbortChannel(const char* channelName)
{
    StopBeforeStart(channelName, 0);
}

void CLLChannelManager::StopBeforeStart(const char* channelName, int startNumber)
{
    CChannelNode* node = GetConnectedChannelNode(channelName);
    if (!node)
        return;
    wxCommandEvent wake = MakeWakeEvent(channelName, *node);
    wake.SetEventObject(this);
    if (startNumber != 0)
        MarkStartWake(wake, startNumber);
    m_sensorConfigure->StopMeasurement(node, &wake);
}

int CLLChannelManager::NextStartNumber()
{
    // Unique in the process, never 0: the sensor's command path hands the
    // acceptance to whichever thread is the sensor's reader then, and only
    // the thread of this start takes it.
    static std::atomic<int> starts{0};
    int number = ++starts;
    while (number == 0)
        number = ++starts;
    return number;
}

void CLLChannelManager::DoNothing(const char*, const char*, const char*, int)
{
}

void CLLChannelManager::NotifyChannelsChanged()
{
    wxEvtHandler* window = m_host ? m_host->GetHostEventHandler() : nullptr;
    if (!window)
        return;
    wxCommandEvent changed(wxEVT_BUTTON, NOTIFY_CHANNELS_STARTED);
    changed.SetInt(0);
    window->AddPendingEvent(changed);
}

CChannelNode* CLLChannelManager::FindAcquisitionNode(uint32_t sensorHandle)
{
    if (m_startingNode && m_startingNode->SensorHandle == sensorHandle)
        return m_startingNode;
    for (CChannelNode* node = GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
    {
        if (node->SensorHandle == sensorHandle)
            return node;
    }
    return nullptr;
}
