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

// The viewer beside a modal dialog is a reference to it, not a dialog of its
// own. The toolkit's viewer, opened while a modal dialog runs, took the
// keyboard and the mouse from every other window and ran a loop of its own
// until it was closed: the dialog's OK, Cancel and Escape did nothing
// meanwhile. This one takes nothing from the dialog (the application's
// preparation lets it answer beside a modal dialog).
class CHelpViewerFrame : public wxHtmlHelpFrame
{
public:
    explicit CHelpViewerFrame(wxHtmlHelpData* data) : wxHtmlHelpFrame(data) {}

#ifdef __WXGTK__
    void AddGrab() override
    {
    }
    void RemoveGrab() override
    {
    }
    bool IsGrabbed() const override
    {
        return false;
    }
#endif
};
} // namespace

void CMEVAHelp::PrepareViewersWith(void (*prepare)(wxTopLevelWindow& viewer))
{
    g_prepareViewer = prepare;
}

wxHtmlHelpFrame* CMEVAHelp::CreateHelpFrame(wxHtmlHelpData* data)
{
    // Built for every opening (a closed viewer is destroyed); the controller
    // shows it after this returns. Made as the toolkit's controller makes
    // its own, of the kind above.
    auto* frame = new CHelpViewerFrame(data);
    frame->SetController(this);
    frame->SetTitleFormat(m_titleFormat);
    frame->Create(m_parentWindow, wxID_ANY, wxEmptyString, m_FrameStyle, m_Config, m_ConfigRoot);
    frame->SetShouldPreventAppExit(m_shouldPreventAppExit);
    m_helpFrame = frame;
    if (g_prepareViewer)
        g_prepareViewer(*frame);
    LayOutBookPages(frame);
    return frame;
}
