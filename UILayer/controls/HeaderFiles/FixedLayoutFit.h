// Panels whose controls are placed at fixed pixel positions: the controls
// get the sizes the toolkit needs while keeping their arrangement.
#pragma once

class wxScrolledWindow;
class wxWindow;

// Gives every shown and hidden control of the panel (its direct children) at
// least its best size and moves the controls right and down as far as the
// ones before them in their row or column grew. Controls that started on one
// column line (or row line) stay on one line; group boxes grow around what
// they held and make room for their captions. The panel's best size then
// covers all of it.
void FitFixedLayout(wxWindow* panel);

// A scrolled strip of controls (a window's control panel) fitted as above:
// the strip's scrolled area holds all controls, full-width caption lines
// span the strip, and the strip becomes as wide as its controls need (at
// least minimumWidth). Returns the strip's width.
int FitFixedControlStrip(wxScrolledWindow* strip, int minimumWidth);
