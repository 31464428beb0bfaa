// Layout of the time-slot window's dialogs: a panel of controls at fixed
// positions with a notebook among them.
#pragma once

class wxDialog;
class wxNotebook;
class wxWindow;

// Gives every control of the book's pages and of the panel the size the
// toolkit needs in its arrangement, makes the book wide enough to show its
// whole tab row and sizes the dialog to the panel. The toolkit knows the
// controls' sizes for certain only once the dialog is shown (its style and
// fonts apply then): the dialogs fit again when they are first on screen.
void FitTimeslotDialog(wxDialog* dialog, wxWindow* panel, wxNotebook* book);
