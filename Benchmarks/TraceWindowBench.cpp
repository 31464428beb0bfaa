// bench_trace_window: an open trace window fed by four simulated sensors on
// the program's real data path. The main window is built as the program
// builds it, a trace window is opened from the Measure menu with its four
// traces on sensors A to D at 8192 points and 10 ms per trace, and the
// measurement is started; each sensor then delivers about 100 traces per
// second through its acquisition and processing threads, the window's data
// thread and the display's intake, and the display repaints on its own
// timer. The GUI thread runs its ordinary event loop meanwhile.
//
// Figures over the measuring time:
// - lost: blocks a sensor's processing thread handed on that never reached
//   the display's intake (repaints that skip blocks are by design: a repaint
//   shows the newest block of each trace). Both counts are taken with the
//   sensors paused and every block in flight arrived, after the warm-up and
//   at the end, so that the figure is exact;
// - display lag: from the processing thread's append of the newest block a
//   repaint draws to the end of that repaint (append times are sampled every
//   0.25 ms), p50 and p99 over every trace a repaint drew anew;
// - GUI CPU: CPU time of the GUI thread over wall time;
// - trigger dialog: after the measuring time, Trigger > Settings is chosen
//   again and again while the four traces stream, from the command until
//   the dialog has drawn its channel page (the page's first paint), median
//   and worst, and the GUI thread's CPU time in that span (the part a
//   loaded machine does not blur); each dialog is cancelled once drawn.
// The last line is "worst: lost <n>, display lag p99 <x> ms, gui cpu <y>% of
// one core, trigger dialog <z> ms". Needs a display (run under xvfb-run).
//
//   bench_trace_window [seconds]      (default 10)
#include "BenchSupport.h"
#include "CSRepository.h"
#include "ChannelNode.h"
#include "ConfigEntities.h"
#include "LLChannelManager.h"
#include "MainFrameIds.h"
#include "MessageBoxes.h"
#include "MeasWindowList.h"
#include "UIMainFrame.h"
#include "UIMainFrameApp.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"
#include "UITriggerDlg.h"
#include "cxThread.h"

#include <KylSimControl.h>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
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
constexpr int POINTS = 8192;
constexpr double TRACES_PER_SECOND = 100.0;
// Blocks per trace the append-time record can hold (100/s for minutes).
constexpr size_t MAX_BLOCKS = 100000;

