// bench_numeric_window: the live read-outs under load. Four simulated
// sensors deliver continuous-average results at 1,000 results/s each (the
// simulator's speed-up is calibrated to that rate) through the real data path
// (driver wrapper, acquisition and processing threads, the window's data
// thread) into one open continuous window of the real main window, which
// shows four result panels.
//
// Measures: results lost (results that reached the window but not the
// display's statistics), the lag from a value's arrival at the display to the
// paint that shows it (p50, p99), and the GUI thread's CPU time as a share of
// one core. The last line reads
//   worst: lost <n>, display lag p99 <x> ms, gui cpu <y>% of one core
// Targets: lost 0, p99 under 100 ms, GUI thread under 25 %.
//
// Needs a display (run it under xvfb-run).
//
//   bench_numeric_window [seconds]      (default 5)
#include "ContinuousNumericalDisplay.h"
#include "KylSimControl.h"
#include "LLChannelManager.h"
#include "MainFrameIds.h"
#include "MeasWindowFactory.h"
#include "UIContinuousNumericalFrame.h"
#include "UIMainFrame.h"
#include "UIMainFrameApp.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The window, counting what arrives from its data thread.
class CCountingWindow : public CUIContinuousNumericalFrame
{
public:
    using CUIContinuousNumericalFrame::CUIContinuousNumericalFrame;
    void UpdateMeasurementData(const double* values, int count, int index, int reserved) override
    {
        if (index >= 0 && index < 4 && IsMeasurementOn(index))
            Arrivals.fetch_add(1);
        CUIContinuousNumericalFrame::UpdateMeasurementData(values, count, index, reserved);
    }
    std::atomic<uint64_t> Arrivals{0};
};

void ServeEvents(std::chrono::milliseconds period)
{
    const auto end = Clock::now() + period;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (Clock::now() < end)
    {
        if (loop)
        {
            while (loop->Pending())
                loop->Dispatch();
            loop->ProcessIdle();
        }
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        wxMilliSleep(1);
    }
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end)
    {
        if (condition())
            return true;
        ServeEvents(std::chrono::milliseconds(20));
    }
    return condition();
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())))];
}

uint64_t DisplayedValues(CUIContinuousNumericalFrame* window)
{
    uint64_t total = 0;
    for (int d = 0; d < 4; ++d)
        total += window->GetDisplay()->GetUpdateCount(d);
    return total;
}

