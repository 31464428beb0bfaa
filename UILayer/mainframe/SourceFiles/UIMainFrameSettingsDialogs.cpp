// The main window's commands that open the measurement settings dialogs
// (continuous and burst averaging, gates, trigger, trigger master and sync)
// and zeroing. Each dialog is kept as the open dialog of its kind while it
// runs, so that a change of the sensor set reaches it.
#include "UIMainFrame.h"

#include "MainFrameIds.h"
#include "UIBurstAverageDlg.h"
#include "UIContinuousAverageDlg.h"
#include "ChannelNode.h"
#include "LLChannelManager.h"
#include "TriggerMasterSlaveDlg.h"
#include "UIGatesDlg.h"
#include "UITriggerDlg.h"
#include "UIZeroFrame.h"

#include <wx/menu.h>

// Binds the menu and tool commands for the measurement settings to handlers that build a dialog
// and hand it to RunSettingsDialog. Most handlers ignore the dialog's result; the master trigger
// handler acts on wxID_OK by passing the channels' trigger settings on through ApplyMasterTrigger.
// Zeroing runs its own modal window through a shared lambda, for all sensors or for the one named
// by the chosen menu item.
void CUIMainFrame::BindMeasurementSettingsCommands()
{
    const long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
    Bind(
        wxEVT_MENU,
        [this, style](wxCommandEvent&) {
            RunSettingsDialog(DIALOG_CONTINUOUS_AVERAGE,
                              new CUIContinuousAverageDlg(this, 1, wxS("Continuous Average"), wxDefaultPosition,
                                                          wxDefaultSize, style));
        },
        ID_MENU_CONTINUOUS_DIALOG);
    Bind(
        wxEVT_MENU,
        [this, style](wxCommandEvent&) {
            RunSettingsDialog(DIALOG_BURST_AVERAGE, new CUIBurstAverageDlg(this, 1, wxS("Burst Average"),
                                                                           wxDefaultPosition, wxDefaultSize, style));
        },
        ID_MENU_BURST_AVERAGE_DIALOG);
    Bind(
        wxEVT_MENU,
        [this, style](wxCommandEvent&) {
            RunSettingsDialog(DIALOG_GATES,
                              new CUIGatesDlg(this, 1, wxS("Gates"), wxDefaultPosition, wxDefaultSize, style));
        },
        ID_MENU_GATES_DIALOG);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            const int result = RunSettingsDialog(
                DIALOG_TRIGGER_MASTER_SYNC,
                new CTriggerMasterSlaveDlg(this, GetChannelManager(), wxS("MASTER-Trigger & SYNC Configuration")));
            // Leaving the dialog any other way skips the master selection and the sync call, and
            // does not mark the task as modified.
            if (result != wxID_OK)
                return;
            ApplyMasterTrigger();
            GetChannelManager()->SetTriggerSync();
            SetTaskModified(true);
        },
        ID_MENU_TRIGGER_MASTER_SYNC);
    for (int id : {ID_MENU_TRIGGER_SETTINGS, ID_TOOL_TRIGGER})
        Bind(
            wxEVT_MENU,
            [this, style](wxCommandEvent&) {
                RunSettingsDialog(DIALOG_TRIGGER, new CUITriggerDlg(this, 1, wxS("Trigger"), wxDefaultPosition,
                                                                    wxDefaultSize, style));
            },
            id);

    // Zeroing: a running measurement is stopped while the sensors zero and
    // started again afterwards.
    const auto zero = [this](const wxString& channelName) {
        // Read before the stop, so that the restart below depends on the state the command found:
        // a measurement that was idle is not started by zeroing.
        const bool wasMeasuring = m_measuring;
        wxCommandEvent stop;
        if (wasMeasuring)
            StopActiveWindow(stop);
        // ShowModal returns only when the window is closed, so the restart cannot overtake the
        // zeroing window. Being on the heap, the window is released by Destroy.
        auto* dialog = new CUIZeroFrame(GetChannelManager(), channelName, this);
        dialog->ShowModal();
        dialog->Destroy();
        wxCommandEvent start;
        if (wasMeasuring)
            StartActiveWindow(start);
    };
    // The handlers hold a copy of the lambda, since the local one is gone by the time a command
    // arrives.
    Bind(wxEVT_MENU, [zero](wxCommandEvent&) { zero(wxString()); }, ID_MENU_ZERO_ALL);
    Bind(
        wxEVT_MENU,
        [this, zero](wxCommandEvent& event) {
            wxMenuBar* bar = GetMenuBar();
            // The menu label carries the channel name; GetLabelText strips mnemonics and
            // accelerators, so "&A1" gives "A1".
            const wxString name = bar ? wxMenuItem::GetLabelText(bar->GetLabel(event.GetId())) : wxString();
            // An empty name would reach the zeroing window exactly as the command for all sensors
            // does.
            if (!name.empty())
                zero(name);
        },
        ID_MENU_ZERO_CHANNEL_FIRST, ID_MENU_ZERO_CHANNEL_LAST);
}

// Walks the connected channels and passes on the name of the one flagged as trigger master, or
// "None". The loop does not stop at a match: if A and then B are flagged, B is taken. A flag on a
// channel that does not support the parameter is ignored.
void CUIMainFrame::ApplyMasterTrigger()
{
    CLLChannelManager* manager = GetChannelManager();
    wxString master = wxS("None");
    for (CChannelNode* node = manager->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
        if (node->ParamTable.IsSupported(9, 17) && node->Settings.Trigger.TriggerMaster)
            master = node->GetName();
    SetMasterTriggerChannel(master);
    manager->SetTriggerSourceAndMaster(master != wxS("None"));
}
