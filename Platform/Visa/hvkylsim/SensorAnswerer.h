// What the HiSLIP server needs of a sensor: answers to text commands and a
// device clear. The server knows nothing of sensors; the sensor nothing of
// HiSLIP.
#pragma once

#include <string>

namespace HvKylSim
{
class ISensorAnswerer
{
public:
    virtual ~ISensorAnswerer() = default;
    // Executes one command (no line end). True when it answers; the reply
    // then ends with one "\n" and may hold any byte (binary blocks).
    virtual bool Answer(const std::string& command, std::string& reply) = 0;
    // Device clear: drops what the sensor holds for the sender.
    virtual void Clear() = 0;
};
} // namespace HvKylSim
