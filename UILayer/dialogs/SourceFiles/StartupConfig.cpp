/*
 * Lets the user choose the startup configuration: mode 0 is the last active settings, 1 a task
 * file of the user's, 2 the defaults. The constructor takes the present choice and the controls
 * then edit m_mode and m_userTaskFile. The radio buttons set the mode and open the file field and
 * browse button for mode 1 alone. OnOK reads the field once more and, in mode 1, closes the dialog
 * just when the file is found.
 */
#include "StartupConfig.h"

#include "HelpTopic.h"
#include "MEVAHelp.h"
#include "MessageBoxes.h"
#include "UIMainFrame.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
constexpr int BROWSE_BUTTON_WIDTH = 30;
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CStartupConfig, CProgramDialog)
    EVT_BUTTON(wxID_OK, CStartupConfig::OnOK)
    EVT_BUTTON(ID_STARTUP_BROWSE, CStartupConfig::OnBrowse)
    EVT_RADIOBUTTON(ID_STARTUP_LAST_ACTIVE, CStartupConfig::OnModeSelected)
    EVT_RADIOBUTTON(ID_STARTUP_USER_DEFINED, CStartupConfig::OnModeSelected)
    EVT_RADIOBUTTON(ID_STARTUP_DEFAULT, CStartupConfig::OnModeSelected)
wxEND_EVENT_TABLE()
    // clang-format on

    CStartupConfig::CStartupConfig(wxWindow* parent, const wxString& title, int mode,
                                   const wxString& userTaskFile)
    : CProgramDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                     wxS("dialog"))
{
    // The lines below use the control pointers, so the controls have to be created first.
    CreateControls();
    Bind(wxEVT_HELP, [](wxHelpEvent&) { ShowHelpTopic(HELP_TOPIC_STARTUP_CONFIGURATION); });
    m_mode = mode;
    m_userTaskFile = userTaskFile;
    m_userFileField->ChangeValue(userTaskFile);
    m_userFileField->Bind(wxEVT_KILL_FOCUS, &CStartupConfig::OnUserFileKillFocus, this);
    // A mode other than 0 or 1 is shown as Default Settings, while m_mode keeps the number passed
    // in until a radio button is clicked.
    if (mode == 0)
        m_lastActiveButton->SetValue(true);
    else if (mode == 1)
        m_userDefinedButton->SetValue(true);
    else
        m_defaultButton->SetValue(true);
    // SetValue on a radio button raises no event, so OnModeSelected does not run and the field and
    // button are set here.
    m_userFileField->Enable(mode == 1);
    m_browseButton->Enable(mode == 1);
}

CStartupConfig::~CStartupConfig()
{
    // The child windows are destroyed by the base class, after this class's part is gone. A focus
    // loss at that time would otherwise call a handler on a half-destroyed dialog.
    m_userFileField->Unbind(wxEVT_KILL_FOCUS, &CStartupConfig::OnUserFileKillFocus, this);
}

