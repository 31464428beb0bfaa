#include "FileChooser.h"

#include "ChooserReturnKey.h"
#include "KeepAbove.h"
#include "MessageBoxes.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include <memory>

const wxChar* const TASK_FILE_WILDCARD = wxS("Task file(*.tsk)|*.tsk;*.TSK");
const wxChar* const TASK_FILE_EXTENSION = wxS("tsk");

namespace
{
class CToolkitFileChooser : public IFileChooserPresenter
{
public:
    wxString Present(const SFileChooserRequest& request, wxWindow* parent) override
    {
        // While a window that stays on top is shown (the recorder), the
        // chooser would open beneath it, its list and buttons hidden: it
        // stays on top as well and belongs to that window, as the program's
        // boxes do (a window manager keeps a dialog with the window it
        // belongs to, below a window that stays on top of that one).
        wxWindow* onTop = ShownWindowOnTop(nullptr);
        wxWindow* owner = onTop && !(parent && parent->HasFlag(wxSTAY_ON_TOP)) ? onTop : parent;
        wxFileDialog dialog(owner, request.Title, request.Folder, request.FileName, request.Wildcard,
                            request.Style, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
        if (onTop)
            KeepAboveOtherWindows(dialog);
        std::unique_ptr<CChooserReturnKey> returnKey;
        if (!(request.Style & wxFD_SAVE))
            returnKey = std::make_unique<CChooserReturnKey>(dialog);
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    }
};

CToolkitFileChooser g_toolkitFileChooser;
IFileChooserPresenter* g_presenter = &g_toolkitFileChooser;
} // namespace

void SetFileChooserPresenter(IFileChooserPresenter* presenter)
{
    g_presenter = presenter ? presenter : &g_toolkitFileChooser;
}

wxString ChooseFile(const SFileChooserRequest& request, wxWindow* parent)
{
    const wxString chosen = g_presenter->Present(request, parent);
    if (chosen.empty() || request.DefaultExtension.empty() || !(request.Style & wxFD_SAVE))
        return chosen;
    wxFileName name(chosen);
    if (!name.GetExt().empty())
        return chosen;
    // The dialog's own overwrite question was about the name as typed.
    name.SetExt(request.DefaultExtension);
    const wxString path = name.GetFullPath();
    if ((request.Style & wxFD_OVERWRITE_PROMPT) && wxFileName::Exists(path))
    {
        const wxString question = wxString::Format(wxS("File '%s' already exists.\nDo you want to replace it?"),
                                                   name.GetFullName());
        if (ShowMessageBoxEx(question, request.Title, wxYES_NO | wxICON_QUESTION, parent) != wxYES)
            return wxString();
    }
    return path;
}
