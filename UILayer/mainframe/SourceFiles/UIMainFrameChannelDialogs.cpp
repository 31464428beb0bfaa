// The main window's commands that open the channel dialogs: channel
// settings (menu and tool), channel assignment and signal frequency. The
// frame keeps each dialog as its open dialog of the kind while it runs, so
// that a change of the sensor set reaches it.
#include "UIMainFrame.h"

#include "MainFrameIds.h"
#include "UIChannelAssignmentDlg.h"
#include "UIChannelSettingsDlg.h"
#include "UIFrequencyDlg.h"

#include <new>

void CUIMainFrame::BindChannelDialogCommands()
{
    for (int id : {ID_MENU_CHANNEL_SETTINGS, ID_TOOL_CHANNEL_SETTINGS})
        Bind(wxEVT_MENU, &CUIMainFrame::OnChannelSettings, this, id);
    Bind(wxEVT_MENU, &CUIMainFrame::OnChannelAssignment, this, ID_MENU_CHANNEL_ASSIGNMENT);
    Bind(wxEVT_MENU, &CUIMainFrame::OnFrequencyDialog, this, ID_MENU_FREQUENCY_DIALOG);
}

void CUIMainFrame::OnChannelSettings(wxCommandEvent&)
{
    auto* dialog = new CUIChannelSettingsDlg(this, 1, wxS("UIChannelSettingsDlg"), wxDefaultPosition,
                                             wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    RunSettingsDialog(DIALOG_CHANNEL_SETTINGS, dialog);
}

void CUIMainFrame::OnChannelAssignment(wxCommandEvent&)
{
    CUIChannelAssignmentDlgNew* dialog = nullptr;
    try
    {
        dialog = new CUIChannelAssignmentDlgNew(this, 1, wxS("Channel Assignment"), wxDefaultPosition,
                                                wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    SetSettingsDialog(DIALOG_CHANNEL_ASSIGNMENT, dialog);
    dialog->Populate();
    dialog->ShowModal();
    SetSettingsDialog(DIALOG_CHANNEL_ASSIGNMENT, nullptr);
    dialog->Destroy();
}

void CUIMainFrame::OnFrequencyDialog(wxCommandEvent&)
{
    auto* dialog =
        new CUIFrequencyDlg(this, wxID_ANY, wxS("Signal Frequency"), wxDefaultPosition, wxDefaultSize,
                            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    RunSettingsDialog(DIALOG_FREQUENCY, dialog);
}
