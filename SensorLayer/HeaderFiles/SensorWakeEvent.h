// The wake of a data channel's acquisition (EVT_SENSOR_WAKE): a command event
// the channel manager handles on the GUI thread. The integer is the sensor
// handle, the text the channel name, the extra long the bits below. A driver
// sensor's wake is the completion event of a command and comes back once the
// sensor has taken that command.
#pragma once

#include <wx/event.h>

wxDECLARE_EVENT(EVT_SENSOR_WAKE, wxCommandEvent);

// The sensor is a VISA session (not a driver handle of the same number).
constexpr long WAKE_OF_VISA_SENSOR = 1;
// The wake ends a result hold; its id is the hold.
constexpr long WAKE_OF_RESULT_HOLD = 2;
// The wake ends the stop a channel start sends first; its id is the start's
// number (never 0), which the start's acquisition thread was given.
constexpr long WAKE_OF_START = 4;

inline void MarkStartWake(wxCommandEvent& wake, int startNumber)
{
    wake.SetId(startNumber);
    wake.SetExtraLong(wake.GetExtraLong() | WAKE_OF_START);
}

// The start number a command's completion event carries; 0 for any other
// event.
inline int StartNumberOfWake(const wxEvent& completion)
{
    if (completion.GetEventType() != EVT_SENSOR_WAKE)
        return 0;
    const auto* wake = dynamic_cast<const wxCommandEvent*>(&completion);
    return wake && (wake->GetExtraLong() & WAKE_OF_START) != 0 ? wake->GetId() : 0;
}
