// A top-level window's area from the moment the window system shows it
// until its first frame is drawn. Without a compositor the window is on
// screen at once, but its frame takes the toolkit a while to draw (longer
// the more windows it holds); meanwhile the window system shows what lay
// beneath, the desktop, in the window (black on many screens). Called just
// before the first show, this makes the window system fill the window with
// the window's own background colour until its first frame is drawn, and
// leave it as the toolkit had it after. Nothing changes where the window
// system does not fill windows so (a display that is not X11) or for a
// window shown before. GUI thread only.
#pragma once

class wxTopLevelWindow;

void FillWithOwnColourUntilDrawn(wxTopLevelWindow& window);
