#include "OnceShown.h"

#include <wx/window.h>

#include <memory>

void RunOnceShown(wxWindow* window, std::function<void()> work)
{
    if (!window)
        return;
    auto done = std::make_shared<bool>(false);
    window->Bind(wxEVT_IDLE, [window, work = std::move(work), done](wxIdleEvent& event) {
        event.Skip();
        if (*done || !window->IsShownOnScreen())
            return;
        *done = true;
        work();
    });
}

void ForgetBestSizes(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        child->InvalidateBestSize();
        ForgetBestSizes(child);
    }
}
