// The manager's sensor configuration dispatcher, and the operations that only
// pass a request on to it: zeroing, the stop of a driver measurement and the
// VISA result fetches of the acquisition threads.
#include "LLChannelManager.h"

#include "ChannelManagerHost.h"
#include "DLSensorComm.h"
#include "FatalError.h"
#include "LLSensorConfigure.h"

#include <new>

void CLLChannelManager::CreateSensorConfigure()
{
    m_sensorConfigure = new (std::nothrow) CLLSensorConfigure(
        m_host ? m_host->GetSensorComm() : nullptr, m_host ? m_host->GetSensorConfigureHost() : nullptr);
    if (!m_sensorConfigure)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
}

void CLLChannelManager::DestroySensorConfigure()
{
    delete m_sensorConfigure;
    m_sensorConfigure = nullptr;
}

void CLLChannelManager::ZeroChannel(wxEvent* completionEvent, CChannelNode* node)
{
    m_sensorConfigure->ZeroSensor(node, completionEvent);
}

void CLLChannelManager::FetchScalarVisa(CChannelNode* node, const std::atomic<bool>& stop, float& value)
{
    m_sensorConfigure->FetchScalar(node, stop, &value);
}

void CLLChannelManager::FetchTraceVisa(CChannelNode* node, const std::atomic<bool>& stop,
                                       std::vector<float>& values)
{
    m_sensorConfigure->FetchTrace(node, stop, values);
}

void CLLChannelManager::FetchStatisticsVisa(CChannelNode* node, const std::atomic<bool>& stop,
                                            std::vector<float>& values)
{
    m_sensorConfigure->FetchStatistics(node, stop, values);
}
