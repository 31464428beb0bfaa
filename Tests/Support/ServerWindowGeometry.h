// What the X server itself holds about a top-level window of this process,
// asked on the toolkit's own connection: whether it is viewable, and where
// its outermost window lies (the frame a window manager put around it, or
// the window itself on a bare display), and how high it is stacked.
#pragma once

typedef struct _XDisplay Display;

namespace HvTest
{
struct SServerRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// widget: the toolkit's native handle of a top-level window. False while it
// has no server window yet.
bool IsViewableOnServer(void* widget);
bool GetServerOuterRect(void* widget, SServerRect& rect);
// The X id of that outermost window; 0 while there is none.
unsigned long ServerOuterWindow(void* widget);
// The same for a window of any process, known by its X id on the display.
bool GetServerOuterRect(Display* display, unsigned long window, SServerRect& rect);
// Where the outermost window lies in the server's stacking order of the
// screen's windows, 0 being the lowest; -1 while the server has none.
int ServerStackingPosition(void* widget);
} // namespace HvTest
