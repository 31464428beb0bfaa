#include "UIMainFrameApp.h"

#include "BesideModalDialogs.h"
#include "CSRepository.h"
#include "CloseRequest.h"
#include "ColourScheme.h"
#include "FatalError.h"
#include "FirstShowSize.h"
#include "HelpTopic.h"
#include "MEVAHelp.h"
#include "MessageBoxes.h"
#include "MessageCatalogue.h"
#include "ModalDialogTracker.h"
#include "ProgramPictures.h"
#include "SplashUntilShown.h"
#include "UIMainFrame.h"
#include "UserDataFolder.h"
#include "VisaLibrary.h"
#include "VisaSensorList.h"

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/splash.h>
#include <wx/stdpaths.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

namespace
{
// GUI thread only (set before the main loop, read by the main window).
wxString g_startupTaskFile;

const wxChar* const APPLICATION_NAME = wxS("MEVA");

// The help viewer is a reference beside the dialog it explains: the user
// reads it and goes on in the dialog.
void PrepareHelpViewer(wxTopLevelWindow& viewer)
{
    GiveFirstShowItsSize(viewer);
    LetAnswerBesideModalDialogs(viewer);
}

// The application's close request while the main loop may run (GUI thread).
CCloseRequest* g_closeRequest = nullptr;

// Creates the folder with its parents when missing; a failure shows up in the
// caller's later file operation.
void OnAllocationFailure()
{
    FatalError(FATAL_ERROR_OUT_OF_MEMORY);
}
} // namespace

CUIMainFrameApp::CUIMainFrameApp() = default;
CUIMainFrameApp::~CUIMainFrameApp() = default;

wxString CUIMainFrameApp::GetStartupTaskFile()
{
    return g_startupTaskFile;
}
void CUIMainFrameApp::SetStartupTaskFile(const wxString& path)
{
    g_startupTaskFile = path;
}

wxString CUIMainFrameApp::ParseStartupTaskFile(const wxArrayString& arguments)
{
    wxString taskFile;
    for (size_t i = 1; i < arguments.size(); ++i)
    {
        if (!arguments[i].StartsWith(wxS("-")))
            taskFile = arguments[i];
    }
    return taskFile;
}

wxString CUIMainFrameApp::GetInstanceCheckerName()
{
    return wxS("HVMEVA-") + wxGetUserId();
}

std::unique_ptr<wxSingleInstanceChecker> CUIMainFrameApp::CheckSingleInstance()
{
    auto checker = std::make_unique<wxSingleInstanceChecker>(GetInstanceCheckerName(), wxEmptyString);
    if (checker->IsAnotherRunning())
    {
        // Also on standard error: a start from a script or a terminal sees
        // the refusal there, not only in the box that waits on the screen.
        const char* const refusal = "Another program instance is already running, aborting.";
        std::fprintf(stderr, "%s\n", refusal);
        std::fflush(stderr);
        ShowMessageBoxStyled(wxString::FromUTF8(refusal), wxS("Message"), wxOK | wxCENTRE);
        return nullptr;
    }
    return checker;
}

wxString CUIMainFrameApp::GetExecutableDirectory()
{
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
}

