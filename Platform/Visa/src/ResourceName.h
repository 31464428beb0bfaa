// VISA resource strings of the two kinds this library serves:
// TCPIP[board]::host[::device[,port]][::INSTR] and
// USB[board]::vendor::product::serial[::interface][::INSTR].
#pragma once

#include <cstdint>
#include <string>

namespace HvVisa
{
struct ResourceAddress
{
    enum class Kind
    {
        Tcpip,
        Usb
    };
    Kind kind = Kind::Tcpip;
    unsigned board = 0;

    // TCPIP
    std::string host;
    std::string device;     // "hislip0", empty when not given
    std::uint16_t port = 0; // 0: the protocol's default

    // USB
    unsigned long vendor = 0;
    unsigned long product = 0;
    std::string serial;
    long usbInterface = -1; // -1 when not given

    bool IsHislip() const;
};

// Keywords are matched without regard to case; numbers are decimal or "0x"
// hexadecimal. False for anything else.
bool ParseResource(const std::string& text, ResourceAddress& address);

// Same device: USB ids compared as numbers, serial numbers and hosts
// without regard to case.
bool SameUsbDevice(const ResourceAddress& a, const ResourceAddress& b);

std::string Trim(const std::string& text);
std::string Upper(std::string text);
} // namespace HvVisa
