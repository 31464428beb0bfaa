// The channel manager's life, its channel list and the look-ups on it.
#include "LLChannelManager.h"

#include "CSRepository.h"
#include "ChannelList.h"
#include "ChannelManagerHost.h"
#include "DeviceMergePlan.h"
#include "FatalError.h"
#include "SensorText.h"

#include <cstring>
#include <new>

wxDEFINE_EVENT(EVT_SENSOR_WAKE, wxCommandEvent);

CLLChannelManager::CLLChannelManager(IChannelManagerHost* host) : m_host(host)
{
    CreateSensorConfigure();
    if (CCSRepository* repository = CCSRepository::GetInstance())
        m_nameLock = repository->CreateLock(CS_CATEGORY_CHANNEL_LIST);
    Bind(EVT_SENSOR_WAKE, &CLLChannelManager::OnWakeAcquisition, this);
    Bind(wxEVT_BUTTON, &CLLChannelManager::OnMergerFinished, this, NOTIFY_MERGER_FINISHED);
}

CLLChannelManager::~CLLChannelManager()
{
    // A merger still running uses the channel list, the driver wrapper and
    // this object; it must be gone before any of them.
    RequestMergerStop();
    WaitForMergerEnd(-1);
    RemoveAllDataChannels();
    Unbind(EVT_SENSOR_WAKE, &CLLChannelManager::OnWakeAcquisition, this);
    Unbind(wxEVT_BUTTON, &CLLChannelManager::OnMergerFinished, this, NOTIFY_MERGER_FINISHED);
    if (CCSRepository* repository = CCSRepository::GetInstance())
        repository->ReleaseLock(CS_CATEGORY_CHANNEL_LIST, m_nameLock);
    m_nameLock = nullptr;
    DestroySensorConfigure();
    // Normally done by the owner before; a list left over goes with us.
    delete m_channelList;
    m_channelList = nullptr;
}

void CLLChannelManager::Initialize()
{
    CreateChannelList();
}

void CLLChannelManager::CreateChannelList()
{
    if (m_channelList)
        return;
    m_channelList = new (std::nothrow) CChannelList;
    if (!m_channelList)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    // Values a sensor reports (trigger level, averaging count, ...) reach
    // the channel of the name and the window's notifications.
    m_channelList->SetParamServices(m_host ? m_host->GetParamNotificationSink() : nullptr, this);
}

void CLLChannelManager::DeleteChannelList()
{
    RemoveAllDataChannels();
    CloseVisaSessions();
    delete m_channelList;
    m_channelList = nullptr;
}

CChannelList* CLLChannelManager::GetChannelList()
{
    return m_channelList;
}

CChannelNode* CLLChannelManager::GetFirstListNode()
{
    return m_channelList ? m_channelList->GetFirstNode() : nullptr;
}

CChannelNode* CLLChannelManager::GetFirstChannelNode()
{
    return m_channelList ? m_channelList->GetFirstConnectedNode() : nullptr;
}

CChannelNode* CLLChannelManager::GetConnectedChannelNode(const wxString& channelName)
{
    CCSLock lock(CS_CATEGORY_CHANNEL_LIST, m_nameLock, "CLLChannelManager::GetConnectedChannelNode", __LINE__);
    if (!m_channelList)
        return nullptr;
    for (CChannelNode* node = m_channelList->GetFirstConnectedNode(); node; node = node->GetNextConnectedNode())
    {
        if (SensorTextToString(node->Settings.ChannelName.Get().c_str()) == channelName)
            return node;
    }
    return nullptr;
}

CChannelNode* CLLChannelManager::GetConnectedChannelNode(const char* channelName)
{
    CCSLock lock(CS_CATEGORY_CHANNEL_LIST, m_nameLock, "CLLChannelManager::GetConnectedChannelNode", __LINE__);
    return GetConnectedChannelNode(SensorTextToString(channelName));
}

ISensorParamChannel* CLLChannelManager::FindConnectedChannel(const wxString& channelName)
{
    return GetConnectedChannelNode(channelName);
}

CChannelNode* CLLChannelManager::GetConnectedChannelNodeByDriverHandle(int32_t driverHandle)
{
    if (!m_channelList || driverHandle == 0)
        return nullptr;
    for (CChannelNode* node = m_channelList->GetFirstNode(); node; node = node->GetNext())
    {
        if (node->IsConnected() && node->GetDriverHandle() == driverHandle)
            return node;
    }
    return nullptr;
}

int32_t CLLChannelManager::GetSensorHandle(const char* channelName)
{
    CChannelNode* node = GetConnectedChannelNode(channelName);
    return node ? static_cast<int32_t>(node->SensorHandle) : 0;
}

void CLLChannelManager::GetChannelNameByHandle(int32_t sensorHandle, char* buffer)
{
    if (!buffer)
        return;
    CChannelNode* node = GetConnectedChannelNodeByDriverHandle(sensorHandle);
    if (!node)
        return;
    const std::string name = node->Settings.ChannelName.Get();
    const size_t length = std::min(name.size(), CChannelNameText::Capacity - 1);
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
}

bool CLLChannelManager::CheckChannelNode(const char* channelName)
{
    GetConnectedChannelNode(channelName);
    return false;
}

bool CLLChannelManager::IsAnySensorConnected()
{
    return GetFirstChannelNode() != nullptr;
}

int CLLChannelManager::GetChannelCount()
{
    int count = 0;
    for (CChannelNode* node = GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
        ++count;
    return count;
}
