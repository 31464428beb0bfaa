/*
 * Shows a text handed in by the caller in a read-only box of fixed size above a single OK button,
 * all of it built in the constructor.
 */
#include "SensorInfoDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

CSensorInfoDlg::CSensorInfoDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& text)
    : CProgramDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* infoText = new wxTextCtrl(this, ID_INFO_TEXT, text, wxDefaultPosition, wxSize(250, 380),
                                    wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, wxS("text"));
    // The scroll bar bits are masked out of the style after creation; the other style bits stay as
    // they were.
    infoText->SetWindowStyleFlag(infoText->GetWindowStyleFlag() &
                                 ~(wxVSCROLL | wxHSCROLL | wxALWAYS_SHOW_SB));
    sizer->Add(infoText, 0, wxALIGN_CENTER | wxALL, 5);
    sizer->Add(new wxButton(this, wxID_OK, wxS("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            wxS("button")),
               0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
}
