// The main window's commands that open its own small dialogs.
#include "ColourSettingsDlg.h"
#include "StartupConfig.h"
#include "UIAboutDlg.h"
#include "UIMainFrame.h"

// The commands here each run a modal dialog on the stack. The startup dialog is seeded from two
// members of the main window, and accepting the colour dialog makes the measurement windows
// refresh their colours.
void CUIMainFrame::OnStartupConfiguration(wxCommandEvent&)
{
    CStartupConfig dialog(this, wxS("Startup Configuration"), m_startupMode, m_startupUserFile);
    if (dialog.ShowModal() == wxID_OK)
    {
        // Both values are taken over only on OK, so a cancelled dialog leaves them as they were.
        m_startupMode = dialog.m_mode;
        m_startupUserFile = dialog.GetUserTaskFile();
    }
}

void CUIMainFrame::OnColourSettings(wxCommandEvent&)
{
    CColourSettingsDlg dialog(this, wxS("Colour Settings"), GetPosition());
    if (dialog.ShowModal() == wxID_OK)
        RefreshMeasWindowColours();
}

void CUIMainFrame::OnAbout(wxCommandEvent&)
{
    CUIAboutDlg dialog(this, wxID_ANY, wxString(wxS("About ")) + PRODUCT_TITLE, wxDefaultPosition,
                       wxSize(400, 175), wxDEFAULT_DIALOG_STYLE);
    dialog.ShowModal();
}
