// The sensors a device merge could not take, by resource, with the message
// the user was given: a later merge tells of a sensor again only when the
// reason changed or the sensor was taken meanwhile.
#pragma once

#include <wx/string.h>

#include <map>

struct SSensorRefusal
{
    wxString Message;
    // A sensor of the driver (else a configured VISA sensor).
    bool Driver = false;
};

using SensorRefusals = std::map<wxString, SSensorRefusal>;
