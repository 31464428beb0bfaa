#include "ChannelList.h"

#include <cstring>
#include <new>

namespace
{
bool SameSensor(const CSensorIdentification& a, const CSensorIdentification& b)
{
    return std::strcmp(a.SerialNumber, b.SerialNumber) == 0 && std::strcmp(a.SensorType, b.SensorType) == 0;
}
} // namespace

CChannelList::CChannelList() = default;

CChannelList::~CChannelList()
{
    CChannelNode* node = GetFirstNode();
    while (node)
    {
        CChannelNode* next = node->GetNext();
        node->SetNext(nullptr);
        delete node;
        node = next;
    }
    m_first.store(nullptr, std::memory_order_release);
}

CChannelNode* CChannelList::FindOrAddNode(const CSensorIdentification& identification)
{
    std::lock_guard<std::mutex> guard(m_appendLock);
    CChannelNode* last = nullptr;
    for (CChannelNode* node = GetFirstNode(); node; node = node->GetNext())
    {
        if (SameSensor(*node, identification))
        {
            if (identification.FirmwareVersion > node->FirmwareVersion)
                node->FirmwareVersion = identification.FirmwareVersion;
            if (node->ResourceName[0] == '\0')
                CSensorIdentification::CopyText(node->ResourceName, identification.ResourceName);
            return node;
        }
        last = node;
    }

    CChannelNode* node = new (std::nothrow) CChannelNode;
    if (!node)
        return nullptr;
    node->CopyIdentification(identification);
    node->SetPresent(false);
    node->SetHasSettings(false);
    node->ParamTable.SetServices(m_paramSink.load(), m_paramChannels.load());
    // Linked in only now that it is complete: a thread walking the list sees
    // it whole or not at all.
    if (last)
        last->SetNext(node);
    else
        m_first.store(node, std::memory_order_release);
    return node;
}

CChannelNode* CChannelList::AddOrMarkPresent(const CSensorIdentification& identification)
{
    CChannelNode* node = FindOrAddNode(identification);
    if (node)
        node->SetPresent(true);
    return node;
}

void CChannelList::SetParamServices(ISensorParamNotificationSink* sink, ISensorParamChannelLookup* channels)
{
    std::lock_guard<std::mutex> guard(m_appendLock);
    m_paramSink.store(sink);
    m_paramChannels.store(channels);
    for (CChannelNode* node = GetFirstNode(); node; node = node->GetNext())
        node->ParamTable.SetServices(sink, channels);
}

void CChannelList::ClearPresentByIdentity(const CChannelNode& other)
{
    for (CChannelNode* node = GetFirstNode(); node; node = node->GetNext())
    {
        if (SameSensor(*node, other))
        {
            node->SetPresent(false);
            return;
        }
    }
}

CChannelNode* CChannelList::GetFirstConnectedNode() const
{
    CChannelNode* node = GetFirstNode();
    while (node && !node->IsConnected())
        node = node->GetNext();
    return node;
}

CChannelNode* CChannelList::FindNodeByHandle(int32_t sensorHandle) const
{
    if (sensorHandle == 0)
        return nullptr;
    for (CChannelNode* node = GetFirstNode(); node; node = node->GetNext())
        if (node->GetDriverHandle() == sensorHandle)
            return node;
    return nullptr;
}

int CChannelList::GetNodeCount() const
{
    int count = 0;
    for (CChannelNode* node = GetFirstNode(); node; node = node->GetNext())
        ++count;
    return count;
}

void CChannelList::GetChannelNamesForFunction(int functionIndex, wxArrayString& names) const
{
    names.Clear();
    if (functionIndex < 0 || functionIndex >= MEAS_FUNCTION_COUNT)
        return;
    for (CChannelNode* node = GetFirstConnectedNode(); node; node = node->GetNextConnectedNode())
    {
        if (node->MeasFunctionFlags[functionIndex] && node->HasSettings())
            names.Add(SensorTextToString(node->Settings.ChannelName.Get().c_str()));
    }
}

void CChannelList::UpdateMeasFunctionFlags(CChannelNode* node)
{
    if (!node)
        return;
    const uint32_t choices = node->ParamTable.GetEntry(3, 10).m_choiceMask;
    for (int i = 0; i < MEAS_FUNCTION_COUNT; ++i)
        if (choices & (1u << i))
            node->MeasFunctionFlags[i] = true;
}
