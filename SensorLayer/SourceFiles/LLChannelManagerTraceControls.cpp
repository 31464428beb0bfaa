// Measurement controls of trace windows and the trigger controls of a running
// channel.
#include "LLChannelManager.h"

#include "ChannelList.h"
#include "DataChannelRecord.h"
#include "LLSensorConfigure.h"
#include "MeasWindowKinds.h"
#include "USBDataManager.h"

#include <wx/thread.h>

#include <cmath>

namespace
{
// The smallest change of the trace offset that is sent to the sensor.
constexpr double TraceOffsetResolution = 1e-15;
} // namespace

// The answer is a snapshot: the mutex is released on return, so no record pointer leaves the lock.
bool CLLChannelManager::HasAcquisitionThread(const char* channelName)
{
    wxMutexLocker lock(GetDataChannelMutex());
    CDataChannelRecord* record = FindDataChannel(channelName);
    return record && record->AcquisitionThread;
}

// Shared by the trace and statistics point counts; sendCount selects the command. The mutex is
// held to the end because the record and its thread are used after the lookup. Without a data
// channel the count is not sent at all. A count of 500 makes 500 the expected length, while 0 or
// -1 gives 0, the value StartChannel also passes for modes without a block length.
void CLLChannelManager::ChangeBlockLength(const char* channelName, int count,
                                          void (CLLSensorConfigure::*sendCount)(CChannelNode*, int),
                                          CChannelNode* node)
{
    wxMutexLocker lock(GetDataChannelMutex());
    CDataChannelRecord* record = ResetChannelBuffers(channelName);
    if (!record)
        return;
    (m_sensorConfigure->*sendCount)(node, count);
    // Blocks of the old length still on their way are dropped from now on.
    if (record->AcquisitionThread)
        record->AcquisitionThread->SetExpectedBlockLength(count > 0 ? static_cast<uint32_t>(count) : 0);
}

// The buffers are reset after the new time has been handed over, so that what was collected up to
// then goes too.
void CLLChannelManager::SetTraceTime(const char* channelName, double seconds)
{
    CChannelNode* node = GetActiveChannelNode(channelName);
    if (!node)
        return;
    m_sensorConfigure->SetTraceTime(node, seconds);
    if (HasAcquisitionThread(channelName))
        ResetChannelBuffers(channelName);
}

void CLLChannelManager::SetTracePoints(const char* channelName, int count)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        ChangeBlockLength(channelName, count, &CLLSensorConfigure::SetTracePoints, node);
}

// The flag switches averaging, and real time gets the opposite state. With on true, real time is
// switched off and then averaging on; with on false, averaging goes off before real time comes on.
// Either way the one is ended before the other begins. A sensor without parameter 7, 4 gets the
// averaging state alone.
void CLLChannelManager::SetTraceRealTime(const char* channelName, bool on)
{
    CChannelNode* node = GetActiveChannelNode(channelName);
    if (!node)
        return;
    const bool realTimeSupported = node->ParamTable.IsSupported(7, 4);
    // Trace averaging and real-time traces exclude each other.
    if (on && realTimeSupported)
        m_sensorConfigure->SetTraceRealTime(node, false);
    m_sensorConfigure->SetTraceAverageState(node, on);
    if (!on && realTimeSupported)
        m_sensorConfigure->SetTraceRealTime(node, true);
}

void CLLChannelManager::SetAuxMode(const char* channelName, int auxMode)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->SetAuxMode(node, auxMode);
}

