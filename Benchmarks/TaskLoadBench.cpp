// bench_task_load: opening a task file, as the user does with File > Open, in
// the real main window with four simulated sensors. The task holds four
// windows (continuous, burst average and gated, each measuring sensors A to
// D, and a trace window on the four sensors) and a running measurement. The
// file is loaded again and again; each load closes the windows of the one
// before and opens the file's.
//
// Figures per load, from File > Open with the file chooser answering at
// once (the user's Return in it):
// - blocked: until the command hands the GUI thread back to its event loop;
// - shown: until the four windows are there and the active one is on
//   screen, with the GUI thread serving its events;
// - painted: until every loaded window on screen has painted (a window on
//   a hidden page of the client area is not drawn until it is chosen);
// - asleep: the time the GUI thread slept on purpose meanwhile
//   (CountedSleep);
// - off cpu: wall time minus the GUI thread's CPU time meanwhile (asleep,
//   or waiting for a lock, a thread or the display).
// Then the main window is closed: the time until it is gone.
// The last line reads
//   worst: painted <p> ms, shown <x> ms, blocked <y> ms, gui asleep <z> ms;
//   close <w> ms
//
// Needs a display (run it under xvfb-run).
//
//   bench_task_load [loads]      (default 10)
#include "BenchSupport.h"
#include "CountedSleep.h"
#include "FileChooser.h"
#include "MainFrameIds.h"
#include "MeasWindow.h"
#include "MeasWindowList.h"
#include "MessageBoxes.h"
#include "NumericalEntitySet.h"
#include "UIContinuousNumericalFrame.h"
#include "UIMainFrame.h"

#include <wx/aui/tabmdi.h>
#include <wx/filename.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using namespace BenchSupport;
constexpr int SENSORS = 4;
constexpr size_t WINDOWS = 4;

int Fail(const char* what)
{
    std::fprintf(stderr, "bench_task_load: %s\n", what);
    return 1;
}

// Every file chooser answers with the one path.
class CFixedChooser : public IFileChooserPresenter
{
public:
    explicit CFixedChooser(const wxString& path) : m_path(path) {}
    wxString Present(const SFileChooserRequest&, wxWindow*) override { return m_path; }

private:
    wxString m_path;
};

// Opens a numerical window from the Measure menu; it measures A to D.
bool OpenNumericalWindow(CUIMainFrame& frame, int menuId)
{
    Command(frame, menuId);
    auto* window = dynamic_cast<CUIContinuousNumericalFrame*>(frame.GetActiveMeasWindowEntry());
    if (!window)
        return false;
    CUIContinuousNumericalMeasDlgEntity entities[4];
    const wchar_t* channels[SENSORS] = {L"A", L"B", L"C", L"D"};
    for (int s = 0; s < SENSORS; ++s)
    {
        entities[s].SelectedChannel = channels[s];
        entities[s].View = entities[s].IsSelected = true;
    }
    window->GetEntitySet()->ApplyMeasEntities(entities);
    Serve(std::chrono::milliseconds(300));
    return true;
}

// The task's windows are there and the active one (the page on top of the
// client area; the others are hidden pages) is on screen.
bool WindowsShown(CUIMainFrame& frame)
{
    IMeasWindow* active = frame.GetActiveMeasWindowEntry();
    return frame.GetMeasWindowCount() == WINDOWS && active && active->GetFrame()->IsShownOnScreen();
}

// Every loaded window on screen has painted.
bool WindowsPainted(CUIMainFrame& frame, const CPaintWatch& paints)
{
    if (!WindowsShown(frame))
        return false;
    for (size_t i = 0; i < frame.GetMeasWindowCount(); ++i)
    {
        const wxWindow* window = frame.GetMeasWindowRecord(i)->GetFrame();
        if (window && window->IsShownOnScreen() && !paints.HasPainted(window))
            return false;
    }
    return true;
}

struct SLoad
{
    double BlockedMs = 0.0;
    double ShownMs = 0.0;
    double PaintedMs = 0.0;
    double AsleepMs = 0.0;
    double OffCpuMs = 0.0;
};

