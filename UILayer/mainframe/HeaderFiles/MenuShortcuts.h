// The main menu's accelerators, whichever control of the main window has
// the keyboard. The toolkit offers a key to the focused control first and
// to the menu only when the control leaves it; a results sheet or a plot
// takes arrow keys whatever the modifiers, so Alt+Right and the like never
// reached the menu there. The main window therefore looks at each key
// before its controls do.
#pragma once

class wxKeyEvent;
class wxMenuBar;
class wxWindow;

// Whether the key may be a menu accelerator where the focus is. A text
// field keeps its own editing keys (Ctrl with a letter, as Ctrl+C or
// Ctrl+X); function keys and Alt combinations never edit text and go to the
// menu there too.
bool MayBeMenuShortcut(const wxKeyEvent& key, const wxWindow* focus);
// The id of the enabled menu item whose accelerator the key is, or -1 (the
// key is left to the control). The menus' enabled states are taken as they
// are: the caller brings them up to date first.
int FindMenuShortcut(const wxMenuBar* menuBar, const wxKeyEvent& key, const wxWindow* focus);
