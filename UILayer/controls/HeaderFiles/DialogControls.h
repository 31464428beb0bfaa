// The controls of a dialog, all the way down, in the order the dialog holds
// them (each window before its children, siblings in creation order); other
// top-level windows it owns are left out with their controls. GUI thread.
#pragma once

#include <vector>

class wxWindow;

std::vector<wxWindow*> DialogControls(const wxWindow* dialog);
