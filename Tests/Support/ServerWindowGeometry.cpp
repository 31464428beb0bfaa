/*
 * Answers questions about a window by asking the X server. NativeWindow turns the widget into a
 * display and an X id, OuterWindow climbs from there to the child of the root window, and the
 * rectangle and stacking queries work on that outer window. A widget without an X11 window gives
 * an empty pair, which each query turns into its own failure value: false, 0 or -1.
 */
#include "ServerWindowGeometry.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>

namespace HvTest
{
namespace
{
struct SNativeWindow
{
    Display* display = nullptr;
    Window window = 0;
};

// Both fields are set or neither is: each early return hands back the null display and window 0.
// The backend checks come before the X11 calls because GDK can also run on other backends, such as
// Wayland.
SNativeWindow NativeWindow(void* widget)
{
    SNativeWindow native;
    if (!widget)
        return native;
    GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(widget));
    if (!window || !GDK_IS_X11_WINDOW(window))
        return native;
    GdkDisplay* display = gdk_window_get_display(window);
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return native;
    native.display = gdk_x11_display_get_xdisplay(display);
    native.window = gdk_x11_window_get_xid(window);
    return native;
}
} // namespace

bool IsViewableOnServer(void* widget)
{
    const SNativeWindow native = NativeWindow(widget);
    if (!native.display || !native.window)
        return false;
    XWindowAttributes attributes;
    // IsViewable is stricter than mapped: a mapped window with an unmapped ancestor is
    // IsUnviewable and gives false.
    return XGetWindowAttributes(native.display, native.window, &attributes) &&
           attributes.map_state == IsViewable;
}

namespace
{
// The child of the root window that holds the window: a window manager's
// frame, or the window itself; 0 when the server does not know it.
Window OuterWindow(const SNativeWindow& native)
{
    if (!native.display || !native.window)
        return 0;
    Window outer = native.window;
    // Goes up one parent per turn. For a client inside a frame inside the root, the first turn
    // moves to the frame and the second returns it; without a window manager the first turn
    // returns the window itself.
    for (;;)
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(native.display, outer, &root, &parent, &children, &count))
            return 0;
        // Xlib allocates the child list on each call, so it is freed even though only the parent
        // is of use here.
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return outer;
        outer = parent;
    }
}
} // namespace

bool GetServerOuterRect(void* widget, SServerRect& rect)
{
    const SNativeWindow native = NativeWindow(widget);
    return GetServerOuterRect(native.display, native.window, rect);
}

unsigned long ServerOuterWindow(void* widget)
{
    return OuterWindow(NativeWindow(widget));
}

bool GetServerOuterRect(Display* display, unsigned long window, SServerRect& rect)
{
    const Window outer = OuterWindow(SNativeWindow{display, window});
    if (!outer)
        return false;
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (!XGetGeometry(display, outer, &root, &x, &y, &width, &height, &border, &depth))
        return false;
    // The position is relative to the parent, which for the outer window is the root, so these are
    // screen coordinates.
    rect.x = x;
    rect.y = y;
    // X leaves the border out of the size: a width of 100 with a border of 1 gives 102.
    rect.width = static_cast<int>(width + 2 * border);
    rect.height = static_cast<int>(height + 2 * border);
    return true;
}

int ServerStackingPosition(void* widget)
{
    const SNativeWindow native = NativeWindow(widget);
    const Window outer = OuterWindow(native);
    if (!outer)
        return -1;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree lists the children from the bottom of the stack to the top, so the index is the
    // stacking position.
    if (!XQueryTree(native.display, DefaultRootWindow(native.display), &root, &parent, &children, &count))
        return -1;
    int position = -1;
    for (unsigned int i = 0; i < count; ++i)
    {
        if (children[i] == outer)
            position = static_cast<int>(i);
    }
    if (children)
        XFree(children);
    return position;
}
} // namespace HvTest
