/*
 * RunWindowBench brackets a whole run: it prepares the environment, starts the toolkit, calls the
 * benchmark's function and ends the process. Inside that function the GUI has no permanent loop,
 * so ServeUntil pumps events by hand, and Serve and OpenMainFrameWithoutWindows are built on it.
 * The helpers that touch windows or events therefore belong on the GUI thread, after the toolkit
 * has started.
 */
#include "BenchSupport.h"

#include "ChannelNode.h"
#include "LLChannelManager.h"
#include "MainFrameIds.h"
#include "MeasWindowList.h"
#include "UIMainFrame.h"
#include "UIMainFrameApp.h"
#include "cxThread.h"

#include <KylSimControl.h>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace BenchSupport
{
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double Percentile(std::vector<double> values, double fraction)
{
    // An empty list must leave here, as size() - 1 below would wrap around.
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // The index is truncated and capped at the last element: of 4 values, 0.5 picks index 2, and
    // 1.0 gives 4, capped to 3.
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[at];
}

int CLoggedBoxes::Present(const wxString& text, const wxString& caption, long, wxWindow*)
{
    std::fprintf(stderr, "message box: %s: %s\n", static_cast<const char*>(caption.utf8_str()),
                 static_cast<const char*>(text.utf8_str()));
    // The answer is wxOK whatever buttons the style asks for.
    return wxOK;
}

// The condition is tested before the deadline on each round, so one that already holds succeeds
// even with a zero timeout. It runs about every 2 ms between events and should be cheap.
bool ServeUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    wxGUIEventLoop loop;
    // Pending and Dispatch act on the active loop, so one must be active here; the activator puts
    // the previous loop back on return.
    wxEventLoopActivator activate(&loop);
    while (!condition())
    {
        if (Clock::now() >= deadline)
            return false;
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void Serve(std::chrono::milliseconds time)
{
    // A condition that never holds makes the timeout the only way out.
    ServeUntil([] { return false; }, time);
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void CStopTimer::Notify()
{
    m_loop.Exit(0);
}

bool Settled(CUIMainFrame& frame, int channels)
{
    CLLChannelManager* manager = frame.GetChannelManager();
    // The cheap merge checks come first; the nodes are walked only once the channel count is
    // right.
    if (frame.GetMergerThread() || manager->IsMergerRunning() || frame.GetPendingDeviceChangeCount() != 0 ||
        manager->GetChannelCount() != channels)
        return false;
    for (CChannelNode* node = frame.GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
        if (!node->HasSettings())
            return false;
    return true;
}

void Command(CUIMainFrame& frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    // ProcessEvent runs the handler before it returns, but what the handler posts still needs
    // events served.
    frame.GetEventHandler()->ProcessEvent(event);
}

CUIMainFrame* OpenMainFrameWithoutWindows(const char* name, const char* sensors, int channels)
{
    // The simulated sensors are set before the main window exists, so its start-up already finds
    // them.
    if (KylSimReset(sensors) != KYL_SUCCESS)
    {
        std::fprintf(stderr, "%s: simulator configuration refused\n", name);
        return nullptr;
    }
    CUIMainFrameApp::SetStartupTaskFile(wxEmptyString);
    auto* frame = new CUIMainFrame(nullptr, ID_MAINFRAME, PRODUCT_TITLE, wxDefaultPosition, wxSize(1280, 960),
                                   wxDEFAULT_FRAME_STYLE);
    frame->Show();
    if (!ServeUntil([&] { return Settled(*frame, channels); }, std::chrono::seconds(60)))
    {
        std::fprintf(stderr, "%s: the %d simulated sensors did not settle\n", name, channels);
        return nullptr;
    }
    // Start-up may still open windows after the channels have settled; this second lets them
    // appear before they are counted.
    Serve(std::chrono::seconds(1));
    if (frame->IsMeasuring())
        Command(*frame, ID_MENU_STOP);
    if (frame->GetMeasWindowCount() != 0)
    {
        Command(*frame, ID_MENU_WINDOW_CLOSE_ALL);
        // The list is polled with events served, as windows may go only after the command has
        // returned.
        if (!ServeUntil([&] { return frame->GetMeasWindowCount() == 0; }, std::chrono::seconds(30)))
        {
            std::fprintf(stderr, "%s: the start-up's windows did not close\n", name);
            return nullptr;
        }
    }
    return frame;
}

CPaintWatch::CPaintWatch(CUIMainFrame& frame) : m_frame(frame)
{
    wxEvtHandler::AddFilter(this);
}

CPaintWatch::~CPaintWatch()
{
    wxEvtHandler::RemoveFilter(this);
}

int CPaintWatch::FilterEvent(wxEvent& event)
{
    if (event.GetEventType() != wxEVT_PAINT)
        return Event_Skip;
    // Climbing the parents credits a child's paint to its measurement window; the set keeps
    // repeated paints as one entry.
    for (auto* w = wxDynamicCast(event.GetEventObject(), wxWindow); w; w = w->GetParent())
        for (size_t i = 0; i < m_frame.GetMeasWindowCount(); ++i)
            if (m_frame.GetMeasWindowRecord(i)->GetFrame() == w)
                m_painted.insert(w);
    // Event_Skip lets the paint go on to its normal handlers.
    return Event_Skip;
}

long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    // The second number is the resident size in pages: 2,500 pages of 4,096 bytes are 10,240,000
    // bytes. Both stay 0 if the file cannot be read.
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void RunWindowBench(int argc, char** argv, const char* name, const std::function<int(double)>& run)
{
    // Text that is not a number reads as 0 and is raised to 1 second.
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;
    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "%s needs a display (run it under xvfb-run)\n", name);
        _exit(1);
    }
    // The final 0 keeps a value the user has already set.
    setenv("NO_AT_BRIDGE", "1", 0);
    setenv("GTK_A11Y", "none", 0);
    // The user's settings and data stay untouched: the program's folders
    // live in a fresh temporary home for the run.
    std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
    // Underscores become dashes, so bench_numeric_window gives /tmp/bench-numeric-window-XXXXXX;
    // the six X must stay last for mkdtemp to fill in.
    std::replace(pattern.begin(), pattern.end(), '_', '-');
    const char* home = mkdtemp(pattern.data());
    if (!home)
    {
        std::fprintf(stderr, "%s: no temporary folder\n", name);
        _exit(1);
    }
    const std::string root = home;
    // These must be set before the toolkit starts and folders are looked up.
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);

    int wxArgc = 1;
    // Only the program name is passed on, so the toolkit never parses the benchmark's own
    // arguments.
    char* wxArgv[] = {argv[0], nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "%s: the GUI toolkit could not start\n", name);
        _exit(1);
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const int result = run(seconds);
    // Worker threads get up to 10 seconds to end before the simulator is reset and the home
    // removed.
    cxThread::WaitUntilAllThreadsEnded(std::chrono::seconds(10));
    KylSimReset(nullptr);
    wxFileName::Rmdir(wxString::FromUTF8(root), wxPATH_RMDIR_RECURSIVE);
    // _exit does not flush the standard streams, so buffered figures would be lost without this.
    std::fflush(nullptr);
    // Detached toolkit threads may still hold the toolkit's static locks.
    _exit(result);
}
} // namespace BenchSupport
