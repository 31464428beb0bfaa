#include "BestSizeHold.h"

#include "SteadyBestSize.h"

#include <wx/textctrl.h>
#include <wx/window.h>

#include <algorithm>

void HoldBestSizes(wxWindow* window)
{
    if (!window)
        return;
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        child->InvalidateBestSize();
        const wxSize least = child->GetMinSize();
        const wxSize best = SteadyBestSize(child);
        // A field's best height counts its least height in.
        const bool field = dynamic_cast<wxTextCtrl*>(child) != nullptr;
        child->SetMinSize(wxSize(std::max(least.x, best.x), field ? -1 : std::max(least.y, best.y)));
    }
}
