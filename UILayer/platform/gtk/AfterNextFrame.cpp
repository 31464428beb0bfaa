#include "AfterNextFrame.h"

#include <wx/window.h>

#include <gtk/gtk.h>

#include <utility>

namespace
{
// The longest wait for the frame.
constexpr guint FRAME_WAIT_MS = 1000;

class CFrameWaiter
{
public:
    CFrameWaiter(GdkFrameClock* clock, std::function<void()> work)
        : m_clock(GDK_FRAME_CLOCK(g_object_ref(clock))), m_work(std::move(work))
    {
        m_painted = g_signal_connect(m_clock, "after-paint", G_CALLBACK(&OnAfterPaint), this);
        m_timeout = g_timeout_add(FRAME_WAIT_MS, &OnTimeout, this);
        // A frame comes even where nothing else asks for one.
        gdk_frame_clock_request_phase(m_clock, GDK_FRAME_CLOCK_PHASE_PAINT);
    }

private:
    static void OnAfterPaint(GdkFrameClock*, gpointer data) { static_cast<CFrameWaiter*>(data)->Finish(); }

    static gboolean OnTimeout(gpointer data)
    {
        auto* waiter = static_cast<CFrameWaiter*>(data);
        waiter->m_timeout = 0;
        waiter->Finish();
        return G_SOURCE_REMOVE;
    }

    void Finish()
    {
        // A window destroyed before its frame takes its clock's handlers
        // with it; only the wait's time-out is left to end the wait then.
        if (g_signal_handler_is_connected(m_clock, m_painted))
            g_signal_handler_disconnect(m_clock, m_painted);
        if (m_timeout)
            g_source_remove(m_timeout);
        g_object_unref(m_clock);
        const std::function<void()> work = std::move(m_work);
        delete this;
        work();
    }

    GdkFrameClock* m_clock;
    std::function<void()> m_work;
    gulong m_painted = 0;
    guint m_timeout = 0;
};
} // namespace

void AfterNextFrame(wxWindow* window, std::function<void()> work)
{
    wxWindow* topLevel = window ? wxGetTopLevelParent(window) : nullptr;
    GtkWidget* widget = topLevel && topLevel->IsShownOnScreen() ? topLevel->GetHandle() : nullptr;
    GdkWindow* surface = widget ? gtk_widget_get_window(widget) : nullptr;
    GdkFrameClock* clock = surface ? gdk_window_get_frame_clock(surface) : nullptr;
    if (!clock)
    {
        work();
        return;
    }
    new CFrameWaiter(clock, std::move(work));
}
