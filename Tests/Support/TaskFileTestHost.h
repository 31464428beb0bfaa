// A main window for task files without any window: channels, global
// settings, colours and a list of stand-in measurement windows, with a log
// of every call the task file makes (the questions a save asks answered as
// told). Its block handlers write a window's tag
// and kind and read them back into a new stand-in window. Used by the task
// file tests and the task-file fuzz target.
#pragma once

#include "ChannelList.h"
#include "ChannelNames.h"
#include "GlobalConfig.h"
#include "TaskFile.h"
#include "TaskFileHost.h"
#include "TaskFileValues.h"
#include "TaskWindowBlocks.h"

#include <tinyxml.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace HvTest
{
// What stands for a measurement window here: the group picks the block handler, while kind and tag
// are what a save writes and a load must bring back.
struct STestMeasWindow
{
    int group = 0;
    int kind = 0;
    std::string tag;
};

// Handler and host refer to each other, so the handler's methods are defined below the host, where
// its members are known.
class CTaskFileTestHost;

class CTestWindowBlockHandler : public ITaskWindowBlockHandler
{
public:
    // Windows the stand-in main window holds at most.
    static constexpr int MaxWindows = 4;

    // Keeps a reference to the host, which must outlive the handler.
    CTestWindowBlockHandler(CTaskFileTestHost& host, int group) : m_host(host), m_group(group) {}

    void WriteWindow(int index, TiXmlElement& block, TiXmlElement& windowPara) override;
    int ReadWindow(const STaskWindowBlock& block, CTaskFile& taskFile) override;
    void FinishWindowLoad(int index) override;
    void MarkWindowPending(int index) override;
    void RestoreRecorderTracks(int index, const std::vector<STaskRecorderTrack>& tracks) override;

private:
    CTaskFileTestHost& m_host;
    int m_group;
};

// Keeps as plain public members the state a task file saves and loads, so that a test can set it
// up before a call and inspect it afterwards. Most calls that would change something visible in a
// real main window only add a text to events; the window indices passed in are positions in
// windows and are not range-checked.
class CTaskFileTestHost : public ITaskFileHost
{
public:
    CTaskFileTestHost()
    {
        // Starts from the default scheme, so that a colour a test finds changed was changed by the
        // test or by a load.
        for (int id = 0; id < CColourScheme::COLOUR_COUNT; ++id)
            colours[static_cast<size_t>(id)] = CColourScheme::GetDefaultColour(id);
        // Only groups 1 and 4 have a handler. Both are bound to this very object, so the host has
        // to stay at its address.
        blocks.Register(1, std::make_unique<CTestWindowBlockHandler>(*this, 1));
        blocks.Register(4, std::make_unique<CTestWindowBlockHandler>(*this, 4));
    }

    // A connected driver sensor named as given.
    CChannelNode* AddConnectedSensor(const char* type, const char* serial, const char* name)
    {
        // The name goes both to the node and to its settings, so that the two agree from the
        // start.
        CChannelNode* node = AddSensor(type, serial, SENSOR_CONNECTION_DRIVER);
        node->SetPresent(true);
        node->SetConnected(true);
        node->SetHasSettings(true);
        node->SetName(wxString::FromAscii(name));
        node->Settings.ChannelName.Set(name);
        return node;
    }
    // The type, serial number and connection together form the identification that is looked up.
    // As the list finds or adds, asking again for a known sensor need not create a second node.
    CChannelNode* AddSensor(const char* type, const char* serial, int connection)
    {
        CSensorIdentification identification;
        CSensorIdentification::CopyText(identification.SensorType, type);
        CSensorIdentification::CopyText(identification.SerialNumber, serial);
        identification.ConnectionType = connection;
        return channels.FindOrAddNode(identification);
    }
    void AddWindow(int group, int kind, const std::string& tag) { windows.push_back({group, kind, tag}); }
    void Log(const std::string& event) { events.push_back(event); }

    // ITaskFileHost
    CChannelList* GetTaskChannelList() override { return &channels; }
    wxString MakeChannelNameUnique(CChannelNode* node, const wxString& name) override
    {
        return MakeChannelNameUniqueOfList(&channels, node, name);
    }
    wxString GetFreeChannelName(const wxArrayString& reserved) override
    {
        return FindFreeChannelNameOfList(&channels, reserved);
    }
    void ChannelAssignmentLoaded() override { Log("channels loaded"); }
    CGlobalConfig* GetGlobalConfig() override { return &config; }
    // The name is kept in the global configuration; the host has no field of its own for it.
    void SetMasterTriggerChannel(const wxString& name) override { config.SetText(name); }
    bool IsMeasuring() const override { return measuring; }
    void SetMeasuring(bool on) override { measuring = on; }
    wxString GetStartupUserFile() const override { return startupUserFile; }
    // The answer is set beforehand in overwriteStartupFile, and the log shows both that the
    // question was asked and how it was answered.
    bool ConfirmStartupFileOverwrite() override
    {
        Log(overwriteStartupFile ? "startup file: yes" : "startup file: no");
        return overwriteStartupFile;
    }
    void TellSaveFailed(const wxString& path, const wxString& reason) override
    {
        Log("save failed: " + std::string(path.utf8_str()) + ": " + std::string(reason.utf8_str()));
    }
    // The id is used directly as an index, so it must lie in 0 to COLOUR_COUNT - 1.
    wxColour GetSchemeColour(int id) const override { return colours[static_cast<size_t>(id)]; }
    void SetSchemeColour(int id, const wxColour& colour) override { colours[static_cast<size_t>(id)] = colour; }
    CColourScheme::CustomColours& GetCustomColours() override { return customColours; }
    CTaskWindowBlocks& GetWindowBlocks() override { return blocks; }
    int GetMeasWindowCount() const override { return static_cast<int>(windows.size()); }
    int GetMeasWindowGroup(int index) const override { return windows[static_cast<size_t>(index)].group; }
    int GetMeasWindowKind(int index) const override { return windows[static_cast<size_t>(index)].kind; }
    int GetActiveMeasWindowIndex() const override { return active; }
    // Resets active along with the list, as an index kept from before would point at a window that
    // is gone.
    void CloseAllMeasWindows() override
    {
        windows.clear();
        active = -1;
        Log("close all");
    }
    void SetTaskLoading(bool on) override
    {
        loading = on;
        Log(on ? "loading on" : "loading off");
    }
    void UpdateWindowMenuState() override {}
    // Switching on moves active to this window. Switching off is only logged and leaves active as
    // it was, even for the active window.
    void ActivateMeasWindow(int index, bool on) override
    {
        if (on)
            active = index;
        Log((on ? "activate " : "deactivate ") + windows[static_cast<size_t>(index)].tag);
    }
    void MaximizeMeasWindow(int index) override { Log("maximize " + windows[static_cast<size_t>(index)].tag); }
    void UpdateChannelDependentControls() override { Log("channel controls"); }
    // Keeps only the names of the latest call; the log gets an entry for each call.
    void NotifyOnTriggerLevelChange(const wxArrayString& names) override
    {
        notifiedChannels = names;
        Log("trigger levels");
    }
    void UpdateWindowMenu() override {}
    void UpdateStartStopControls() override {}
    void RefreshMeasWindowColours() override { Log("colours"); }
    void RefreshChannelFrequencies() override { Log("frequencies"); }

    CChannelList channels;
    CGlobalConfig config;
    std::array<wxColour, CColourScheme::COLOUR_COUNT> colours;
    CColourScheme::CustomColours customColours;
    std::vector<STestMeasWindow> windows;
    // Index into windows, -1 when none is active.
    int active = -1;
    bool measuring = false;
    bool loading = false;
    wxString startupUserFile;
    // The answer to the question before the start-up file is written over.
    bool overwriteStartupFile = true;
    wxArrayString notifiedChannels;
    // In the order of the calls, added to by the host and its block handlers alike. Nothing here
    // clears it, so a test that looks at one step alone has to empty it first.
    std::vector<std::string> events;
    // Declared last and so destroyed first: the handlers registered in it refer to the host, whose
    // other members are then still there.
    CTaskWindowBlocks blocks;
};

// Puts the kind into the given WindowPara element and the tag into a new MeasurementPara element
// under the block, the two places ReadWindow takes them from.
inline void CTestWindowBlockHandler::WriteWindow(int index, TiXmlElement& block, TiXmlElement& windowPara)
{
    const STestMeasWindow& window = m_host.windows[static_cast<size_t>(index)];
    WriteIntElement(&windowPara, "Kind", window.kind);
    TiXmlElement* measurement = new TiXmlElement("MeasurementPara");
    // The block owns the element from here on and deletes it with itself.
    block.LinkEndChild(measurement);
    WriteCharTextElement(measurement, "Tag", window.tag.c_str());
}

// Appends a new window to the host and returns its index. At the limit it returns -1 before
// anything is changed or logged. The limit counts the windows of both groups together: with three
// of group 1 and one of group 4, either handler refuses the next.
inline int CTestWindowBlockHandler::ReadWindow(const STaskWindowBlock& block, CTaskFile& taskFile)
{
    if (m_host.GetMeasWindowCount() >= MaxWindows)
        return -1;
    STestMeasWindow window;
    window.group = m_group;
    // A block without a kind gets 1 in group 1 and 2 in the other group, so older or damaged input
    // still gives a window.
    window.kind = ReadIntElement(block.WindowPara, "Kind", m_group == 1 ? 1 : 2);
    window.tag = ReadTextElement(block.MeasurementPara, "Tag", std::string());
    // The maximized state is handed to the task file and not kept in the window; the host only
    // hears of it through MaximizeMeasWindow.
    taskFile.SetMaximized(ReadBoolElement(block.WindowPara, "IsMaximized", false));
    m_host.windows.push_back(window);
    m_host.Log("read " + window.tag);
    // The new window is the last one, so with three windows now in the list the index is 2.
    return m_host.GetMeasWindowCount() - 1;
}

inline void CTestWindowBlockHandler::FinishWindowLoad(int index)
{
    m_host.Log("finish " + m_host.windows[static_cast<size_t>(index)].tag);
}

inline void CTestWindowBlockHandler::MarkWindowPending(int index)
{
    m_host.Log("pending " + m_host.windows[static_cast<size_t>(index)].tag);
}

// Writes all tracks into one event, so a single comparison checks their number, order and content:
// for a window tagged "rec", a track with source "T1", unit "C" and panel 2 gives "tracks rec
// T1|C@2". Without tracks only "tracks rec" is logged.
inline void CTestWindowBlockHandler::RestoreRecorderTracks(int index, const std::vector<STaskRecorderTrack>& tracks)
{
    std::string text = "tracks " + m_host.windows[static_cast<size_t>(index)].tag;
    for (const STaskRecorderTrack& track : tracks)
        text += " " + std::string(track.SourceName.utf8_str()) + "|" + std::string(track.SourceUnit.utf8_str()) +
                "@" + std::to_string(track.SourcePanel);
    m_host.Log(text);
}
} // namespace HvTest
