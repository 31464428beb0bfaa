#include "WindowDraws.h"

#include <wx/window.h>

#include <gtk/gtk.h>

#include <utility>

namespace HvTest
{
CWindowDraws::CWindowDraws(wxWindow* topLevel, std::function<void()> probe) : m_probe(std::move(probe))
{
    m_widget = topLevel ? topLevel->GetHandle() : nullptr;
    if (m_widget)
        m_handler = g_signal_connect(m_widget, "draw", G_CALLBACK(&OnDraw), this);
}

CWindowDraws::~CWindowDraws()
{
    if (m_handler)
        g_signal_handler_disconnect(m_widget, m_handler);
}

int CWindowDraws::OnDraw(void*, void*, void* data)
{
    auto* self = static_cast<CWindowDraws*>(data);
    ++self->m_count;
    if (self->m_probe)
        self->m_probe();
    // The drawing goes on.
    return FALSE;
}
} // namespace HvTest