bool LoadOnce(CUIMainFrame& frame, const wxString& path, SLoad& load)
{
    // No save question: the file is opened as it is.
    frame.SetTaskModified(false);
    CFixedChooser chooser(path);
    SetFileChooserPresenter(&chooser);
    CPaintWatch paints(frame);
    const auto asleepBefore = CountedSleep::ThisThreadTotal();
    const double cpuBefore = ThreadCpuSeconds();
    const Clock::time_point start = Clock::now();
    Command(frame, ID_MENU_OPEN_TASK);
    load.BlockedMs = MsSince(start);
    SetFileChooserPresenter(nullptr);
    const bool shown = ServeUntil([&] { return WindowsShown(frame); }, std::chrono::seconds(30));
    load.ShownMs = MsSince(start);
    load.OffCpuMs = load.ShownMs - 1000.0 * (ThreadCpuSeconds() - cpuBefore);
    load.AsleepMs =
        std::chrono::duration<double, std::milli>(CountedSleep::ThisThreadTotal() - asleepBefore).count();
    const bool painted = ServeUntil([&] { return WindowsPainted(frame, paints); }, std::chrono::seconds(30));
    load.PaintedMs = MsSince(start);
    return shown && painted;
}

int Run(double loadsArgument)
{
    const int loads = std::max(1, static_cast<int>(loadsArgument));
    CLoggedBoxes boxes;
    SetMessageBoxPresenter(&boxes);
    CUIMainFrame* frame = OpenMainFrameWithoutWindows(
        "bench_task_load", "KYL-18P:100001,KYL-18P:100002,KYL-18P:100003,KYL-18P:100004", SENSORS);
    if (!frame)
        return 1;
    // The set-up of the task.
    for (int menuId : {ID_MENU_CONTINUOUS_WINDOW, ID_MENU_BURST_AVERAGE_WINDOW, ID_MENU_GATED_WINDOW})
        if (!OpenNumericalWindow(*frame, menuId))
            return Fail("a numerical window did not open");
    // The first trace window takes the sensors in list order, one per trace.
    Command(*frame, ID_MENU_TRACE_WINDOW);
    if (frame->GetMeasWindowCount() != WINDOWS)
        return Fail("the four windows did not open");
    Command(*frame, ID_MENU_START);
    Serve(std::chrono::milliseconds(1000));

    const wxString path = wxFileName::GetHomeDir() + wxS("/bench.tsk");
    CFixedChooser chooser(path);
    SetFileChooserPresenter(&chooser);
    Command(*frame, ID_MENU_SAVE_TASK_AS);
    SetFileChooserPresenter(nullptr);
    if (!wxFileName::FileExists(path))
        return Fail("the task file was not saved");

    std::printf("%-6s %10s %10s %10s %10s %10s\n", "load", "blocked", "shown", "painted", "asleep", "off cpu");
    std::vector<SLoad> figures;
    for (int i = 0; i < loads; ++i)
    {
        SLoad load;
        if (!LoadOnce(*frame, path, load))
        {
            std::fprintf(stderr, "bench_task_load: %zu windows after the load\n",
                         frame->GetMeasWindowCount());
            return Fail("the task's windows were not shown");
        }
        if (!frame->IsMeasuring())
            return Fail("the task's measurement does not run");
        figures.push_back(load);
        std::printf("%-6d %7.1f ms %7.1f ms %7.1f ms %7.1f ms %7.1f ms\n", i + 1, load.BlockedMs, load.ShownMs,
                    load.PaintedMs, load.AsleepMs, load.OffCpuMs);
        std::fflush(stdout);
        // The measurement runs a while before the next load.
        Serve(std::chrono::milliseconds(1000));
    }

    const Clock::time_point closeStart = Clock::now();
    frame->Close(true);
    ServeUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }, std::chrono::seconds(60));
    const double closeMs = MsSince(closeStart);
    SetMessageBoxPresenter(nullptr);

    SLoad worst;
    for (const SLoad& load : figures)
    {
        worst.BlockedMs = std::max(worst.BlockedMs, load.BlockedMs);
        worst.ShownMs = std::max(worst.ShownMs, load.ShownMs);
        worst.PaintedMs = std::max(worst.PaintedMs, load.PaintedMs);
        worst.AsleepMs = std::max(worst.AsleepMs, load.AsleepMs);
    }
    std::printf("worst: painted %.0f ms, shown %.0f ms, blocked %.0f ms, gui asleep %.0f ms; close %.0f ms\n",
                worst.PaintedMs, worst.ShownMs, worst.BlockedMs, worst.AsleepMs, closeMs);
    std::fflush(stdout);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    RunWindowBench(argc, argv, "bench_task_load", Run);
}
