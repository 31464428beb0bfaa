// The six status icons at the top right of the time-slot diagram, placed in
// percent of the panel: trigger, S-parameter, error, warning, offset, duty
// cycle. Pictures are the program's status pictures, drawn in code.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

class wxDC;

class CTimeSlotStatusIcons
{
public:
    static constexpr int COUNT = 6;
    enum EIcon
    {
        ICON_TRIGGER,
        ICON_SPARAM,
        ICON_ERROR,
        ICON_WARNING,
        ICON_OFFSET,
        ICON_DUTY_CYCLE
    };

    CTimeSlotStatusIcons();
    // Bit 5 trigger, 4 S-parameter, 3 error, 2 warning, 1 offset, 0 duty
    // cycle; bits 6 and up are ignored.
    void SetStatusFlags(int bits);
    bool IsShown(int icon) const { return icon >= 0 && icon < COUNT && m_shown[icon]; }
    static wxString GetName(int icon);
    // Pixel rectangle of an icon for a panel of that size.
    static wxRect GetRect(int icon, const wxSize& panel);
    void Draw(wxDC& dc) const;

private:
    bool m_shown[COUNT];
    wxImage m_pictures[COUNT];
};
