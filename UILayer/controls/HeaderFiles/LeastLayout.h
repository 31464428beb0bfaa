// Layouts that never squeeze their controls below what they need.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// Lays the window's sizer out from its top left corner over its client
// area, but never smaller than `least`: a smaller window keeps that layout
// and shows what fits (the window clips its children). False when the
// window has no sizer.
bool LayOutSizerAtLeast(wxWindow& window, const wxSize& least);

// From now on the panel lays its sizer out at no less than the sizer's own
// least size, whatever room it is given (a splitter's pane dragged or
// collapsed to a sliver): its tabs, tables and scroll bars keep their room
// and the part beyond the panel's edge is not seen.
void KeepSizerLeastLayout(wxWindow* panel);
