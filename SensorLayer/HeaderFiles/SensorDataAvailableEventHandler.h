// Told by the sensor-driver wrapper that a sensor has queued a result, or
// has taken the stop a channel start sends first; the sensor's acquisition
// thread implements it. Called on a driver thread or a send thread while the
// wrapper holds its item lock: an implementation only wakes its reader.
#pragma once

#include <cstdint>

class ISensorDataAvailableEventHandler
{
public:
    virtual ~ISensorDataAvailableEventHandler() = default;

    // value: passed on from the driver, not looked at.
    virtual void OnDataAvailable(int32_t sensorHandle, int32_t value) = 0;
    // The sensor has taken (or the wait has given up on) the stop of the
    // channel start of that number (SensorWakeEvent.h).
    virtual void OnStartAccepted(int32_t /*sensorHandle*/, int /*startNumber*/) {}
    virtual void Stop() = 0;
};