void CStartupConfig::CreateControls()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxS("MEVA Configuration For Startup"));
    wxWindow* boxWindow = box->GetStaticBox();

    // wxRB_GROUP opens the group, and the two radio buttons created later without it join.
    // Creating one of them before this button would leave it outside.
    m_lastActiveButton = new wxRadioButton(boxWindow, ID_STARTUP_LAST_ACTIVE, wxS("Last Active Settings"),
                                           wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    box->Add(m_lastActiveButton, 0, wxALL, 5);

    auto* userRow = new wxBoxSizer(wxHORIZONTAL);
    m_userDefinedButton = new wxRadioButton(boxWindow, ID_STARTUP_USER_DEFINED, wxS("User Defined Settings"));
    userRow->Add(m_userDefinedButton, 0, wxALIGN_CENTER | wxALL, 5);
    m_userFileField =
        new wxTextCtrl(boxWindow, ID_STARTUP_USER_FILE, wxEmptyString, wxDefaultPosition, wxSize(380, -1));
    userRow->Add(m_userFileField, 0, wxALIGN_CENTER | wxALL, 5);
    // 30 pixels wide, or as wide as the theme needs to show "..." whole.
    m_browseButton = new wxButton(boxWindow, ID_STARTUP_BROWSE, wxS("..."), wxDefaultPosition, wxDefaultSize,
                                  wxBU_EXACTFIT);
    m_browseButton->SetMinSize(wxSize(std::max(BROWSE_BUTTON_WIDTH, m_browseButton->GetBestSize().x), -1));
    userRow->Add(m_browseButton, 0, wxALIGN_CENTER | wxALL, 5);
    box->Add(userRow, 0, wxALIGN_CENTER_HORIZONTAL);

    m_defaultButton = new wxRadioButton(boxWindow, ID_STARTUP_DEFAULT, wxS("Default Settings"));
    box->Add(m_defaultButton, 0, wxALL, 5);
    mainSizer->Add(box, 0, wxALIGN_CENTER | wxALL, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(new wxButton(this, wxID_OK, wxS("OK")), 0, wxALIGN_CENTER | wxALL, 5);
    buttonRow->Add(20, 20, 0, wxALIGN_CENTER | wxALL, 5);
    buttonRow->Add(new wxButton(this, wxID_CANCEL, wxS("Cancel")), 0, wxALIGN_CENTER | wxALL, 5);
    mainSizer->Add(buttonRow, 0, wxALIGN_CENTER | wxALL, 5);

    SetSizer(mainSizer);
    mainSizer->Fit(this);
}

void CStartupConfig::OnModeSelected(wxCommandEvent& event)
{
    const bool userDefined = event.GetId() == ID_STARTUP_USER_DEFINED;
    // The path stays in the disabled field, so switching to another mode and back brings it up
    // again.
    m_userFileField->Enable(userDefined);
    m_browseButton->Enable(userDefined);
    if (event.GetId() == ID_STARTUP_LAST_ACTIVE)
        m_mode = 0;
    else if (userDefined)
        m_mode = 1;
    else
        m_mode = 2;
}

void CStartupConfig::OnBrowse(wxCommandEvent&)
{
    CUIMainFrame* frame = CUIMainFrame::GetMainFrame();
    const wxString folder = frame ? frame->GetDefaultTaskFolder() : wxString();
    wxFileDialog chooser(this, wxS("User Task"), folder, m_userFileField->GetValue(),
                         wxS("Task file(*.tsk)|*.tsk"), wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition,
                         wxDefaultSize, wxS("filedlg"));
    // Cancelling the chooser leaves the field and the stored path alone. The field counts in the
    // end, since OnOK reads the path from there.
    if (chooser.ShowModal() == wxID_OK)
    {
        m_userTaskFile = chooser.GetPath();
        m_userFileField->ChangeValue(m_userTaskFile);
    }
}

bool CStartupConfig::CheckUserTaskFile(bool showMessage)
{
    const wxString path = m_userFileField->GetValue();
    const wxFileName file(path);
    // A path that ends in a separator, such as "tasks/", has neither name nor extension and fails
    // without a look at the disk; "tasks/a.tsk" goes on to the existence test.
    if ((file.HasName() || file.HasExt()) && file.FileExists())
        return true;
    if (showMessage)
        ShowMessageBoxEx(wxS("Startup User Task\n'") + path + wxS("'\nnot found"), wxS("Error"),
                         wxOK | wxICON_ERROR, nullptr);
    return false;
}

void CStartupConfig::OnUserFileKillFocus(wxFocusEvent& event)
{
    // The result is dropped on purpose: this warns about a file not found but does not hold the
    // focus. OnOK repeats the check and does refuse to close.
    CheckUserTaskFile(true);
    event.Skip();
}

void CStartupConfig::OnOK(wxCommandEvent&)
{
    wxString file = m_userFileField->GetValue();
    file.Trim(true).Trim(false);
    m_userTaskFile = file;
    // A field with nothing but spaces is empty after trimming and counts as missing. In modes 0
    // and 2 the text is stored unchecked.
    if (m_mode == 1 && m_userTaskFile.empty())
    {
        ShowMessageBoxEx(wxS("User Definied Setting: Filename is missing."), wxS("Error"),
                         wxOK | wxICON_ERROR, nullptr);
        return;
    }
    if (m_mode == 1 && !CheckUserTaskFile(true))
        return;
    // Called without an IsModal test, so the dialog has to be run with ShowModal.
    EndModal(wxID_OK);
}
