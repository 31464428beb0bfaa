#include "LeastLayout.h"

#include <wx/sizer.h>
#include <wx/window.h>

#include <algorithm>

bool LayOutSizerAtLeast(wxWindow& window, const wxSize& least)
{
    wxSizer* sizer = window.GetSizer();
    if (!sizer)
        return false;
    const wxSize client = window.GetClientSize();
    sizer->SetDimension(wxPoint(0, 0), wxSize(std::max(client.x, least.x), std::max(client.y, least.y)));
    return true;
}

void KeepSizerLeastLayout(wxWindow* panel)
{
    if (!panel)
        return;
    // Instead of the toolkit's own layout on a new size.
    panel->Bind(wxEVT_SIZE, [panel](wxSizeEvent&) {
        if (wxSizer* sizer = panel->GetSizer())
            LayOutSizerAtLeast(*panel, sizer->GetMinSize());
    });
}
