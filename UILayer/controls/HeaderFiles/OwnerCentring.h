// Placing a dialog over the window it belongs to.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// The room the display that shows the window (the first display when none
// does yet) leaves to windows: its area less desktop panels.
wxRect DisplayClientArea(const wxWindow* window);

// Centres the dialog over its parent's client area as the parent lies on the
// screen (a measurement window is a tab of the main window, whose own idea
// of its screen position is not to be trusted), kept within the display.
void CentreOverOwner(wxWindow* dialog);
