// The keyboard focus within one top-level window. The tests share one
// display, so the active window (and with it the toolkit's FindFocus) may
// belong to another test: GTK's focus widget of the window is asked
// instead (looked up in the loaded toolkit, whose headers the tests do not
// include).
#pragma once

#include <wx/window.h>

#include <dlfcn.h>

namespace HvTest
{
// True when the control is the focused control of its top-level window.
inline bool HasFocusWithin(wxWindow* topLevel, wxWindow* control)
{
    using GetFocus = void* (*)(void*);
    static const auto getFocus = reinterpret_cast<GetFocus>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    return getFocus && topLevel && control && getFocus(topLevel->GetHandle()) == control->GetHandle();
}
} // namespace HvTest
