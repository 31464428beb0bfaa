// What every measurement window keeps of the channels it measures on: the
// data channels it started on the channel manager, and which channel a
// window uses. GUI thread only.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

class CLLChannelManager;
class IMeasConfigChannel;
class wxWindow;

// A channel a window started and has not stopped yet: its narrow name, and
// its sensor's id, by which a channel whose sensor left (no longer found by
// name) still goes.
struct SStartedChannel
{
    std::string Name;
    int SensorId = 0;
};

// Stops every channel the window (owner, the manager's key) started and
// removes its data channel with both its threads joined; the list is empty
// afterwards. Without a manager nothing is stopped.
void StopStartedChannels(std::vector<SStartedChannel>& started, CLLChannelManager* manager,
                         const wxWindow* owner);

// Whether the node's channel (its settings' name; a free feed names none)
// is one of the names.
bool IsChannelAmong(const IMeasConfigChannel* node, const std::vector<wxString>& names);
