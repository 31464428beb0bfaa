/*
 * Finds the X window behind one of this process's toolkit windows, waits until it is viewable,
 * then focuses it through a separate X connection and waits again until the toolkit reports the
 * window active.
 */
#include "WindowKeyboard.h"

#include "GuiEvents.h"
#include "X11Windows.h"

#include <wx/toplevel.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace HvTest
{
unsigned long ViewableXWindow(const wxWindow& top)
{
    GtkWidget* widget = top.GetHandle();
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window || !GDK_IS_X11_WINDOW(window) || !gdk_window_is_viewable(window))
        return 0;
    return GDK_WINDOW_XID(window);
}

bool GiveKeyboardToWindow(wxTopLevelWindow& top)
{
    unsigned long window = 0;
    if (!WaitUntil([&] { return (window = ViewableXWindow(top)) != 0; }))
        return false;
    CX11Windows display;
    display.Focus(window);
    return WaitUntil([&top] { return top.IsActive(); });
}
} // namespace HvTest
