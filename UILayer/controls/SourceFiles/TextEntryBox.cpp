#include "TextEntryBox.h"

#include "ProgramDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
ITextEntryPresenter* g_presenter = nullptr;

// Wide enough for a sensor's VISA resource.
constexpr int FIELD_CHARACTERS = 48;

class CTextEntryBox : public CProgramDialog
{
public:
    CTextEntryBox(wxWindow* owner, const wxString& message, const wxString& caption, const wxString& proposal)
        : CProgramDialog(owner, wxID_ANY, caption)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, message), 0, wxALL, 10);
        m_field = new wxTextCtrl(this, wxID_ANY, proposal);
        m_field->SetMinSize(wxSize(FIELD_CHARACTERS * m_field->GetCharWidth(), -1));
        sizer->Add(m_field, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
        // Return in the field presses OK, the default button.
        sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
        SetSizerAndFit(sizer);
        m_field->SetFocus();
        m_field->SelectAll();
    }

    wxString GetValue() const { return m_field->GetValue(); }

private:
    wxTextCtrl* m_field = nullptr;
};
} // namespace

wxString AskTextFromUser(wxWindow* owner, const wxString& message, const wxString& caption,
                         const wxString& proposal)
{
    if (g_presenter)
        return g_presenter->Ask(message, caption, proposal);
    CTextEntryBox box(owner, message, caption, proposal);
    return box.ShowModal() == wxID_OK ? box.GetValue() : wxString();
}

void SetTextEntryPresenter(ITextEntryPresenter* presenter)
{
    g_presenter = presenter;
}
