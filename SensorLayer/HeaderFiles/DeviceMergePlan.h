// What a device merge does to the channel list, prepared apart from it.
//
// The merger thread opens sensors and reads them, but it never writes a node
// of the channel list, which the GUI thread reads all the while. When the
// merge starts, the GUI thread copies what the merge needs of every node
// (identification, handle, presence, connection, answering) into a plan.
// The merger decides on that copy and records every change it makes to it as
// a step; what a sensor's set-up read (parameter table, system information,
// S-parameter sets) it reads into a node of its own (CSensorSetUp). When the
// merge has ended the GUI thread replays the steps in their order (Apply):
// only then do nodes change, are new ones appended and channels named, so
// no reader of the list has to know whether a merge runs.
//
// A sensor the merge cannot take is named in a message with the reason. The
// plan is handed the messages the last merges gave, one per sensor
// (resource), and gives a message again only when the reason is new.
#pragma once

#include "ChannelList.h"
#include "SensorIdentification.h"
#include "SensorRefusals.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IChannelManagerHost;

// Whether the two records name the same sensor (type and serial number), as
// the channel list tells its nodes apart.
bool IsSameSensorIdentity(const CSensorIdentification& a, const CSensorIdentification& b);

// The merge's copy of one node of the channel list.
struct SMergedNode
{
    // The node it copies; null for a sensor the merge adds to the list.
    CChannelNode* Live = nullptr;
    CSensorIdentification Identity;
    bool Present = false;
    bool Connected = false;
    bool NotAnswering = false;

    bool IsConnected() const { return Present && Connected; }
    // Whether the sensor is reached through VISA (by its resource text).
    bool IsVisa() const;
};

// A sensor set up by the merger: the commands went to the sensor, the
// answers into this node, which belongs to no channel.
class CSensorSetUp
{
public:
    CSensorSetUp(const CSensorIdentification& identity, uint32_t handle);

    // The driver's set-up queries find their node by handle in a list.
    CChannelList& GetList() { return m_list; }
    CChannelNode& GetNode() { return *m_node; }
    const CChannelNode& GetNode() const { return *m_node; }
    // Null when the node could not be allocated.
    bool IsValid() const { return m_node != nullptr; }

    // What the set-up read besides the parameter table: the system
    // information (a driver sensor) and the S-parameter data sets.
    bool SystemInfoRead = false;
    bool SParameterSetsRead = false;

    // Writes what was read into the channel's node and marks it connected.
    void CopyInto(CChannelNode& node) const;

private:
    CChannelList m_list;
    CChannelNode* m_node = nullptr;
};

class CDeviceMergePlan
{
public:
    // One change to the channel list; index is the node's place in the plan.
    class CApplyContext;
    using Step = std::function<void(CApplyContext& context)>;

    // GUI thread: copies the nodes of the list. refusals: what the last
    // merges told of sensors they could not take.
    CDeviceMergePlan(CChannelList& channels, SensorRefusals refusals);

    CDeviceMergePlan(const CDeviceMergePlan&) = delete;
    CDeviceMergePlan& operator=(const CDeviceMergePlan&) = delete;

    // --- Merger thread: the copy and its changes ---
    size_t GetNodeCount() const { return m_nodes.size(); }
    SMergedNode& Node(size_t index) { return m_nodes[index]; }
    // As CChannelList::AddOrMarkPresent: the index of the sensor's node (a
    // new one for a sensor not in the list), marked present.
    size_t AddOrMarkPresent(const CSensorIdentification& identification);
    // The node loses its presence (and with it its connection).
    void SetNotPresent(size_t index);
    // Records a change to the node of the list at index that Apply makes.
    void AddStep(size_t index, std::function<void(CChannelNode& node, CApplyContext& context)> change);
    // The channel gets its unique name when Apply reaches this step.
    void NameChannel(size_t index);

    // A message for the user that is always given.
    void AddMessage(const wxString& message);
    // The sensor at the resource is not taken; told is true when the user
    // knows already (another notice said so).
    void Refuse(const wxString& resource, const wxString& message, bool driver, bool told = false);
    // The sensor at the resource was taken: a later refusal is told again.
    void Accept(const wxString& resource);
    // Refusals of driver sensors the scan no longer lists, or of VISA
    // sensors no longer configured, are forgotten.
    void ForgetRefusalsExcept(bool driver, const std::vector<wxString>& resources);

    // --- GUI thread, once the merger has ended ---
    // The list the plan was made for.
    CChannelList* GetChannelList() const { return &m_channels; }
    // Replays the steps on the list; names channels through the host.
    void Apply(IChannelManagerHost& host);
    const std::vector<wxString>& GetMessages() const { return m_messages; }
    const SensorRefusals& GetRefusals() const { return m_refusals; }

private:
    CChannelList& m_channels;
    std::vector<SMergedNode> m_nodes;
    std::vector<Step> m_steps;
    std::vector<wxString> m_messages;
    SensorRefusals m_refusals;
};

class CDeviceMergePlan::CApplyContext
{
public:
    CApplyContext(CChannelList& channels, IChannelManagerHost& host, size_t nodeCount)
        : Channels(channels), Host(host), m_live(nodeCount, nullptr)
    {
    }

    CChannelList& Channels;
    IChannelManagerHost& Host;

    // The node of the list at the plan's index; null before it was added.
    CChannelNode* NodeAt(size_t index) const { return index < m_live.size() ? m_live[index] : nullptr; }
    void Bind(size_t index, CChannelNode* node)
    {
        if (index < m_live.size())
            m_live[index] = node;
    }

private:
    std::vector<CChannelNode*> m_live;
};
