#include "FocusEventHandler.h"

#include "ColourScheme.h"

#include <wx/settings.h>
#include <wx/window.h>

// clang-format off
wxBEGIN_EVENT_TABLE(CFocusEventHandler, wxEvtHandler)
    EVT_BUTTON(wxID_ANY, CFocusEventHandler::OnNothing)
wxEND_EVENT_TABLE()
// clang-format on

void CFocusEventHandler::Attach(wxWindow* control)
{
    if (control)
        control->Bind(wxEVT_KILL_FOCUS, &CFocusEventHandler::OnKillFocus, this);
}

void CFocusEventHandler::Detach(wxWindow* control)
{
    if (control)
        control->Unbind(wxEVT_KILL_FOCUS, &CFocusEventHandler::OnKillFocus, this);
}

void CFocusEventHandler::OnKillFocus(wxFocusEvent& event)
{
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (control && control->IsShownOnScreen())
    {
        wxCommandEvent killFocus(wxEVT_COMMAND_KILL_FOCUS, event.GetId());
        killFocus.SetEventObject(control);
        killFocus.SetClientData(control->GetClientData());
        control->GetEventHandler()->AddPendingEvent(killFocus);
    }
    event.Skip();
}

wxWindow* EnableDialogControl(wxWindow* dialog, int controlId, bool enable)
{
    if (!dialog)
        return nullptr;
    wxWindow* control = dialog->FindWindow(controlId);
    if (!control || control == dialog)
        return nullptr;
    // A control disabled while it has the keyboard would leave the dialog
    // without a focused control, and Escape and Return would reach no one
    // (Apply disables itself once pressed): OK takes the keyboard over.
    if (!enable && control->HasFocus())
    {
        wxWindow* ok = dialog->FindWindow(wxID_OK);
        if (ok && ok != control && ok->IsEnabled() && ok->IsShown())
            ok->SetFocus();
    }
    control->Enable(enable);
    const CColourScheme* scheme = CColourScheme::GetScheme();
    const wxColour colour = enable && scheme ? scheme->GetColour(ZORCOL_DIRTY)
                                             : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    control->SetBackgroundColour(colour);
    return control;
}
