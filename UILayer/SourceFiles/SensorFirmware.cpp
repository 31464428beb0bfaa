/*
 * Finds the lowest firmware version a sensor type needs and words the reminder shown for it.
 */
#include "SensorFirmware.h"

#include "SensorText.h"

#include <cstring>

namespace
{
const char* const CURRENT_FAMILY_PREFIXES[] = {"KYL4P",  "KYL12P", "KYL26P", "KYL30P", "KYL36P", "KYL4H",
                                               "KYL12H", "KYL26H", "KYL30H", "KYL36H", "KYL44H", "KYL70H",
                                               "KYL4B",  "KYL12B", "KYL5C",  "KYL12C"};
constexpr int CURRENT_FAMILY_MINIMUM = 151200;
constexpr int Q7_MINIMUM = 13104;
constexpr int OTHER_MINIMUM = 41300;
} // namespace

int MinimumFirmwareVersion(const char* sensorType)
{
    // A missing type gets the general minimum.
    if (!sensorType)
        return OTHER_MINIMUM;
    for (const char* prefix : CURRENT_FAMILY_PREFIXES)
    {
        if (std::strncmp(sensorType, prefix, std::strlen(prefix)) == 0)
            return CURRENT_FAMILY_MINIMUM;
    }
    // Searched anywhere in the type, whereas the family prefixes above must stand at its start.
    if (std::strstr(sensorType, "KYL-Q7"))
        return Q7_MINIMUM;
    return OTHER_MINIMUM;
}

wxString FirmwareReminderLine(const char* sensorType, const char* serialNumber, int minimumVersion)
{
    return SensorTextToString(sensorType) + wxS(" S/N ") + SensorTextToString(serialNumber) +
           wxS("requires at least firmware ") +
           wxString::Format(wxS("V%d.%d.%d"), minimumVersion / 10000, (minimumVersion % 10000) / 100,
                            minimumVersion % 100);
}
