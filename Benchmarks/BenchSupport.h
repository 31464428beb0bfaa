// What the benchmark programs share: the figures' arithmetic and, for the
// benchmarks of whole windows, the program run in a temporary home under a
// display, with message boxes answered by logging them and GUI events served
// until a condition holds.
#pragma once

#include "MessageBoxes.h"

#include <wx/eventfilter.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <set>
#include <vector>

class CUIMainFrame;
class wxEventLoopBase;

namespace BenchSupport
{
using Clock = std::chrono::steady_clock;

// CPU time of the calling thread, in seconds.
double ThreadCpuSeconds();
// The value at the fraction (0..1) of the sorted values; 0 for none.
double Percentile(std::vector<double> values, double fraction);

// Message boxes are answered at once and written to standard error: a
// benchmark must not stop at a modal box.
class CLoggedBoxes : public IMessageBoxPresenter
{
public:
    int Present(const wxString& text, const wxString& caption, long style, wxWindow* parent) override;
};

// Serves GUI events until the condition holds or the time runs out.
bool ServeUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
// Serves GUI events for the whole time.
void Serve(std::chrono::milliseconds time);
// Milliseconds since the time point.
double MsSince(Clock::time_point start);

// Ends the event loop when it fires (after the measuring time).
class CStopTimer : public wxTimer
{
public:
    explicit CStopTimer(wxEventLoopBase& loop) : m_loop(loop) {}
    void Notify() override;

private:
    wxEventLoopBase& m_loop;
};

// The main window has merged the given number of channels, each with its
// settings, and nothing of the merge is pending.
bool Settled(CUIMainFrame& frame, int channels);
// Sends the main window a menu command.
void Command(CUIMainFrame& frame, int id);

// The real main window, shown, with the simulated sensors of `sensors` (as
// KylSimReset reads them) merged into `channels` channels, a second later,
// with whatever the start-up opened closed and nothing measuring. Null,
// with the reason on standard error after `name`, when it cannot be had.
CUIMainFrame* OpenMainFrameWithoutWindows(const char* name, const char* sensors, int channels);

// Notes the measurement windows that paint (the window or a child of it),
// before anything else sees the paint, from its construction on. Only
// windows of the main window's list at the time of the paint count: the
// ones a load closes may paint before they go.
class CPaintWatch : public wxEventFilter
{
public:
    explicit CPaintWatch(CUIMainFrame& frame);
    ~CPaintWatch() override;
    int FilterEvent(wxEvent& event) override;
    bool HasPainted(const wxWindow* window) const { return m_painted.count(window) != 0; }

private:
    CUIMainFrame& m_frame;
    std::set<const wxWindow*> m_painted;
};

// The resident memory of the process, in bytes (/proc/self/statm).
long ResidentBytes();

// The whole run of a window benchmark named `name`: a display is required,
// the program's folders live in a fresh temporary home, the toolkit starts,
// run(seconds) measures (seconds from the first argument, 10 by default), the
// home goes and the process ends with run's result.
[[noreturn]] void RunWindowBench(int argc, char** argv, const char* name, const std::function<int(double)>& run);
} // namespace BenchSupport
