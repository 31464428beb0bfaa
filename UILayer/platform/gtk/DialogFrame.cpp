#include "DialogFrame.h"

#include "FrameAnswerGate.h"
#include "ToolkitInternals.h"

#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>
#include <vector>

namespace
{
using SFrame = wxTopLevelWindowGTK::DecorSize;
// A kind of frame: the decorations and the functions (resizable or not
// among them) the toolkit asks of the window manager.
using SFrameKind = std::pair<int, int>;

// How long the window manager may take to answer; one that does not is
// asked again only after a pause (CFrameAnswerGate).
constexpr std::chrono::milliseconds ANSWER_WAIT{250};
// The window manager's hints as the Motif window manager defined them, which
// the others read too: which functions and decorations a window wants. The
// toolkit's flags have the same values.
constexpr unsigned long MWM_HINTS_FUNCTIONS = 1;
constexpr unsigned long MWM_HINTS_DECORATIONS = 2;
constexpr int FUNCTION_RESIZE = 2;

struct SKnownFrames
{
    std::map<SFrameKind, SFrame> frames;
    CFrameAnswerGate gate;
};

// The time the gate goes by; the tests move it on (declared for them in
// Tests/Support/DialogFrameClock.h).
CFrameAnswerGate::Clock::time_point (*g_askClock)() = &CFrameAnswerGate::Clock::now;

SKnownFrames& KnownFrames()
{
    static SKnownFrames known;
    return known;
}

SFrameKind KindOf(const wxTopLevelWindow& dialog)
{
    return {dialog.m_gdkDecor, dialog.m_gdkFunc};
}

bool HasFrame(const SFrame& frame)
{
    return frame.left > 0 || frame.right > 0 || frame.top > 0 || frame.bottom > 0;
}

// Set while an X request of a private connection may fail (a window that
// is gone): the error is noted, not fatal.
bool g_requestFailed = false;

int NoteRequestError(Display*, XErrorEvent*)
{
    g_requestFailed = true;
    return 0;
}

// The 32-bit items of a window's property of that type, as the X library
// hands them (one long each); none when the window has no such property or
// it cannot be read.
std::vector<unsigned long> ReadItems32(Display* display, Window window, Atom property, Atom type,
                                       long maxItems)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, property, 0, maxItems, False, type, &actualType, &format, &count,
                           &after, &data) != Success ||
        !data)
        return items;
    if (actualType == type && format == 32)
    {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    XFree(data);
    return items;
}

// The window a window's _NET_SUPPORTING_WM_CHECK names; None when it names
// none, or is not readable.
Window SupportingWindowOf(Display* display, Window window, Atom check)
{
    const std::vector<unsigned long> named = ReadItems32(display, window, check, XA_WINDOW, 1);
    return named.size() == 1 ? static_cast<Window>(named[0]) : None;
}

// Whether a window manager runs on the display: the root's
// _NET_SUPPORTING_WM_CHECK names a window that is there and names itself the
// same way. A manager that ended leaves its root properties behind, but its
// window goes with it.
bool WindowManagerIsLive(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window named = SupportingWindowOf(display, DefaultRootWindow(display), check);
    if (named == None)
        return false;
    XSync(display, False);
    g_requestFailed = false;
    const XErrorHandler before = XSetErrorHandler(&NoteRequestError);
    const Window own = SupportingWindowOf(display, named, check);
    XSync(display, False);
    XSetErrorHandler(before);
    return !g_requestFailed && own == named;
}

// Whether the window manager running on the display tells frame sizes on
// request.
bool AnswersFrameRequests(Display* display)
{
    if (!WindowManagerIsLive(display))
        return false;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const std::vector<unsigned long> atoms =
        ReadItems32(display, DefaultRootWindow(display), supported, XA_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), request) != atoms.end();
}

// The frame as the window manager tells it, in the display's pixels;
// `scale`: the display's pixels to one of the toolkit's.
bool ReadFrame(Display* display, Window window, Atom extents, int scale, SFrame& frame)
{
    const std::vector<unsigned long> values = ReadItems32(display, window, extents, XA_CARDINAL, 4);
    if (values.size() != 4)
        return false;
    frame.left = static_cast<int>(values[0]) / scale;
    frame.right = static_cast<int>(values[1]) / scale;
    frame.top = static_cast<int>(values[2]) / scale;
    frame.bottom = static_cast<int>(values[3]) / scale;
    return true;
}

// Waits for the window's frame size to be set; false when the wait is over
// first.
bool AwaitFrame(Display* display, Window window, Atom extents, int scale, SFrame& frame)
{
    const auto deadline = std::chrono::steady_clock::now() + ANSWER_WAIT;
    for (;;)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.window == window &&
                event.xproperty.atom == extents && event.xproperty.state == PropertyNewValue)
                return ReadFrame(display, window, extents, scale, frame);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()) + 1);
    }
}

