// The driver operations the channel list's set-up queries need: send a
// command and read the answers that arrive through the driver's result
// queue. The sensor-driver wrapper implements it.
#pragma once

#include <cstdint>

class wxEvent;

// Status of the driver's result calls: no result pending.
constexpr uint32_t SENSOR_STATUS_NO_RESULT = 0xC000000Au;

class ISensorDriverPort
{
public:
    virtual ~ISensorDriverPort() = default;

    // Sends the command; off the GUI thread the call returns once the sensor
    // has accepted it (or after the acceptance wait). Returns 0.
    virtual uint32_t SendCommand(int32_t sensorHandle, const char* command, wxEvent* completionEvent) = 0;
    // Moves the next answer into the current slot: 0 when one was pending.
    virtual uint32_t GetData(int32_t sensorHandle, int32_t* resultType, int32_t* group, int32_t* param) = 0;
    virtual uint32_t GetFloatResult(int32_t sensorHandle, float* first, float* second, float* third) = 0;
    virtual uint32_t GetLongResult(int32_t sensorHandle, int32_t* first, int32_t* second, int32_t* third) = 0;
    virtual uint32_t GetBitfieldResult(int32_t sensorHandle, uint32_t* first, uint32_t* second,
                                       uint32_t* third) = 0;
    // Length of the current text answer (the driver's return value).
    virtual int32_t GetStringResultLength(int32_t sensorHandle) = 0;
    virtual uint32_t GetStringResult(int32_t sensorHandle, char* buffer, int32_t size) = 0;
    virtual uint32_t DiscardResult(int32_t sensorHandle) = 0;
    virtual uint32_t EmptyAllBuffers(int32_t sensorHandle) = 0;
};
