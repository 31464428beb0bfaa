#include "OwnerCentring.h"

#include <wx/display.h>
#include <wx/window.h>

#include <algorithm>

wxRect DisplayClientArea(const wxWindow* window)
{
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

namespace
{
// The start of a span of `size` centred on `over` and moved by `offset`,
// kept within the screen's span.
int KeptWithin(int overStart, int overSize, int size, int offset, int screenStart, int screenSize)
{
    const int wanted = overStart + (overSize - size) / 2 + offset;
    return std::max(screenStart, std::min(wanted, screenStart + screenSize - size));
}
} // namespace

wxPoint PlaceOverOwner(const wxWindow* dialog, const wxPoint& offset)
{
    const wxWindow* owner = dialog->GetParent();
    const wxRect screen = DisplayClientArea(owner ? owner : dialog);
    // The client area's origin as the display server has it.
    const wxRect over = owner ? wxRect(owner->ClientToScreen(wxPoint(0, 0)), owner->GetClientSize()) : screen;
    const wxSize size = dialog->GetSize();
    return wxPoint(KeptWithin(over.x, over.width, size.x, offset.x, screen.x, screen.width),
                   KeptWithin(over.y, over.height, size.y, offset.y, screen.y, screen.height));
}

void CentreOverOwner(wxWindow* dialog)
{
    if (dialog)
        dialog->Move(PlaceOverOwner(dialog));
}
