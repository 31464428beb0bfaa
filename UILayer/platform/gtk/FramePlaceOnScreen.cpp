/*
 * Gives a shown window's outer corner, frame included, as GDK reports it, and the toolkit's own
 * position otherwise.
 */
#include "FramePlaceOnScreen.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

wxPoint GetFramePlaceOnScreen(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    GdkWindow* serverWindow = widget ? gtk_widget_get_window(widget) : nullptr;
    if (serverWindow && window.IsShown())
    {
        GdkRectangle frame{};
        gdk_window_get_frame_extents(serverWindow, &frame);
        // An empty rectangle falls through to the toolkit's position.
        if (frame.width > 0 && frame.height > 0)
            return wxPoint(frame.x, frame.y);
    }
    return window.GetPosition();
}
