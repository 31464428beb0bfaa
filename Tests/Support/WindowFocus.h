// The keyboard focus within one top-level window. The tests share one
// display, so the active window (and with it the toolkit's FindFocus) may
// belong to another test: GTK's focus widget of the window is asked
// instead.
#pragma once

#include "GtkEntryPoints.h"

#include <wx/window.h>

namespace HvTest
{
// True when the control is the focused control of its top-level window.
inline bool HasFocusWithin(wxWindow* topLevel, wxWindow* control)
{
    const auto getFocus = GtkEntryPoints().WindowGetFocus;
    return getFocus && topLevel && control && getFocus(topLevel->GetHandle()) == control->GetHandle();
}
} // namespace HvTest
