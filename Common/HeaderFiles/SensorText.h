// Narrow texts that a sensor or the driver delivered, as toolkit strings.
#pragma once

#include <wx/string.h>

#include <string>

// The C library's conversion, or byte by byte when the text is not valid in
// it (a sensor text is never dropped for its encoding); null gives "".
wxString SensorTextToString(const char* text);

// The narrow text whose SensorTextToString is exactly the given text (the
// form in which channel names reach the channel manager); false, with the
// output emptied, when there is none.
bool StringToSensorText(const wxString& text, std::string& narrow);
