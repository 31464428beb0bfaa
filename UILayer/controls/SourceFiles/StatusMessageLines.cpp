#include "StatusMessageLines.h"

#include "MessageStore.h"

#include <wx/tokenzr.h>
#include <wx/window.h>

namespace HvZOR
{
CFormatMessageCtrl::TextRunArray MakeStatusMessageLines(const CChannelStatusMessage& status)
{
    CFormatMessageCtrl::TextRunArray lines;
    for (long code : status.m_codes)
    {
        const SMessageInfo info = GetMainFrameMessageInfo(static_cast<int>(code), status.m_sensorId);
        if (info.m_code == -1)
            continue;
        lines.Add(wxString::Format(wxS("%x "), static_cast<unsigned>(code)) + info.m_title, info.m_text);
    }
    if (lines.GetCount() > 0 || status.m_text.empty())
        return lines;
    for (const wxString& line : wxStringTokenize(status.m_text, wxS("\n"), wxTOKEN_STRTOK))
        lines.Add(line, wxString());
    return lines;
}
} // namespace HvZOR

int BuildStatusMessageLines(const HvZOR::CChannelStatusMessage& status, const wxPoint& point, wxWindow* owner)
{
    const HvZOR::CFormatMessageCtrl::TextRunArray lines = HvZOR::MakeStatusMessageLines(status);
    if (lines.GetCount() == 0 || !owner)
        return 1;
    // The popup destroys itself when its time is up.
    auto* popup = new HvZOR::CPopupMessage(owner);
    popup->SetMessage(lines);
    popup->PlaceAt(owner->ClientToScreen(point));
    popup->Popup(HvZOR::STATUS_POPUP_TIME);
    return 1;
}
