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
// The drawable's background as the toolkit had it before the fills that are
// still on.
const char* const BEFORE_KEY = "hvmeva-own-colour-before";

guint LatestFill(GdkWindow* surface)
{
    return GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(surface), FILL_KEY));
}

struct SBackgroundBefore
{
    cairo_pattern_t* pattern;
};

void ForgetBackgroundBefore(gpointer data)
{
    auto* before = static_cast<SBackgroundBefore*>(data);
    if (before->pattern)
        cairo_pattern_destroy(before->pattern);
    delete before;
}

// The drawable gets its background back through GDK, which sends a colour
// only when it differs from the one it last set: ended behind its back, the
// fill of the next show would not reach the window system, and the window
// would show what lay beneath.
void PutBackgroundBack(GdkWindow* surface)
{
    auto* before = static_cast<SBackgroundBefore*>(g_object_get_data(G_OBJECT(surface), BEFORE_KEY));
    if (!before)
        return;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_set_background_pattern(surface, before->pattern);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_object_set_data(G_OBJECT(surface), BEFORE_KEY, nullptr);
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
                           PutBackgroundBack(surface);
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
    // Kept from before the first of the fills still on (a window hidden
    // before its frame keeps its fill for the next show).
    if (!g_object_get_data(G_OBJECT(surface), BEFORE_KEY))
    {
        cairo_pattern_t* pattern = gdk_window_get_background_pattern(surface);
        g_object_set_data_full(G_OBJECT(surface), BEFORE_KEY,
                               new SBackgroundBefore{pattern ? cairo_pattern_reference(pattern) : nullptr},
                               &ForgetBackgroundBefore);
    }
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
