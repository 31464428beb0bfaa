// Who a sensor is and how it is reached. The device scan and the VISA sensor
// list build free-standing records and hand them to the channel list; every
// channel node carries one.
#pragma once

#include "SharedValue.h"

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

enum EConnectionType
{
    CONNECTION_TYPE_NONE = 0,
    CONNECTION_TYPE_DRIVER = 1,       // "USB (Legacy)"
    CONNECTION_TYPE_VISA_USB = 2,     // "USB (VISA)"
    CONNECTION_TYPE_VISA_NETWORK = 4  // "Network (VISA)"
};

class CSensorIdentification
{
public:
    // Bytes of each identification text, the terminating zero included.
    static constexpr size_t TextSize = 128;

    CSensorIdentification();
    CSensorIdentification(const CSensorIdentification& other);
    CSensorIdentification& operator=(const CSensorIdentification& other);

    // Copies a narrow text into one of the text fields, cut to TextSize - 1
    // characters; null stores "".
    static void SetText(char (&field)[TextSize], const char* text);

    // Narrow, zero-terminated texts. For a driver sensor the driver's resource
    // name, for a VISA sensor the VISA resource string.
    char ResourceName[TextSize];
    char SensorType[TextSize];
    char SerialNumber[TextSize];
    // Kept empty; cleared and copied with the other texts.
    char ReservedText[TextSize];

    // Driver sensor handle (connection type 1) or open VISA session (2, 4);
    // 0 while the sensor is not open.
    CSharedValue<int32_t> SensorHandle;
    CSharedValue<int> ConnectionType;
    // major * 10000 + minor * 100 + build; 0 until known.
    CSharedValue<int> FirmwareVersion;
    CSharedValue<bool> FirmwareReminderShown;
    // The sensor's answer to "SYST:INFO?" as the channel list prepared it.
    wxString SystemInfo;
};

// A narrow text that a sensor or driver delivered, as a toolkit string: the C
// library's conversion, or byte by byte when the text is not valid in it.
wxString SensorTextToString(const char* text);
