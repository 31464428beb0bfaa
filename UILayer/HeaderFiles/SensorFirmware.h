// The lowest firmware version each sensor type should run, and the line the
// firmware reminder shows for a sensor below it. Versions are numbers:
// major * 10000 + minor * 100 + patch.
#pragma once

#include <wx/string.h>

// By the sensor type text: the listed family prefixes need V15.12.0, types
// containing "KYL-Q7" V1.31.4, all others V4.13.0.
int MinimumFirmwareVersion(const char* sensorType);

// "<type> S/N <serial>requires at least firmware V<major>.<minor>.<patch>"
wxString FirmwareReminderLine(const char* sensorType, const char* serialNumber, int minimumVersion);
