// The keyboard walk of a window's control strip.
#pragma once

class wxWindow;

// A window that only holds controls (a measurement window's frame) is no
// stop of the keyboard walk itself: Tab and Shift+Tab go on into its
// controls. The toolkit lets such a window take the focus, and a window that
// has it keeps every later Tab from reaching its children.
void PassKeyboardWalkToChildren(wxWindow* window);

// Tab and Shift+Tab go from control to control of the strip (its direct
// children) in the order it shows them: by their top line from top to
// bottom, on one line from left to right. Caption lines and labels are no
// stops, and neither are the spin buttons beside the fields, which step
// their field's value by the mouse. Call once the strip's controls are in
// place.
void SetStripKeyboardOrder(wxWindow* strip);
