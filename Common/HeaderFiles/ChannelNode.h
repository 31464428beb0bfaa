// Everything the program knows about one sensor channel: who the sensor is
// and how it is reached, whether it is present and open, what it can do, how
// it is set up, what runs on it and the buffer the measurement windows read.
//
// One node exists per sensor seen during the run; the channel list creates
// it and owns it until the list is destroyed, so a sensor plugged in again
// finds its old node. Nodes are shared by the GUI thread, the device merge,
// acquisition and data threads: the flags and numbers below are atomic
// fields, the chain link is published with release/acquire so that a node
// appended by the device merge is seen complete, and the name takes its own
// lock. The identification fields, and texts that the device merge fills while it opens a sensor
// (identification, system information, S-parameter set names) are read by
// others only once the node counts as connected. The stored measurement
// configurations belong to the GUI thread.
//
// The visualisation buffer has one lock, the node's buffer lock (category
// 2): every data channel started on the node guards its processed buffer
// with it too, so that whoever writes, reads or empties the buffer (a
// processing thread, a statistics acquisition, a window's data thread, the
// channel manager) takes the same lock, however many data channels of the
// node exist.
#pragma once

#include "Buffers.h"
#include "ChannelMeasConfig.h"
#include "ChannelNameText.h"
#include "ChannelSettings.h"
#include "MeasConfigChannel.h"
#include "MeasWindowKinds.h"
#include "SensorIdentification.h"
#include "SensorParamServices.h"
#include "SensorParamTable.h"
#include "SensorText.h"
#include "SharedValue.h"

#include <atomic>
#include <mutex>

class wxCriticalSection;

class CChannelRunState
{
public:
    CSharedValue<bool> Running{false};
    // Window kind 1 to 6 that runs on the channel, -1 after a stop.
    CSharedValue<int> MeasurementMode{0};
    CSharedValue<int> SensorState{0};
    CSharedValue<double> ResultUpdateTime{0.3}; // s
    CSharedValue<double> StatusUpdateTime{0.3}; // s
    // A VISA sensor left its channel's last queries unanswered (time-out or
    // lost connection). Written by the channel's acquisition thread, and by
    // the device merge for a configured sensor that cannot be reached (no
    // acquisition thread runs on it then).
    CSharedValue<bool> NotAnswering{false};
    // A VISA sensor's last trace could not be read (a reply that is no
    // block, or whose records do not fill it). Written by the channel's
    // acquisition thread; cleared by a start.
    CSharedValue<bool> DataUnreadable{false};
};

// Measurement functions a sensor offers; index i is choice bit 2^i of (3,10).
enum EMeasFunction
{
    MEAS_FUNCTION_CONTINUOUS_AVERAGE = 0, // "POWer:AVG"
    MEAS_FUNCTION_TIME_SLOT = 1,          // "POWer:TSLot:AVG"
    MEAS_FUNCTION_BURST_AVERAGE = 2,      // "POWer:BURSt:AVG"
    MEAS_FUNCTION_TRACE = 3,              // "XTIMe:POWer"
    MEAS_FUNCTION_GATED_AVERAGE = 4,      // "POWer:TGATe:AVG"
    MEAS_FUNCTION_STATISTICS = 5,         // "XPOWer:CCDFunction"
    MEAS_FUNCTION_COUNT = 6
};

class CChannelNode : public CSensorIdentification, public ISensorParamChannel, public IMeasConfigChannel
{
public:
    static constexpr int MaxSParameterSets = 100;
    static constexpr uint32_t VisualizationBufferCapacity = 307200;

    CChannelNode();
    ~CChannelNode() override;

    CChannelNode(const CChannelNode&) = delete;
    CChannelNode& operator=(const CChannelNode&) = delete;

    // Identification and names
    void CopyIdentification(const CSensorIdentification& source);
    static void ClearIdentification(CSensorIdentification& identification);
    wxString GetName() const override;
    // Keeps at most 127 characters; characters outside ASCII become "_".
    void SetName(const wxString& name);
    // "H&V <type>,<serial>,<connection>" ("H&&V " for a menu label), or
    // "-- None --" while the sensor is not identified.
    wxString GetSensorDescription(bool doubleAmpersand) const;
    wxString GetSensorSelectionText() const override;

    // Presence and connection
    bool IsPresent() const { return m_present; }
    // A node that loses its sensor also stops counting as connected: when
    // the sensor returns it is marked present first and counts as connected
    // again only once the device merge has reopened it and written its
    // handle and texts.
    void SetPresent(bool present)
    {
        if (!present)
            m_connected = false;
        m_present = present;
    }
    bool HasSettings() const override { return m_hasSettings; }
    void SetHasSettings(bool hasSettings) { m_hasSettings = hasSettings; }
    // Set by the device merge when it has opened the sensor and written its
    // handle, system information and S-parameter set names.
    void SetConnected(bool connected) { m_connected = connected; }
    bool IsConnected() const { return m_present && m_connected; }
    CChannelNode* GetNext() const { return m_next.load(std::memory_order_acquire); }
    // Publishes the successor: everything written to it before is visible to
    // a thread that reaches it through GetNext.
    void SetNext(CChannelNode* next) { m_next.store(next, std::memory_order_release); }
    CChannelNode* GetNextConnectedNode() const override;
    CChannelNode* FindNextPresentNode() const;