// Asks the window manager what frame it puts around a dialog of this kind
// and size (or around such a window maximised, which may lose its borders):
// a window of the dialog's kind that is never shown stands in for it, so
// nothing of the dialog's own window changes. False where no manager
// answered (none live, none on an X11 display, or not in time).
bool AskWindowManager(const wxTopLevelWindow& dialog, SFrame& frame, bool maximized = false)
{
    const wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type != wxDisplayX11 || !info.dpy)
        return false;
    // A connection of its own: the toolkit's events stay where they are.
    Display* display = XOpenDisplay(XDisplayString(static_cast<Display*>(info.dpy)));
    if (!display)
        return false;
    bool answered = false;
    if (AnswersFrameRequests(display))
    {
        // The display's pixels to one of the toolkit's (a scaled screen).
        const int scale = std::max(1, static_cast<int>(dialog.GetContentScaleFactor()));
        const wxSize client = dialog.GetClientSize() * scale;
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        const Window root = DefaultRootWindow(display);
        const Window standIn =
            XCreateWindow(display, root, 0, 0, std::max(1, client.x), std::max(1, client.y), 0,
                          CopyFromParent, InputOutput, CopyFromParent, CWEventMask, &attributes);
        const Atom windowType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
        Atom dialogType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        XChangeProperty(display, standIn, windowType, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&dialogType), 1);
        if (maximized)
        {
            Atom states[2] = {XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                              XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
            XChangeProperty(display, standIn, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<unsigned char*>(states), 2);
        }
        const Atom motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
        long hints[5] = {static_cast<long>(MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS), dialog.m_gdkFunc,
                         dialog.m_gdkDecor, 0, 0};
        XChangeProperty(display, standIn, motifHints, motifHints, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(hints), 5);
        if (!(dialog.m_gdkFunc & FUNCTION_RESIZE))
        {
            // As the toolkit marks a window of a fixed size.
            XSizeHints size{};
            size.flags = PMinSize | PMaxSize;
            size.min_width = size.max_width = client.x;
            size.min_height = size.max_height = client.y;
            XSetWMNormalHints(display, standIn, &size);
        }
        const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = standIn;
        request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
        request.xclient.format = 32;
        XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
        XFlush(display);
        answered = AwaitFrame(display, standIn, extents, scale, frame);
        XDestroyWindow(display, standIn);
    }
    XCloseDisplay(display);
    return answered;
}
} // namespace

void TakeFrameBeforeShow(wxTopLevelWindow& dialog)
{
    if (dialog.IsShown())
        return;
    SKnownFrames& known = KnownFrames();
    const SFrameKind kind = KindOf(dialog);
    auto found = known.frames.find(kind);
    if (found == known.frames.end())
    {
        SFrame frame;
        if (!known.gate.MayAsk(g_askClock()))
            return;
        if (!AskWindowManager(dialog, frame))
        {
            // No window manager that tells its frames (or none at all): the
            // toolkit's own count stands, and the manager is left alone for
            // a while.
            known.gate.Failed(g_askClock());
            return;
        }
        known.gate.Answered();
        found = known.frames.emplace(kind, frame).first;
    }
    // The toolkit keeps the client size and sizes the whole window anew.
    dialog.GTKUpdateDecorSize(found->second);
}

void TakeMaximizedSizeBeforeShow(wxTopLevelWindow& window)
{
    if (window.IsShown())
        return;
    SKnownFrames& known = KnownFrames();
    SFrame frame;
    if (!known.gate.MayAsk(g_askClock()))
        return;
    if (!AskWindowManager(window, frame, true))
    {
        known.gate.Failed(g_askClock());
        return;
    }
    known.gate.Answered();
    const wxRect outer(window.GetPosition(), window.GetSize());
    const int index = wxDisplay::GetFromPoint(outer.GetPosition() + outer.GetSize() / 2);
    const wxRect area = wxDisplay(index != wxNOT_FOUND ? static_cast<unsigned>(index) : 0u).GetClientArea();
    const wxSize client(area.width - frame.left - frame.right, area.height - frame.top - frame.bottom);
    if (client.x < 1 || client.y < 1)
        return;
    // The toolkit counts the window's size with the frame it knows (the
    // normal one); placed where the maximised window stands, so that the
    // window put back to its normal size stays on the screen.
    const SFrame& counted = window.m_decorSize;
    window.SetSize(wxRect(area.GetPosition(), client + wxSize(counted.left + counted.right,
                                                               counted.top + counted.bottom)));
}

void RememberShownFrame(const wxTopLevelWindow& dialog)
{
    if (HasFrame(dialog.m_decorSize))
        KnownFrames().frames[KindOf(dialog)] = dialog.m_decorSize;
}

namespace
{
// The toolkit's flag of a held-back first show is its windows' own.
class CFirstShowHold : public wxTopLevelWindow
{
public:
    static void Release(wxTopLevelWindow& window) { window.*(&CFirstShowHold::m_deferShow) = false; }
};
} // namespace

void SetDialogFrameClock(CFrameAnswerGate::Clock::time_point (*now)())
{
    g_askClock = now ? now : &CFrameAnswerGate::Clock::now;
}

void ShowWithoutWaitingForFrame(wxTopLevelWindow& dialog)
{
    CFirstShowHold::Release(dialog);
}
