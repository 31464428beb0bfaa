// The frame a window manager puts around a dialog (title bar and borders),
// known before the dialog is first on screen. The toolkit learns a window's
// frame only once the window is mapped; before, it counts with the frame of
// the window shown last, and a dialog that follows the main window gets the
// main window's frame, with a resize handle a fixed dialog has not. Placed
// by that size, a dialog centred over its owner would be drawn a few pixels
// off and then moved. So the window manager is asked, once for each kind of
// frame (the decorations and functions a dialog asks for), what frame it
// would give such a window, and the answer is remembered. Only a live window
// manager that says it answers such requests is asked; without one (no
// manager, one gone that left its properties behind, one that did not
// answer in time, a display that is not X11) the toolkit's own count stands
// and the manager is asked again a while later (FrameAnswerGate.h). GUI
// thread only.
#pragma once

class wxTopLevelWindow;

// Gives the dialog, not yet shown, the frame the window manager will put
// around it: its client size stays, its outer size follows. Does nothing
// where no window manager tells the size of its frames.
void TakeFrameBeforeShow(wxTopLevelWindow& dialog);

// Lets the dialog, not yet shown, be mapped at once. The toolkit holds a
// first show back until the window manager has told the frame's size, as
// long as it knows no frame; the window would then be mapped where and as
// the toolkit created it: a speck in the screen's corner, moved and sized
// only afterwards.
void ShowWithoutWaitingForFrame(wxTopLevelWindow& dialog);

// Gives a window, not yet shown and to be shown maximised, the size the
// window manager will give it: the work area of its display less the frame
// of a maximised window (which may lack a normal frame's borders). Laid out
// at that size before it is mapped, it is drawn first as it stays. Does
// nothing where no window manager tells its frames.
void TakeMaximizedSizeBeforeShow(wxTopLevelWindow& window);

// Remembers the frame of a dialog on screen, as the window manager told it,
// for the next dialog of its kind.
void RememberShownFrame(const wxTopLevelWindow& dialog);
