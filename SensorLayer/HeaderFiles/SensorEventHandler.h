// Where the sensor-driver wrapper reports sensor errors, sensor states and
// changes of the device list. The main frame implements it.
//
// Every operation is called on a driver thread (OnSensorError also on any
// thread whose driver call failed), never on the GUI thread's behalf: an
// implementation only queues what it receives to the GUI thread and touches
// no window.
#pragma once

#include <cstdint>

class ISensorEventHandler
{
public:
    virtual ~ISensorEventHandler() = default;

    // errorCode: the driver's 32-bit status or the sensor's error code.
    virtual void OnSensorError(int32_t sensorHandle, uint32_t errorCode) = 0;
    virtual void OnSensorStateChanged(int32_t sensorHandle, int32_t state) = 0;
    virtual void OnDeviceChanged() = 0;
};
