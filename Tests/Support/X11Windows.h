// Looks at the top-level windows of another process on the X display and
// acts on them as a user would: asks one to close (as a window manager's
// close box does) or gives it the keyboard focus, so that keys typed with
// the toolkit's input simulator reach it.
#pragma once

#include "ServerWindowGeometry.h"

#include <chrono>
#include <string>
#include <sys/types.h>

namespace HvTest
{
class CX11Windows
{
public:
    CX11Windows();
    ~CX11Windows();
    CX11Windows(const CX11Windows&) = delete;
    CX11Windows& operator=(const CX11Windows&) = delete;

    bool IsOpen() const { return m_display != nullptr; }

    // A mapped top-level window of the process with exactly this title, or 0.
    unsigned long FindWindow(pid_t pid, const std::string& title) const;
    // Polls until such a window exists; 0 on time-out.
    unsigned long WaitForWindow(pid_t pid, const std::string& title, std::chrono::milliseconds timeout) const;

    // Sends the window manager's close request (WM_DELETE_WINDOW).
    void RequestClose(unsigned long window) const;
    // Raises the window and gives it the keyboard focus.
    void Focus(unsigned long window) const;
    // Whether the first window stands above the second on the screen: their
    // outermost windows (a window manager's frames, or the windows
    // themselves) in the display's stacking order.
    bool IsStackedAbove(unsigned long upper, unsigned long lower) const;
    // Where the window's outermost window (a window manager's frame around
    // it, or the window itself) lies on the screen; false when unknown.
    bool GetOuterRect(unsigned long window, SServerRect& rect) const
    {
        return GetServerOuterRect(m_display, window, rect);
    }

private:
    Display* m_display = nullptr;
};
} // namespace HvTest
