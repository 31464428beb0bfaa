// bench_numeric_window: the live read-outs under load. Four simulated
// sensors deliver continuous-average results at 1,000 results/s each through
// the program's real data path (driver, acquisition and processing threads,
// the window's data thread, the display) into one open continuous window of
// the real main window: the window the program opens at start-up, with its
// four measurements on sensors A to D and four result panels. The GUI thread
// runs its ordinary event loop meanwhile.
//
// The program's sensors deliver one result per result update time, which
// the program adapts to its load; the simulated sensors' time runs as much
// faster as keeps each at 1,000 results/s (followed every 20 ms).
//
// Figures over the measuring time:
// - lost: results the sensors' processing threads handed on that no display
//   took. The simulated time stands still before and after the measuring
//   time until nothing is in flight, so both counts are exact;
// - display lag: from the processing thread's append of a result (sampled
//   every 0.25 ms) to the end of the panel paint that first showed it or a
//   newer one; for every paint, the oldest result it was the first to
//   reflect. p50 and p99 over all paints;
// - GUI CPU: CPU time of the GUI thread over wall time.
// The last line reads
//   worst: lost <n>, display lag p99 <x> ms, gui cpu <y>% of one core
// Targets: lost 0, p99 under 100 ms, GUI thread under 25 %.
//
// Needs a display (run it under xvfb-run).
//
//   bench_numeric_window [seconds]      (default 10)
#include "BenchSupport.h"
#include "ChannelNode.h"
#include "ContinuousNumericDisplayDCPanel.h"
#include "ContinuousNumericalDisplay.h"
#include "KylSimControl.h"
#include "LLChannelManager.h"
#include "MainFrameIds.h"
#include "MeasWindowFactory.h"
#include "MeasWindowList.h"
#include "MessageBoxes.h"
#include "NumericalEntitySet.h"
#include "SensorText.h"
#include "UIContinuousNumericalFrame.h"
#include "UIMainFrame.h"
#include "UIMainFrameApp.h"
#include "cxThread.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{
using namespace BenchSupport;
constexpr int SENSORS = 4;
constexpr double RESULTS_PER_SECOND = 1000.0;

int Fail(const char* what)
{
    std::fprintf(stderr, "bench_numeric_window: %s\n", what);
    return 1;
}

// The program's continuous window, counting the results its data thread
// hands to each measurement.
class CCountingWindow : public CUIContinuousNumericalFrame
{
public:
    using CUIContinuousNumericalFrame::CUIContinuousNumericalFrame;
    void UpdateMeasurementData(const double* values, int count, int index, int reserved) override
    {
        if (index >= 0 && index < SENSORS)
            Arrivals[index].fetch_add(1);
        CUIContinuousNumericalFrame::UpdateMeasurementData(values, count, index, reserved);
    }
    std::array<std::atomic<uint64_t>, SENSORS> Arrivals{};
};

