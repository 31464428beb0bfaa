// Who a sensor is and how it is reached. The device scans (driver and VISA)
// fill free-standing records and hand them to the channel list; a channel
// node derives from this record.
#pragma once

#include <wx/string.h>

#include <cstdint>

// Connection types.
constexpr int SENSOR_CONNECTION_DRIVER = 1;   // "USB (Legacy)", through the sensor-driver library
constexpr int SENSOR_CONNECTION_VISA_USB = 2; // "USB (VISA)"
constexpr int SENSOR_CONNECTION_VISA_LAN = 4; // "Network (VISA)"

constexpr int SENSOR_IDENTIFICATION_TEXT_SIZE = 128;

// SensorHandle holds either a driver sensor handle or a VISA session, and the
// two number ranges overlap (both libraries hand out small integers). The
// rule: the handle means a driver handle only when ConnectionType is
// SENSOR_CONNECTION_DRIVER, and a VISA session only when ConnectionType is
// SENSOR_CONNECTION_VISA_USB or SENSOR_CONNECTION_VISA_LAN. Code that calls
// the driver or VISA takes the handle through GetDriverHandle or
// GetVisaSession, which answer 0 (no sensor) for the other kind, so a VISA
// session never reaches the driver and a driver handle never reaches VISA.
//
// Where a sensor is named by a number alone (its entries in the message
// stores, the sensor notices to the windows), it goes by its sensor id,
// which keeps the two kinds apart: a driver sensor's id is its handle
// (above 0), a VISA sensor's a number below -1 made from its session; 0 is
// no sensor and -1 no sensor in particular.
int DriverSensorId(std::int32_t driverHandle);
int VisaSensorId(std::uint32_t visaSession);

class CSensorIdentification
{
public:
    CSensorIdentification();

    char ResourceName[SENSOR_IDENTIFICATION_TEXT_SIZE];
    char SensorType[SENSOR_IDENTIFICATION_TEXT_SIZE];
    char SerialNumber[SENSOR_IDENTIFICATION_TEXT_SIZE];
    char ReservedText[SENSOR_IDENTIFICATION_TEXT_SIZE]; // always empty
    std::uint32_t SensorHandle;
    int ConnectionType;
    int FirmwareVersion; // major * 10000 + minor * 100 + build
    bool FirmwareReminderShown;
    wxString SystemInfo;

    bool IsDriverConnection() const { return ConnectionType == SENSOR_CONNECTION_DRIVER; }
    bool IsVisaConnection() const
    {
        return ConnectionType == SENSOR_CONNECTION_VISA_USB || ConnectionType == SENSOR_CONNECTION_VISA_LAN;
    }
    // The handle as a driver sensor handle; 0 unless this is a driver sensor.
    std::int32_t GetDriverHandle() const;
    // The handle as a VISA session; 0 unless this is a VISA sensor.
    std::uint32_t GetVisaSession() const;
    // The sensor id of the driver handle or the VISA session; 0 without
    // either.
    int GetSensorId() const;

    // Clears the texts, the handle, the connection type, the firmware
    // version, the reminder flag and the system information.
    static void ResetIdentification(CSensorIdentification& identification);

    // Reads the firmware version from a system-information text ("SW Build"
    // followed by major.minor.build), stores and returns it; a text without
    // "SW Build" leaves the stored version as it is.
    int ParseOptions(const wxString& systemInfo);

    // Copies at most 127 bytes of the text and terminates it; the rest of the
    // field is cleared.
    static void CopyText(char (&field)[SENSOR_IDENTIFICATION_TEXT_SIZE], const char* text);
};
