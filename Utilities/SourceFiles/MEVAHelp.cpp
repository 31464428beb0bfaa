#include "MEVAHelp.h"

#include <wx/bookctrl.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace
{
CMEVAHelp* g_instance = nullptr;

// The viewer's contents, index and search pages are built at a placeholder
// size (their tree and lists at a few pixels) and laid out only once the
// toolkit has given the page its place. The toolkit's first layout would
// squeeze the list's scroll bars into those few pixels; laid out at the
// book's size beforehand, the pages are whole from the first show.
void LayOutBookPages(wxWindow* window)
{
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(window))
    {
        for (size_t i = 0; i < book->GetPageCount(); ++i)
        {
            wxWindow* page = book->GetPage(i);
            page->SetSize(book->GetClientSize());
            page->Layout();
        }
    }
    for (wxWindow* child : window->GetChildren())
        LayOutBookPages(child);
}
} // namespace

CMEVAHelp* CMEVAHelp::GetInstance(wxWindow* parent)
{
    if (!g_instance)
        g_instance = new CMEVAHelp(parent);
    return g_instance;
}

void CMEVAHelp::DestroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

bool CMEVAHelp::CloseViewer()
{
    if (!g_instance)
        return false;
    bool shown = false;
    if (wxWindow* viewer = g_instance->FindTopLevelWindow())
    {
        shown = viewer->IsShown() && !viewer->IsBeingDeleted();
        viewer->Close(true);
    }
    g_instance->UseConfig(nullptr);
    return shown;
}

wxString CMEVAHelp::GetBookPath()
{
    const wxString programFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    return programFolder + wxFILE_SEP_PATH + wxS("MEVA");
}

CMEVAHelp::CMEVAHelp(wxWindow* parent)
    : wxHtmlHelpController(wxHF_CONTENTS | wxHF_INDEX | wxHF_SEARCH | wxHF_PRINT | wxHF_FLAT_TOOLBAR, parent)
{
    // The controller looks for MEVA.zip, MEVA.htb, then MEVA.hhp. A missing
    // book is not an error at start-up: the viewer then shows nothing.
    wxLogNull noLog;
    m_bookLoaded = Initialize(GetBookPath());
}

namespace
{
void (*g_prepareViewer)(wxTopLevelWindow&) = nullptr;
} // namespace

void CMEVAHelp::PrepareViewersWith(void (*prepare)(wxTopLevelWindow& viewer))
{
    g_prepareViewer = prepare;
}

wxHtmlHelpFrame* CMEVAHelp::CreateHelpFrame(wxHtmlHelpData* data)
{
    // Built for every opening (a closed viewer is destroyed); the controller
    // shows it after this returns.
    wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
    if (frame != nullptr)
    {
        if (g_prepareViewer)
            g_prepareViewer(*frame);
        LayOutBookPages(frame);
    }
    return frame;
}
