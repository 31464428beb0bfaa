#include "FileChooser.h"

#include <wx/filedlg.h>

const wxChar* const TASK_FILE_WILDCARD = wxS("Task file(*.tsk)|*.tsk;*.TSK");

namespace
{
class CToolkitFileChooser : public IFileChooserPresenter
{
public:
    wxString Present(const SFileChooserRequest& request, wxWindow* parent) override
    {
        wxFileDialog dialog(parent, request.Title, request.Folder, request.FileName, request.Wildcard,
                            request.Style, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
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
    return g_presenter->Present(request, parent);
}
