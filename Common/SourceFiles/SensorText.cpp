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

bool StringToSensorText(const wxString& text, std::string& narrow)
{
    narrow.clear();
    if (text.empty())
        return true;
    // The two forms SensorTextToString reads: the C library's, then bytes.
    std::string candidates[2];
    const wxScopedCharBuffer converted = text.mb_str(wxConvLibc);
    if (converted.data() && converted.length() > 0)
        candidates[0].assign(converted.data(), converted.length());
    const wxScopedCharBuffer bytes = text.To8BitData();
    if (bytes.data() && bytes.length() > 0)
        candidates[1].assign(bytes.data(), bytes.length());
    for (std::string& candidate : candidates)
    {
        // An embedded zero or a lossy conversion would name another channel.
        if (candidate.empty() || candidate.find('\0') != std::string::npos)
            continue;
        if (SensorTextToString(candidate.c_str()) == text)
        {
            narrow = std::move(candidate);
            return true;
        }
    }
    return false;
}
