/*
 * Draws a row of status icons across the top of a panel. The constructor prepares a picture for
 * each icon, SetStatusFlags chooses which ones are shown, and Draw scales them to the current
 * size.
 */
#include "TimeSlotStatusIcons.h"

#include "UIStatusIconSet.h"

#include <wx/dc.h>

namespace
{
struct SIconPlace
{
    const wxChar* Name;
    int XPercent;
    int ShowBit;
    int StatusCode;
};

// In member order; x in percent of the panel width, y always 1 %.
const SIconPlace PLACES[CTimeSlotStatusIcons::COUNT] = {
    {wxS("m_wgTrigger"), 52, 5, 11}, {wxS("m_wgSParam"), 84, 4, 5}, {wxS("m_wgError"), 60, 3, 8},
    {wxS("m_wgWarning"), 68, 2, 9},  {wxS("m_wgOffset"), 76, 1, 3}, {wxS("m_wgDutyCycle"), 92, 0, 0}};
} // namespace

CTimeSlotStatusIcons::CTimeSlotStatusIcons()
{
    for (int icon = 0; icon < COUNT; ++icon)
    {
        // Icons start out shown, until SetStatusFlags is called.
        m_shown[icon] = true;
        m_pictures[icon] = HvZOR::CUIStatusIconSet::DrawSourceImage(
            HvZOR::CUIStatusIconSet::SourceOfCode(PLACES[icon].StatusCode));
    }
}

void CTimeSlotStatusIcons::SetStatusFlags(int bits)
{
    // Each icon has its own bit: a value of 33 (bits 5 and 0) shows the first and last table
    // entries.
    for (int icon = 0; icon < COUNT; ++icon)
        m_shown[icon] = (bits >> PLACES[icon].ShowBit) & 1;
}

wxString CTimeSlotStatusIcons::GetName(int icon)
{
    return icon >= 0 && icon < COUNT ? wxString(PLACES[icon].Name) : wxString();
}

wxRect CTimeSlotStatusIcons::GetRect(int icon, const wxSize& panel)
{
    if (icon < 0 || icon >= COUNT)
        return wxRect();
    // On a panel of 400 by 200 the first icon gets x 208, y 2, width 32 and height 12.
    return wxRect(PLACES[icon].XPercent * panel.x / 100, panel.y / 100, 8 * panel.x / 100, 6 * panel.y / 100);
}

void CTimeSlotStatusIcons::Draw(wxDC& dc) const
{
    const wxSize size = dc.GetSize();
    for (int icon = 0; icon < COUNT; ++icon)
    {
        if (!m_shown[icon] || !m_pictures[icon].IsOk())
            continue;
        const wxRect rect = GetRect(icon, size);
        const int side = std::min(rect.width, rect.height);
        // Below 4 pixels an icon is skipped, which also avoids scaling to size 0.
        if (side < 4)
            continue;
        const wxBitmap bitmap(m_pictures[icon].Scale(side, side, wxIMAGE_QUALITY_HIGH));
        dc.DrawBitmap(bitmap, rect.x + (rect.width - side) / 2, rect.y, true);
    }
}
