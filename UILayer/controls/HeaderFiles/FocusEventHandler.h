// Leaving an entry field acts like pressing Enter in it.
//
// A settings dialog (or result panel) keeps one CFocusEventHandler and
// attaches it to its entry controls. When an attached control loses the
// keyboard focus while it is shown, a command event of the toolkit's
// kill-focus command type (wxEVT_COMMAND_KILL_FOCUS) with the control's id,
// the control as event object and the control's client data is queued to
// the control's event handler, from where it travels up to the dialog like
// any command event. The focus event itself always goes on to the toolkit.
//
// Dialogs detach before they write a control's text and attach again after,
// so that their own writes do not look like user input. GUI thread only.
#pragma once

#include <wx/event.h>

class wxWindow;

class CFocusEventHandler : public wxEvtHandler
{
public:
    CFocusEventHandler() = default;

    void Attach(wxWindow* control);
    // Nothing for a control that is not attached.
    void Detach(wxWindow* control);

private:
    void OnKillFocus(wxFocusEvent& event);
    // The handler's own table has one entry that does nothing.
    void OnNothing(wxCommandEvent& event) {}

    wxDECLARE_EVENT_TABLE();
};

// Finds the dialog's child (at any depth) with that id, enables or disables
// it and sets its background: the scheme colour ZORCOL_DIRTY when enabled,
// the system button-face colour when disabled. Returns the control; null for
// a null dialog or an id no child has (nothing changes then). A control
// disabled while it has the keyboard hands it to the dialog's OK first.
wxWindow* EnableDialogControl(wxWindow* dialog, int controlId, bool enable);
