// Watches the toolkit drawing a top-level window: each time it draws the
// window (its "draw" signal, before the window's content is drawn), the
// test's probe is asked, so that a test can note what the drawing shows.
// It also notes whether a drawing comes while the window's frame clock
// lays the windows out (between the frame's layout and paint phases): an
// immediate update asked for amid the layout draws the window before the
// frame's paint draws it again. GUI thread only.
#pragma once

#include <functional>

class wxWindow;

namespace HvTest
{
class CWindowDraws
{
public:
    CWindowDraws(wxWindow* topLevel, std::function<void()> probe);
    ~CWindowDraws();
    CWindowDraws(const CWindowDraws&) = delete;
    CWindowDraws& operator=(const CWindowDraws&) = delete;

    bool IsWatching() const { return m_handler != 0; }
    int Count() const { return m_count; }
    // Whether the frame clock lays the windows out now (the probe asks it
    // of its drawing), and how many drawings came so.
    bool IsAmidLayout() const { return m_amidLayout; }
    int DrawnAmidLayout() const { return m_drawnAmidLayout; }

private:
    static int OnDraw(void* widget, void* cairo, void* data);
    // The hook on the frame clock's phases (WindowDraws.cpp).
    friend struct SFramePhaseHook;

    std::function<void()> m_probe;
    // The toolkit's widget and the signal handler's number; the window's
    // frame clock and the hooks on its phases.
    void* m_widget = nullptr;
    unsigned long m_handler = 0;
    void* m_clock = nullptr;
    unsigned m_layoutSignal = 0;
    unsigned m_paintSignal = 0;
    unsigned long m_layoutHook = 0;
    unsigned long m_paintHook = 0;
    int m_count = 0;
    bool m_amidLayout = false;
    int m_drawnAmidLayout = 0;
};
} // namespace HvTest
