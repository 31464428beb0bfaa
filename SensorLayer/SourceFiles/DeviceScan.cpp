// The device scan of the sensor-driver wrapper: the sensors the driver lists,
// less those that are not measurement sensors or are reached through VISA.
#include "DLSensorComm.h"

#include "AsciiText.h"
#include "ChannelList.h"
#include "KylControl2.h"

#include <cstring>
#include <new>

namespace
{
// The driver fills these buffers: whatever it wrote, they end within their size.
void Terminate(char (&text)[SENSOR_IDENTIFICATION_TEXT_SIZE])
{
    text[SENSOR_IDENTIFICATION_TEXT_SIZE - 1] = '\0';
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
    return !CChannelNode::CheckResourceTextOf(SensorTextToString(name));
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
        char name[SENSOR_IDENTIFICATION_TEXT_SIZE] = {};
        char type[SENSOR_IDENTIFICATION_TEXT_SIZE] = {};
        char serial[SENSOR_IDENTIFICATION_TEXT_SIZE] = {};
        int32_t state = 0;
        KylGetDeviceInfo(index, name, type, serial, &state);
        Terminate(name);
        Terminate(type);
        Terminate(serial);
        if (!IsListedDevice(name, type, state))
            continue;

        KylGetResourceName(index, name, SENSOR_IDENTIFICATION_TEXT_SIZE - 1);
        Terminate(name);
        CSensorIdentification identification;
        CSensorIdentification::CopyText(identification.ResourceName, name);
        CSensorIdentification::CopyText(identification.SensorType, type);
        CSensorIdentification::CopyText(identification.SerialNumber, serial);
        identification.SensorHandle = 0;
        identification.ConnectionType = SENSOR_CONNECTION_DRIVER;
        list->AddOrMarkPresent(identification);
    }
    return list;
}
