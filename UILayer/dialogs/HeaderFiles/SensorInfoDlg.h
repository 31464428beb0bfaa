// The modal dialog that shows a sensor's information text (its answer to
// the system-information query), read-only.
#pragma once

#include "ProgramDialog.h"

class CSensorInfoDlg : public CProgramDialog
{
public:
    static constexpr int ID_INFO_TEXT = 10101;

    CSensorInfoDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& text);
};
