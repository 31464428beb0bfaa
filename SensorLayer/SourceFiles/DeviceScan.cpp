// The device scan of the sensor-driver wrapper: the sensors the driver lists,
// less those that are not measurement sensors or are reached through VISA.
#include "DLSensorComm.h"

#include "ChannelList.h"
#include "KylControl2.h"

#include <cstring>
#include <new>

namespace
{
bool EndsWith(const char* text, const char* ending)
{
    const size_t textLength = std::strlen(text);
    const size_t endingLength = std::strlen(ending);
    return textLength >= endingLength && std::strcmp(text + textLength - endingLength, ending) == 0;
}

// The driver fills these buffers: whatever it wrote, they end within their size.
void Terminate(char (&text)[CSensorIdentification::TextSize])
{
    text[CSensorIdentification::TextSize - 1] = '\0';
}
} // namespace

bool CDLSensorComm::IsListedDevice(const char* name, const char* type, int32_t state)
{
    // Firmware-update and boot-loader devices are no measurement sensors.
    if (std::strstr(type, "Firmware Update") || EndsWith(type, "KYL") || EndsWith(type, "KYLM") ||
        EndsWith(type, "FU"))
        return false;
    if (state != KYL_DEVICE_AVAILABLE)
        return false;
    // Sensors of the newer command set are left to VISA.
    return !CChannelNode::CheckResourceTextOf(wxString(name, wxConvLibc));
}

CChannelList* CDLSensorComm::GetDeviceList()
{
    CChannelList* list = new (std::nothrow) CChannelList;
    if (!list)
        return nullptr;

    KylLockDeviceList();
    int32_t count = 0;
    KylGetDeviceListLength(&count);
    for (int32_t index = 0; index < count; ++index)
    {
        char name[CSensorIdentification::TextSize] = {};
        char type[CSensorIdentification::TextSize] = {};
        char serial[CSensorIdentification::TextSize] = {};
        int32_t state = 0;
        KylGetDeviceInfo(index, name, type, serial, &state);
        Terminate(name);
        Terminate(type);
        Terminate(serial);
        if (!IsListedDevice(name, type, state))
            continue;

        KylGetResourceName(index, name, CSensorIdentification::TextSize - 1);
        Terminate(name);
        CSensorIdentification identification;
        CSensorIdentification::SetText(identification.ResourceName, name);
        CSensorIdentification::SetText(identification.SensorType, type);
        CSensorIdentification::SetText(identification.SerialNumber, serial);
        identification.SensorHandle = 0;
        identification.ConnectionType = CONNECTION_TYPE_DRIVER;
        list->AddOrMarkPresent(identification);
    }
    return list;
}
