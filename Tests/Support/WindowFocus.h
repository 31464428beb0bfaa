// The keyboard focus within one top-level window. The tests share one
// display, so the active window (and with it the toolkit's FindFocus) may
// belong to another test: GTK's focus widget of the window is asked
// instead.
#pragma once

#include <wx/window.h>

#include <gtk/gtk.h>

namespace HvTest
{
// True when the control is the focused control of its top-level window.
inline bool HasFocusWithin(wxWindow* topLevel, wxWindow* control)
{
    return topLevel && control && topLevel->GetHandle() && GTK_IS_WINDOW(topLevel->GetHandle()) &&
           gtk_window_get_focus(GTK_WINDOW(topLevel->GetHandle())) == control->GetHandle();
}
} // namespace HvTest
