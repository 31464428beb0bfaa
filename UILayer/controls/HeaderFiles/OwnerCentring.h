// Placing a dialog over the window it belongs to.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// The room the display that shows the window (the first display when none
// does yet) leaves to windows: its area less desktop panels.
wxRect DisplayClientArea(const wxWindow* window);

// Where a dialog of its present size goes over its owner: centred over the
// parent's client area as the parent lies on the screen (a measurement
// window is a tab of the main window, whose own idea of its screen position
// is not to be trusted), or over the display without a parent, moved by
// `offset`, and kept within the display.
wxPoint PlaceOverOwner(const wxWindow* dialog, const wxPoint& offset = wxPoint(0, 0));

// Moves the dialog to that place.
void CentreOverOwner(wxWindow* dialog);
