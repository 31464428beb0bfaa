// The event type of zeroing requests and their outcome. The zeroing dialog
// builds a command event of this type (event object: the dialog, integer:
// the sensor handle) and passes it with the zeroing command; for a VISA
// sensor a copy of it comes back to the dialog once zeroing has ended.
#pragma once

#include <wx/event.h>

wxDECLARE_EVENT(EVT_SENSOR_ZEROING, wxCommandEvent);

// Code of the sensor-error store entry that tells that a VISA zeroing failed
// (sensor id: the VISA session).
constexpr int SENSOR_MESSAGE_ZEROING_FAILED = static_cast<int>(0xD0000004u);