// The completion event is answered in one of two ways: it travels with the command when the offset
// changes on a running channel, or it is processed here with the int set to 0 when nothing is
// sent.
void CLLChannelManager::SetTraceOffsetTime(const char* channelName, double seconds,
                                           wxCommandEvent* completionEvent)
{
    CChannelNode* node = GetConnectedChannelNode(channelName);
    if (!node)
        return;
    const bool active = node->RunState.Running;
    if (active)
    {
        double current = 0.0;
        node->GetParamG7P2(current);
        // With a current offset of 0.0, a request of 5e-16 counts as unchanged and 2e-15 is sent.
        if (std::fabs(seconds - current) >= TraceOffsetResolution)
        {
            // The node's value is what the next call compares against, so it is updated together
            // with the send.
            node->SetParamG7P2Checked(seconds);
            m_sensorConfigure->SetTraceOffsetTime(node, seconds, completionEvent);
            return;
        }
    }
    // Nothing travels to the sensor: the caller learns it from the 0. The
    // traces buffered meanwhile were taken at this very offset and go on to
    // the window.
    if (completionEvent)
    {
        completionEvent->SetInt(0);
        // ProcessEvent runs the handler before this function returns, on the caller's own event,
        // so the 0 has to be set first. An event object that is no wxEvtHandler gets no call.
        if (wxEvtHandler* target = wxDynamicCast(completionEvent->GetEventObject(), wxEvtHandler))
            target->ProcessEvent(*completionEvent);
    }
}

void CLLChannelManager::SetTraceAverageCount(const char* channelName, int count)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->SetTraceAverageCount(node, count);
}

void CLLChannelManager::SetTriggerLevel(const char* channelName, double level)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->SetTriggerLevel(node, level);
}

void CLLChannelManager::SetTriggerDelay(const char* channelName, double seconds)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->SetTriggerDelay(node, seconds);
}

void CLLChannelManager::ArmTrigger(const char* channelName, int value)
{
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->ArmTrigger(node, value);
}

// InitiateImmediate is used just for a continuous window whose SensorState is 0; a continuous
// window in another state, or another window kind, gets TriggerImmediate.
void CLLChannelManager::TriggerSingle(const char* channelName, int mode)
{
    CChannelNode* node = GetActiveChannelNode(channelName);
    if (!node)
        return;
    if (mode != MEAS_WINDOW_CONTINUOUS || node->RunState.SensorState != 0)
        m_sensorConfigure->TriggerImmediate(node);
    else
        m_sensorConfigure->InitiateImmediate(node);
}

// The mode is the caller's window kind, not the node's run state; a continuous window is left
// alone.
void CLLChannelManager::SetContinuousInit(const char* channelName, int mode)
{
    if (mode == MEAS_WINDOW_CONTINUOUS)
        return;
    if (CChannelNode* node = GetActiveChannelNode(channelName))
        m_sensorConfigure->StartContinuous(node);
}

// Works on connected channels, running or not, in three passes. The master state is cleared first
// on the sensors that support it, so an earlier master is off before a new one is switched on. The
// trigger sources follow once the masters are set. With on false only the clearing happens, and
// the sources stay as they are.
void CLLChannelManager::SetTriggerSourceAndMaster(bool on)
{
    for (CChannelNode* node = GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
    {
        if (node->ParamTable.IsSupported(9, 17))
            m_sensorConfigure->SetTriggerMasterState(node, false);
    }
    if (!on)
        return;
    for (CChannelNode* node = GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
    {
        const CTriggerParams& trigger = node->Settings.Trigger;
        if (!trigger.TriggerMaster)
            continue;
        m_sensorConfigure->SetTriggerMasterState(node, true);
        if (node->ParamTable.IsTriggerSourceExt2Supported())
            m_sensorConfigure->SetTriggerMasterPort(node, trigger.TriggerMasterPort);
    }
    for (CChannelNode* node = GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
        m_sensorConfigure->SetTriggerSource(node, node->Settings.Trigger.TriggerSource);
}

// TriggerSync serves as both switch and port. A value of 2 sends port 2 and then state on; 0 sends
// just state off. The port goes first so that it is chosen before the output is enabled, and it is
// left out where parameter 9, 20 is not supported.
void CLLChannelManager::SetTriggerSync()
{
    for (CChannelNode* node = GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
    {
        if (!node->ParamTable.IsSupported(9, 19))
            continue;
        const int sync = node->Settings.Trigger.TriggerSync;
        if (node->ParamTable.IsSupported(9, 20) && sync != 0)
            m_sensorConfigure->SetTriggerSyncPort(node, sync);
        m_sensorConfigure->SetTriggerSyncState(node, sync != 0);
    }
}
