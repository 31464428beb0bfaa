// The periodic refresh of the sensor message stores: sensor errors are shown
// for a few seconds only, and a wait for a trigger is shown only once it has
// lasted a while, so that the short waits of a running measurement do not
// flicker in the windows.
#pragma once

#include <vector>

namespace HvZOR
{
class CMessageStorage;

// Sensor errors older than this are removed.
constexpr long SENSOR_ERROR_LIFETIME_MS = 4000;
// A staged wait for a trigger becomes the sensor's state after this.
constexpr long TRIGGER_WAIT_DELAY_S = 2;
// The sensor state "waiting for a trigger".
constexpr int SENSOR_STATE_WAITING_FOR_TRIGGER = 2;

struct SSensorMessageRefresh
{
    // At least one sensor error was removed.
    bool ErrorsRemoved = false;
    // Sensors whose staged wait for a trigger became their state, in staging
    // order.
    std::vector<int> PromotedSensorIds;
};

// Removes the errors that have lived long enough and moves the waits for a
// trigger that have lasted long enough from the staging store into the
// state store (replacing the sensor's state there).
SSensorMessageRefresh RefreshSensorMessages(CMessageStorage& errors, CMessageStorage& states,
                                            CMessageStorage& staging);
} // namespace HvZOR
