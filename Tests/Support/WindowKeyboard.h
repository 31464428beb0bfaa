// A top-level window of the test process on the X display, found by its own
// X window rather than by its title (a box may carry the title of the main
// window it opens over): the display's keyboard given to it as a user's
// click would give it, and its place in the stacking order.
#pragma once

#include "GuiEvents.h"
#include "X11Windows.h"

#include <wx/toplevel.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace HvTest
{
// The window's X window once it is on screen, else 0.
inline unsigned long ViewableXWindow(const wxWindow& top)
{
    GtkWidget* widget = top.GetHandle();
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window || !GDK_IS_X11_WINDOW(window) || !gdk_window_is_viewable(window))
        return 0;
    return GDK_WINDOW_XID(window);
}

// Gives the window the display's keyboard focus; true once the toolkit has
// it active.
inline bool GiveKeyboardToWindow(wxTopLevelWindow& top)
{
    unsigned long window = 0;
    if (!WaitUntil([&] { return (window = ViewableXWindow(top)) != 0; }))
        return false;
    CX11Windows display;
    display.Focus(window);
    return WaitUntil([&top] { return top.IsActive(); });
}
} // namespace HvTest