    // Resource check and VISA queries
    bool CheckResourceText() const;
    // Whether the resource belongs to a sensor of the newer command set that
    // is reached through VISA; always false while VISA is not loaded.
    static bool CheckResourceTextOf(const wxString& resource);
    bool QueryAveragingLimits();
    bool QueryFrequencyLimits();
    void QuerySParameterList();
    // False when the sensor reported that it runs in legacy mode.
    bool QueryErrorAndMode();
    // The sensor's XML parameter description, or an empty text.
    wxString QueryParameterDescription();
    void LoadDefaultParamRanges();

    // Parameter-table shortcuts
    void GetParamRangeG9P12(double& minimum, double& maximum) const;
    bool GetParamG7P6(double& minimum, double& maximum, double& value) const;
    bool GetParamG14P5(double& minimum, double& maximum, double& value) const;
    bool GetParamG14P6(double& minimum, double& maximum, double& value) const;
    double GetParamG14P8(double& minimum) const;
    // Maximum and minimum of (5,2), (3,15), (5,4) and (5,5), in that order.
    void GetParamRangesG5(double (&values)[8]) const;
    bool GetParamG7P2(double& value) const;
    bool SetParamG7P2Checked(double value);
    bool HasSParameterDataSets() const;
    double GetTriggerLevel() const { return Settings.Trigger.TriggerLevel; }
    // The trigger level as the task sets it. A level the sensor found itself
    // (StoreTriggerLevel) stands in the settings for the screen, but what the
    // task holds, and a task file writes, is the level set before it, until
    // the level is set anew. Any thread.
    double GetTriggerLevelAsSet() const;
    // The settings were read afresh (a task loaded): no found level stands
    // for a level set before.
    void ForgetFoundTriggerLevel();

    // ISensorParamChannel: how value answers reach this channel's settings.
    const CSensorParamTable& GetParamTable() const override { return ParamTable; }
    void StoreTriggerLevel(double level) override;
    void StoreAverageCount(int count) override { Settings.ContinuousAverage.AverageCount = count; }

    // IMeasConfigChannel: the node as the stored configurations and the
    // configuration providers see it.
    CChannelSettings& GetSettings() override { return Settings; }
    const CChannelSettings& GetSettings() const override { return Settings; }
    // Position 0..3; the callers check it.
    CChannelMeasConfig& GetMeasConfig(int position) override { return MeasConfigs[position]; }
    bool HasMeasFunction(int functionIndex) const override;
    bool IsParamSupported(int group, int param) const override
    {
        return ParamTable.IsSupported(group, param);
    }
    bool GetParamRange(int group, int param, double& minimum, double& maximum) const override;

    CSharedValue<double> MaxPower{0.0};
    wxString SParameterSetNames[MaxSParameterSets];
    CSharedValue<int> SParameterSetCount{0};
    CSharedValue<bool> MeasFunctionFlags[MEAS_FUNCTION_COUNT];
    // Narrow, at most 127 characters.
    CChannelNameText Name;
    CChannelSettings Settings;
    CChannelRunState RunState;
    CSensorParamTable ParamTable;
    // What the measurement windows last stored for this channel, per
    // position of the window list.
    CChannelMeasConfig MeasConfigs[MeasWindowPositionCount];
    // The channel's values before unit conversion, for the windows' data
    // threads; null when it could not be allocated. Used only under the
    // buffer lock.
    CBuffers* VisualizationBuffer = nullptr;
    // The lock of the visualisation buffer and of the processed buffers of
    // the node's data channels (category 2); it lives as long as the node.
    // Null when the lock repository could not provide one.
    wxCriticalSection* GetBufferLock() const { return m_bufferLock; }

private:
    bool GetValueAndRange(int group, int param, double& minimum, double& maximum, double& value) const;
    bool IsVisaQueryable() const;
    // One VISA query on the node's session; false when it failed.
    bool Query(wxString& text) const;
    // Sends the commands in turn; false at the first failed query. Each
    // reply replaces its command.
    bool QueryAll(wxString (&texts)[3]) const;

    wxCriticalSection* const m_bufferLock;
    // The last level the sensor found and the level set before it.
    mutable std::mutex m_foundLevelLock;
    bool m_levelFound = false;
    double m_foundLevel = 0.0;
    double m_levelBeforeFound = 0.0;
    CSharedValue<bool> m_connected{false};
    CSharedValue<bool> m_present{false};
    CSharedValue<bool> m_hasSettings{false};
    std::atomic<CChannelNode*> m_next{nullptr};
};