bool CUIMainFrameApp::OnInit()
{
    m_mainFrame = nullptr;
    g_startupTaskFile.clear();
    std::set_new_handler(OnAllocationFailure);

    wxArrayString arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(argv[i]);
    g_startupTaskFile = ParseStartupTaskFile(arguments);

    m_instanceChecker = CheckSingleInstance();
    if (!m_instanceChecker)
        return false;

    // From here on SIGTERM (the session ending, a kill), SIGINT (Ctrl+C in
    // the terminal that started the program) and SIGHUP (that terminal
    // closing) close the main window as its close box does, but without a
    // question nobody is left to answer; one that comes while the program
    // still starts closes it once the main loop runs.
    m_modalDialogs = std::make_unique<CModalDialogTracker>();
    m_closeRequest = std::make_unique<CCloseRequest>(
        *m_modalDialogs,
        []
        {
            // Also a main window already closed and waiting for its
            // deletion, which the toolkit no longer counts as its top
            // window: it ignores the request, and its deletion ends the
            // main loop. Ending the loop before would free the services
            // under the window's destructor.
            if (CUIMainFrame* frame = CUIMainFrame::GetMainFrame())
                frame->Close(true);
            else
                wxTheApp->ExitMainLoop();
        },
        [] { return wxApp::IsMainLoopRunning(); });
    g_closeRequest = m_closeRequest.get();
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        SetSignalHandler(signal, &CUIMainFrameApp::OnTerminateSignal);

    SetAppName(APPLICATION_NAME);
    m_colourSchemes = CColourScheme::GetScheme();
    m_lockRepository = CCSRepository::GetInstance();
    LoadMessagesFile(GetMessagesFilePath());

    static std::once_flag catalogPrefix;
    std::call_once(catalogPrefix, [] { wxLocale::AddCatalogLookupPathPrefix(wxS(".")); });
    {
        // A machine without the English locale starts all the same, with the
        // texts as they stand.
        wxLogNull noLocaleComplaints;
        if (m_locale.Init(wxLANGUAGE_ENGLISH, wxLOCALE_LOAD_DEFAULT))
            m_locale.AddCatalog(wxS("hvmeva"));
    }

    wxInitAllImageHandlers();
    wxFileSystem::AddHandler(new wxArchiveFSHandler);

    m_mainFrame = new CUIMainFrame(nullptr, 1, PRODUCT_TITLE, wxDefaultPosition, wxDefaultSize,
                                   wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN | wxFRAME_NO_WINDOW_MENU);
    SetTopWindow(m_mainFrame);
    StartHelp(m_mainFrame);

    ShowSplashScreen();
    m_mainFrame->ShowWhenStarted();
    return true;
}

void CUIMainFrameApp::StartHelp(CUIMainFrame* mainFrame)
{
    CMEVAHelp::PrepareViewersWith(&PrepareHelpViewer);
    CMEVAHelp::GetInstance(mainFrame);
    SetHelpTopicHandler([](int topic) { CMEVAHelp::GetInstance()->DisplaySection(topic); });
}

void CUIMainFrameApp::EndHelp()
{
    SetHelpTopicHandler(nullptr);
    CMEVAHelp::DestroyInstance();
    CMEVAHelp::PrepareViewersWith(nullptr);
}

void CUIMainFrameApp::ShowSplashScreen()
{
    auto* splash = new wxSplashScreen(MakeSplashBitmap(), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 4000,
                                      m_mainFrame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxBORDER_SIMPLE | wxSTAY_ON_TOP);
    // The queued first device scan must wait for the main loop; only the
    // splash picture's own drawing is served while it is shown.
    SuspendProcessingOfPendingEvents();
    wxGUIEventLoop loop;
    wxEventLoopActivator activeLoop(&loop);
    for (int i = 0; i < 40; ++i)
    {
        loop.YieldFor(wxEVT_CATEGORY_UI);
        wxMilliSleep(50);
    }
    ResumeProcessingOfPendingEvents();
    CloseSplashWhenShown(*splash, *m_mainFrame);
}

void CUIMainFrameApp::OnTerminateSignal(int)
{
    // The toolkit calls this from whichever event loop runs, also a modal
    // dialog's. Nobody is there to answer a box from now on: what the close
    // has to report goes to the log and standard error.
    auto* app = dynamic_cast<CUIMainFrameApp*>(wxTheApp);
    if (app && !app->m_unattended)
        app->m_unattended = std::make_unique<CUnattendedMessages>();
    if (g_closeRequest)
        g_closeRequest->Request();
}

int CUIMainFrameApp::OnExit()
{
    // A device merge that the close had to leave is still inside a sensor
    // call, with the lock repository and the VISA layer in use: they stay,
    // and the process ends before anything else (the toolkit's clean-up,
    // which waits for every thread, or static destruction) can pull them
    // from under it.
    const bool mergeLeftRunning = CUIMainFrame::WasDeviceMergeLeftRunning();
    g_closeRequest = nullptr;
    m_closeRequest.reset();
    m_modalDialogs.reset();
    EndHelp();
    if (m_lockRepository && !mergeLeftRunning)
    {
        CCSRepository::DestroyInstance();
        m_lockRepository = nullptr;
    }
    if (m_colourSchemes)
    {
        CColourScheme::DestroySchemes();
        m_colourSchemes = nullptr;
    }
    m_instanceChecker.reset();
    if (!mergeLeftRunning)
    {
        VisaSensorList::DestroyInstance();
        VisaLibrary::DestroyInstance();
    }
    const int exitCode = wxApp::OnExit();
    m_unattended.reset();
    if (mergeLeftRunning)
    {
        // The settings and the current task were written by the close; what
        // went to standard error must not stay in its buffer.
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
