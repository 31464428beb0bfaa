// Small doubles of the services the sensor parameter table calls.
#pragma once

#include "SensorParamServices.h"
#include "SensorParamTable.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Records every call as "<id>:<text>" (the notification ids of the main frame;
// "log" for the information log).
class CRecordingNotificationSink : public ISensorParamNotificationSink
{
public:
    void ForwardSensorParamToActiveWindow(const wxString& text) override { Record("6139", text); }
    void NotifyOnNumericalSensorUpdate(const wxString& text) override { Record("6140", text); }
    void PostTextToActiveWindow(const wxString& text) override { Record("6579", text); }
    void NotifyOnTriggerLevelChange(const wxString& channelName) override { Record("6759", channelName); }
    void PostTraceWindowUpdate() override { Record("6789", wxString()); }
    void NotifyOnTraceSensorUpdate(const wxString& text) override { Record("6799", text); }
    void LogInfo(const wxString& text) override { Record("log", text); }

    std::vector<std::string> Calls() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_calls;
    }

private:
    void Record(const char* id, const wxString& text)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.push_back(std::string(id) + ":" + text.ToStdString());
    }

    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};

// A channel with its own parameter table; the settings it receives are kept
// in atomics, as the channel node must keep them (the GUI thread reads them).
class CFakeChannel : public ISensorParamChannel
{
public:
    CFakeChannel() : m_ownTable(std::make_unique<CSensorParamTable>()), m_table(m_ownTable.get()) {}
    // A channel whose table is the given one (the usual case: the table that
    // reports the value belongs to the channel it names).
    explicit CFakeChannel(CSensorParamTable& table) : m_table(&table) {}

    const CSensorParamTable& GetParamTable() const override { return *m_table; }
    CSensorParamTable& Table() { return *m_table; }
    void StoreTriggerLevel(double level) override { m_triggerLevel.store(level); }
    void StoreAverageCount(int count) override { m_averageCount.store(count); }

    std::atomic<double> m_triggerLevel{-1.0};
    std::atomic<int> m_averageCount{-1};

private:
    std::unique_ptr<CSensorParamTable> m_ownTable;
    CSensorParamTable* m_table;
};

class CFakeChannelLookup : public ISensorParamChannelLookup
{
public:
    void Add(const std::string& name, CFakeChannel& channel) { m_channels[name] = &channel; }
    ISensorParamChannel* FindConnectedChannel(const wxString& channelName) override
    {
        auto found = m_channels.find(channelName.ToStdString());
        return found != m_channels.end() ? found->second : nullptr;
    }

private:
    std::map<std::string, CFakeChannel*> m_channels; // filled before threads start
};
