// Width of the fields that show a power of the time-slot window (the y-axis
// bottom and top, the diagram dialog's values).
#pragma once

class wxWindow;

// The width at which the field shows the longest value it can hold in any
// unit of the window (each unit's range ends, and every watt prefix) whole,
// in its own font, with the toolkit's frame and padding around it.
int PowerFieldWidth(wxWindow* field);
