/*
 * Fetches a one-pixel image of the window from the X server and scales its red, green and blue
 * bits to 0..255. Each step that fails gives an invalid colour.
 */
#include "ScreenColour.h"

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace HvTest
{
wxColour ScreenColourAt(wxWindow* topLevel, const wxPoint& point)
{
    GtkWidget* widget = topLevel ? topLevel->GetHandle() : nullptr;
    GdkWindow* surface = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!surface || !GDK_IS_X11_WINDOW(surface))
        return wxColour();
    GdkDisplay* display = gdk_window_get_display(surface);
    // A window not viewable is no error of the test's.
    gdk_x11_display_error_trap_push(display);
    // Without the error trap around it, an X error from this request would by default end the test
    // process.
    XImage* image = XGetImage(GDK_WINDOW_XDISPLAY(surface), GDK_WINDOW_XID(surface), point.x, point.y, 1, 1,
                              AllPlanes, ZPixmap);
    gdk_x11_display_error_trap_pop_ignored(display);
    if (!image)
        return wxColour();
    const unsigned long pixel = XGetPixel(image, 0, 0);
    // Shifts mask and value down together until the mask's lowest bit is set, then scales: with
    // mask 0xF800 a full channel is 31, and 31 * 255 / 31 gives 255.
    const auto channel = [pixel](unsigned long mask)
    {
        unsigned long value = pixel & mask;
        while (mask && !(mask & 1))
        {
            mask >>= 1;
            value >>= 1;
        }
        return static_cast<unsigned char>(mask ? value * 255 / mask : 0);
    };
    const wxColour colour(channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask));
    XDestroyImage(image);
    return colour;
}
} // namespace HvTest
