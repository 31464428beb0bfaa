/*
 * Turns a text describing a simulated bench into a BenchConfiguration, or into the reason why it
 * cannot be read. ParseBenchConfiguration chooses between a plain list, a file and lines with
 * keys; both readers split an entry with ParseDevice, check it with IsKnownType and stop at the
 * first bad one through Refuse. PowerOn later builds a device's model, taking the seed from the
 * CSimDevice and not from its configuration.
 */
#include "SimBench.h"

#include "SensorModel/SensorFamily.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace KylSim
{
namespace
{
std::string Trim(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone ends here, since substr with npos as its start would throw.
    if (begin == std::string::npos)
        return std::string();
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// True only when the number takes up the whole text: "0.5" passes, "0.5x" does not. The value is
// written even on false, so test the result first.
bool ParseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end != text.c_str() && *end == '\0';
}

// Splits at the first colon. In "KYL-18P:1:2" the second colon stays in the serial and is refused
// below. The device may be partly filled on false.
bool ParseDevice(const std::string& entry, DeviceConfiguration& device)
{
    const std::size_t colon = entry.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= entry.size())
        return false;
    device.type = entry.substr(0, colon);
    device.serial = entry.substr(colon + 1);
    // A separator or a key inside the entry is a text written in another form.
    const char* const notInNames = " \t:=;,";
    return device.type.find_first_of(notInNames) == std::string::npos &&
           device.serial.find_first_of(notInNames) == std::string::npos;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// A measuring sensor of one of the four families, or a device in its boot or
// firmware-update mode, which the driver lists and the program passes over.
bool IsKnownType(const std::string& type)
{
    const auto endsWith = [&type](const std::string& ending)
    {
        // The size test comes first: for a shorter type the start position would wrap round and
        // compare would throw.
        return type.size() >= ending.size() &&
               type.compare(type.size() - ending.size(), ending.size(), ending) == 0;
    };
    return HvSim::FamilyOfType(type) != HvSim::SensorFamily::Unknown || endsWith("KYL") || endsWith("KYLM") ||
           endsWith("FU");
}

std::string UnknownTypeReason(const std::string& type)
{
    return Quoted(type) +
           " is no sensor type the simulator knows (a type ends in P, PN, C, CN, H, HN, HD, HDN, "
           "HBD or HBDN)";
}

// Returns false in every case, so that a reader can report and leave in one statement; without a
// place for the reason it is dropped.
bool Refuse(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool ApplyDeviceKey(const std::string& key, const std::string& value, DeviceConfiguration& device)
{
    double number = 0.0;
    if (HvSim::ApplySignalKey(key, value, device.signal))
        return true;
    // Only the value 1 sets a flag, and unplugged is stored turned round: unplugged=1 makes
    // plugged false. An unknown key, or a seed that is negative or no number, falls to the last
    // branch and is refused.
    if (key == "firmware")
        device.firmware = value;
    else if (key == "seed" && ParseNumber(value, number) && number >= 0.0)
    {
        // The fraction is cut off, so seed=7.9 gives 7; hasSeed tells a given seed of 0 from none
        // at all.
        device.seed = static_cast<std::uint64_t>(number);
        device.hasSeed = true;
    }
    else if (key == "inuse")
        device.inUse = value == "1";
    else if (key == "unplugged")
        device.plugged = value != "1";
    else if (key == "holdopen")
        device.holdOpen = value == "1";
    else
        return false;
    return true;
}

// Devices read before a bad line stay in the configuration, so after false it holds only part of
// the bench.
bool ParseFileForm(const std::string& text, BenchConfiguration& configuration, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line))
    {
        // Counted before blank and comment lines are skipped, so that messages name the line as it
        // stands in the text passed in.
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        // "seed=N" or "speedup=X"; a word with a colon names a sensor.
        const std::size_t equals = first.find('=');
        if (equals != std::string::npos && first.find(':') == std::string::npos)
        {
            double number = 0.0;
            const std::string key = first.substr(0, equals);
            const bool read = ParseNumber(first.substr(equals + 1), number);
            if (read && key == "seed" && number >= 0.0)
                configuration.seed = static_cast<std::uint64_t>(number);
            else if (read && key == "speedup" && number > 0.0)
                configuration.speedUp = number;
            else
                return Refuse(error, where + Quoted(first) + " is no seed=N or speedup=X of the bench");
            continue;
        }
        DeviceConfiguration device;
        if (!ParseDevice(first, device))
            return Refuse(error, where + Quoted(first) + " is no sensor (type:serial)");
        if (!IsKnownType(device.type))
            return Refuse(error, where + UnknownTypeReason(device.type));
        std::string pair;
        while (words >> pair)
        {
            const std::size_t at = pair.find('=');
            // Splits at the first equals sign; a further one belongs to the value. A word without
            // one is refused, so a # comment cannot follow a sensor on its line.
            if (at == std::string::npos || !ApplyDeviceKey(pair.substr(0, at), pair.substr(at + 1), device))
                return Refuse(error, where + Quoted(pair) + " is no key=value a sensor takes");
        }
        configuration.devices.push_back(device);
    }
    return true;
}
} // namespace

