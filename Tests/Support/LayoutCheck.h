// Checks that a window's layout holds up under the toolkit's own control
// sizes: every shown control lies inside its parent's client area, none is
// smaller than its best size (so no label, list or spin button is cut), a
// choice is wide enough for its longest entry, no two sibling controls
// overlap, a group box holds its controls below its caption and crosses no
// other box, the window fits the screen, and a dialog is wide enough for its
// whole title in a title bar, shows all its tabs, keeps its OK, Cancel and
// Apply buttons out of scrolled areas and has its OK button as its default. Also records what the toolkit logs at
// GLib warning or critical level.
#pragma once

#include <wx/gdicmn.h>

#include <mutex>
#include <string>
#include <vector>

class wxNotebook;
class wxWindow;

namespace HvTest
{
struct SLayoutLimits
{
    // The largest size any dialog may have.
    wxSize MaxDialogSize = wxSize(1024, 768);
};

// Every fault found in the shown window and its shown controls, one text
// each naming the control; empty when the layout holds.
std::vector<std::string> FindLayoutProblems(wxWindow* window, const SLayoutLimits& limits = SLayoutLimits());

// Every tab of the book in full view, inside the book's own area: no tab
// hidden behind the scroll arrows of a row that is too narrow. One text per
// hidden tab. (FindLayoutProblems looks at the books of dialogs.)
std::vector<std::string> FindHiddenTabs(wxNotebook* book);

// Where a dialog opened: its centre on the centre of the owner's window or
// of its client area as the display server has them, but for the screen's
// edges where the dialog, centred, would reach beyond them (a dialog is
// kept on the screen). Empty when it lies so.
std::vector<std::string> FindPlacementProblems(wxWindow* dialog, wxWindow* owner);

// A top-level window's rectangle on the screen as the X server has it, with
// the title bar and frame a window manager put around it. The toolkit's own
// position of such a window is not to be trusted for a while after its
// first show under a window manager: it takes the position from the
// window's configure events less the frame sizes it learnt from earlier
// windows, and the first such event, sent before the window manager framed
// the window, tells where the bare window was put, so that the window is
// reported a title bar's height above (and a border's width left of) where
// it ends up, until the window manager's own event arrives. Nor does the
// toolkit wait for the server's map before it takes a window as shown: this
// waits (serving GUI events, up to a minute) until the server shows the
// window, which under a window manager is once the manager has framed and
// placed it. Empty when it never does.
// Any other window: its screen rectangle as the toolkit has it.
wxRect OuterScreenRect(wxWindow* window);

// Every shown control inside the window that the toolkit was handed less
// room than it needs to lay out its own parts (a notebook's tab row, a
// scroll bar's buttons): it then writes critical lines, at once or at its
// next allocation pass. One text per such control, with both sizes.
std::vector<std::string> FindControlsGivenTooLittle(wxWindow* window);

// A short description of a control for the texts above: class, id, label.
std::string DescribeControl(wxWindow* control);

// While it lives, every GLib message at warning or critical level (the
// toolkit's assertions and warnings) is recorded instead of printed.
class CGLibWarningRecorder
{
public:
    CGLibWarningRecorder();
    ~CGLibWarningRecorder();
    CGLibWarningRecorder(const CGLibWarningRecorder&) = delete;
    CGLibWarningRecorder& operator=(const CGLibWarningRecorder&) = delete;

    std::vector<std::string> Messages() const;
    void Clear();

    // Called by the handler (any thread).
    void Record(const std::string& message);

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_messages;
};
} // namespace HvTest
