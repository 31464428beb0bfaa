// The firmware each sensor family should have at least, and the line that
// the firmware reminder shows for a sensor that has less.
#pragma once

#include <wx/string.h>

class CChannelNode;
class CSensorIdentification;

// Minimum firmware version (major * 10000 + minor * 100 + patch) for a
// sensor type text.
int GetMinimumFirmwareVersion(const char* sensorType);
// "V<major>.<minor>.<patch>".
wxString FormatFirmwareVersion(int version);
// "<type> S/N <serial>requires at least firmware V<minimum>".
wxString MakeFirmwareReminderLine(const CSensorIdentification& sensor, int minimum);
// Whether the node's sensor is present and open, has older firmware than
// the minimum of its type and has not been reminded of yet.
bool NeedsFirmwareReminder(const CChannelNode& node);
