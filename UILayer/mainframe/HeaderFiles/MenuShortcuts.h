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

// The id of the enabled menu item whose accelerator the key is, or -1 (the
// key is left to the control). A text field keeps its own editing keys
// (Ctrl with a letter, as Ctrl+C or Ctrl+X); function keys and Alt
// combinations never edit text and go to the menu there too.
int FindMenuShortcut(const wxMenuBar* menuBar, const wxKeyEvent& key, const wxWindow* focus);
