#include "SensorIdentification.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{
// Like atoi (leading blanks, optional sign, 0 without digits), but a number
// the sensor sends too large is held at a bound instead of overflowing.
long long ReadLeadingInteger(const wxString& token)
{
    const long value = std::strtol(token.ToAscii().data(), nullptr, 10);
    return std::clamp<long>(value, -1000000L, 1000000L);
}
} // namespace

int DriverSensorId(std::int32_t driverHandle)
{
    return driverHandle > 0 ? driverHandle : 0;
}

int VisaSensorId(std::uint32_t visaSession)
{
    // -2 down to -2147483647: sessions 2147483646 apart share an id, which
    // two open sessions never are in practice.
    constexpr std::uint32_t span = 0x7FFFFFFEu;
    return visaSession == 0 ? 0 : -2 - static_cast<int>(visaSession % span);
}

CSensorIdentification::CSensorIdentification()
{
    ResetIdentification(*this);
}

std::int32_t CSensorIdentification::GetDriverHandle() const
{
    return IsDriverConnection() ? static_cast<std::int32_t>(SensorHandle) : 0;
}

std::uint32_t CSensorIdentification::GetVisaSession() const
{
    return IsVisaConnection() ? SensorHandle : 0;
}

int CSensorIdentification::GetSensorId() const
{
    if (IsDriverConnection())
        return DriverSensorId(GetDriverHandle());
    return IsVisaConnection() ? VisaSensorId(GetVisaSession()) : 0;
}

void CSensorIdentification::ResetIdentification(CSensorIdentification& identification)
{
    std::memset(identification.ResourceName, 0, sizeof identification.ResourceName);
    std::memset(identification.SensorType, 0, sizeof identification.SensorType);
    std::memset(identification.SerialNumber, 0, sizeof identification.SerialNumber);
    std::memset(identification.ReservedText, 0, sizeof identification.ReservedText);
    identification.SensorHandle = 0;
    identification.ConnectionType = 0;
    identification.FirmwareVersion = 0;
    identification.FirmwareReminderShown = false;
    identification.SystemInfo.clear();
}

int CSensorIdentification::ParseOptions(const wxString& systemInfo)
{
    wxString text = systemInfo;
    text.Replace(wxT("\r"), wxT("\n"));
    text.Replace(wxT("\n\n"), wxT("\n"));
    text.Replace(wxT("\n\n"), wxT("\n"));

    static const wxString marker = wxT("SW Build");
    const size_t found = text.find(marker);
    if (found == wxString::npos)
        return FirmwareVersion;

    // Skip the marker and the one character (a colon or a blank) after it.
    wxString rest = text.Mid(found + marker.length() + 1);
    rest = rest.BeforeFirst(wxT('\n'));

    long long parts[3] = {0, 0, 0};
    for (int index = 0; index < 3; ++index)
    {
        const wxString token = index < 2 ? rest.BeforeFirst(wxT('.')) : rest;
        parts[index] = ReadLeadingInteger(token);
        if (rest.Find(wxT('.')) == wxNOT_FOUND)
            break;
        rest = rest.AfterFirst(wxT('.'));
    }
    const long long version = parts[0] * 10000 + parts[1] * 100 + parts[2];
    FirmwareVersion = static_cast<int>(std::clamp<long long>(version, INT_MIN, INT_MAX));
    return FirmwareVersion;
}

void CSensorIdentification::CopyText(char (&field)[SENSOR_IDENTIFICATION_TEXT_SIZE], const char* text)
{
    std::memset(field, 0, sizeof field);
    if (text)
        std::strncpy(field, text, sizeof field - 1);
}
