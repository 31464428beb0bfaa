// Doubles for tests of the channel manager: the window that owns it, and a
// driver wrapper that keeps the commands it is given instead of sending them.
#pragma once

#include "ChannelList.h"
#include "ChannelManagerHost.h"
#include "DLSensorComm.h"
#include "GlobalConfig.h"
#include "LLChannelManager.h"
#include "RecordingNotificationSink.h"

#include <wx/event.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace HvTest
{
// The driver wrapper without a driver: commands are recorded in order.
class CRecordingSensorComm : public CDLSensorComm
{
public:
    uint32_t SendCommand(int32_t sensorHandle, const char* command, wxEvent* completionEvent) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_commands.push_back(command);
        m_handles.push_back(sensorHandle);
        m_withEvent.push_back(completionEvent != nullptr);
        return 0;
    }
    uint32_t EmptyAllBuffers(int32_t) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_emptied;
        m_emptiedAfter.push_back(m_commands.size());
        return 0;
    }

    std::vector<std::string> Commands()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_commands;
    }
    std::vector<bool> WithEvent()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_withEvent;
    }
    std::vector<int32_t> Handles()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_handles;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_commands.clear();
        m_handles.clear();
        m_withEvent.clear();
        m_emptiedAfter.clear();
    }
    int Emptied() const { return m_emptied; }
    // For each emptying of the result queues, the commands sent before it.
    std::vector<size_t> EmptiedAfter()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_emptiedAfter;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_commands;
    std::vector<int32_t> m_handles;
    std::vector<bool> m_withEvent;
    std::vector<size_t> m_emptiedAfter;
    std::atomic<int> m_emptied{0};
};

// The main window's side: keeps the ids queued to it and the status text.
class CTestChannelManagerHost : public IChannelManagerHost, public wxEvtHandler
{
public:
    explicit CTestChannelManagerHost(CDLSensorComm* comm) : m_comm(comm)
    {
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { m_ids.push_back(event.GetId()); });
    }

    wxEvtHandler* GetHostEventHandler() override { return this; }
    CDLSensorComm* GetSensorComm() override { return m_comm; }
    CGlobalConfig* GetGlobalConfig() override { return &m_globalConfig; }
    ISensorParamNotificationSink* GetParamNotificationSink() override { return &m_paramSink; }
    void ShowStatusText(const wxString& text, int field) override
    {
        m_statusText = text;
        m_statusField = field;
    }
    bool IsClosing() const override { return false; }
    bool IsMeasuring() const override { return false; }
    CLLChannelManagerDeviceMergerThread* GetMergerThread() const override { return m_merger; }
    void SetMergerThread(CLLChannelManagerDeviceMergerThread* thread) override { m_merger = thread; }
    wxString MakeChannelNameUnique(CChannelNode*, const wxString& name) override { return name; }

    int CountIds(int id) const
    {
        int count = 0;
        for (int queued : m_ids)
            count += queued == id;
        return count;
    }

    CGlobalConfig m_globalConfig;
    // What the channels' parameter tables notified.
    CRecordingNotificationSink m_paramSink;
    std::vector<int> m_ids;
    wxString m_statusText;
    int m_statusField = -1;

private:
    CDLSensorComm* m_comm;
    CLLChannelManagerDeviceMergerThread* m_merger = nullptr;
};

// Appends a connected driver channel of the name to the manager's list.
inline CChannelNode* AddDriverChannel(CLLChannelManager& manager, const char* serial, const char* name,
                                      int32_t handle)
{
    CSensorIdentification identification;
    CSensorIdentification::CopyText(identification.ResourceName,
                                    (std::string("HVKYL::KYL-18P::") + serial).c_str());
    CSensorIdentification::CopyText(identification.SensorType, "KYL-18P");
    CSensorIdentification::CopyText(identification.SerialNumber, serial);
    identification.ConnectionType = SENSOR_CONNECTION_DRIVER;
    CChannelNode* node = manager.GetChannelList()->AddOrMarkPresent(identification);
    node->SensorHandle = static_cast<uint32_t>(handle);
    node->SetConnected(true);
    node->Settings.ChannelName.Set(name);
    return node;
}

// Appends a connected LAN sensor reached over VISA, with its open session,
// as channel of the name to the manager's list.
inline CChannelNode* AddVisaChannel(CLLChannelManager& manager, const char* resource, const char* name,
                                    uint32_t session)
{
    CSensorIdentification identification;
    CSensorIdentification::CopyText(identification.ResourceName, resource);
    CSensorIdentification::CopyText(identification.SensorType, "KYL4PN");
    CSensorIdentification::CopyText(identification.SerialNumber, "200001");
    identification.ConnectionType = SENSOR_CONNECTION_VISA_LAN;
    CChannelNode* node = manager.GetChannelList()->AddOrMarkPresent(identification);
    node->SensorHandle = session;
    node->SetConnected(true);
    node->Settings.ChannelName.Set(name);
    return node;
}

// Marks the parameters (group, parameter) as supported by the node's sensor.
inline void Support(CChannelNode& node, std::initializer_list<std::pair<int, int>> entries)
{
    uint32_t masks[SENSOR_PARAM_GROUP_COUNT] = {};
    for (int group = 0; group < SENSOR_PARAM_GROUP_COUNT; ++group)
        masks[group] = node.ParamTable.GetGroupMask(group);
    for (const auto& entry : entries)
        masks[entry.first] |= 1u << (entry.second - 1);
    node.ParamTable.SetGroupMasks(masks, SENSOR_PARAM_GROUP_COUNT);
}
} // namespace HvTest