// Samples each sensor's processed-result count and records when each result
// was first seen: the append time of result k of sensor s.
class CAppendSampler
{
public:
    CAppendSampler(CLLChannelManager& manager, const std::array<std::string, SENSORS>& names, size_t capacity)
        : m_manager(manager), m_names(names)
    {
        for (auto& times : m_appendTimes)
            times.assign(capacity, Clock::time_point{});
    }
    ~CAppendSampler()
    {
        if (m_thread.joinable())
            Stop();
    }
    void Start()
    {
        m_thread = std::thread([this] { Run(); });
    }
    void Stop()
    {
        m_stop = true;
        m_thread.join();
    }
    uint64_t Count(int s) const { return m_counts[s].load(std::memory_order_acquire); }
    // When result k (1-based) of sensor s was seen appended.
    bool AppendTime(int s, uint64_t k, Clock::time_point& time) const
    {
        if (k == 0 || k > Count(s) || k > m_appendTimes[s].size())
            return false;
        time = m_appendTimes[s][k - 1];
        return true;
    }

private:
    void Run()
    {
        while (!m_stop.load())
        {
            for (int s = 0; s < SENSORS; ++s)
            {
                const uint64_t now = m_manager.GetProcessedBlockCount(m_names[s].c_str());
                const uint64_t before = m_counts[s].load(std::memory_order_relaxed);
                if (now <= before)
                    continue;
                const Clock::time_point seen = Clock::now();
                for (uint64_t k = before; k < now && k < m_appendTimes[s].size(); ++k)
                    m_appendTimes[s][k] = seen;
                m_counts[s].store(now, std::memory_order_release);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
    }

    CLLChannelManager& m_manager;
    const std::array<std::string, SENSORS> m_names;
    std::array<std::vector<Clock::time_point>, SENSORS> m_appendTimes;
    std::array<std::atomic<uint64_t>, SENSORS> m_counts{};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Keeps the simulated sensors at RESULTS_PER_SECOND: the speed-up follows the
// result update time in force at once, and the rate measured over each half
// second corrects what the update time alone does not explain.
class CRatePacer : public wxTimer
{
public:
    CRatePacer(CUIMainFrame& frame, const CAppendSampler& sampler) : m_frame(frame), m_sampler(sampler) {}
    void Begin()
    {
        m_windowStart = Clock::now();
        m_windowCount = Total();
        Apply(UpdateTime());
        Start(20);
    }
    double SpeedUp() const { return m_speedUp; }
    void Notify() override
    {
        const double updateTime = UpdateTime();
        if (updateTime > 0.0 && updateTime != m_updateTime)
            Apply(updateTime);
        const Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - m_windowStart).count();
        if (elapsed < 0.5)
            return;
        const uint64_t total = Total();
        const double rate = static_cast<double>(total - m_windowCount) / elapsed / SENSORS;
        m_windowStart = now;
        m_windowCount = total;
        if (rate > 0.0)
        {
            m_correction *= std::clamp(RESULTS_PER_SECOND / rate, 0.8, 1.25);
            Apply(m_updateTime);
        }
    }

private:
    double UpdateTime() const
    {
        for (CChannelNode* node = m_frame.GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
            if (node->RunState.Running)
                return node->RunState.ResultUpdateTime;
        return 0.0;
    }
    uint64_t Total() const
    {
        uint64_t total = 0;
        for (int s = 0; s < SENSORS; ++s)
            total += m_sampler.Count(s);
        return total;
    }
    void Apply(double updateTime)
    {
        if (updateTime <= 0.0)
            return;
        m_updateTime = updateTime;
        m_speedUp = RESULTS_PER_SECOND * updateTime * m_correction;
        KylSimSetSpeedUp(m_speedUp);
    }

    CUIMainFrame& m_frame;
    const CAppendSampler& m_sampler;
    double m_updateTime = 0.0;
    double m_correction = 1.0;
    double m_speedUp = 1.0;
    Clock::time_point m_windowStart;
    uint64_t m_windowCount = 0;
};

// Takes the lag of every panel paint, on the GUI thread.
class CPaintWatch
{
public:
    CPaintWatch(CUIContinuousNumericalDisplay& display, const CAppendSampler& sampler)
        : m_display(display), m_sampler(sampler)
    {
    }
    // Counts taken while nothing was in flight: display d's result u is
    // sensor d's result u + offset.
    void Begin(const std::array<uint64_t, SENSORS>& produced)
    {
        for (int d = 0; d < SENSORS; ++d)
        {
            m_painted[d] = m_display.GetUpdateCount(d);
            m_offset[d] = produced[d] - m_painted[d];
        }
        m_display.SetPaintListener([this](int d, std::chrono::nanoseconds intakeLag) { OnPaint(d, intakeLag); });
    }
    void End() { m_display.SetPaintListener({}); }
    const std::vector<double>& LagsMs() const { return m_lagsMs; }
    const std::vector<double>& IntakeLagsMs() const { return m_intakeLagsMs; }
    uint64_t Paints() const { return m_paints; }

private:
    void OnPaint(int d, std::chrono::nanoseconds intakeLag)
    {
        if (d < 0 || d >= SENSORS)
            return;
        const Clock::time_point end = Clock::now();
        ++m_paints;
        const uint64_t taken = m_display.GetUpdateCount(d);
        if (taken <= m_painted[d])
            return;
        Clock::time_point appended;
        if (m_sampler.AppendTime(d, m_painted[d] + 1 + m_offset[d], appended))
            m_lagsMs.push_back(std::chrono::duration<double, std::milli>(end - appended).count());
        if (intakeLag.count() > 0)
            m_intakeLagsMs.push_back(static_cast<double>(intakeLag.count()) / 1e6);
        m_painted[d] = taken;
    }

    CUIContinuousNumericalDisplay& m_display;
    const CAppendSampler& m_sampler;
    std::array<uint64_t, SENSORS> m_painted{};
    std::array<uint64_t, SENSORS> m_offset{};
    std::vector<double> m_lagsMs;
    std::vector<double> m_intakeLagsMs;
    uint64_t m_paints = 0;
};

struct SCounts
{
    std::array<uint64_t, SENSORS> Produced{};
    std::array<uint64_t, SENSORS> Arrived{};
    std::array<uint64_t, SENSORS> Displayed{};
};

// Stops the simulated time and serves events until no count has moved for
// 200 ms: nothing is in flight any more.
SCounts Freeze(CLLChannelManager& manager, const std::array<std::string, SENSORS>& names, CCountingWindow& window)
{
    KylSimSetSpeedUp(1e-9);
    SCounts counts;
    SCounts last;
    auto stableSince = Clock::now();
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;)
    {
        for (int s = 0; s < SENSORS; ++s)
        {
            counts.Produced[s] = manager.GetProcessedBlockCount(names[s].c_str());
            counts.Arrived[s] = window.Arrivals[s].load();
            counts.Displayed[s] = window.GetDisplay()->GetUpdateCount(s);
        }
        const bool moved = counts.Produced != last.Produced || counts.Arrived != last.Arrived ||
                           counts.Displayed != last.Displayed;
        last = counts;
        if (moved)
            stableSince = Clock::now();
        else if (Clock::now() - stableSince >= std::chrono::milliseconds(200) || Clock::now() > deadline)
            return counts;
        Serve(std::chrono::milliseconds(10));
    }
}

int Run(double seconds)
{
    CLoggedBoxes boxes;
    SetMessageBoxPresenter(&boxes);
    if (KylSimReset("KYL-18P:100001,KYL-18P:100002,KYL-18P:100003,KYL-18P:100004") != KYL_SUCCESS)
        return Fail("simulator configuration refused");
    for (const char* serial : {"100001", "100002", "100003", "100004"})
    {
        KylSimSignal signal{1e-3, 0.0, 0.0, 1e-3, 1.0};
        KylSimSetSignal(serial, &signal);
    }
    CUIMainFrameApp::SetStartupTaskFile(wxEmptyString);
    auto* frame = new CUIMainFrame(nullptr, ID_MAINFRAME, PRODUCT_TITLE, wxDefaultPosition, wxSize(1200, 900),
                                   wxDEFAULT_FRAME_STYLE);
    // Before any event is served: the continuous window the start-up opens is
    // the counting one.
    frame->GetMeasWindowFactory().Register(MEAS_WINDOW_CONTINUOUS, [](const SMeasWindowParams& params) {
        return static_cast<IMeasWindow*>(new CCountingWindow(params.Parent, params.Id, params.Title,
                                                             params.Position, params.Size, params.Kind));
    });
    frame->Show();
    if (!ServeUntil([&] { return Settled(*frame, SENSORS) && frame->GetMeasWindowCount() > 0; },
                    std::chrono::seconds(60)))
        return Fail("the four simulated sensors or the start-up window did not appear");
    Serve(std::chrono::milliseconds(500));
    if (frame->GetMeasWindowCount() != 1)
        return Fail("the start-up opened more than one window");
    auto* window = dynamic_cast<CCountingWindow*>(frame->GetMeasWindowRecord(0)->GetWindow());
    if (!window || frame->GetActiveMeasWindowEntry() != window)
        return Fail("the start-up window is not the active continuous window");

    // One measurement per sensor, each shown, set while nothing measures.
    if (frame->IsMeasuring())
        Command(*frame, ID_MENU_STOP);
    CUIContinuousNumericalMeasDlgEntity entities[4];
    const wchar_t* channels[SENSORS] = {L"A", L"B", L"C", L"D"};
    std::array<std::string, SENSORS> names;
    for (int s = 0; s < SENSORS; ++s)
    {
        entities[s].SelectedChannel = channels[s];
        entities[s].View = entities[s].IsSelected = true;
        StringToSensorText(channels[s], names[s]);
        if (!frame->GetChannelManager()->GetConnectedChannelNode(names[s].c_str()))
            return Fail("a sensor has no channel of the expected name");
    }
    window->GetEntitySet()->ApplyMeasEntities(entities);
    Serve(std::chrono::milliseconds(300));

    // Up to 60 s of results per sensor at the rate, and the measuring time.
    CAppendSampler sampler(*frame->GetChannelManager(), names,
                           static_cast<size_t>((seconds + 60.0) * RESULTS_PER_SECOND * 1.5));
    CRatePacer pacer(*frame, sampler);
    Command(*frame, ID_MENU_START);
    if (!ServeUntil(
            [&] {
                for (int s = 0; s < SENSORS; ++s)
                    if (!window->IsMeasuring(s) || window->GetDisplay()->GetUpdateCount(s) == 0)
                        return false;
                return true;
            },
            std::chrono::seconds(30)))
        return Fail("no results arrived in every panel");
    sampler.Start();
    pacer.Begin();
    // Warm-up: the pacer finds the rate.
    Serve(std::chrono::milliseconds(3000));
    pacer.Stop();

    const SCounts before = Freeze(*frame->GetChannelManager(), names, *window);
    CPaintWatch watch(*window->GetDisplay(), sampler);
    watch.Begin(before.Produced);
    pacer.Begin();
    wxGUIEventLoop loop;
    CStopTimer stop(loop);
    stop.StartOnce(static_cast<int>(seconds * 1000.0));
    const auto wallStart = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    loop.Run();
    const double cpu = ThreadCpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    pacer.Stop();
    const SCounts after = Freeze(*frame->GetChannelManager(), names, *window);
    watch.End();
    sampler.Stop();
    Command(*frame, ID_MENU_STOP);

    uint64_t lost = 0;
    uint64_t total = 0;
    std::printf("%-8s %10s %10s %10s %8s %10s\n", "sensor", "produced", "arrived", "displayed", "lost",
                "results/s");
    for (int s = 0; s < SENSORS; ++s)
    {
        const uint64_t produced = after.Produced[s] - before.Produced[s];
        const uint64_t arrived = after.Arrived[s] - before.Arrived[s];
        const uint64_t displayed = after.Displayed[s] - before.Displayed[s];
        const uint64_t sensorLost = produced > displayed ? produced - displayed : 0;
        lost += sensorLost;
        total += produced;
        std::printf("%-8s %10llu %10llu %10llu %8llu %10.1f\n", names[s].c_str(),
                    static_cast<unsigned long long>(produced), static_cast<unsigned long long>(arrived),
                    static_cast<unsigned long long>(displayed), static_cast<unsigned long long>(sensorLost),
                    static_cast<double>(produced) / wall);
    }
    const double p50 = Percentile(watch.LagsMs(), 0.50);
    const double p99 = Percentile(watch.LagsMs(), 0.99);
    const double cpuPercent = 100.0 * cpu / wall;
    int partialPaints = 0;
    for (int s = 0; s < SENSORS; ++s)
        if (CUIContinuousNumericDisplayDCPanel* panel = window->GetDisplay()->GetPanel(s))
            partialPaints += panel->GetPartialPaintCount();
    std::printf("%.1f s, %llu results (%.0f/s), speed-up %.1f, %llu paints (%d of part of a panel since start-up)\n",
                wall, static_cast<unsigned long long>(total), static_cast<double>(total) / wall, pacer.SpeedUp(),
                static_cast<unsigned long long>(watch.Paints()), partialPaints);
    std::printf("display lag from append p50 %.2f ms, p99 %.2f ms (%zu lags); from display intake p50 %.2f ms, "
                "p99 %.2f ms\n",
                p50, p99, watch.LagsMs().size(), Percentile(watch.IntakeLagsMs(), 0.5),
                Percentile(watch.IntakeLagsMs(), 0.99));

    frame->Close(true);
    ServeUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }, std::chrono::seconds(30));
    SetMessageBoxPresenter(nullptr);
    std::printf("worst: lost %llu, display lag p99 %.1f ms, gui cpu %.1f%% of one core\n",
                static_cast<unsigned long long>(lost), p99, cpuPercent);
    std::fflush(stdout);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    RunWindowBench(argc, argv, "bench_numeric_window", Run);
}
