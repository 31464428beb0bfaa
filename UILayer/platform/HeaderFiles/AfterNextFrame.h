// Work that waits until what a top-level window shows has reached the
// screen: it runs once the window's next frame has been painted (the frame
// in which a drawing hold that ended draws what it kept back, say). Where
// the window draws no frame (not shown, no frame clock, not a window of the
// window system) it runs at once; should no frame come within a second (a
// window hidden meanwhile), it runs then. GUI thread only.
#pragma once

#include <functional>

class wxWindow;

void AfterNextFrame(wxWindow* window, std::function<void()> work);
