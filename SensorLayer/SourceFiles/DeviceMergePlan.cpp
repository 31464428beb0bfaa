/*
 * Lets the device merge decide on copies of the channel nodes and change the live list later. The
 * constructor copies the nodes into m_nodes; the merge edits these copies and queues matching
 * steps, which Apply runs in order. Steps name nodes by index, which stays valid because entries
 * are only appended. CSensorSetUp keeps one sensor's readings in a list of its own until CopyInto
 * writes them to the live node.
 */
#include "DeviceMergePlan.h"

#include "ChannelManagerHost.h"
#include "SensorText.h"

#include <algorithm>
#include <cstring>

bool IsSameSensorIdentity(const CSensorIdentification& a, const CSensorIdentification& b)
{
    // The resource name does not count, so a sensor that moved to another connection is still the
    // same one.
    return std::strcmp(a.SerialNumber, b.SerialNumber) == 0 && std::strcmp(a.SensorType, b.SensorType) == 0;
}

bool SMergedNode::IsVisa() const
{
    return CChannelNode::CheckResourceTextOf(SensorTextToString(Identity.ResourceName));
}

CSensorSetUp::CSensorSetUp(const CSensorIdentification& identity, uint32_t handle)
{
    // The node lives in a private list, so the sensor can be queried at length without touching a
    // live channel.
    m_node = m_list.AddOrMarkPresent(identity);
    if (m_node)
        m_node->SensorHandle = handle;
}

void CSensorSetUp::CopyInto(CChannelNode& node) const
{
    const CChannelNode& read = *m_node;
    node.SensorHandle = read.SensorHandle;
    node.ParamTable.CopyFrom(read.ParamTable);
    // Function flags once offered stay offered.
    for (int function = 0; function < MEAS_FUNCTION_COUNT; ++function)
        if (read.MeasFunctionFlags[function])
            node.MeasFunctionFlags[function] = true;
    // Groups that were not read leave the live node's values as they were.
    if (SystemInfoRead)
    {
        node.SystemInfo = read.SystemInfo;
        node.FirmwareVersion = read.FirmwareVersion;
        node.MaxPower = read.MaxPower.Get();
    }
    if (SParameterSetsRead)
    {
        const int count = std::max(0, read.SParameterSetCount.Get());
        for (int set = 0; set < count && set < CChannelNode::MaxSParameterSets; ++set)
            node.SParameterSetNames[set] = read.SParameterSetNames[set];
        node.SParameterSetCount = count;
    }
    // Parameter (2,7) decides whether S-parameter sets are read at all; without it the correction
    // is switched off.
    if (!read.ParamTable.IsSupported(2, 7))
        node.Settings.RfPath.SParameter.SParamCorr = 0;
    // Last: the texts and the table are complete before the node counts as
    // connected.
    node.SetConnected(true);
}

CDeviceMergePlan::CDeviceMergePlan(CChannelList& channels, SensorRefusals refusals)
    : m_channels(channels), m_refusals(std::move(refusals))
{
    for (CChannelNode* node = channels.GetFirstNode(); node; node = node->GetNext())
    {
        SMergedNode copy;
        copy.Live = node;
        copy.Identity = *node;
        copy.Present = node->IsPresent();
        copy.Connected = node->IsConnected();
        copy.NotAnswering = node->RunState.NotAnswering;
        m_nodes.push_back(copy);
    }
}

size_t CDeviceMergePlan::AddOrMarkPresent(const CSensorIdentification& identification)
{
    // The size stands for "not found" and is also the index a new entry gets.
    size_t index = m_nodes.size();
    for (size_t i = 0; i < m_nodes.size(); ++i)
    {
        if (!IsSameSensorIdentity(m_nodes[i].Identity, identification))
            continue;
        // What CChannelList::FindOrAddNode takes over from a known sensor.
        CSensorIdentification& identity = m_nodes[i].Identity;
        // The version only rises: with 3 known, a reported 2 changes nothing. A known resource
        // name is likewise kept, and only an empty one is filled.
        if (identification.FirmwareVersion > identity.FirmwareVersion)
            identity.FirmwareVersion = identification.FirmwareVersion;
        if (identity.ResourceName[0] == '\0')
            CSensorIdentification::CopyText(identity.ResourceName, identification.ResourceName);
        index = i;
        break;
    }
    if (index == m_nodes.size())
    {
        SMergedNode added;
        added.Identity = identification;
        m_nodes.push_back(added);
    }
    m_nodes[index].Present = true;
    // Repeats the addition on the live list and ties the resulting node to this index, so steps
    // queued later reach a channel that does not exist yet. The identification is captured by
    // value, as the caller's may be gone by then.
    m_steps.push_back([index, identification](CApplyContext& context)
                      { context.Bind(index, context.Channels.AddOrMarkPresent(identification)); });
    return index;
}

void CDeviceMergePlan::SetNotPresent(size_t index)
{
    // The copy changes at once, so that later decisions of the same merge see it; the live node
    // follows in Apply.
    m_nodes[index].Present = false;
    m_nodes[index].Connected = false;
    AddStep(index, [](CChannelNode& node, CApplyContext&) { node.SetPresent(false); });
}

void CDeviceMergePlan::AddStep(size_t index,
                               std::function<void(CChannelNode& node, CApplyContext& context)> change)
{
    m_steps.push_back(
        [index, change = std::move(change)](CApplyContext& context)
        {
            if (CChannelNode* node = context.NodeAt(index))
                change(*node, context);
        });
}

void CDeviceMergePlan::NameChannel(size_t index)
{
    AddStep(index,
            [](CChannelNode& node, CApplyContext& context)
            {
                // Asked when the step runs, because an earlier step may have given up and left the
                // node unconnected.
                if (!node.IsConnected())
                    return;
                node.SetName(context.Host.MakeChannelNameUnique(&node, node.GetName()));
                // SetName keeps 7-bit characters only, so both names are the
                // same text.
                node.Settings.ChannelName.Set(node.Name.Get().c_str());
            });
}

void CDeviceMergePlan::AddMessage(const wxString& message)
{
    m_messages.push_back(message);
}

void CDeviceMergePlan::Refuse(const wxString& resource, const wxString& message, bool driver, bool told)
{
    const auto known = m_refusals.find(resource);
    // A refusal is told once: the same message at the next merge stays silent, while a different
    // one, or the same after Accept, is told again. With told set it is only recorded.
    if (!told && (known == m_refusals.end() || known->second.Message != message))
        m_messages.push_back(message);
    m_refusals[resource] = SSensorRefusal{message, driver};
}

void CDeviceMergePlan::Accept(const wxString& resource)
{
    m_refusals.erase(resource);
}

void CDeviceMergePlan::ForgetRefusalsExcept(bool driver, const std::vector<wxString>& resources)
{
    for (auto refusal = m_refusals.begin(); refusal != m_refusals.end();)
    {
        // Driver and VISA refusals share the map, so each merge clears its own kind only and
        // leaves the other untouched.
        const bool kept = refusal->second.Driver != driver ||
                          std::find(resources.begin(), resources.end(), refusal->first) != resources.end();
        refusal = kept ? std::next(refusal) : m_refusals.erase(refusal);
    }
}

void CDeviceMergePlan::Apply(IChannelManagerHost& host)
{
    CApplyContext context(m_channels, host, m_nodes.size());
    // Known nodes are bound before any step runs; entries the plan added get theirs from their own
    // AddOrMarkPresent step, so the steps must keep their order.
    for (size_t index = 0; index < m_nodes.size(); ++index)
        context.Bind(index, m_nodes[index].Live);
    for (const Step& step : m_steps)
        step(context);
}
