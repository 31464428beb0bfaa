// Narrow texts that a sensor or the driver delivered, as toolkit strings.
#pragma once

#include <wx/string.h>

// The C library's conversion, or byte by byte when the text is not valid in
// it (a sensor text is never dropped for its encoding); null gives "".
wxString SensorTextToString(const char* text);
