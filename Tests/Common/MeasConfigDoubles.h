// Small stand-ins for the channel list, the measurement windows and the main
// window, for the tests of the stored configurations and the providers.
#pragma once

#include "ConfigProvider.h"
#include "StoredMeasConfigs.h"

#include <wx/event.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace HvTest
{
// Declared ahead because channel and list refer to each other: a channel asks its list for the
// next node, and the list creates the channels.
class FakeChannelList;

// A channel whose answers are public fields the test sets. It starts connected, with settings and
// all six functions present, but with no parameter supported and no range known.
class FakeChannel : public IMeasConfigChannel
{
public:
    // Only the name in the settings is set here; NodeName is filled by FakeChannelList::Add. A
    // test can change either one afterwards to make the two names differ.
    FakeChannel(FakeChannelList& list, const std::string& name) : m_list(list)
    {
        Settings.ChannelName.Set(name.c_str());
        // Functions has no initialiser, so its flags would be indeterminate without this loop.
        for (bool& flag : Functions)
            flag = true;
    }

    wxString GetName() const override { return NodeName; }
    bool HasSettings() const override { return SettingsReady; }
    CChannelSettings& GetSettings() override { return Settings; }
    const CChannelSettings& GetSettings() const override { return Settings; }
    // The position is not checked and must be 0 to 3.
    CChannelMeasConfig& GetMeasConfig(int position) override { return Configs[position]; }
    bool HasMeasFunction(int index) const override { return index >= 0 && index < 6 && Functions[index]; }
    // The presence of the key decides; the bool stored with it is not looked at.
    bool IsParamSupported(int group, int param) const override { return Supported.count({group, param}) > 0; }
    bool GetParamRange(int group, int param, double& minimum, double& maximum) const override
    {
        // Ranges are independent of Supported: a parameter can have a range without being
        // supported. Without an entry the two outputs keep what the caller put there.
        auto found = Ranges.find({group, param});
        if (found == Ranges.end())
            return false;
        minimum = found->second.first;
        maximum = found->second.second;
        return true;
    }
    IMeasConfigChannel* GetNextConnectedNode() const override;
    wxString GetSensorSelectionText() const override { return SensorSelection; }

    wxString NodeName;
    wxString SensorSelection;
    bool SettingsReady = true;
    bool Connected = true;
    bool Functions[6];
    std::map<std::pair<int, int>, bool> Supported;
    std::map<std::pair<int, int>, std::pair<double, double>> Ranges;
    CChannelSettings Settings;
    CChannelMeasConfig Configs[4];

private:
    FakeChannelList& m_list;
};

// Owns the channels and walks them in the order they were added. Each channel keeps a reference to
// this list, so the list must outlive any use of its channels and must not be moved.
class FakeChannelList : public IMeasConfigChannelList
{
public:
    FakeChannel& Add(const std::string& name)
    {
        // Channels are held by pointer, so the references returned by earlier calls stay valid
        // when the vector grows.
        m_channels.push_back(std::make_unique<FakeChannel>(*this, name));
        m_channels.back()->NodeName = wxString::FromUTF8(name.c_str());
        return *m_channels.back();
    }
    IMeasConfigChannel* GetFirstConnectedNode() const override { return ConnectedFrom(0); }
    IMeasConfigChannel* ConnectedFrom(size_t index) const
    {
        // An index at or past the end skips the loop and gives nullptr, which ends a walk over the
        // nodes.
        for (; index < m_channels.size(); ++index)
            if (m_channels[index]->Connected)
                return m_channels[index].get();
        return nullptr;
    }
    size_t IndexOf(const FakeChannel* channel) const
    {
        for (size_t i = 0; i < m_channels.size(); ++i)
            if (m_channels[i].get() == channel)
                return i;
        // The size stands for "not found"; ConnectedFrom turns it, or anything above it, into
        // nullptr.
        return m_channels.size();
    }

private:
    std::vector<std::unique_ptr<FakeChannel>> m_channels;
};

// Defined here because it needs the complete list class. With A, C connected and B between them
// not, the call on A searches from index 1, skips B and returns C.
inline IMeasConfigChannel* FakeChannel::GetNextConnectedNode() const
{
    return m_list.ConnectedFrom(m_list.IndexOf(this) + 1);
}

// Keeps the command ids that reach a window, in arrival order, in a log
// shared by all windows of a test.
class RecordingHandler : public wxEvtHandler
{
public:
    // The log is kept by reference and must outlive the handler.
    RecordingHandler(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    bool ProcessEvent(wxEvent& event) override
    {
        // A window named "num" that receives id 12 adds "num:12". Returning true afterwards
        // reports the event as handled.
        m_log.push_back(m_name + ":" + std::to_string(event.GetId()));
        return true;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// A numerical, time-slot or statistics window.
class FakeNumericWindow : public INumericConfigWindow
{
public:
    // The kind decides which of the three entity sets is used: time-slot, statistics, or the
    // numerical one for any other value.
    FakeNumericWindow(int kind, std::vector<std::string>& log, const std::string& name)
        : Kind(kind), Handler(log, name)
    {
    }

    int GetWindowType() const override { return Kind; }
    bool UsesChannel(const IMeasConfigChannel* node) const override
    {
        if (!node)
            return false;
        // The name from the settings is compared, not the node name. A time-slot window has one
        // entity, which Entity returns for each of the four indexes.
        const wxString name = SettingsChannelName(*node);
        for (int i = 0; i < 4; ++i)
        {
            const CUIBaseConfigDlgEntity* entity = Entity(i);
            if (!IsFreeFeed(entity->SelectedChannel) && entity->SelectedChannel == name)
                return true;
        }
        return false;
    }
    wxEvtHandler* GetConfigEventHandler() override { return &Handler; }
    bool UpdateConfigEntities(IConfigProvider& provider) override
    {
        // Counted before the exchange, so a call the provider rejects is included.
        ++Updates;
        if (Kind == MEAS_WINDOW_TIMESLOT)
            return provider.ExchangeTimeslotConfig(Timeslot);
        if (Kind == MEAS_WINDOW_STATISTICS)
            return provider.ExchangeStatisticsConfig(Statistics);
        return provider.ExchangeNumericConfig(Entities, 0);
    }
    void CopyConfigFrom(INumericConfigWindow& other) override
    {
        // The cast is to a reference, so another window type raises std::bad_cast. Only the entity
        // sets are taken over; kind, log name and counters stay with this window.
        auto& source = dynamic_cast<FakeNumericWindow&>(other);
        Entities = source.Entities;
        Timeslot = source.Timeslot;
        Statistics = source.Statistics;
    }
    CUIBaseConfigDlgEntity* GetMeasEntity(int index) override { return Entity(index); }
    void RequestRefresh() override { ++Refreshes; }

    // Const so that UsesChannel and GetMeasEntity can share one lookup. The cast requires that the
    // window itself is not declared const, as callers may write through the result.
    CUIBaseConfigDlgEntity* Entity(int index) const
    {
        auto* self = const_cast<FakeNumericWindow*>(this);
        // Other indexes fall back to the first entity: 7 or -1 gives the same one as 0.
        if (index < 0 || index > 3)
            index = 0;
        if (Kind == MEAS_WINDOW_TIMESLOT)
            return &self->Timeslot;
        if (Kind == MEAS_WINDOW_STATISTICS)
            return &self->Statistics.ChannelEntities[index];
        return &self->Entities.MeasEntities[index];
    }

    int Kind;
    RecordingHandler Handler;
    CUIContinuousNumericalEntitySet Entities;
    CUITimeslotMeasConfigEntity Timeslot;
    CUIStatisticMeasEntityContainer Statistics;
    int Updates = 0;
    int Refreshes = 0;
};

// Rows and enable flags of an open trace dialog. Rows must be 0 to 3; the flags start as false, so
// a true one proves that the controls were enabled.
class FakeTraceDialog : public ITraceConfigDialogRows
{
public:
    CUITraceConfigDlgEntity& GetRowEntity(int row) override { return Rows[row]; }
    void EnableTraceControls(int row, bool enable) override { Enabled[row] = enable; }

    CUITraceConfigDlgEntity Rows[4];
    bool Enabled[4] = {};
};

class FakeTraceWindow : public ITraceConfigWindow
{
public:
    // The log is kept twice, in the handler for command ids and here for data sharing, so both
    // land in one sequence.
    FakeTraceWindow(std::vector<std::string>& log, const std::string& name)
        : Handler(log, name), m_log(log), m_name(name)
    {
        // NoneText marks a free feed; an empty string would count as a channel name.
        for (wxString& feed : Feeds)
            feed = NoneText;
    }

    int GetWindowType() const override { return MEAS_WINDOW_TRACE; }
    bool UsesChannel(const IMeasConfigChannel* node) const override
    {
        if (!node)
            return false;
        const wxString name = SettingsChannelName(*node);
        // Free feeds are skipped first, so even a channel whose name equals NoneText does not
        // match them.
        for (const wxString& feed : Feeds)
            if (feed != NoneText && feed == name)
                return true;
        return false;
    }
    wxEvtHandler* GetConfigEventHandler() override { return &Handler; }
    CUITraceEntityBlock& GetTraceEntities() override { return Entities; }
    wxString GetFeedName(int feed) const override { return Feeds[feed]; }
    void SetFeedName(int feed, const wxString& channelName) override { Feeds[feed] = channelName; }
    int GetDisplayMode() const override { return DisplayMode; }
    void SetFeedTriggerDelay(int feed, double delay, double negatedDelay) override
    {
        Delays[feed] = {delay, negatedDelay};
    }
    // Null, the initial state, means that no dialog is open. The test owns the dialog.
    ITraceConfigDialogRows* GetOpenTraceConfigDialog() override { return Dialog; }
    void StartAcquisition() override { ++Starts; }
    // Written to the shared log and not counted, so a test can check its order relative to the
    // commands.
    void ShareFeedDataByChannel() override { m_log.push_back(m_name + ":share"); }

    RecordingHandler Handler;
    CUITraceEntityBlock Entities;
    wxString Feeds[4];
    int DisplayMode = 0;
    std::pair<double, double> Delays[4];
    FakeTraceDialog* Dialog = nullptr;
    int Starts = 0;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// The main window with its window list. Assigning a slot follows the window
// list: every stored configuration is tried, and the window's own position
// becomes valid.
class FakeHost : public IMeasWindowHost
{
public:
    explicit FakeHost(FakeChannelList& list, std::vector<std::string>& log) : m_list(list), m_log(log) {}

    IMeasConfigWindow* GetMeasWindowAt(int position) override { return Windows[position]; }
    bool AssignChannelSlot(int position, IMeasConfigChannel& node) override
    {
        // Null for a numerical window and also for an empty position; both then take the path of
        // the free numerical feeds.
        auto* trace = dynamic_cast<ITraceConfigWindow*>(Windows[position]);
        for (int i = 0; i < 4; ++i)
        {
            // The first configuration that finds a free feed wins, and the later ones are not
            // tried.
            const bool assigned =
                trace ? AssignChannelToFreeTraceFeed(node, i) : AssignChannelToFreeFeed(node, i);
            if (!assigned)
                continue;
            if (trace)
                FillWindowData(*trace, node, i);
            // The index i chooses the stored configuration to assign from, while position chooses
            // the one marked valid. If the window at position 2 takes configuration 0,
            // configuration 2 becomes valid.
            node.GetMeasConfig(position).SetValid(true);
            return true;
        }
        return false;
    }
    IMeasConfigChannelList& GetChannelList() override { return m_list; }
    IMeasConfigWindow* GetActiveMeasWindow() override { return Active; }
    void SetTaskModified(bool modified) override { m_log.push_back(modified ? "modified" : "unmodified"); }

    // Not owned; null is an empty position. Indexes must be 0 to 3.
    IMeasConfigWindow* Windows[4] = {};
    IMeasConfigWindow* Active = nullptr;

private:
    FakeChannelList& m_list;
    std::vector<std::string>& m_log;
};
} // namespace HvTest
