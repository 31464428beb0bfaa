// A top-level window of the test process on the X display, found by its own
// X window rather than by its title (a box may carry the title of the main
// window it opens over): the display's keyboard given to it as a user's
// click would give it.
#pragma once

class wxTopLevelWindow;
class wxWindow;

namespace HvTest
{
// The window's X window once it is on screen, else 0.
unsigned long ViewableXWindow(const wxWindow& top);

// Gives the window the display's keyboard focus; true once the toolkit has
// it active.
bool GiveKeyboardToWindow(wxTopLevelWindow& top);
} // namespace HvTest
