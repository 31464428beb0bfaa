// Dialogs on screens too small for them. A dialog that is taller (or wider)
// than the room the display leaves to windows, title bar included, gets its
// content put into a scrolled area when it is first shown: its OK, Cancel
// and Apply buttons stay below that area, always in view (those of a dialog
// with controls at fixed places move into a row of their own there), the
// controls keep their order, places and texts, and the dialog becomes as
// large as the room and lies within it, centred over its owner as far as
// the room allows. Dialogs that fit are left as they are.
//
// The rule works through the toolkit's layout adaptation, which every dialog
// runs at its first show.
#pragma once

// Installs the rule above for every dialog of the program (again: nothing
// more happens). GUI thread only.
void FitDialogsToTheScreen();
