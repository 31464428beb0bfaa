// The event type of zeroing requests and their outcome. The zeroing dialog
// builds a command event of this type (event object: the dialog, integer:
// the sensor handle) and passes it with the zeroing command; for a VISA
// sensor a copy of it comes back to the dialog once zeroing has ended.
#pragma once

#include <wx/event.h>

wxDECLARE_EVENT(EVT_SENSOR_ZEROING, wxCommandEvent);

// The outcome travels with the answer, in its extra long: the driver's
// command path marks it failed when the sensor reported a failed zeroing for
// the command, or the command was not sent or not accepted in time; the VISA
// zeroing thread when the sensor's error queue tells of a failed
// calibration. An unmarked answer means the zeroing succeeded.
constexpr long SENSOR_ZEROING_OUTCOME_FAILED = 1;

inline void MarkZeroingFailed(wxEvent& answer)
{
    if (auto* command = dynamic_cast<wxCommandEvent*>(&answer))
        command->SetExtraLong(SENSOR_ZEROING_OUTCOME_FAILED);
}

inline bool IsZeroingMarkedFailed(const wxEvent& answer)
{
    const auto* command = dynamic_cast<const wxCommandEvent*>(&answer);
    return command != nullptr && command->GetExtraLong() == SENSOR_ZEROING_OUTCOME_FAILED;
}

// Code of the sensor-error store entry that tells that a zeroing failed (the
// driver reports it as an error; sensor id: the driver handle or the VISA
// session).
constexpr int SENSOR_MESSAGE_ZEROING_FAILED = static_cast<int>(0xD0000004u);
