// A top-level window fitted before it is mapped to the size the screen will
// show it at. GUI thread only.
#pragma once

class wxTopLevelWindow;

// The toolkit gives a control its font (set on it, or taken from its
// parent) as a style of the control's own, and GTK takes such a style into
// account only when it next validates the styles of a window on screen:
// before the first show a label, a group box's caption or a field measures
// its text in the font it had before, and asks for another size once shown.
// Called before the first show, this makes GTK take every control's style
// now and drops the sizes the toolkit measured so far, so that the next fit
// measures as the screen will show.
void SettleStylesBeforeShow(wxTopLevelWindow& window);

// The toolkit fits a window that was fitted to its sizer while hidden once
// more right after mapping it (GTK's styles are known by then): the window
// would be on screen at one size and resized at once. Called just before a
// show, this does that fit now, with what the window measures now, and
// leaves none for after the map. Nothing changes for a window on screen.
void FitToSizerBeforeMap(wxTopLevelWindow& window);
