// What the display shows at a point of a top-level window of this process
// (in the window's pixels), read from the display server: before the
// toolkit has drawn a frame there, what the server filled the window with.
// GUI thread only.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxWindow;

namespace HvTest
{
// An invalid colour where it cannot be read (no X11 window, not viewable).
wxColour ScreenColourAt(wxWindow* topLevel, const wxPoint& point);
} // namespace HvTest
