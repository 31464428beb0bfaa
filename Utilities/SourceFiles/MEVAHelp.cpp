#include "MEVAHelp.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace
{
CMEVAHelp* g_instance = nullptr;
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

void CMEVAHelp::CloseViewer()
{
    if (!g_instance)
        return;
    if (wxWindow* viewer = g_instance->FindTopLevelWindow())
        viewer->Close(true);
    g_instance->UseConfig(nullptr);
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
