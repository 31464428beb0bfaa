#include "SensorText.h"

wxString SensorTextToString(const char* text)
{
    if (!text)
        return wxString();
    wxString converted(text, wxConvLibc);
    if (converted.empty() && text[0] != '\0')
        converted = wxString::From8BitData(text);
    return converted;
}
