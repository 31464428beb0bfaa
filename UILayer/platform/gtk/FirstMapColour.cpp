#include "FirstMapColour.h"

#include "AfterNextFrame.h"

#include <wx/toplevel.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace
{
// Which fill of a window's drawable is the latest: an end that waited for a
// frame the window never drew (hidden at once) must not undo a fill of a
// later show.
const char* const FILL_KEY = "hvmeva-own-colour-fill";

guint LatestFill(GdkWindow* surface)
{
    return GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(surface), FILL_KEY));
}

// Once the first frame is drawn, areas the window gets back (a dialog closed
// over it) keep what they showed until the toolkit draws them, as before:
// no flash of the colour.
gboolean OnFirstMap(GtkWidget* widget, GdkEvent*, gpointer data)
{
    // The server's word on the map of an earlier show can come after the
    // window was hidden and filled for its next show: that show's fill stays
    // until the window is mapped again.
    if (!gtk_widget_get_mapped(widget))
        return FALSE;
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&OnFirstMap), data);
    GdkWindow* surface = gtk_widget_get_window(widget);
    if (!surface)
        return FALSE;
    const guint fill = LatestFill(surface);
    // Held, should the window go meanwhile.
    g_object_ref(surface);
    AfterNextFrame(static_cast<wxTopLevelWindow*>(data),
                   [surface, fill]
                   {
                       if (!gdk_window_is_destroyed(surface) && LatestFill(surface) == fill)
                           XSetWindowBackgroundPixmap(GDK_WINDOW_XDISPLAY(surface), GDK_WINDOW_XID(surface), None);
                       g_object_unref(surface);
                   });
    return FALSE;
}
} // namespace

namespace
{
// Fills the window's drawable with the window's colour until its first frame.
void Fill(GtkWidget* widget, wxTopLevelWindow& window)
{
    GdkWindow* surface = gtk_widget_get_window(widget);
    if (!surface)
        return;
    const wxColour colour = window.GetBackgroundColour();
    const GdkRGBA fill{colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, 1.0};
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_set_background_rgba(surface, &fill);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_object_set_data(G_OBJECT(surface), FILL_KEY, GUINT_TO_POINTER(LatestFill(surface) + 1));
    // One wait for the map at a time.
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&OnFirstMap), &window);
    g_signal_connect(widget, "map-event", G_CALLBACK(&OnFirstMap), &window);
}

void OnRealize(GtkWidget* widget, gpointer data)
{
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&OnRealize), data);
    Fill(widget, *static_cast<wxTopLevelWindow*>(data));
}
} // namespace

void FillWithOwnColourUntilDrawn(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    if (!widget || window.IsShown() || !GDK_IS_X11_DISPLAY(gtk_widget_get_display(widget)))
        return;
    if (gtk_widget_get_realized(widget))
    {
        Fill(widget, window);
        return;
    }
    // Filled as the toolkit makes its drawable, in the show, before the map:
    // the toolkit's own order of the show stays.
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&OnRealize), &window);
    g_signal_connect(widget, "realize", G_CALLBACK(&OnRealize), &window);
}
