// bench_window_switch: Window > Activate Next, again and again, while a
// measurement runs in the real main window with four simulated sensors. Four
// windows (continuous, trace, statistics and time slot, each measuring the
// sensors it finds) take the sensors over in turn: each switch stops the
// channels of the window that measured and starts those of the next.
//
// Figures per switch, from the command (the user's key):
// - painted: until the newly active window has painted;
// - switched: until its activation has been handled (the window that
//   measured stopped, this one started, which may follow its first frame)
//   and it has painted;
// - asleep: the time the GUI thread slept on purpose meanwhile
//   (CountedSleep): the sensors' drain waits.
// And the resident memory (/proc/self/statm) over the switches after the
// first tenth, per switch. The last line reads
//   worst: switched <p99> ms (p50 <x> ms, max <y> ms), painted p99 <z> ms,
//   gui asleep p50 <w> ms; memory <m> bytes per switch
//
// Needs a display (run it under xvfb-run).
//
//   bench_window_switch [switches]      (default 1000)
#include "BenchSupport.h"
#include "CountedSleep.h"
#include "MainFrameIds.h"
#include "MeasWindow.h"
#include "MeasWindowEvents.h"
#include "UIMainFrame.h"

#include <wx/aui/tabmdi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
using namespace BenchSupport;
constexpr int SENSORS = 4;
constexpr size_t WINDOWS = 4;

int Fail(const char* what)
{
    std::fprintf(stderr, "bench_window_switch: %s\n", what);
    return 1;
}

bool IsPending(IMeasWindow* window)
{
    return window->GetFrame()->GetTitle().Contains(PENDING_TITLE_SUFFIX);
}

struct SSwitch
{
    double PaintedMs = 0.0;
    double SwitchedMs = 0.0;
    double AsleepMs = 0.0;
};

bool SwitchOnce(CUIMainFrame& frame, SSwitch& figures)
{
    IMeasWindow* before = frame.GetActiveMeasWindowEntry();
    CPaintWatch paints(frame);
    const auto asleepBefore = CountedSleep::ThisThreadTotal();
    const Clock::time_point start = Clock::now();
    Command(frame, ID_MENU_WINDOW_NEXT);
    IMeasWindow* after = nullptr;
    bool painted = false;
    const bool switched = ServeUntil(
        [&]
        {
            after = frame.GetActiveMeasWindowEntry();
            if (!after || after == before)
                return false;
            if (!painted && paints.HasPainted(after->GetFrame()))
            {
                painted = true;
                figures.PaintedMs = MsSince(start);
            }
            return painted && !IsPending(after) && !frame.IsSwitchStartWaiting();
        },
        std::chrono::seconds(30));
    figures.SwitchedMs = MsSince(start);
    figures.AsleepMs =
        std::chrono::duration<double, std::milli>(CountedSleep::ThisThreadTotal() - asleepBefore).count();
    return switched;
}

int Run(double switchesArgument)
{
    const int switches = std::max(10, static_cast<int>(switchesArgument));
    CLoggedBoxes boxes;
    SetMessageBoxPresenter(&boxes);
    // Each new window takes the sensors.
    CUIMainFrame* frame = OpenMainFrameWithoutWindows(
        "bench_window_switch", "KYL-18P:100001,KYL-18P:100002,KYL-18P:100003,KYL-18P:100004", SENSORS);
    if (!frame)
        return 1;
    for (int menuId : {ID_MENU_CONTINUOUS_WINDOW, ID_MENU_TRACE_WINDOW, ID_MENU_STATISTICS_WINDOW,
                       ID_MENU_TIMESLOT_WINDOW})
        Command(*frame, menuId);
    if (frame->GetMeasWindowCount() != WINDOWS)
        return Fail("the four windows did not open");
    Command(*frame, ID_MENU_START);
    Serve(std::chrono::milliseconds(1000));

    std::vector<SSwitch> figures;
    const int warmUp = switches / 10;
    long residentAfterWarmUp = ResidentBytes();
    for (int i = 0; i < switches; ++i)
    {
        SSwitch one;
        if (!SwitchOnce(*frame, one))
            return Fail("a switch did not leave the next window active and drawn");
        if (!frame->IsMeasuring())
            return Fail("the measurement stopped");
        figures.push_back(one);
        if (i < 10 || (i + 1) % 100 == 0)
        {
            std::printf("switch %4d: switched %6.1f ms, painted %6.1f ms, asleep %5.1f ms, resident %.1f MB\n",
                        i + 1, one.SwitchedMs, one.PaintedMs, one.AsleepMs, ResidentBytes() / 1048576.0);
            std::fflush(stdout);
        }
        if (i + 1 == warmUp)
            residentAfterWarmUp = ResidentBytes();
        // The new window streams a while before the next switch.
        Serve(std::chrono::milliseconds(100));
    }
    const double bytesPerSwitch =
        static_cast<double>(ResidentBytes() - residentAfterWarmUp) / static_cast<double>(switches - warmUp);

    frame->Close(true);
    ServeUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }, std::chrono::seconds(60));
    SetMessageBoxPresenter(nullptr);

    std::vector<double> switched, painted, asleep;
    for (const SSwitch& one : figures)
    {
        switched.push_back(one.SwitchedMs);
        painted.push_back(one.PaintedMs);
        asleep.push_back(one.AsleepMs);
    }
    std::printf("worst: switched %.0f ms (p50 %.0f ms, max %.0f ms), painted p99 %.0f ms, gui asleep p50 %.0f ms; "
                "memory %.0f bytes per switch\n",
                Percentile(switched, 0.99), Percentile(switched, 0.5), Percentile(switched, 1.0),
                Percentile(painted, 0.99), Percentile(asleep, 0.5), bytesPerSwitch);
    std::fflush(stdout);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    char defaultSwitches[] = "1000";
    char* withDefault[] = {argv[0], defaultSwitches, nullptr};
    if (argc < 2)
        RunWindowBench(2, withDefault, "bench_window_switch", Run);
    RunWindowBench(argc, argv, "bench_window_switch", Run);
}
