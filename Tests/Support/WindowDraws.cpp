#include "WindowDraws.h"

#include <wx/window.h>

#include <gtk/gtk.h>

#include <utility>

namespace HvTest
{
// Notes whether the watched window's frame clock enters its layout phase
// or leaves it for the paint phase.
struct SFramePhaseHook
{
    static gboolean Run(GSignalInvocationHint* hint, guint, const GValue* values, gpointer data)
    {
        auto* draws = static_cast<CWindowDraws*>(data);
        if (g_value_peek_pointer(&values[0]) == draws->m_clock)
            draws->m_amidLayout = hint->signal_id == draws->m_layoutSignal;
        // The hook stays.
        return TRUE;
    }
};

CWindowDraws::CWindowDraws(wxWindow* topLevel, std::function<void()> probe) : m_probe(std::move(probe))
{
    m_widget = topLevel ? topLevel->GetHandle() : nullptr;
    if (!m_widget)
        return;
    m_handler = g_signal_connect(m_widget, "draw", G_CALLBACK(&OnDraw), this);
    GdkFrameClock* clock = gtk_widget_get_frame_clock(static_cast<GtkWidget*>(m_widget));
    if (!clock)
        return;
    m_clock = g_object_ref(clock);
    // Emission hooks run before any handler of the phase: the layout phase
    // is entered before the toolkit's own layout handlers run, and left
    // before the paint phase draws anything.
    m_layoutSignal = g_signal_lookup("layout", GDK_TYPE_FRAME_CLOCK);
    m_paintSignal = g_signal_lookup("paint", GDK_TYPE_FRAME_CLOCK);
    m_layoutHook = g_signal_add_emission_hook(m_layoutSignal, 0, &SFramePhaseHook::Run, this, nullptr);
    m_paintHook = g_signal_add_emission_hook(m_paintSignal, 0, &SFramePhaseHook::Run, this, nullptr);
}

CWindowDraws::~CWindowDraws()
{
    if (m_handler)
        g_signal_handler_disconnect(m_widget, m_handler);
    if (!m_clock)
        return;
    g_signal_remove_emission_hook(m_layoutSignal, m_layoutHook);
    g_signal_remove_emission_hook(m_paintSignal, m_paintHook);
    g_object_unref(m_clock);
}

int CWindowDraws::OnDraw(void*, void*, void* data)
{
    auto* self = static_cast<CWindowDraws*>(data);
    ++self->m_count;
    if (self->m_amidLayout)
        ++self->m_drawnAmidLayout;
    if (self->m_probe)
        self->m_probe();
    // The drawing goes on.
    return FALSE;
}
} // namespace HvTest
