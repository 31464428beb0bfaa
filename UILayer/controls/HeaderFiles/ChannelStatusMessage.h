// The messages behind one status of a channel: codes of entries in the main
// window's message stores, an extra text of its own, and the sensor they
// concern. The channel description bar keeps one per status icon; status
// popups are built from it.
#pragma once

#include <wx/dynarray.h>
#include <wx/string.h>

namespace HvZOR
{
class CChannelStatusMessage
{
public:
    CChannelStatusMessage() = default;
    CChannelStatusMessage(const wxArrayLong& codes, const wxString& text, int sensorId)
        : m_codes(codes), m_text(text), m_sensorId(sensorId)
    {
    }

    // Neither codes nor text.
    bool IsEmpty() const { return m_codes.empty() && m_text.empty(); }

    wxArrayLong m_codes;
    // Shown line by line when none of the codes is stored.
    wxString m_text;
    int m_sensorId = -1;
};
} // namespace HvZOR
