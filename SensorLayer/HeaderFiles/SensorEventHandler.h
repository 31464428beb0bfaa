// Where the sensor-driver wrapper reports sensor errors, sensor states and
// changes of the device list, and the VISA layer that it could not be made
// ready. The main frame implements it.
//
// Every operation is called on a driver thread (OnSensorError also on any
// thread whose driver call failed; OnVisaLayerFailed on the thread that
// loaded the VISA layer), never on the GUI thread's behalf: an
// implementation only queues what it receives to the GUI thread and touches
// no window.
#pragma once

#include <wx/string.h>

#include <cstdint>

class ISensorEventHandler
{
public:
    virtual ~ISensorEventHandler() = default;

    // errorCode: the driver's 32-bit status or the sensor's error code.
    virtual void OnSensorError(int32_t sensorHandle, uint32_t errorCode) = 0;
    virtual void OnSensorStateChanged(int32_t sensorHandle, int32_t state) = 0;
    virtual void OnDeviceChanged() = 0;
    // The VISA layer was loaded but could not open its resource manager; the
    // text says so in the user's words. VISA sensors are then absent.
    virtual void OnVisaLayerFailed(const wxString& /*text*/) {}
};
