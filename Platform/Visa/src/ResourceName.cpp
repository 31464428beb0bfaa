/*
 * Parses resource strings into ResourceAddress values and compares them. ParseResource splits the
 * text at "::", lets the first field choose the TCPIP or USB parser, and fills a local address
 * that is copied out only on success, so a failed call leaves the caller's address unchanged. Trim
 * and Upper serve the configuration code as well.
 */
#include "ResourceName.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace HvVisa
{
namespace
{
// Returns at least one field, even for empty text, so fields[0] always exists. Adjacent separators
// give an empty field: "TCPIP::::x" becomes "TCPIP", "" and "x".
std::vector<std::string> SplitFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t separator = text.find("::", start);
        if (separator == std::string::npos)
        {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, separator - start));
        start = separator + 2;
    }
}

bool ParseNumber(const std::string& text, unsigned long maximum, unsigned long& value)
{
    // strtoul would skip leading blanks and accept a sign, turning "-1" into a huge value, so the
    // first character must be a digit.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    // The base is chosen here so that "010" means ten and not octal eight.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    char* end = nullptr;
    errno = 0;
    const unsigned long parsed = std::strtoul(text.c_str(), &end, hex ? 16 : 10);
    if (errno != 0 || *end != '\0' || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

// "TCPIP", "TCPIP0", "usb1" ...: the board number after the keyword.
bool ParseInterface(const std::string& field, const char* keyword, unsigned& board)
{
    const std::string upper = Upper(field);
    const std::string key(keyword);
    if (upper.compare(0, key.size(), key) != 0)
        return false;
    // An empty rest means board 0, so "USB" and "USB0" are the same board. ParseNumber would also
    // take hexadecimal, which the digits-only test rules out for boards.
    const std::string number = upper.substr(key.size());
    unsigned long value = 0;
    if (number.empty())
        value = 0;
    else if (!ParseNumber(number, 65535, value) ||
             number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    board = static_cast<unsigned>(value);
    return true;
}

bool ParseTcpip(std::vector<std::string> fields, ResourceAddress& address)
{
    // The suffix is dropped only from three fields up, so in "TCPIP::INSTR" the second field stays
    // the host.
    if (fields.size() >= 3 && Upper(fields.back()) == "INSTR")
        fields.pop_back();
    if (fields.size() < 2 || fields.size() > 3 || fields[1].empty())
        return false;
    address.kind = ResourceAddress::Kind::Tcpip;
    address.host = fields[1];
    if (fields.size() == 3)
    {
        std::string device = fields[2];
        // "hislip0,4880" gives port 4880 and device "hislip0"; port 0 and an empty device name are
        // refused.
        const std::size_t comma = device.find(',');
        if (comma != std::string::npos)
        {
            unsigned long port = 0;
            if (!ParseNumber(device.substr(comma + 1), 65535, port) || port == 0)
                return false;
            address.port = static_cast<std::uint16_t>(port);
            device.erase(comma);
        }
        if (device.empty())
            return false;
        address.device = device;
    }
    return true;
}

bool ParseUsb(std::vector<std::string> fields, ResourceAddress& address)
{
    // Four fields are the minimum without the suffix, so a serial number spelled "INSTR" is kept.
    if (fields.size() >= 5 && Upper(fields.back()) == "INSTR")
        fields.pop_back();
    if (fields.size() < 4 || fields.size() > 5 || fields[3].empty())
        return false;
    address.kind = ResourceAddress::Kind::Usb;
    if (!ParseNumber(fields[1], 0xFFFF, address.vendor) || !ParseNumber(fields[2], 0xFFFF, address.product))
        return false;
    address.serial = fields[3];
    if (fields.size() == 5)
    {
        unsigned long usbInterface = 0;
        if (!ParseNumber(fields[4], 255, usbInterface))
            return false;
        address.usbInterface = static_cast<long>(usbInterface);
    }
    return true;
}
} // namespace

std::string Trim(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool ResourceAddress::IsHislip() const
{
    // Only the prefix counts, so "hislip0" passes in any case; a device name shorter than six
    // characters compares unequal.
    return kind == Kind::Tcpip && Upper(device).compare(0, 6, "HISLIP") == 0;
}

bool ParseResource(const std::string& text, ResourceAddress& address)
{
    const std::vector<std::string> fields = SplitFields(Trim(text));
    ResourceAddress parsed;
    if (ParseInterface(fields[0], "TCPIP", parsed.board))
    {
        if (!ParseTcpip(fields, parsed))
            return false;
    }
    else if (ParseInterface(fields[0], "USB", parsed.board))
    {
        if (!ParseUsb(fields, parsed))
            return false;
    }
    else
    {
        return false;
    }
    address = parsed;
    return true;
}

// A negative interface number stands for "not given" and matches any other, so an address without
// one equals the same device with interface 2. Two addresses with different interface numbers do
// not match.
bool SameUsbDevice(const ResourceAddress& a, const ResourceAddress& b)
{
    return a.kind == ResourceAddress::Kind::Usb && b.kind == ResourceAddress::Kind::Usb &&
           a.board == b.board && a.vendor == b.vendor && a.product == b.product &&
           Upper(a.serial) == Upper(b.serial) &&
           (a.usbInterface < 0 || b.usbInterface < 0 || a.usbInterface == b.usbInterface);
}
} // namespace HvVisa
