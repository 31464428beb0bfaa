#include "StartedChannels.h"

#include "ConfigEntities.h"
#include "LLChannelManager.h"
#include "MeasConfigChannel.h"

#include <algorithm>
#include <cstdint>

void StopStartedChannels(std::vector<SStartedChannel>& started, CLLChannelManager* manager,
                         const wxWindow* owner)
{
    const intptr_t key = reinterpret_cast<intptr_t>(owner);
    for (const SStartedChannel& channel : started)
    {
        if (!manager)
            break;
        manager->StopChannel(channel.Name.c_str(), true, key);
        // A channel whose sensor left is not found by name any more: its
        // data channel still goes, with both threads joined.
        manager->RemoveDataChannel(channel.SensorId, key);
    }
    started.clear();
}

bool IsChannelAmong(const IMeasConfigChannel* node, const std::vector<wxString>& names)
{
    if (!node)
        return false;
    const wxString name = SettingsChannelName(*node);
    return !IsFreeFeed(name) && std::find(names.begin(), names.end(), name) != names.end();
}
