#include "PaintAttributes.h"

#include <wx/window.h>

void KeepPaintAttributes(wxWindow* window)
{
    if (!window)
        return;
    window->SetOwnFont(window->GetFont());
    window->SetOwnForegroundColour(window->GetForegroundColour());
    window->SetOwnBackgroundColour(window->GetBackgroundColour());
}
