// The start-up picture stays on screen until the main window goes up: the
// start builds the main window's windows before it shows the window, and a
// picture gone before would leave the bare desktop in between. The picture
// goes when the main window is shown (or by its own timer, if that comes
// first). GUI thread only.
#pragma once

class wxWindow;

void CloseSplashWhenShown(wxWindow& splash, wxWindow& mainWindow);
