// Where a window's outer frame (the window manager's title bar and borders
// included) lies on the screen, as the display server has it: the place to
// store and move the window to at the next start. The toolkit's own position
// is worked out from frame sizes it keeps per kind of window, which need not
// be the ones the window manager uses for this one; stored, the inner
// window's place would move the window down by its title bar at every
// restart. The toolkit's position where the server cannot tell (a window not
// shown, a display server that does not say). GUI thread only.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

wxPoint GetFramePlaceOnScreen(wxTopLevelWindow& window);
