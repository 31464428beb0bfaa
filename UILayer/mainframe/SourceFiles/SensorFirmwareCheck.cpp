/*
 * Decides whether a connected sensor's firmware is older than its family requires and words the
 * reminder. The family is read from the sensor's type text, and versions are single integers that
 * compare directly.
 */
#include "SensorFirmwareCheck.h"

#include "ChannelNode.h"
#include "SensorText.h"

#include <cstring>

namespace
{
// Families whose type text begins with one of these need the newest firmware.
const char* const CURRENT_FAMILY_PREFIXES[] = {"KYL4P",  "KYL12P", "KYL26P", "KYL30P", "KYL36P", "KYL4H",
                                               "KYL12H", "KYL26H", "KYL30H", "KYL36H", "KYL44H", "KYL70H",
                                               "KYL4B",  "KYL12B", "KYL5C",  "KYL12C"};
constexpr int CURRENT_FAMILY_MINIMUM = 151200;
constexpr const char* Q7_FAMILY_MARK = "KYL-Q7";
constexpr int Q7_FAMILY_MINIMUM = 13104;
constexpr int OTHER_FAMILY_MINIMUM = 41300;
} // namespace

int GetMinimumFirmwareVersion(const char* sensorType)
{
    // A match at the start of the text wins over the Q7 mark, which may stand anywhere in it.
    for (const char* prefix : CURRENT_FAMILY_PREFIXES)
    {
        if (std::strncmp(sensorType, prefix, std::strlen(prefix)) == 0)
            return CURRENT_FAMILY_MINIMUM;
    }
    if (std::strstr(sensorType, Q7_FAMILY_MARK))
        return Q7_FAMILY_MINIMUM;
    return OTHER_FAMILY_MINIMUM;
}

wxString FormatFirmwareVersion(int version)
{
    // Two decimal digits each for the lower parts: 151200 gives V15.12.0 and 13104 gives V1.31.4.
    return wxString::Format(wxS("V%d.%d.%d"), version / 10000, (version % 10000) / 100, version % 100);
}

wxString MakeFirmwareReminderLine(const CSensorIdentification& sensor, int minimum)
{
    return SensorTextToString(sensor.SensorType) + wxS(" S/N ") + SensorTextToString(sensor.SerialNumber) +
           wxS("requires at least firmware ") + FormatFirmwareVersion(minimum);
}

bool NeedsFirmwareReminder(const CChannelNode& node)
{
    // A version equal to the minimum is enough. The shown flag is only read here; the caller has
    // to set it.
    return node.IsPresent() && node.FirmwareVersion < GetMinimumFirmwareVersion(node.SensorType) &&
           node.SensorHandle != 0 && !node.FirmwareReminderShown;
}
