// The modal loops the toolkit leaves to the platform: its native dialogs
// (message boxes, the colour chooser) and popup menus run the platform's own
// loop, which the toolkit's EndModal does not reach. These end them from
// outside, as the user would. GUI thread only.
#pragma once

class wxDialog;
class wxMenu;

// Answers a native dialog as a window manager's close would; false when the
// dialog is not one the platform runs (the toolkit's EndModal is then the
// way).
bool EndNativeDialog(wxDialog& dialog);

// Closes an open popup menu as Escape closes it; the toolkit's popup run
// then returns. A menu that is not open stays as it is.
void ClosePopupMenu(wxMenu& menu);
