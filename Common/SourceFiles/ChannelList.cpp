#include "ChannelList.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
bool SameSensor(const CSensorIdentification& a, const CSensorIdentification& b)
{
    return std::strcmp(a.SerialNumber, b.SerialNumber) == 0 && std::strcmp(a.SensorType, b.SensorType) == 0;
}

// What a known sensor's node takes from a new sighting of it.
void TakeOverIdentification(CChannelNode& node, const CSensorIdentification& identification)
{
    if (identification.FirmwareVersion > node.FirmwareVersion)
        node.FirmwareVersion = identification.FirmwareVersion;
    if (node.ResourceName[0] == '\0')
        CSensorIdentification::CopyText(node.ResourceName, identification.ResourceName);
}

// What a task made of a channel (names, settings, the windows' stored
// configurations) goes, as a new sensor's node has none; the sensor's own
// data (identification, parameter table) stays.
void ForgetTaskSetUp(CChannelNode& node)
{
    node.Name.Clear();
    node.Settings = CChannelSettings();
    for (CChannelMeasConfig& config : node.MeasConfigs)
        config.Clear();
    node.SetHasSettings(false);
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
    for (CChannelNode* takenOut : m_takenOut)
    {
        takenOut->SetNext(nullptr);
        delete takenOut;
    }
}

CChannelNode* CChannelList::FindOrAddNode(const CSensorIdentification& identification)
{
    std::lock_guard<std::mutex> guard(m_appendLock);
    CChannelNode* last = nullptr;
    for (CChannelNode* node = GetFirstNode(); node; node = node->GetNext())
    {
        if (SameSensor(*node, identification))
        {
            TakeOverIdentification(*node, identification);
            return node;
        }
        last = node;
    }

    CChannelNode* node = nullptr;
    const auto takenOut =
        std::find_if(m_takenOut.begin(), m_takenOut.end(),
                     [&](const CChannelNode* known) { return SameSensor(*known, identification); });
    if (takenOut != m_takenOut.end())
    {
        node = *takenOut;
        m_takenOut.erase(takenOut);
        TakeOverIdentification(*node, identification);
        // It went with the task it belonged to: it comes back as a new
        // sensor's, with nothing of that task's set-up.
        ForgetTaskSetUp(*node);
        // It comes back as the last node: a thread still standing on it
        // from before ends its walk here, as at the end of the list.
        node->SetNext(nullptr);
    }
    else
    {
        node = new (std::nothrow) CChannelNode;
        if (!node)
            return nullptr;
        node->CopyIdentification(identification);
        node->SetPresent(false);
        node->SetHasSettings(false);
        node->ParamTable.SetServices(m_paramSink.load(), m_paramChannels.load());
    }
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
    for (CChannelNode* node : m_takenOut)
        node->ParamTable.SetServices(sink, channels);
}

void CChannelList::TakeOutAbsentNodes(const std::vector<const CChannelNode*>& kept)
{
    std::lock_guard<std::mutex> guard(m_appendLock);
    CChannelNode* previous = nullptr;
    for (CChannelNode* node = GetFirstNode(); node;)
    {
        CChannelNode* next = node->GetNext();
        if (node->IsPresent() || std::find(kept.begin(), kept.end(), node) != kept.end())
            previous = node;
        else
            Unlink(previous, node);
        node = next;
    }
}

void CChannelList::Unlink(CChannelNode* previous, CChannelNode* node)
{
    // The node keeps its successor: a thread that stands on it walks on
    // into the list.
    if (previous)
        previous->SetNext(node->GetNext());
    else
        m_first.store(node->GetNext(), std::memory_order_release);
    m_takenOut.push_back(node);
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