int Run(double seconds)
{
    // Private user folders: the bench never touches the real settings.
    char pattern[] = "/tmp/bench-numeric-XXXXXX";
    const std::string root = mkdtemp(pattern);
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    if (KylSimReset("KYL-18P:100001,KYL-18P:100002,KYL-18P:100003,KYL-18P:100004") != KYL_SUCCESS)
    {
        std::fprintf(stderr, "simulator configuration refused\n");
        return 2;
    }
    for (const char* serial : {"100001", "100002", "100003", "100004"})
    {
        KylSimSignal signal{1e-3, 0.0, 0.0, 1e-3, 1.0};
        KylSimSetSignal(serial, &signal);
    }
    CUIMainFrameApp::SetStartupTaskFile(wxEmptyString);
    auto* frame = new CUIMainFrame(nullptr, ID_MAINFRAME, PRODUCT_TITLE, wxDefaultPosition, wxSize(1200, 900),
                                   wxDEFAULT_FRAME_STYLE);
    frame->Show();
    if (!WaitFor([frame] { return frame->GetChannelManager()->GetChannelCount() == 4 && !frame->GetMergerThread() &&
                                  frame->GetPendingDeviceChangeCount() == 0; },
                 std::chrono::seconds(60)))
    {
        std::fprintf(stderr, "the four simulated sensors did not appear\n");
        return 2;
    }
    ServeEvents(std::chrono::milliseconds(500));
    frame->GetMeasWindowFactory().Register(MEAS_WINDOW_CONTINUOUS, [](const SMeasWindowParams& params) {
        return static_cast<IMeasWindow*>(new CCountingWindow(params.Parent, params.Id, params.Title,
                                                             params.Position, params.Size, params.Kind));
    });
    auto* window = dynamic_cast<CCountingWindow*>(frame->NewMeasurementFrame(MEAS_WINDOW_CONTINUOUS)->GetWindow());
    CUIContinuousNumericalMeasDlgEntity entities[4];
    const wchar_t* names[4] = {L"A", L"B", L"C", L"D"};
    for (int i = 0; i < 4; ++i)
    {
        entities[i].SelectedChannel = names[i];
        entities[i].View = entities[i].IsSelected = true;
    }
    window->GetEntitySet()->ApplyMeasEntities(entities);

    std::vector<double> lagsMs;
    window->GetDisplay()->SetPaintListener([&lagsMs](int, std::chrono::nanoseconds lag) {
        if (lag.count() > 0)
            lagsMs.push_back(static_cast<double>(lag.count()) / 1e6);
    });

    wxCommandEvent start(wxEVT_MENU, ID_MENU_START);
    frame->GetEventHandler()->ProcessEvent(start);
    // Calibrate the simulator to 1,000 results/s per sensor.
    KylSimSetSpeedUp(1.0);
    ServeEvents(std::chrono::milliseconds(1000));
    const uint64_t calibrationStart = window->Arrivals.load();
    const auto calibrationBegin = Clock::now();
    ServeEvents(std::chrono::milliseconds(1500));
    const double baseRate = static_cast<double>(window->Arrivals.load() - calibrationStart) /
                            std::chrono::duration<double>(Clock::now() - calibrationBegin).count() / 4.0;
    if (baseRate <= 0.0)
    {
        std::fprintf(stderr, "no results arrived\n");
        return 2;
    }
    KylSimSetSpeedUp(1000.0 / baseRate);
    ServeEvents(std::chrono::milliseconds(1000));

    lagsMs.clear();
    const uint64_t arrivalsBefore = window->Arrivals.load();
    const uint64_t displayedBefore = DisplayedValues(window);
    const double cpuBefore = ThreadCpuSeconds();
    const auto begin = Clock::now();
    ServeEvents(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    const double cpu = ThreadCpuSeconds() - cpuBefore;
    const uint64_t arrivals = window->Arrivals.load() - arrivalsBefore;
    const uint64_t displayed = DisplayedValues(window) - displayedBefore;

    wxCommandEvent stop(wxEVT_MENU, ID_MENU_STOP);
    frame->GetEventHandler()->ProcessEvent(stop);
    window->GetDisplay()->SetPaintListener({});
    const long lost = static_cast<long>(arrivals) - static_cast<long>(displayed);
    std::printf("sensors 4, base rate %.1f results/s per sensor, speed-up %.1f\n", baseRate, 1000.0 / baseRate);
    std::printf("results %llu in %.2f s (%.0f results/s), displayed %llu, paints %zu\n",
                static_cast<unsigned long long>(arrivals), wall, static_cast<double>(arrivals) / wall,
                static_cast<unsigned long long>(displayed), lagsMs.size());
    std::printf("display lag p50 %.2f ms, p99 %.2f ms\n", Percentile(lagsMs, 0.5), Percentile(lagsMs, 0.99));
    std::printf("worst: lost %ld, display lag p99 %.1f ms, gui cpu %.1f%% of one core\n", lost < 0 ? 0 : lost,
                Percentile(lagsMs, 0.99), 100.0 * cpu / wall);
    frame->Close(true);
    WaitFor([] { return CUIMainFrame::GetMainFrame() == nullptr; }, std::chrono::seconds(30));
    KylSimReset(nullptr);
    std::string command = "rm -rf '" + root + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", root.c_str());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::max(std::atof(argv[1]), 1.0) : 5.0;
    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "bench_numeric_window needs a display (run it under xvfb-run)\n");
        return 1;
    }
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "bench_numeric_window: the GUI toolkit could not start\n");
        return 1;
    }
    wxEventLoopBase* loop = wxTheApp->GetTraits()->CreateEventLoop();
    wxEventLoopBase::SetActive(loop);
    const int result = Run(seconds);
    wxEventLoopBase::SetActive(nullptr);
    delete loop;
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
