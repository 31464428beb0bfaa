// Test main shared by every suite: starts the toolkit (with its GUI when a
// display is there, as under xvfb-run) so that GUI tests can build real
// windows, then runs the gtest cases. Every dialog a case shows must keep the
// program's dialog rule (DialogRuleCheck.h).
#include "DialogRuleCheck.h"
#include "SkipLog.h"
#include "TestDisplay.h"
#include "cxThread.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// Sanitizer settings live in the test binaries themselves, so a suite run by
// hand behaves as it does under ctest: every report fails the run, and the
// GUI toolkit's own libraries (GTK, GLib, D-Bus, fonts) are not reported.
// strspn is left unchecked: the toolkit's style-sheet parser calls it once
// per token on the rest of its whole theme, and with strict string checks
// each call measures that rest again, which cost every test process over a
// second of start-up.
extern "C" const char* __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:"
           "intercept_strspn=0";
}
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
extern "C" const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:libpango\n"
           "leak:libcairo.so\n"
           "leak:libX11.so\n"
           "leak:libatk\n";
}
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libglib-2.0.so\n"
           "called_from_lib:libgio-2.0.so\n"
           "called_from_lib:libgobject-2.0.so\n"
           "called_from_lib:libgtk-3.so\n"
           "called_from_lib:libgdk-3.so\n"
           "called_from_lib:libdbus-1.so\n"
           "called_from_lib:libgdk_pixbuf-2.0.so\n"
           "race:libglib-2.0.so\n"
           "race:libgio-2.0.so\n"
           "race:libgtk-3.so\n"
           "race:libfontconfig.so\n"
           // GLib's type registration, seen through the toolkit's first
           // window: its locks are not the C library's.
           "mutex:wxPizza::type\n";
}

namespace
{
// A detached toolkit thread still runs toolkit code after its object has
// been deleted (the last point a test can wait for): it takes a static lock
// of the toolkit's, and a detached thread cannot be joined. ThreadSanitizer
// then sees no order between that and the static destructors that run after
// main returns, and reports the toolkit's lock as destroyed in a race (a
// program of nothing but one detached toolkit thread shows the same). Under ThreadSanitizer the test binary therefore ends
// without static destructors; any report while the tests ran has already
// stopped the run (halt_on_error). Other builds return normally, so
// LeakSanitizer still checks at exit.
int ExitWithoutStaticDestructors(int result)
{
#if defined(__SANITIZE_THREAD__)
    std::fflush(nullptr);
    _exit(result);
#else
    return result;
#endif
}

class CTestApp : public wxApp
{
public:
    bool OnInit() override
    {
        // Toolkit log entries go to standard error: the default target would
        // open a modal box at exit that no one closes.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        return true;
    }
};

bool g_hasDisplay = false;

// The toolkit's assertions stay on in the tests (the program switches their
// reports off): a failed one fails the running case, where the toolkit's own
// handler would stop the run with a dialog that nobody answers.
void FailOnToolkitAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                            const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion \"" << condition.utf8_str().data() << "\" failed in " << function.utf8_str().data()
        << ": " << message.utf8_str().data();
}
} // namespace

namespace HvTest
{
bool HasDisplay() { return g_hasDisplay; }
} // namespace HvTest

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    HvTest::InstallSkipLog(testing::UnitTest::GetInstance()->listeners());

    wxSetAssertHandler(FailOnToolkitAssertion);

    // No accessibility bridge: it would look for a session bus that a test
    // display does not have, and wait for it.
    setenv("NO_AT_BRIDGE", "1", 0);
    setenv("GTK_A11Y", "none", 0);
    // The toolkit's settings (the file chooser writes its own as it closes)
    // stay in memory: the desktop's settings store needs that bus as well.
    setenv("GSETTINGS_BACKEND", "memory", 0);

    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "note: no display; GUI tests will fail (run under xvfb-run)\n");
        wxInitializer baseOnly;
        const int result = RUN_ALL_TESTS();
        cxThread::WaitUntilAllThreadsEnded(std::chrono::seconds(10));
        return result;
    }

    wxApp::SetInstance(new CTestApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    g_hasDisplay = wxEntryStart(wxArgc, wxArgv) && wxTheApp->CallOnInit();
    if (!g_hasDisplay)
    {
        std::fprintf(stderr, "error: the GUI toolkit could not start on this display\n");
        return 1;
    }

    HvTest::InstallDialogRuleCheck();
    const int result = RUN_ALL_TESTS();
    // Detached workers of the last test may still be ending.
    cxThread::WaitUntilAllThreadsEnded(std::chrono::seconds(10));
    HvTest::RemoveDialogRuleCheck();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return ExitWithoutStaticDestructors(result);
}
