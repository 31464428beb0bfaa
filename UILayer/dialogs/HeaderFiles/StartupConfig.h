// The start-up configuration dialog: what the program loads when it starts
// (the set-up of the last run, a task file of the user's choice, or
// nothing). The main window takes mode and file over when it ends with OK.
#pragma once

#include "ProgramDialog.h"

class wxButton;
class wxRadioButton;
class wxTextCtrl;

enum EStartupConfigId
{
    ID_STARTUP_LAST_ACTIVE = 11332,
    ID_STARTUP_USER_DEFINED = 11333,
    ID_STARTUP_USER_FILE = 11334,
    ID_STARTUP_BROWSE = 11335,
    ID_STARTUP_DEFAULT = 11336
};

class CStartupConfig : public CProgramDialog
{
public:
    CStartupConfig(wxWindow* parent, const wxString& title, int mode, const wxString& userTaskFile);
    ~CStartupConfig() override;

    wxString GetUserTaskFile() const { return m_userTaskFile; }
    // Whether the text field names an existing file; when not and showMessage
    // is set, says so in a message box.
    bool CheckUserTaskFile(bool showMessage);

    // 0 last active settings, 1 user defined settings, 2 default settings.
    int m_mode = 0;

private:
    void CreateControls();
    void OnModeSelected(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnUserFileKillFocus(wxFocusEvent& event);

    wxString m_userTaskFile;
    wxRadioButton* m_lastActiveButton = nullptr;
    wxRadioButton* m_userDefinedButton = nullptr;
    wxRadioButton* m_defaultButton = nullptr;
    wxTextCtrl* m_userFileField = nullptr;
    wxButton* m_browseButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
