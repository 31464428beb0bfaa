// What an acquisition thread needs of the channel manager: its channel's node
// and, for a VISA channel, the result fetches. The channel manager implements
// it; the acquisition thread calls it on its own thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

class CChannelNode;

class IAcquisitionChannelAccess
{
public:
    virtual ~IAcquisitionChannelAccess() = default;

    // The node the acquisition thread of this sensor handle (a driver handle
    // or a VISA session) serves, or null.
    virtual CChannelNode* FindAcquisitionNode(uint32_t sensorHandle) = 0;

    // VISA fetches. Each waits for the end of a measurement and gives up
    // early once the stop flag is set. A fetch that fails leaves the scalar
    // untouched and the lists empty. The lists are reused from poll to poll:
    // an implementation should clear and refill them, not replace them.
    virtual void FetchScalarVisa(CChannelNode* node, const std::atomic<bool>& stop, float& value) = 0;
    // The trace as first, second and third array one after the other.
    virtual void FetchTraceVisa(CChannelNode* node, const std::atomic<bool>& stop,
                                std::vector<float>& values) = 0;
    virtual void FetchStatisticsVisa(CChannelNode* node, const std::atomic<bool>& stop,
                                     std::vector<float>& values) = 0;
};
