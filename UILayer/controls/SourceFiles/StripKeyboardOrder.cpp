#include "StripKeyboardOrder.h"

#include <wx/spinbutt.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

void PassKeyboardWalkToChildren(wxWindow* window)
{
    if (window)
        window->SetCanFocus(false);
}

void SetStripKeyboardOrder(wxWindow* strip)
{
    if (!strip)
        return;
    std::vector<wxWindow*> controls(strip->GetChildren().begin(), strip->GetChildren().end());
    // Rows from top to bottom, each from left to right; controls of one row
    // share their top line.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const wxWindow* first, const wxWindow* second)
                     {
                         const wxPoint a = first->GetPosition();
                         const wxPoint b = second->GetPosition();
                         return a.y != b.y ? a.y < b.y : a.x < b.x;
                     });
    wxWindow* previous = nullptr;
    for (wxWindow* control : controls)
    {
        if (dynamic_cast<wxSpinButton*>(control))
            control->DisableFocusFromKeyboard();
        // Moved in the order, the controls make the toolkit walk them in
        // this order rather than its own, which would stop at the spin
        // buttons.
        if (previous)
            control->MoveAfterInTabOrder(previous);
        previous = control;
    }
}
