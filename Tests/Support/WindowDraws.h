// Watches the toolkit drawing a top-level window: each time it draws the
// window (its "draw" signal, before the window's content is drawn), the
// test's probe is asked, so that a test can note what the drawing shows.
// GUI thread only.
#pragma once

#include <wx/window.h>

#include <functional>
#include <utility>

#include <gtk/gtk.h>

namespace HvTest
{
class CWindowDraws
{
public:
    CWindowDraws(wxWindow* topLevel, std::function<void()> probe) : m_probe(std::move(probe))
    {
        m_widget = topLevel ? topLevel->GetHandle() : nullptr;
        if (m_widget)
            m_handler = g_signal_connect(m_widget, "draw", G_CALLBACK(&OnDraw), this);
    }
    ~CWindowDraws()
    {
        if (m_handler)
            g_signal_handler_disconnect(m_widget, m_handler);
    }
    CWindowDraws(const CWindowDraws&) = delete;
    CWindowDraws& operator=(const CWindowDraws&) = delete;

    bool IsWatching() const { return m_handler != 0; }
    int Count() const { return m_count; }

private:
    static gboolean OnDraw(GtkWidget*, cairo_t*, gpointer data)
    {
        auto* self = static_cast<CWindowDraws*>(data);
        ++self->m_count;
        if (self->m_probe)
            self->m_probe();
        // The drawing goes on.
        return 0;
    }

    std::function<void()> m_probe;
    GtkWidget* m_widget = nullptr;
    gulong m_handler = 0;
    int m_count = 0;
};
} // namespace HvTest