BenchConfiguration DefaultBenchConfiguration()
{
    BenchConfiguration configuration;
    DeviceConfiguration first;
    first.type = "KYL-18P";
    first.serial = "100001";
    DeviceConfiguration second = first;
    second.serial = "100002";
    configuration.devices = {first, second};
    return configuration;
}

bool ParseBenchConfiguration(const std::string& raw, BenchConfiguration& configuration, std::string* error)
{
    configuration = BenchConfiguration();
    const std::string text = Trim(raw);
    if (!text.empty() && text[0] == '@')
    {
        const std::string path = Trim(text.substr(1));
        std::ifstream file(path);
        if (!file)
            return Refuse(error, "the file " + Quoted(path) + " cannot be read");
        std::stringstream content;
        content << file.rdbuf();
        if (ParseFileForm(content.str(), configuration, error))
            return true;
        // ParseFileForm has set the reason by now; the path goes in front of its line number.
        if (error)
            *error = Quoted(path) + ", " + *error;
        return false;
    }
    // One equals sign is enough for the line form, so "KYL-18P:100001 duty=0.5" is read with its
    // key. Commas and semicolons separate sensors only in the plain list below.
    if (text.find('\n') != std::string::npos || text.find('=') != std::string::npos)
        return ParseFileForm(text, configuration, error);
    std::string entries = text;
    for (char& c : entries)
        if (c == ',' || c == ';')
            c = ' ';
    std::istringstream words(entries);
    std::string entry;
    while (words >> entry)
    {
        DeviceConfiguration device;
        if (!ParseDevice(entry, device))
            return Refuse(error, Quoted(entry) + " is no sensor (type:serial)");
        if (!IsKnownType(device.type))
            return Refuse(error, UnknownTypeReason(device.type));
        configuration.devices.push_back(device);
    }
    // An empty text also ends here: true, with no devices.
    return true;
}

std::string UnreadableBenchText(const std::string& source, const std::string& reason)
{
    return source + " cannot be read (" + reason +
           "); the simulator has no sensors.\n"
           "Give sensors as type:serial separated by blanks, commas or semicolons "
           "(\"KYL-18P:100001,KYL-18P:100002\"), or one sensor a line with its keys, lines "
           "separated by line breaks (\"KYL-18P:100001 pulse=-10 duty=0.5\"), or \"@file\" "
           "naming a file of such lines.\n";
}

// The hash depends on the serial's bytes and their order alone, not on the sensor's place in the
// list. Unsigned chars make bytes above 127 count alike on every platform.
std::uint64_t SeedOfSerial(std::uint64_t benchSeed, const std::string& serial)
{
    std::uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : serial)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return HvSim::MixSeed(benchSeed, hash);
}

// Replaces an earlier model, so a raw pointer to the old one is dead afterwards. The caller must
// not hold modelMutex, which is not recursive.
void CSimDevice::PowerOn()
{
    HvSim::SensorIdentity identity;
    identity.type = configuration.type;
    identity.serial = configuration.serial;
    identity.firmware = configuration.firmware;
    std::lock_guard<std::mutex> lock(modelMutex);
    model = std::make_unique<HvSim::CSensorModel>(identity, configuration.signal, seed);
}
} // namespace KylSim
