// The ordered list of channel nodes. The channel manager owns the current
// list; the device scan builds a temporary one of what the driver sees, and
// the device merge compares the two. Nodes are appended in the order they are
// found. A node whose sensor is not there may be taken out of the list (a
// task's absent sensors go with the task), but it is freed only with the
// list: a thread that reached it still walks on from it, and the list brings
// it back when its sensor is named again, as a new sensor's node (without the
// set-up of the task it went with).
//
// Only the device merge (and the task-file loader) append; any thread may
// walk the list at the same time: a new node is linked in only once it is
// complete (see CChannelNode::SetNext).
//
// The list also carries the set-up that runs on a driver sensor right after
// it was opened: a reset, the initial read of its parameter table, its system
// information and its S-parameter data sets. These send through the driver
// and wait for each command's acceptance, so they run off the GUI thread.
#pragma once

#include "ChannelNode.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include <wx/arrstr.h>

class ISensorDriverPort;

// One answer of the driver, to be applied to a node.
struct SSCPIAnswerRecord
{
    ISensorDriverPort* Driver = nullptr;
    CChannelNode* Node = nullptr;
    // The result type that GetData reported (0 to 11).
    int32_t Kind = 0;
    int32_t Group = 0;
    int32_t Param = 0;
    // 200 group masks, or null.
    uint32_t* GroupMasks = nullptr;
    // A text buffer of TextAnswerSize bytes, or null.
    char* Text = nullptr;
};

// Size of the text buffer of a set-up query.
constexpr int TextAnswerSize = 1280;

// Applies one answer of the driver to the node.
void UpdateSCPICmdFlgs(const SSCPIAnswerRecord& answer);

class CChannelList : public IMeasConfigChannelList
{
public:
    CChannelList();
    ~CChannelList() override;

    CChannelList(const CChannelList&) = delete;
    CChannelList& operator=(const CChannelList&) = delete;

    // The node of the sensor with this serial number and type: one of the
    // list, else one taken out earlier and appended again with the set-up of
    // the task it went with forgotten, else a new one
    // appended for it; null when no node can be allocated.
    CChannelNode* FindOrAddNode(const CSensorIdentification& identification);
    // FindOrAddNode, and the node marked present.
    CChannelNode* AddOrMarkPresent(const CSensorIdentification& identification);
    // The first node of the same serial number and type loses its presence.
    void ClearPresentByIdentity(const CChannelNode& node);
    // Takes every node whose sensor is not present out of the list, except
    // the nodes given. GUI thread.
    void TakeOutAbsentNodes(const std::vector<const CChannelNode*>& kept);

    // Where the parameter tables of the list's nodes report what their
    // sensors send (see CSensorParamTable::SetServices): the nodes held now
    // and every node made later get them. Either may be null. Set before
    // sensors report.
    void SetParamServices(ISensorParamNotificationSink* sink, ISensorParamChannelLookup* channels);

    CChannelNode* GetFirstNode() const { return m_first.load(std::memory_order_acquire); }
    CChannelNode* GetFirstConnectedNode() const override;
    // The node whose sensor handle this is, or null (0 finds none).
    CChannelNode* FindNodeByHandle(int32_t sensorHandle) const;
    int GetNodeCount() const;

    // Channel names of the connected nodes with settings that offer the
    // measurement function (EMeasFunction).
    void GetChannelNamesForFunction(int functionIndex, wxArrayString& names) const;
    // Sets the function flags that the choice mask of (3,10) offers; flags
    // already set stay set.
    static void UpdateMeasFunctionFlags(CChannelNode* node);

    // Set-up of a driver sensor after it was opened.
    void StopAllMeasurements(ISensorDriverPort& driver, int32_t sensorHandle);
    void InitSensorParameters(ISensorDriverPort& driver, int32_t sensorHandle);
    void QuerySystemInfo(ISensorDriverPort& driver, int32_t sensorHandle);
    void QuerySParameterSets(ISensorDriverPort& driver, int32_t sensorHandle);

private:
    // Empties the driver's buffers, sends the command to the node of the
    // handle and applies its answers; returns that node (null: nothing sent).
    CChannelNode* RunSetupQuery(ISensorDriverPort& driver, int32_t sensorHandle, const char* command,
                                uint32_t* groupMasks, char* text);

    // Unlinks the node that follows `previous` (the first node when null).
    void Unlink(CChannelNode* previous, CChannelNode* node);

    std::atomic<CChannelNode*> m_first{nullptr};
    // Serialises appending and taking out, so that two writers never add one
    // sensor twice.
    std::mutex m_appendLock;
    // Nodes taken out of the list, kept until the list goes.
    std::vector<CChannelNode*> m_takenOut;
    std::atomic<ISensorParamNotificationSink*> m_paramSink{nullptr};
    std::atomic<ISensorParamChannelLookup*> m_paramChannels{nullptr};
};
