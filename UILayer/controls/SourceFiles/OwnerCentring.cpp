#include "OwnerCentring.h"

#include <wx/display.h>
#include <wx/window.h>

#include <algorithm>

wxRect DisplayClientArea(const wxWindow* window)
{
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

void CentreOverOwner(wxWindow* dialog)
{
    if (!dialog)
        return;
    wxWindow* owner = dialog->GetParent();
    if (!owner)
    {
        dialog->Centre();
        return;
    }
    // The client area's origin as the display server has it.
    const wxRect over(owner->ClientToScreen(wxPoint(0, 0)), owner->GetClientSize());
    const wxSize size = dialog->GetSize();
    wxPoint at(over.x + (over.width - size.x) / 2, over.y + (over.height - size.y) / 2);
    const wxRect screen = DisplayClientArea(owner);
    at.x = std::max(screen.x, std::min(at.x, screen.GetRight() + 1 - size.x));
    at.y = std::max(screen.y, std::min(at.y, screen.GetBottom() + 1 - size.y));
    dialog->Move(at);
}
