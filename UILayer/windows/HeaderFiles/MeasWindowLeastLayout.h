// The smallest area a measurement window lays its content out for.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// Below this client size (a window gathered behind others in a small main
// window) a measurement window keeps the layout of this size and shows what
// fits: its tabs, tables and scroll bars are never given less room than the
// toolkit needs to draw them. A tile cell is never smaller either.
constexpr int MEAS_WINDOW_LEAST_LAYOUT_WIDTH = 320;
constexpr int MEAS_WINDOW_LEAST_LAYOUT_HEIGHT = 240;

// The size a window with this client area lays its content out at.
wxSize MeasWindowLayoutSize(const wxSize& client);

// Lays the window's sizer out over MeasWindowLayoutSize of its client area,
// from its top left corner. False when the window has no sizer.
bool LayOutMeasWindowSizer(wxWindow& frame);
