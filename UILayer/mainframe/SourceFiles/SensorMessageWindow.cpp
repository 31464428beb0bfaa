#include "SensorMessageWindow.h"

#include "MessageBoxes.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace
{
// How far each further open message lies from the one before, so that none
// hides another completely.
constexpr int OFFSET_STEP_PX = 24;
// The text is wrapped at about this many characters; a longer word (a
// sensor's address) keeps a line of its own.
constexpr int WRAP_CHARACTERS = 60;

// While the recorder is shown (it stays on top) the message stays on top
// too: it would open under the recorder otherwise.
long MessageWindowStyle()
{
    return wxDEFAULT_DIALOG_STYLE | (ShownWindowOnTop(nullptr) ? wxSTAY_ON_TOP : 0);
}
} // namespace

CSensorMessageWindow::CSensorMessageWindow(wxWindow* parent, const wxString& title, const wxString& message,
                                           int offsetSteps)
    : CProgramDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, MessageWindowStyle()),
      m_offsetSteps(offsetSteps), m_message(message)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)),
             0, wxALL, 10);
    auto* text = new wxStaticText(this, ID_MESSAGE_TEXT, wxControl::EscapeMnemonics(message));
    text->Wrap(WRAP_CHARACTERS * text->GetCharWidth());
    row->Add(text, 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    auto* ok = new wxButton(this, wxID_OK, wxS("OK"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND);
    sizer->Add(ok, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    // The window is as large as its whole text needs.
    SetSizerAndFit(sizer);
    // Escape closes it as OK does.
    SetEscapeId(wxID_OK);
    Bind(wxEVT_BUTTON, &CSensorMessageWindow::OnOk, this, wxID_OK);
    Bind(wxEVT_CLOSE_WINDOW, &CSensorMessageWindow::OnCloseWindow, this);

    Show();
    ok->SetFocus();
}

wxPoint CSensorMessageWindow::OffsetFromCentre() const
{
    const int offset = OFFSET_STEP_PX * m_offsetSteps;
    return wxPoint(offset, offset);
}

wxString CSensorMessageWindow::GetMessageText() const
{
    return m_message;
}

void CSensorMessageWindow::OnOk(wxCommandEvent&)
{
    Destroy();
}

void CSensorMessageWindow::OnCloseWindow(wxCloseEvent&)
{
    Destroy();
}
