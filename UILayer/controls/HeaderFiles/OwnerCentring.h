// Placing a dialog over the window it belongs to.
#pragma once

class wxWindow;

// Centres the dialog over its parent's client area as the parent lies on the
// screen (a measurement window is a tab of the main window, whose own idea
// of its screen position is not to be trusted), kept within the display.
void CentreOverOwner(wxWindow* dialog);
