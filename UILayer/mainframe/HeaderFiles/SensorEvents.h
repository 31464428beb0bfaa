// The events by which the sensors' reports reach the main window's GUI
// thread: command events of event types of the program's own. The driver's
// errors and states carry the sensor handle as the event's integer, the
// error code or the state as its extra long; the VISA sensors' reports carry
// the sensor id (SensorIdentification.h) and a flag.
#pragma once

#include "MainFrameIds.h"

#include <wx/event.h>

extern const wxEventTypeTag<wxCommandEvent> EVT_SENSOR_STATE; // NOTIFY_SENSOR_STATE
extern const wxEventTypeTag<wxCommandEvent> EVT_SENSOR_ERROR; // NOTIFY_SENSOR_ERROR
// A VISA sensor stopped answering (extra long 0) or answers again (1).
wxDECLARE_EVENT(EVT_SENSOR_ANSWERING, wxCommandEvent);
// A VISA sensor's trace cannot be read (extra long 0) or is read again (1).
wxDECLARE_EVENT(EVT_SENSOR_DATA_READABLE, wxCommandEvent);

// Driver error codes that are never shown.
bool IsIgnoredSensorError(uint32_t errorCode);
// Codes stored in the sensor-error store: 0x400 to 0xE0000000.
bool IsStoredSensorError(uint32_t errorCode);
