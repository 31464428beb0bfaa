/*
 * Searches and acts on the display's window tree over an X connection of its own. FindWindow walks
 * down from the root and matches windows by process id and title, and WaitForWindow repeats that
 * walk. IsStackedAbove climbs from two windows to their outermost ones and compares their places
 * among the root's children. Windows of other processes may vanish at any moment, so these walks
 * and Focus put a silent error handler in place and restore the former one after an XSync.
 */
#include "X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace HvTest
{
namespace
{
// The process id a toolkit window carries in _NET_WM_PID, or -1.
long WindowPid(Display* display, Window window)
{
    // With True the atom is looked up but not created: None means no client has ever named it, so
    // no window can carry the property.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return -1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Xlib hands back format 32 items as longs, even where a long has 64 bits, so the value is
    // read as an unsigned long. The pid stays -1 unless exactly one such item came.
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// Prefers the UTF-8 title and falls back to the older WM_NAME when that is missing or empty. The
// length of 1024 counts 32-bit units, so at most 4096 bytes are read.
std::string WindowTitle(Display* display, Window window)
{
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", True);
    const Atom utf8Atom = XInternAtom(display, "UTF8_STRING", True);
    std::string title;
    if (nameAtom != None && utf8Atom != None)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, nameAtom, 0, 1024, False, utf8Atom, &type, &format, &count,
                               &after, &data) == Success &&
            data && format == 8)
            title.assign(reinterpret_cast<char*>(data), count);
        if (data)
            XFree(data);
    }
    if (title.empty())
    {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name)
        {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// Ignores errors of windows that vanish while they are looked at.
int IgnoreErrors(Display*, XErrorEvent*)
{
    // Xlib's default handler would end the process on such an error. Xlib ignores the value
    // returned here; the failed call reports by its own result.
    return 0;
}
} // namespace

CX11Windows::CX11Windows()
{
    // A null name means the display named by DISPLAY. On failure the pointer stays null, which the
    // methods below check before they use it.
    m_display = XOpenDisplay(nullptr);
}

CX11Windows::~CX11Windows()
{
    if (m_display)
        XCloseDisplay(m_display);
}

namespace
{
// The viewable window of the process with the title among the window's
// children; a window manager puts each top-level window into a frame of its
// own, so the search goes a few levels down.
unsigned long FindChildWindow(Display* display, Window window, pid_t pid, const std::string& title, int depth)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    unsigned long found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count && found == 0; ++i)
        {
            // A window that is not viewable has no viewable descendants, so its whole branch can
            // be skipped.
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            if (WindowPid(display, children[i]) == pid && WindowTitle(display, children[i]) == title)
                found = children[i];
            else if (depth > 1)
                found = FindChildWindow(display, children[i], pid, title, depth - 1);
        }
    }
    if (children)
        XFree(children);
    return found;
}
} // namespace

unsigned long CX11Windows::FindWindow(pid_t pid, const std::string& title) const
{
    if (!m_display)
        return 0;
    XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
    const unsigned long found = FindChildWindow(m_display, DefaultRootWindow(m_display), pid, title, 3);
    XSync(m_display, False);
    XSetErrorHandler(previous);
    return found;
}

unsigned long CX11Windows::WaitForWindow(pid_t pid, const std::string& title,
                                         std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        // The search comes before the deadline check, so even a zero timeout looks once.
        if (const unsigned long window = FindWindow(pid, title))
            return window;
        if (std::chrono::steady_clock::now() >= deadline)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

namespace
{
// The child of the root window that holds the window (itself, or a window
// manager's frame), or 0.
Window OutermostWindow(Display* display, Window window)
{
    for (;;)
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        // For a client inside a frame, the first round moves up to the frame; the second finds the
        // root as its parent and returns the frame. The root itself has parent 0.
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}
} // namespace

bool CX11Windows::IsStackedAbove(unsigned long upper, unsigned long lower) const
{
    if (!m_display)
        return false;
    XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
    const Window upperOuter = OutermostWindow(m_display, upper);
    const Window lowerOuter = OutermostWindow(m_display, lower);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    int upperAt = -1;
    int lowerAt = -1;
    // The root's children come bottom first.
    if (upperOuter && lowerOuter &&
        XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            if (children[i] == upperOuter)
                upperAt = static_cast<int>(i);
            if (children[i] == lowerOuter)
                lowerAt = static_cast<int>(i);
        }
    }
    if (children)
        XFree(children);
    XSync(m_display, False);
    XSetErrorHandler(previous);
    // With root children {A, B, C}, upper in C and lower in A give 2 > 0, so true. A window not
    // found stays at -1, and two windows sharing one outermost window get equal places; both give
    // false.
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

void CX11Windows::RequestClose(unsigned long window) const
{
    if (!m_display)
        return;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. Nothing is awaited: the flush only sends the request out, and the window may still
    // be open on return.
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XFlush(m_display);
}

void CX11Windows::Focus(unsigned long window) const
{
    if (!m_display)
        return;
    XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
    XRaiseWindow(m_display, window);
    XSetInputFocus(m_display, window, RevertToPointerRoot, CurrentTime);
    // Raising and focusing return no reply, so their errors arrive later, such as the one for
    // focusing a window that is not viewable. The sync collects them while the silent handler is
    // still in place.
    XSync(m_display, False);
    XSetErrorHandler(previous);
}
} // namespace HvTest
