/*
 * Asks for another file name until the task can be written to the chosen one or the user gives up.
 * An empty result means there is no path to save to.
 */
#include "WritableTaskPath.h"

#include "AtomicFileWrite.h"
#include "FileChooser.h"
#include "MessageBoxes.h"
#include "UIMainFrame.h"

#include <wx/filename.h>

wxString ChooseWritableTaskPath(const wxString& path, wxWindow* parent)
{
    wxString chosen = path;
    wxString reason;
    // Each newly chosen path is checked again, and an empty one ends the loop unchecked.
    while (!chosen.empty() && !MayReplaceFile(chosen, reason))
    {
        const wxString text = wxS("The task file\n") + chosen + wxS("\ncannot be written: ") + reason +
                              wxS(".\n\nDo you want to save the task under another name?");
        if (ShowMessageBoxEx(text, PRODUCT_TITLE, wxYES_NO | wxICON_EXCLAMATION, parent) != wxYES)
            return wxString();
        SFileChooserRequest request;
        request.Title = wxS("Save Task As");
        // The chooser opens in the folder of the path just refused.
        request.Folder = wxFileName(chosen).GetPathWithSep();
        request.Wildcard = TASK_FILE_WILDCARD;
        request.Style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
        request.DefaultExtension = TASK_FILE_EXTENSION;
        chosen = ChooseFile(request, parent);
    }
    return chosen;
}
