#include "HislipMessage.h"

#include <cstring>

namespace HvHislip
{
void EncodeHeader(const Header& header, std::uint8_t out[kHeaderSize])
{
    out[0] = 'H';
    out[1] = 'S';
    out[2] = static_cast<std::uint8_t>(header.type);
    out[3] = header.control;
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<std::uint8_t>(header.parameter >> (24 - 8 * i));
    for (int i = 0; i < 8; ++i)
        out[8 + i] = static_cast<std::uint8_t>(header.payloadLength >> (56 - 8 * i));
}

bool DecodeHeader(const std::uint8_t in[kHeaderSize], Header& header)
{
    if (in[0] != 'H' || in[1] != 'S')
        return false;
    header.type = static_cast<MessageType>(in[2]);
    header.control = in[3];
    header.parameter = 0;
    for (int i = 0; i < 4; ++i)
        header.parameter = (header.parameter << 8) | in[4 + i];
    header.payloadLength = 0;
    for (int i = 0; i < 8; ++i)
        header.payloadLength = (header.payloadLength << 8) | in[8 + i];
    return true;
}

std::vector<std::uint8_t> BuildMessage(MessageType type, std::uint8_t control, std::uint32_t parameter,
                                       const void* payload, std::size_t payloadLength)
{
    std::vector<std::uint8_t> message(kHeaderSize + payloadLength);
    Header header;
    header.type = type;
    header.control = control;
    header.parameter = parameter;
    header.payloadLength = payloadLength;
    EncodeHeader(header, message.data());
    if (payloadLength > 0)
        std::memcpy(message.data() + kHeaderSize, payload, payloadLength);
    return message;
}

std::vector<std::uint8_t> BuildMessage(MessageType type, std::uint8_t control, std::uint32_t parameter,
                                       const std::string& payload)
{
    return BuildMessage(type, control, parameter, payload.data(), payload.size());
}
} // namespace HvHislip
