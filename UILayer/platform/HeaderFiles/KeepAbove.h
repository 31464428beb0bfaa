// Keeps a top-level window above the others, a window that stays on top
// included, as long as it is shown: for a window the program does not build
// itself (the toolkit's file chooser), which cannot take the style that asks
// this. Where the window system has no such wish, the window stays where the
// toolkit puts it. GUI thread only.
#pragma once

class wxTopLevelWindow;

void KeepAboveOtherWindows(wxTopLevelWindow& window);
