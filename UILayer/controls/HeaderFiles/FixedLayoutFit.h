// Panels whose controls are placed at fixed pixel positions: the controls
// get the sizes the toolkit needs while keeping their arrangement.
#pragma once

#include <wx/gdicmn.h>

class wxBookCtrlBase;
class wxDialog;
class wxScrolledWindow;
class wxString;
class wxTextCtrl;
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

// The extent of the window's shown children: the largest right and bottom
// edge among them.
wxSize ContentSize(const wxWindow* window);

// Fits every page of a notebook (FitFixedLayout) and makes the notebook as
// large as its largest page needs and wide enough for its whole tab row.
void FitNotebookPages(wxBookCtrlBase* notebook);

// A dialog whose controls sit at fixed positions: the panels and notebooks
// among them fitted first (innermost first, each as large as its controls
// need), then the dialog's own controls as above (moved into the dialog
// where they began outside it), the dialog's client area holding them with
// a margin and wide enough for its title.
void FitFixedDialog(wxDialog* dialog);

// A value field at least as wide as the sample text needs.
void WidenFieldFor(wxTextCtrl* field, const wxString& sample);
