// A box that asks for one line of text: the message, a field with the
// proposal, OK and Cancel, centred over its owner (a dialog of the program's
// base, ProgramDialog.h). A replaceable presenter lets tests answer it
// without a user. Call on the GUI thread.
#pragma once

#include <wx/string.h>

class wxWindow;

// The text the user entered, or an empty text when the box was cancelled.
wxString AskTextFromUser(wxWindow* owner, const wxString& message, const wxString& caption,
                         const wxString& proposal);

class ITextEntryPresenter
{
public:
    virtual ~ITextEntryPresenter() = default;
    virtual wxString Ask(const wxString& message, const wxString& caption, const wxString& proposal) = 0;
};

// Installs a presenter (not owned); null restores the program's box.
void SetTextEntryPresenter(ITextEntryPresenter* presenter);
