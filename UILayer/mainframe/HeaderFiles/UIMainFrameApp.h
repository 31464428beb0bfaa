// The application object: starts the program (command line, single instance,
// process-wide services, main window after the splash screen) and frees the
// process-wide services when the main loop has ended. It also answers for
// the program folder and the per-user data folder.
#pragma once

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/snglinst.h>

#include <memory>

class CCSRepository;
class CCloseRequest;
class CModalDialogTracker;
class CUnattendedMessages;
class CColourScheme;
class CUIMainFrame;
class wxArrayString;

class CUIMainFrameApp : public wxApp
{
public:
    CUIMainFrameApp();
    ~CUIMainFrameApp() override;

    bool OnInit() override;
    int OnExit() override;

    // The task file the program opens once the first device scan is done;
    // filled from the command line, else from the stored start-up mode.
    // Process-wide, so that the main window reaches it without the concrete
    // application object.
    static wxString GetStartupTaskFile();
    static void SetStartupTaskFile(const wxString& path);

    // The start-up task file named by the arguments (the first is the
    // program): the last argument that does not begin with "-".
    static wxString ParseStartupTaskFile(const wxArrayString& arguments);

    // Name of the single-instance checker: "HVMEVA-" and the user id.
    static wxString GetInstanceCheckerName();
    // Creates the checker; when another instance of this user runs, shows
    // "Another program instance is already running, aborting." and returns
    // null.
    static std::unique_ptr<wxSingleInstanceChecker> CheckSingleInstance();

    // The folder of the running executable, without a trailing separator.
    static wxString GetExecutableDirectory();

    // The program's help over the main window: its viewer, laid out before
    // each first show, answers beside a modal dialog, and every window's
    // request for a page shows that page in it. EndHelp takes it down.
    static void StartHelp(CUIMainFrame* mainFrame);
    static void EndHelp();

    CUIMainFrame* GetMainFrame() const { return m_mainFrame; }

private:
    // Shows the splash picture for 2 s; it goes when the main window goes up
    // (so that no bare desktop stands between them), at the latest 2 s on.
    void ShowSplashScreen();
    // SIGTERM, SIGINT and SIGHUP close the main window as its close box
    // does, so that the settings are kept; open modal dialogs are
    // ended first.
    static void OnTerminateSignal(int signal);

    wxLocale m_locale;
    CUIMainFrame* m_mainFrame = nullptr;
    CColourScheme* m_colourSchemes = nullptr;
    CCSRepository* m_lockRepository = nullptr;
    std::unique_ptr<wxSingleInstanceChecker> m_instanceChecker;
    std::unique_ptr<CModalDialogTracker> m_modalDialogs;
    std::unique_ptr<CCloseRequest> m_closeRequest;
    // From the first close signal on.
    std::unique_ptr<CUnattendedMessages> m_unattended;
};

wxDECLARE_APP(CUIMainFrameApp);
