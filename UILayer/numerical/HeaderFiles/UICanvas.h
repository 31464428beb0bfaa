// The scrolled pane of the measurement windows: window name "panel",
// vertical scroll bar, tab traversal, no border, clipped children.
#pragma once

#include <wx/scrolwin.h>

class CUICanvas : public wxScrolledWindow
{
public:
    explicit CUICanvas(wxWindow* parent);
};
