// The best size of a control, the same before the control is first laid out
// on screen as after.
//
// GTK's one-line fields (a text field, the field of a combo box) report a
// best size that counts in where the field's text sits in the size the field
// has now: before the first layout on screen a text field asks for less
// height than GTK draws it with, and once laid out for the more the taller
// it was made. A window fitted to its controls before it is shown then grows
// when it is shown, and again at each later fit. These functions give the
// size such a field has when laid out at the height GTK gives it, whenever
// they are asked, and leave it as the control's best size for the sizers.
#pragma once

#include <wx/gdicmn.h>

class wxTextCtrl;
class wxWindow;

// The control's best size; for a one-line field the steady one.
wxSize SteadyBestSize(wxWindow* control);

// The size a one-line text field needs to show a text of that width, as
// steady (other fields: the toolkit's own answer).
wxSize SteadySizeFromTextSize(wxTextCtrl* field, int textWidth);

// The steady best size measured now: the two above keep a text field's per
// font, since measuring makes GTK lay the field out again.
wxSize MeasureSteadyBestSize(wxWindow* control);
