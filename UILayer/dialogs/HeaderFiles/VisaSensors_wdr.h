// Layout of the VISA sensor dialog: the button row, the list of resources,
// a line and the OK button.
#pragma once

#include <wx/defs.h>

class wxSizer;
class wxWindow;

constexpr int ID_VISA_FIND_USB = 10000;
constexpr int ID_VISA_ADD = 10001;
constexpr int ID_VISA_EDIT = 10002;
constexpr int ID_VISA_REMOVE = 10003;
constexpr int ID_VISA_REMOVE_ALL = 10004;
constexpr int ID_VISA_LIST = 10005;
constexpr int ID_VISA_LINE = 10006;

// Builds the controls as children of the parent and returns the top sizer;
// sets it as the parent's sizer, fitted, when asked.
wxSizer* VisaSensorDlgFunc(wxWindow* parent, bool callFit = true, bool setSizer = true);
