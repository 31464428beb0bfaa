// What a task file needs of the main window: the channels, the global
// settings, the colours, the measuring flag and the measurement windows, and
// the user's answer where a save asks. The main window implements it for the
// program; tests and the fuzz target implement it without any window, so a
// task file never opens a box of its own.
//
// Measurement windows are known here only by their index in the main
// window's list of measurement windows (0 for the first opened) and by
// their group (1 trace windows, 4 all other kinds). Everything a task file
// does with a window itself goes through the block handler of its group
// (TaskWindowBlocks.h).
//
// GUI thread only.
#pragma once

#include "ColourScheme.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/string.h>

#include <algorithm>
#include <numeric>
#include <vector>

class CChannelList;
class CChannelNode;
class CGlobalConfig;
class CTaskWindowBlocks;

class ITaskFileHost
{
public:
    virtual ~ITaskFileHost() = default;

    // --- Channels ---
    // The list of channel nodes, or null when there is none.
    virtual CChannelList* GetTaskChannelList() = 0;
    // The name the node is to carry so that no other connected channel
    // carries it (an empty name gets a free one).
    virtual wxString MakeChannelNameUnique(CChannelNode* node, const wxString& name) = 0;
    // A name that no connected channel carries and that is none of the
    // reserved names (compared without regard to case).
    virtual wxString GetFreeChannelName(const wxArrayString& reserved) = 0;
    // The channel assignment was read: the sensor symbols of the status bar
    // and the zeroing menu are rebuilt.
    virtual void ChannelAssignmentLoaded() = 0;

    // --- Global settings ---
    virtual CGlobalConfig* GetGlobalConfig() = 0;
    // Stores the name of the trigger master channel ("None": none).
    virtual void SetMasterTriggerChannel(const wxString& name) = 0;
    // Whether a measurement runs.
    virtual bool IsMeasuring() const = 0;
    virtual void SetMeasuring(bool measuring) = 0;
    // The user's start-up task file; saving over it asks first.
    virtual wxString GetStartupUserFile() const = 0;

    // --- What a save asks and tells ---
    // Asked before a save writes over the start-up task file; true lets it
    // write. The main window asks the user (TASK_FILE_STARTUP_OVERWRITE_TEXT
    // in an "Attention" box, Yes and No, No the default).
    virtual bool ConfirmStartupFileOverwrite() = 0;
    // The file could not be written, for the system's reason; the old file
    // is as it was. The main window tells the user (TaskFileSaveErrorText in
    // an "Error" box).
    virtual void TellSaveFailed(const wxString& path, const wxString& reason) = 0;

    // --- Colours of the current colour scheme ---
    virtual wxColour GetSchemeColour(int id) const = 0;
    virtual void SetSchemeColour(int id, const wxColour& colour) = 0;
    virtual CColourScheme::CustomColours& GetCustomColours() = 0;

    // --- Measurement windows ---
    // The block handlers of the window groups.
    virtual CTaskWindowBlocks& GetWindowBlocks() = 0;
    virtual int GetMeasWindowCount() const = 0;
    // 1 trace, 4 other kinds; anything else is a window of unknown kind.
    virtual int GetMeasWindowGroup(int index) const = 0;
    // EMeasWindowKind 1..6.
    virtual int GetMeasWindowKind(int index) const = 0;
    // Index of the active window, or -1.
    virtual int GetActiveMeasWindowIndex() const = 0;
    // Every window's index in the order the user sees their tabs; the list
    // order where the windows have no tabs.
    virtual std::vector<int> GetMeasWindowTabOrder() const
    {
        std::vector<int> order(static_cast<size_t>(std::max(GetMeasWindowCount(), 0)));
        std::iota(order.begin(), order.end(), 0);
        return order;
    }
    virtual void CloseAllMeasWindows() = 0;
    // Set while windows are restored from a file; the windows read it.
    virtual void SetTaskLoading(bool loading) = 0;
    // Enables the window commands while windows are open.
    virtual void UpdateWindowMenuState() = 0;
    // Sends the window an activation (or deactivation) event, processed at
    // once, as a click would.
    virtual void ActivateMeasWindow(int index, bool active) = 0;
    virtual void MaximizeMeasWindow(int index) = 0;
    // Whether the windows are tiled (else cascaded: one pane of tabs); a
    // load that finds them tiled tiles the restored windows again.
    virtual bool AreMeasWindowsTiled() const { return false; }
    virtual void TileMeasWindows() {}

    // --- Refreshes after a load ---
    virtual void UpdateChannelDependentControls() = 0;
    // The connected channels' names, for the windows' trigger levels.
    virtual void NotifyOnTriggerLevelChange(const wxArrayString& channelNames) = 0;
    virtual void UpdateWindowMenu() = 0;
    virtual void UpdateStartStopControls() = 0;
    virtual void RefreshMeasWindowColours() = 0;
    // Re-applies trigger master and sync and the channel frequencies.
    virtual void RefreshChannelFrequencies() = 0;
};
