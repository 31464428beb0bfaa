#include "DrawingHold.h"

#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <map>
#include <vector>

#include <gtk/gtk.h>

namespace
{
class CDeferredThaw;

// Holds on one top-level window: which life of the window they belong to (a
// window made at the address of one destroyed is another), and the ends of
// holds that wait for the window's next frame.
struct SHolds
{
    unsigned Life = 0;
    std::vector<CDeferredThaw*> Waiting;
};

void ReleaseWaiting(std::vector<CDeferredThaw*>& waiting);

std::map<const wxWindow*, SHolds>& HoldsByWindow()
{
    static std::map<const wxWindow*, SHolds> holds;
    return holds;
}

unsigned TakeHold(wxWindow* topLevel)
{
    static unsigned lives = 0;
    auto& holds = HoldsByWindow();
    auto found = holds.find(topLevel);
    if (found == holds.end())
    {
        found = holds.emplace(topLevel, SHolds{++lives, {}}).first;
        // The holds go with the window: a frame it will not draw ends none.
        topLevel->Bind(wxEVT_DESTROY,
                       [topLevel](wxWindowDestroyEvent& event)
                       {
                           event.Skip();
                           if (event.GetEventObject() != topLevel)
                               return;
                           auto& all = HoldsByWindow();
                           const auto gone = all.find(topLevel);
                           if (gone == all.end())
                               return;
                           std::vector<CDeferredThaw*> waiting;
                           waiting.swap(gone->second.Waiting);
                           all.erase(gone);
                           ReleaseWaiting(waiting);
                       });
    }
    return found->second.Life;
}

SHolds* FindHolds(const wxWindow* topLevel, unsigned life)
{
    auto& holds = HoldsByWindow();
    const auto found = holds.find(topLevel);
    return found != holds.end() && found->second.Life == life ? &found->second : nullptr;
}

// The end of a hold on the toolkit's side, kept until the frame clock's
// next layout phase: there the toolkit brings the windows' styles, sizes
// and places up to date and sends the size events that follow, and the
// frame's paint phase, right after, paints every window once, as it
// stands. The thaw runs after the phase's other handlers (connected to
// run after them): the toolkit sends the top-level window's size events
// from one of those, and the tabbed client's layout in them asks its tab
// rows for an immediate update, which, thawed already, would paint the
// whole window once per tab row before the paint phase paints it again.
// Thawed at once, anything that asks for an immediate update would paint
// the windows half laid out, and the next frame again as they stand.
class CDeferredThaw
{
public:
    static void Schedule(GdkWindow* surface, const wxWindow* topLevel, unsigned life)
    {
        GdkFrameClock* clock = gdk_window_get_frame_clock(surface);
        SHolds* holds = FindHolds(topLevel, life);
        if (!clock || !holds)
        {
            // No frame to wait for: the window draws now.
            gdk_window_thaw_updates(surface);
            g_object_unref(surface);
            return;
        }
        auto* thaw = new CDeferredThaw(surface, topLevel, life, clock);
        holds->Waiting.push_back(thaw);
        thaw->m_handler = g_signal_connect_after(clock, "layout", G_CALLBACK(&OnLayout), thaw);
        gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_LAYOUT);
    }

    // Thaws now and goes.
    void Release()
    {
        if (g_signal_handler_is_connected(m_clock, m_handler))
            g_signal_handler_disconnect(m_clock, m_handler);
        gdk_window_thaw_updates(m_surface);
        g_object_unref(m_surface);
        g_object_unref(m_clock);
        delete this;
    }

private:
    CDeferredThaw(GdkWindow* surface, const wxWindow* topLevel, unsigned life, GdkFrameClock* clock)
        : m_surface(surface), m_topLevel(topLevel), m_life(life),
          m_clock(GDK_FRAME_CLOCK(g_object_ref(clock)))
    {
    }

    static void OnLayout(GdkFrameClock*, gpointer data)
    {
        auto* thaw = static_cast<CDeferredThaw*>(data);
        if (SHolds* holds = FindHolds(thaw->m_topLevel, thaw->m_life))
        {
            auto& waiting = holds->Waiting;
            waiting.erase(std::remove(waiting.begin(), waiting.end(), thaw), waiting.end());
        }
        thaw->Release();
    }

    GdkWindow* m_surface;
    const wxWindow* m_topLevel;
    unsigned m_life;
    GdkFrameClock* m_clock;
    gulong m_handler = 0;
};

void ReleaseWaiting(std::vector<CDeferredThaw*>& waiting)
{
    for (CDeferredThaw* thaw : waiting)
        thaw->Release();
    waiting.clear();
}

std::vector<CDrawingHold*>& LiveHolds()
{
    static std::vector<CDrawingHold*> live;
    return live;
}
} // namespace

// Every modal loop of the toolkit (its dialogs, message boxes and choosers,
// native ones included) passes the toolkit's modal hook before it runs:
// there the holds on end. Registered with the first hold, for the process.
class CDrawingHoldModalLoops : public wxModalDialogHook
{
public:
    static void Watch()
    {
        if (!Instance().m_registered)
        {
            Instance().Register();
            Instance().m_registered = true;
        }
    }

protected:
    int Enter(wxDialog*) override
    {
        // Ending a hold takes it off the list.
        const std::vector<CDrawingHold*> live = LiveHolds();
        for (CDrawingHold* hold : live)
            hold->EndNow();
        return wxID_NONE;
    }

    void Exit(wxDialog*) override {}

private:
    static CDrawingHoldModalLoops& Instance()
    {
        static CDrawingHoldModalLoops watch;
        return watch;
    }

    bool m_registered = false;
};

CDrawingHold::CDrawingHold(wxWindow* window)
{
    m_topLevel = window ? wxGetTopLevelParent(window) : nullptr;
    if (!m_topLevel)
        return;
    m_life = TakeHold(m_topLevel);
    LiveHolds().push_back(this);
    CDrawingHoldModalLoops::Watch();
    // Nothing on screen to keep: not shown, or going.
    if (!m_topLevel->IsShownOnScreen() || m_topLevel->IsBeingDeleted())
        return;
    GtkWidget* widget = m_topLevel->GetHandle();
    GdkWindow* surface = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!surface)
        return;
    // Kept alive should the window go while held.
    m_surface = g_object_ref(surface);
    gdk_window_freeze_updates(static_cast<GdkWindow*>(m_surface));
}

CDrawingHold::~CDrawingHold()
{
    if (m_ended || !m_topLevel)
        return;
    auto& live = LiveHolds();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (m_surface)
        CDeferredThaw::Schedule(static_cast<GdkWindow*>(m_surface), m_topLevel, m_life);
}

void CDrawingHold::EndNow()
{
    if (m_ended || !m_topLevel)
        return;
    m_ended = true;
    auto& live = LiveHolds();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (m_surface)
    {
        // Thawed now, not at the next frame: the modal loop draws the
        // windows as they stand while it runs.
        gdk_window_thaw_updates(static_cast<GdkWindow*>(m_surface));
        g_object_unref(m_surface);
        m_surface = nullptr;
    }
}