// Samples each sensor's processed-block count and records when each block
// was first seen: the append time of block k of sensor s.
class CAppendSampler
{
public:
    CAppendSampler(CLLChannelManager& manager, const std::array<std::string, SENSORS>& names)
        : m_manager(manager), m_names(names)
    {
        for (auto& times : m_appendTimes)
            times.assign(MAX_BLOCKS, Clock::time_point{});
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
    // Appended blocks of sensor s so far.
    uint64_t Count(int s) const { return m_counts[s].load(std::memory_order_acquire); }
    // When block k (1-based) of sensor s was seen appended.
    bool AppendTime(int s, uint64_t k, Clock::time_point& time) const
    {
        if (k == 0 || k > Count(s) || k > MAX_BLOCKS)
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
                for (uint64_t k = before; k < now && k < MAX_BLOCKS; ++k)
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

// Watches the display's repaints on the GUI thread (every 5 ms, far more
// often than the display repaints) and takes the lag of each trace a repaint
// drew anew. Block k taken by the intake is block k + offset appended: the
// offset is made of the blocks the start drops on purpose (those of the
// settings before the start's last one).
class CPaintWatch : public wxTimer
{
public:
    CPaintWatch(HvZOR::CUITraceDisplay& display, const CAppendSampler& sampler)
        : m_display(display), m_sampler(sampler)
    {
        m_last = m_display.GetLastPaint();
    }
    // Lags count from now on.
    void BeginMeasuring(const std::array<uint64_t, SENSORS>& offsets)
    {
        m_offset = offsets;
        m_last = m_display.GetLastPaint();
        m_measuring = true;
    }
    void Notify() override
    {
        const HvZOR::CUITraceDisplay::SPaintRecord paint = m_display.GetLastPaint();
        if (paint.paints == m_last.paints)
            return;
        if (m_measuring)
        {
            ++m_paints;
            for (int s = 0; s < SENSORS; ++s)
            {
                const uint64_t drawn = paint.drawnBlocks[s];
                Clock::time_point appended;
                if (drawn > m_last.drawnBlocks[s] && m_sampler.AppendTime(s, drawn + m_offset[s], appended))
                    m_lagsMs.push_back(std::chrono::duration<double, std::milli>(paint.end - appended).count());
            }
        }
        m_last = paint;
    }
    const std::vector<double>& LagsMs() const { return m_lagsMs; }
    uint64_t Paints() const { return m_paints; }

private:
    HvZOR::CUITraceDisplay& m_display;
    const CAppendSampler& m_sampler;
    HvZOR::CUITraceDisplay::SPaintRecord m_last;
    std::vector<double> m_lagsMs;
    uint64_t m_paints = 0;
    bool m_measuring = false;
    std::array<uint64_t, SENSORS> m_offset{};
};

// Blocks appended but never taken by the intake, per sensor, counted once
// the sensors have stopped delivering and every block in flight has arrived:
// both counts then stand still, and their difference is exact. (A count
// taken while blocks flow mistakes a block in flight for a lost one.)
bool DrainedGaps(HvZOR::CUITraceDisplay& display, CLLChannelManager& manager,
                 const std::array<std::string, SENSORS>& names, std::array<uint64_t, SENSORS>& gaps)
{
    constexpr auto STILL = std::chrono::milliseconds(1500);
    std::array<uint64_t, SENSORS> appended{};
    std::array<uint64_t, SENSORS> taken{};
    Clock::time_point stillSince = Clock::now();
    const bool drained = ServeUntil(
        [&] {
            bool moved = false;
            for (int s = 0; s < SENSORS; ++s)
            {
                const uint64_t nowAppended = manager.GetProcessedBlockCount(names[s].c_str());
                const uint64_t nowTaken = display.GetIntakeBlockCount(s);
                moved = moved || nowAppended != appended[s] || nowTaken != taken[s];
                appended[s] = nowAppended;
                taken[s] = nowTaken;
            }
            if (moved)
                stillSince = Clock::now();
            return Clock::now() - stillSince >= STILL;
        },
        std::chrono::seconds(60));
    if (!drained)
        return false;
    for (int s = 0; s < SENSORS; ++s)
    {
        if (taken[s] > appended[s])
            return false;
        gaps[s] = appended[s] - taken[s];
    }
    return true;
}

// The program lets a sensor deliver at most one result per result update
// time (0.1 s and more, adapted to the program's load); the simulated
// sensors' time runs faster by as much as brings each to TRACES_PER_SECOND
// at the update time in force.
class CRatePacer : public wxTimer
{
public:
    explicit CRatePacer(CUIMainFrame& frame) : m_frame(frame) {}
    void Notify() override
    {
        CChannelNode* node = m_frame.GetFirstChannelNode();
        const double updateTime = node ? static_cast<double>(node->RunState.ResultUpdateTime) : 0.0;
        if (updateTime > 0.0 && updateTime != m_updateTime)
        {
            m_updateTime = updateTime;
            KylSimSetSpeedUp(TRACES_PER_SECOND * updateTime);
        }
    }

    // The sensors' time nearly stands still: they deliver nothing more.
    void Freeze()
    {
        Stop();
        KylSimSetSpeedUp(1e-9);
    }
    void Resume()
    {
        m_updateTime = 0.0;
        Notify();
        Start(20);
    }

private:
    CUIMainFrame& m_frame;
    double m_updateTime = 0.0;
};

// Trigger > Settings chosen again and again, each dialog timed from the
// command until its channel page has painted and then cancelled.
class CTriggerDialogTimer : public wxEventFilter
{
public:
    CTriggerDialogTimer() { wxEvtHandler::AddFilter(this); }
    ~CTriggerDialogTimer() override { wxEvtHandler::RemoveFilter(this); }

    // Milliseconds from the command to the drawn page; negative when the
    // dialog never drew one. cpuMs: the GUI thread's CPU time meanwhile.
    double Open(CUIMainFrame& frame, double& cpuMs)
    {
        m_drawn = false;
        m_start = Clock::now();
        m_cpuStart = ThreadCpuSeconds();
        Command(frame, ID_MENU_TRIGGER_SETTINGS);
        cpuMs = 1000.0 * (m_cpuDrawn - m_cpuStart);
        return m_drawn ? std::chrono::duration<double, std::milli>(m_drawnAt - m_start).count() : -1.0;
    }
    int FilterEvent(wxEvent& event) override
    {
        if (m_drawn || event.GetEventType() != wxEVT_PAINT)
            return Event_Skip;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        auto* dialog = window ? dynamic_cast<CUITriggerDlg*>(wxGetTopLevelParent(window)) : nullptr;
        if (!dialog || window->GetId() != TRIGDLG_SETTINGS_PANEL)
            return Event_Skip;
        m_drawn = true;
        m_drawnAt = Clock::now();
        m_cpuDrawn = ThreadCpuSeconds();
        dialog->CallAfter([dialog] { dialog->EndModal(wxID_CANCEL); });
        return Event_Skip;
    }

private:
    Clock::time_point m_start;
    Clock::time_point m_drawnAt;
    double m_cpuStart = 0.0;
    double m_cpuDrawn = 0.0;
    bool m_drawn = false;
};

std::string SensorBench()
{
    // 10 ms traces of a 1 kHz pulse that triggers them.
    std::string bench;
    for (int i = 0; i < SENSORS; ++i)
        bench += "KYL-18P:" + std::to_string(700001 + i) + " pulse=0 off=-40 noise=-60 period=0.001 duty=0.25\n";
    return bench;
}

int Fail(const char* what)
{
    std::fprintf(stderr, "bench_trace_window: %s\n", what);
    return 1;
}

int Run(double seconds)
{
    CLoggedBoxes boxes;
    SetMessageBoxPresenter(&boxes);
    if (KylSimReset(SensorBench().c_str()) != KYL_SUCCESS)
        return Fail("simulator configuration refused");
    CUIMainFrameApp::SetStartupTaskFile(wxEmptyString);
    auto* frame = new CUIMainFrame(nullptr, ID_MAINFRAME, PRODUCT_TITLE, wxDefaultPosition, wxSize(1280, 960),
                                   wxDEFAULT_FRAME_STYLE);
    frame->Show();
    if (!ServeUntil([&] { return Settled(*frame, SENSORS); }, std::chrono::seconds(60)))
        return Fail("the four simulated sensors did not settle");
    Serve(std::chrono::seconds(1));

    // Whatever the start-up opened goes: the trace window is the only one.
    if (frame->GetMeasWindowCount() != 0)
    {
        Command(*frame, ID_MENU_WINDOW_CLOSE_ALL);
        if (!ServeUntil([&] { return frame->GetMeasWindowCount() == 0; }, std::chrono::seconds(30)))
            return Fail("the start-up's windows did not close");
    }
    if (frame->IsMeasuring())
        Command(*frame, ID_MENU_STOP);
    CRatePacer pacer(*frame);
    pacer.Start(20);

    // Measure > "&Trace...": the first trace window takes the sensors in
    // list order, one per trace.
    const size_t before = frame->GetMeasWindowCount();
    Command(*frame, ID_MENU_TRACE_WINDOW);
    if (frame->GetMeasWindowCount() != before + 1)
        return Fail("no trace window opened");
    auto* window = dynamic_cast<CUITraceFrame*>(frame->GetMeasWindowRecord(before)->GetWindow());
    if (!window || !window->GetTraceDisplay())
        return Fail("the new window is no trace window");
    window->Activate();
    Serve(std::chrono::seconds(1));
    std::array<std::string, SENSORS> names;
    for (int s = 0; s < SENSORS; ++s)
    {
        const wxString name = window->GetTraceSensorName(s);
        if (IsFreeFeed(name))
            return Fail("a trace of the window has no sensor");
        names[s] = std::string(name.utf8_str());
    }
    {
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, window->GetConfigLock(), "bench_trace_window", __LINE__);
        window->GetDiagramRecord().SetHorResolution(POINTS);
    }
    window->ApplyDiagramConfig();
    Serve(std::chrono::seconds(1));

    HvZOR::CUITraceDisplay& display = *window->GetTraceDisplay();
    CAppendSampler sampler(*frame->GetChannelManager(), names);
    sampler.Start();
    Command(*frame, ID_MENU_START);
    // Until every trace has taken a block.
    if (!ServeUntil(
            [&] {
                for (int s = 0; s < SENSORS; ++s)
                    if (display.GetIntakeBlockCount(s) == 0)
                        return false;
                return true;
            },
            std::chrono::seconds(60)))
    {
        sampler.Stop();
        return Fail("not every trace received data");
    }
    // Warm-up, then the sensors pause while the blocks in flight arrive:
    // what is appended and never taken by then is the start's own.
    CPaintWatch watch(display, sampler);
    watch.Start(5);
    Serve(std::chrono::seconds(2));
    std::array<uint64_t, SENSORS> offsets{};
    pacer.Freeze();
    const bool settled = DrainedGaps(display, *frame->GetChannelManager(), names, offsets);
    pacer.Resume();
    if (!settled)
    {
        sampler.Stop();
        return Fail("the blocks of the warm-up did not settle");
    }
    watch.BeginMeasuring(offsets);

    // Measuring: the GUI thread runs its ordinary loop.
    std::array<uint64_t, SENSORS> appendedAtStart{};
    for (int s = 0; s < SENSORS; ++s)
        appendedAtStart[s] = sampler.Count(s);
    wxGUIEventLoop loop;
    CStopTimer stop(loop);
    stop.StartOnce(static_cast<int>(seconds * 1000.0));
    const auto wallStart = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    loop.Run();
    const double cpu = ThreadCpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    watch.Stop();
    // Trigger > Settings while the traces stream, between repaints that go on.
    std::vector<double> dialogMs;
    std::vector<double> dialogCpuMs;
    {
        CTriggerDialogTimer dialogs;
        for (int k = 0; k < 20; ++k)
        {
            double cpuMs = 0.0;
            const double ms = dialogs.Open(*frame, cpuMs);
            if (ms < 0.0)
                return Fail("the trigger dialog drew no page");
            dialogMs.push_back(ms);
            dialogCpuMs.push_back(cpuMs);
            Serve(std::chrono::milliseconds(300));
        }
    }
    std::array<uint64_t, SENSORS> appendedAtEnd{};
    for (int s = 0; s < SENSORS; ++s)
        appendedAtEnd[s] = sampler.Count(s);
    // The blocks still in flight at the end arrive before anything is counted.
    std::array<uint64_t, SENSORS> gaps{};
    pacer.Freeze();
    const bool drained = DrainedGaps(display, *frame->GetChannelManager(), names, gaps);
    Command(*frame, ID_MENU_STOP);
    sampler.Stop();
    if (!drained)
        return Fail("the blocks in flight at the end did not settle");

    uint64_t lost = 0;
    uint64_t total = 0;
    std::printf("%-8s %12s %12s %8s %10s\n", "sensor", "appended", "taken", "lost", "traces/s");
    for (int s = 0; s < SENSORS; ++s)
    {
        const uint64_t appended = sampler.Count(s);
        // A gap below the warm-up's would be blocks taken twice: counted too.
        const uint64_t lostHere = gaps[s] > offsets[s] ? gaps[s] - offsets[s] : offsets[s] - gaps[s];
        lost += lostHere;
        total += appended;
        std::printf("%-8s %12llu %12llu %8llu %10.1f\n", names[s].c_str(), static_cast<unsigned long long>(appended),
                    static_cast<unsigned long long>(display.GetIntakeBlockCount(s)),
                    static_cast<unsigned long long>(lostHere),
                    static_cast<double>(appendedAtEnd[s] - appendedAtStart[s]) / wall);
    }
    const double p50 = Percentile(watch.LagsMs(), 0.50);
    const double p99 = Percentile(watch.LagsMs(), 0.99);
    const double cpuPercent = 100.0 * cpu / wall;
    std::printf("%.1f s, %llu blocks, %llu repaints, lag p50 %.2f ms, p99 %.2f ms (%zu lags), gui cpu %.1f%%\n",
                wall, static_cast<unsigned long long>(total), static_cast<unsigned long long>(watch.Paints()), p50,
                p99, watch.LagsMs().size(), cpuPercent);

    const double dialogWorst = *std::max_element(dialogMs.begin(), dialogMs.end());
    std::printf(
        "trigger dialog drawn: median %.0f ms, worst %.0f ms, gui cpu median %.0f ms (%zu openings)\n",
        Percentile(dialogMs, 0.5), dialogWorst, Percentile(dialogCpuMs, 0.5), dialogMs.size());

    frame->Close(true);
    ServeUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }, std::chrono::seconds(30));
    SetMessageBoxPresenter(nullptr);
    std::printf(
        "worst: lost %llu, display lag p99 %.2f ms, gui cpu %.1f%% of one core, trigger dialog %.0f ms\n",
        static_cast<unsigned long long>(lost), p99, cpuPercent, dialogWorst);
    std::fflush(stdout);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    RunWindowBench(argc, argv, "bench_trace_window", Run);
}
