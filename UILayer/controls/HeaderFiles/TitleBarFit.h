// Windows as wide as their titles: a window manager shows a window's title
// beside its own icon and buttons and shortens it ("...") where the window
// is narrower than both.
#pragma once

class wxTopLevelWindow;

// The width the window needs for its whole title in a title bar, measured in
// the window's own font made bold, with room for the window manager's icon and
// buttons; never more than the display's width.
int TitleBarWidth(const wxTopLevelWindow* window);

// How many pixels the window lacks for its whole title; 0 or less when it is
// wide enough.
int TitleBarShortfall(const wxTopLevelWindow* window);

// Widens the window, and its least size, to show its whole title.
void WidenForTitle(wxTopLevelWindow* window);
