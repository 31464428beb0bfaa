// Sends one text command to a driver sensor and waits for its acceptance.
#pragma once

#include <cstdint>

class wxEvent;

class ISendCommand
{
public:
    virtual ~ISendCommand() = default;

    // completionEvent: queued (as a copy) to its event object once the
    // command was accepted or the wait ran out; may be null.
    virtual void SendSensorCommand(int32_t sensorHandle, const char* command, const wxEvent* completionEvent) = 0;
};
