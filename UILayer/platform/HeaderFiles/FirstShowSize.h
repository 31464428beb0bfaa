// Under a window manager that reports the size of its window frames, the
// toolkit holds a top-level window's first show back until that report has
// come, and meanwhile creates the window's X window at a placeholder size of
// 2 x 1 pixels. The held-back show then lays the whole window out once at
// its minimum size before the real size arrives: the tool bar and the menu
// bar are given negative widths (toolkit warnings), and whatever paints
// then paints into negative rectangles. Called before the first show, this
// gives the toolkit's window the window's own size from the start, so that
// it is laid out at that size only. Nothing changes for a window that was
// shown or realised before. GUI thread only.
#pragma once

class wxTopLevelWindow;

void GiveFirstShowItsSize(wxTopLevelWindow& window);
