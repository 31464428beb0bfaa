#include "DialogControls.h"

#include <wx/window.h>

std::vector<wxWindow*> DialogControls(const wxWindow* dialog)
{
    std::vector<wxWindow*> controls;
    if (!dialog)
        return controls;
    std::vector<wxWindow*> pending(dialog->GetChildren().rbegin(), dialog->GetChildren().rend());
    while (!pending.empty())
    {
        wxWindow* window = pending.back();
        pending.pop_back();
        if (window->IsTopLevel())
            continue;
        controls.push_back(window);
        pending.insert(pending.end(), window->GetChildren().rbegin(), window->GetChildren().rend());
    }
    return controls;
}
