// Where the main window goes at start. The stored position and size come
// from a file the user (or another program, or another set of screens) may
// have left in any state; they are used only when they fit the displays
// attached now.
#pragma once

#include <wx/gdicmn.h>

#include <vector>

// The stored frame rectangle made to fit the displays:
// - a width or height that is not positive gives the default size;
// - the size is cut to the display the frame overlaps most (the first
//   display when it overlaps none);
// - a frame that then overlaps no display goes to the default rectangle,
//   whose size is cut to the first display and which is moved onto it when
//   it lies outside.
// Without displays the stored rectangle is returned unchanged.
wxRect FitFrameToDisplays(const wxRect& stored, const wxRect& defaults, const std::vector<wxRect>& displays);

// The client areas of the displays attached now, the primary one first.
std::vector<wxRect> GetDisplayAreas();
