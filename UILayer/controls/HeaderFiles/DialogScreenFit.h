// Dialogs on screens too small for them. A dialog laid out by a sizer that
// is taller (or wider) than the room the display leaves to windows, title
// bar included, gets its content put into a scrolled area when it is first
// shown: its OK, Cancel and Apply buttons stay below that area, always in
// view, the controls keep their order and texts, and the dialog becomes as
// large as the room and lies within it, centred over its owner as far as
// the room allows. Dialogs that fit are left as they are.
//
// The rule works through the toolkit's layout adaptation, which every dialog
// runs at its first show.
#pragma once

// Installs the rule above for every dialog of the program (again: nothing
// more happens). GUI thread only.
void FitDialogsToTheScreen();
