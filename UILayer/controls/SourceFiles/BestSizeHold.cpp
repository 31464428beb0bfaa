#include "BestSizeHold.h"

#include "DialogControls.h"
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

void HoldFieldHeights(wxWindow* window)
{
    for (wxWindow* control : DialogControls(window))
    {
        auto* field = dynamic_cast<wxTextCtrl*>(control);
        if (!field || field->IsMultiLine() || field->GetMinSize().y != wxDefaultCoord)
            continue;
        // In the theme's font, the height the toolkit measures before the
        // first layout, which the dialogs were laid out with; in a font of
        // its own that measure can fall short of the text (it counts the
        // text as sitting above the field's top), and GTK's own height for
        // the font counts.
        const bool ownFont = field->GetFont() != field->GetDefaultAttributes().font;
        const int height = ownFont ? MeasureSteadyBestSize(field).y : field->GetBestSize().y;
        field->SetMinSize(wxSize(field->GetMinSize().x, height));
    }
}
