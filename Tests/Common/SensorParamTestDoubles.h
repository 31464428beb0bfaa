// Small doubles of the services the sensor parameter table calls.
#pragma once

#include "RecordingNotificationSink.h"
#include "SensorParamServices.h"
#include "SensorParamTable.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
