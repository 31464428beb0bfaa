// The name field of a row of the channel assignment dialog: a single-line
// text field that remembers the last acceptable name and checks a name when
// the field is left (upper case, "A" to "Z" and "0" to "9" only, not
// empty), showing a timed popup beside itself when it refuses one.
#pragma once

#include <wx/textctrl.h>

class ChAssTxtCtrl : public wxTextCtrl
{
public:
    static constexpr int MESSAGE_TIME_MS = 2500;

    ChAssTxtCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                 const wxSize& size, long style = 0, const wxValidator& validator = wxDefaultValidator,
                 const wxString& name = wxASCII_STR(wxTextCtrlNameStr));

    void SetValue(const wxString& text) override;
    void ChangeValue(const wxString& text) override;

    // True when the name is acceptable: the field then shows it in upper
    // case. Otherwise the reason pops up and the remembered name returns.
    bool ValidateName(const wxString& text);
    // A popup with the text beside the field for the time.
    void ShowMessage(const wxString& text, int milliseconds);

    const wxString& GetRememberedName() const { return m_rememberedName; }

private:
    void OnFocus(wxFocusEvent& event);

    wxString m_rememberedName;
};
