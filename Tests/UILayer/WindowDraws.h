// Watches the toolkit drawing a top-level window: each time it draws the
// window (its "draw" signal, before the window's content is drawn), the
// test's probe is asked, so that a test can note what the drawing shows.
// GUI thread only.
#pragma once

#include "GtkEntryPoints.h"

#include <wx/window.h>

#include <functional>
#include <utility>

namespace HvTest
{
class CWindowDraws
{
public:
    CWindowDraws(wxWindow* topLevel, std::function<void()> probe) : m_probe(std::move(probe))
    {
        const auto connect = GtkEntryPoints().SignalConnectData;
        m_widget = topLevel ? topLevel->GetHandle() : nullptr;
        if (connect && m_widget)
            m_handler = connect(m_widget, "draw", reinterpret_cast<void*>(&OnDraw), this, nullptr, 0);
    }
    ~CWindowDraws()
    {
        const auto disconnect = GtkEntryPoints().SignalHandlerDisconnect;
        if (disconnect && m_handler)
            disconnect(m_widget, m_handler);
    }
    CWindowDraws(const CWindowDraws&) = delete;
    CWindowDraws& operator=(const CWindowDraws&) = delete;

    bool IsWatching() const { return m_handler != 0; }
    int Count() const { return m_count; }

private:
    static int OnDraw(void*, void*, void* data)
    {
        auto* self = static_cast<CWindowDraws*>(data);
        ++self->m_count;
        if (self->m_probe)
            self->m_probe();
        // The drawing goes on.
        return 0;
    }

    std::function<void()> m_probe;
    void* m_widget = nullptr;
    unsigned long m_handler = 0;
    int m_count = 0;
};
} // namespace HvTest
