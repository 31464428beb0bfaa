// Watches the toolkit drawing a top-level window: each time it draws the
// window (its "draw" signal, before the window's content is drawn), the
// test's probe is asked, so that a test can note what the drawing shows.
// GUI thread only.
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

private:
    static int OnDraw(void* widget, void* cairo, void* data);

    std::function<void()> m_probe;
    // The toolkit's widget and the signal handler's number.
    void* m_widget = nullptr;
    unsigned long m_handler = 0;
    int m_count = 0;
};
} // namespace HvTest
