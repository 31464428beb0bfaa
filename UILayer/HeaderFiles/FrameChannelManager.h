// What the main window needs of the channel manager while it is built and
// destroyed. The channel manager implements it; until it exists the main
// window runs without one (no channel list).
#pragma once

class IFrameChannelManager
{
public:
    virtual ~IFrameChannelManager() = default;
    // Creates the empty channel list.
    virtual void Initialize() = 0;
    // Stops and deletes every channel.
    virtual void DeleteChannelList() = 0;
    // Adapts the sensors' result and status update times to the computer's
    // load (once a second).
    virtual void AdaptToCpuUsage() = 0;
};
