// File choosers of the program. What actually presents a chooser is behind a
// presenter, as the message boxes' is: the program uses the toolkit's file
// dialog; tests put a presenter of their own in its place so that nothing
// waits for a user. GUI thread only.
#pragma once

#include <wx/filedlg.h>
#include <wx/string.h>

class wxWindow;

struct SFileChooserRequest
{
    wxString Title;
    // The starting folder and the proposed file name (may be empty).
    wxString Folder;
    wxString FileName;
    // In the toolkit's form: "description|pattern;pattern".
    wxString Wildcard;
    // wxFD_OPEN or wxFD_SAVE with their flags (wxFD_FILE_MUST_EXIST,
    // wxFD_OVERWRITE_PROMPT).
    long Style = 0;
    // For a save: the extension (without the dot) a chosen name without one
    // gets; a file of that name that exists is then replaced only when the
    // user agrees (with wxFD_OVERWRITE_PROMPT). Empty: names stay as chosen.
    wxString DefaultExtension;
};

class IFileChooserPresenter
{
public:
    virtual ~IFileChooserPresenter() = default;
    // The chosen file's full path, or an empty text when the user cancelled.
    virtual wxString Present(const SFileChooserRequest& request, wxWindow* parent) = 0;
};

// Installs a presenter (not owned); null restores the toolkit's dialog.
void SetFileChooserPresenter(IFileChooserPresenter* presenter);

// Shows the chooser; the chosen full path (with the default extension, see
// above), empty when cancelled.
wxString ChooseFile(const SFileChooserRequest& request, wxWindow* parent);

// The wildcard of task files. The toolkit's filters are case-sensitive here,
// so upper-case names are listed as well.
extern const wxChar* const TASK_FILE_WILDCARD;
// The extension task files are saved with.
extern const wxChar* const TASK_FILE_EXTENSION;
