#include "SensorIdentification.h"

#include <cstring>

CSensorIdentification::CSensorIdentification()
    : SensorHandle(0), ConnectionType(CONNECTION_TYPE_NONE), FirmwareVersion(0), FirmwareReminderShown(false)
{
    std::memset(ResourceName, 0, sizeof ResourceName);
    std::memset(SensorType, 0, sizeof SensorType);
    std::memset(SerialNumber, 0, sizeof SerialNumber);
    std::memset(ReservedText, 0, sizeof ReservedText);
}

CSensorIdentification::CSensorIdentification(const CSensorIdentification& other) : CSensorIdentification()
{
    *this = other;
}

CSensorIdentification& CSensorIdentification::operator=(const CSensorIdentification& other)
{
    if (this == &other)
        return *this;
    std::memcpy(ResourceName, other.ResourceName, sizeof ResourceName);
    std::memcpy(SensorType, other.SensorType, sizeof SensorType);
    std::memcpy(SerialNumber, other.SerialNumber, sizeof SerialNumber);
    std::memcpy(ReservedText, other.ReservedText, sizeof ReservedText);
    // The copies may come from records a driver filled: keep the terminators.
    ResourceName[TextSize - 1] = SensorType[TextSize - 1] = SerialNumber[TextSize - 1] =
        ReservedText[TextSize - 1] = '\0';
    SensorHandle = other.SensorHandle;
    ConnectionType = other.ConnectionType;
    FirmwareVersion = other.FirmwareVersion;
    FirmwareReminderShown = other.FirmwareReminderShown;
    SystemInfo = other.SystemInfo;
    return *this;
}

void CSensorIdentification::SetText(char (&field)[TextSize], const char* text)
{
    std::memset(field, 0, TextSize);
    if (text)
        std::strncpy(field, text, TextSize - 1);
}

wxString SensorTextToString(const char* text)
{
    if (!text)
        return wxString();
    wxString converted(text, wxConvLibc);
    if (converted.empty() && text[0] != '\0')
        converted = wxString::From8BitData(text);
    return converted;
}
