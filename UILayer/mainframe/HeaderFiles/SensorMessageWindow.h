// A sensor message (one of the device merge, such as a sensor it could not
// take and why, or a measured sensor that was disconnected): a small
// modeless dialog that stays until the user closes it (OK, Escape or its
// close box) and then goes. The program runs on while it is open, and a
// close of the program is never held up by it: it goes with the main
// window, its parent. Opened while the recorder is shown, it stays on top
// as the recorder does. GUI thread only.
#pragma once

#include "ProgramDialog.h"

class CSensorMessageWindow : public CProgramDialog
{
public:
    static constexpr int ID_MESSAGE_TEXT = 10000;

    // Builds the window and shows it over its parent, moved down and right
    // by the given number of steps (one per message already open).
    CSensorMessageWindow(wxWindow* parent, const wxString& title, const wxString& message, int offsetSteps);

    // The text the window shows (before it was wrapped to the window).
    wxString GetMessageText() const;

protected:
    wxPoint OffsetFromCentre() const override;

private:
    int m_offsetSteps;
    wxString m_message;

    void OnOk(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
};
