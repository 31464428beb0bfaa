// The main window as the task files see it: its channels, global settings,
// colour scheme and measurement windows, and the block handlers of the
// window groups, which the window kinds register (GetWindowBlocks).
//
// GUI thread only.
#pragma once

#include "TaskFileHost.h"
#include "TaskWindowBlocks.h"

class CUIMainFrame;
class IMeasWindow;

// The main window owns this object through m_taskFileHost and is reached by reference, so the host
// must not outlive it. By member order, m_channelManager and m_globalConfig are destroyed before
// the host.
class CMainFrameTaskFileHost : public ITaskFileHost
{
public:
    // Only binds the reference and calls nothing on the frame, so it can run while the frame is
    // still being built.
    explicit CMainFrameTaskFileHost(CUIMainFrame& frame) : m_frame(frame) {}

    CMainFrameTaskFileHost(const CMainFrameTaskFileHost&) = delete;
    CMainFrameTaskFileHost& operator=(const CMainFrameTaskFileHost&) = delete;

    CChannelList* GetTaskChannelList() override;
    wxString MakeChannelNameUnique(CChannelNode* node, const wxString& name) override;
    wxString GetFreeChannelName(const wxArrayString& reserved) override;
    void ChannelAssignmentLoaded() override;

    CGlobalConfig* GetGlobalConfig() override;
    void SetMasterTriggerChannel(const wxString& name) override;
    bool IsMeasuring() const override;
    void SetMeasuring(bool measuring) override;
    wxString GetStartupUserFile() const override;
    bool ConfirmStartupFileOverwrite() override;
    void TellSaveFailed(const wxString& path, const wxString& reason) override;

    wxColour GetSchemeColour(int id) const override;
    void SetSchemeColour(int id, const wxColour& colour) override;
    CColourScheme::CustomColours& GetCustomColours() override;

    // The reference is to a member, so handlers registered through it last exactly as long as this
    // host.
    CTaskWindowBlocks& GetWindowBlocks() override { return m_windowBlocks; }
    int GetMeasWindowCount() const override;
    int GetMeasWindowGroup(int index) const override;
    int GetMeasWindowKind(int index) const override;
    int GetActiveMeasWindowIndex() const override;
    std::vector<int> GetMeasWindowTabOrder() const override;
    void CloseAllMeasWindows() override;
    void SetTaskLoading(bool loading) override;
    // Takes no argument, whereas the frame's UpdateWindowMenuState needs to be told whether a
    // window is open; the host has to supply that.
    void UpdateWindowMenuState() override;
    void ActivateMeasWindow(int index, bool active) override;
    void MaximizeMeasWindow(int index) override;
    bool AreMeasWindowsTiled() const override;
    void TileMeasWindows() override;

    void UpdateChannelDependentControls() override;
    // The frame's own overloads take a count with a pointer, or a single name, so the array has to
    // be unpacked for them.
    void NotifyOnTriggerLevelChange(const wxArrayString& channelNames) override;
    void UpdateWindowMenu() override;
    void UpdateStartStopControls() override;
    void RefreshMeasWindowColours() override;
    void RefreshChannelFrequencies() override;

private:
    // The pointer is not owning: the toolkit destroys the windows, so it must not be kept or
    // deleted.
    IMeasWindow* WindowAt(int index) const;

    CUIMainFrame& m_frame;
    CTaskWindowBlocks m_windowBlocks;
    // Stands in for the custom colours while no colour scheme exists.
    CColourScheme::CustomColours m_spareCustomColours;
};
