// The windows of a task being replaced by another: out of sight and out of
// the window list at once, destroyed a moment later, once the windows that
// replace them have been drawn with their first results. Torn down at the
// next idle time as usual, their toolkit widgets (tens of milliseconds for
// a task's windows) would be taken apart between the new windows' first
// frames, and the user would wait that much longer for the settled screen.
// GUI thread only.
#pragma once

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

class CRetiredWindows : private wxTimer
{
public:
    // How long a retired window stays before it is destroyed.
    static constexpr int DELAY_MS = 1000;

    CRetiredWindows() = default;
    // The windows still retired go with their parent.
    ~CRetiredWindows() override;

    CRetiredWindows(const CRetiredWindows&) = delete;
    CRetiredWindows& operator=(const CRetiredWindows&) = delete;

    // Takes a window the toolkit has scheduled for destruction at its next
    // idle time and keeps it until the delay has passed. A window that is
    // not scheduled is left alone (false).
    bool Retire(wxWindow* window);

private:
    // The delay has passed: the retired windows go back to the toolkit,
    // which destroys them at its next idle time.
    void Notify() override;

    std::vector<wxWeakRef<wxWindow>> m_windows;
};
