#include "TextEntryBox.h"

#include <wx/textdlg.h>

namespace
{
ITextEntryPresenter* g_presenter = nullptr;
} // namespace

wxString AskTextFromUser(const wxString& message, const wxString& caption, const wxString& proposal)
{
    if (g_presenter)
        return g_presenter->Ask(message, caption, proposal);
    return wxGetTextFromUser(message, caption, proposal, nullptr, wxDefaultCoord, wxDefaultCoord, true);
}

void SetTextEntryPresenter(ITextEntryPresenter* presenter)
{
    g_presenter = presenter;
}
