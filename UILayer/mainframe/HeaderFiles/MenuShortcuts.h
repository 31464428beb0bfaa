// The main menu's accelerators, whichever control of the main window has
// the keyboard. The toolkit offers a key to the focused control first and
// to the menu only when the control leaves it; a results sheet or a plot
// takes arrow keys whatever the modifiers, so Alt+Right and the like never
// reached the menu there. The main window therefore looks at each key
// before its controls do.
#pragma once

#include <wx/defs.h>

class wxKeyEvent;
class wxMenuBar;
class wxWindow;

// Whether the key may be a menu accelerator where the focus is. A text
// field keeps its own editing keys (Ctrl with a letter, as Ctrl+C or
// Ctrl+X); function keys and Alt combinations never edit text and go to the
// menu there too.
bool MayBeMenuShortcut(const wxKeyEvent& key, const wxWindow* focus);
// What the key is to the menu where the focus is: the item whose
// accelerator it is (wxID_NONE when none: the key is the control's), and
// whether that item runs now. An enabled item wins over a disabled one with
// the same key. The key of a disabled item does nothing: the control never
// gets it, or Ctrl+I, the Tab character, would move the tabbed client to
// its next page where the menu greys the Statistics dialog. The menus'
// enabled states are taken as they are: the caller brings them up to date
// first.
struct SMenuShortcutMatch
{
    int Id = wxID_NONE;
    bool Enabled = false;
};
SMenuShortcutMatch MatchMenuShortcut(const wxMenuBar* menuBar, const wxKeyEvent& key, const wxWindow* focus);
