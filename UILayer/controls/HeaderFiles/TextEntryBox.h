// The toolkit's text-entry box (wxGetTextFromUser, centred, no parent
// window) behind a replaceable presenter, so that tests can answer it
// without a user. Call on the GUI thread.
#pragma once

#include <wx/string.h>

// The text the user entered, or an empty text when the box was cancelled.
wxString AskTextFromUser(const wxString& message, const wxString& caption, const wxString& proposal);

class ITextEntryPresenter
{
public:
    virtual ~ITextEntryPresenter() = default;
    virtual wxString Ask(const wxString& message, const wxString& caption, const wxString& proposal) = 0;
};

// Installs a presenter (not owned); null restores the toolkit's box.
void SetTextEntryPresenter(ITextEntryPresenter* presenter);
