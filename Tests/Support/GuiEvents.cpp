#include "GuiEvents.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <thread>

#include <gtk/gtk.h>

namespace HvTest
{
void DispatchPendingEvents()
{
    if (!wxTheApp)
        return;
    // The toolkit dispatches (timers included) only while an event loop is
    // active; tests run outside the application's main loop, so lend one.
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(wxEventLoopBase::GetActive() ? wxEventLoopBase::GetActive() : &loop);
    wxTheApp->ProcessPendingEvents();
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        DispatchPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void SettleDisplay()
{
    if (GdkDisplay* display = gdk_display_get_default())
        gdk_display_sync(display);
    DispatchPendingEvents();
}
} // namespace HvTest
