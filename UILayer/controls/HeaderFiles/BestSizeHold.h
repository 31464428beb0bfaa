// Controls created with sizes of their own (the sizes a layout was designed
// with) that a sizer lays out: the toolkit may need more to show a control
// whole, and the sizer takes a given size for the least one.
#pragma once

class wxWindow;

// Gives every child of the window a least size of at least its best size,
// keeping what was given where that is more. A value field keeps its given
// width and leaves its height to the toolkit. Call it once the children
// have their fonts.
void HoldBestSizes(wxWindow* window);

// Gives every one-line field of the window, all the way down, whose least
// height was not given, a least height the toolkit keeps once the field is
// laid out: the best height it measures now, or for a field in a font of
// its own GTK's height for that font (SteadyBestSize.h). Called before the
// window is first shown: once a field is laid out, the toolkit's best
// height of it counts in where its text sits in the height it was given,
// so a window fitted to its fields before it is shown and again once it is
// would grow, or cut its fields.
void HoldFieldHeights(wxWindow* window);
