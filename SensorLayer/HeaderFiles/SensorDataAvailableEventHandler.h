// Told by the sensor-driver wrapper that a sensor has queued a result; the
// sensor's acquisition thread implements it. Called on a driver thread while
// the wrapper holds its item lock: an implementation only wakes its reader.
#pragma once

#include <cstdint>

class ISensorDataAvailableEventHandler
{
public:
    virtual ~ISensorDataAvailableEventHandler() = default;

    // value: passed on from the driver, not looked at.
    virtual void OnDataAvailable(int32_t sensorHandle, int32_t value) = 0;
    virtual void Stop() = 0;
};
