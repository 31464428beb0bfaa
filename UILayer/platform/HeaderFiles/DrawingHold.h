// Holds the drawing of a top-level window for a scope: the screen keeps
// showing what it showed when the hold began, and what changed meanwhile
// is drawn once, together, after the last hold on that window ends (with
// the toolkit's next frame, once that has laid the windows out). A task
// load that replaces every measurement window, or a change of the active
// window, is so drawn in one step rather than window by window.
//
// The toolkit's Freeze cannot serve for this under GTK 3: a frozen window
// that is drawn meanwhile (anything that asks for an immediate update does
// that) is drawn as its parent's empty background, which the user sees as
// a blank window until the thaw.
//
// A part of the window uncovered while the hold lasts (by a dialog that
// closes) shows the window's background until the hold ends: let it be
// painted before. A modal loop (a dialog, a message box, a chooser) that
// starts while holds are on ends them all first: the windows behind it draw
// while the user answers, and what it covered is painted when it closes.
// Where the window system cannot hold a window's drawing (a window not on
// screen, no frame clock), the window draws as the toolkit draws it. GUI
// thread only.
#pragma once

class wxWindow;

class CDrawingHold
{
public:
    // Holds the top-level window of the window (none for null).
    explicit CDrawingHold(wxWindow* window);
    ~CDrawingHold();
    CDrawingHold(const CDrawingHold&) = delete;
    CDrawingHold& operator=(const CDrawingHold&) = delete;

private:
    // Ends the hold now, its window drawn as it stands: a modal loop begins.
    // The destructor then has nothing left to do.
    friend class CDrawingHoldModalLoops;
    void EndNow();

    wxWindow* m_topLevel = nullptr;
    unsigned m_life = 0;
    bool m_ended = false;
    // The window system's drawable of the top-level window, referenced while
    // held (GdkWindow under GTK).
    void* m_surface = nullptr;
};
