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
