#include "DrawingHold.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <map>
#include <vector>

#ifdef __WXGTK__
#include "GtkEntryPoints.h"
#endif

namespace
{
class CDeferredThaw;

// Holds on one top-level window: how many, which life of the window they
// belong to (a window made at the address of one destroyed is another), and
// the ends of holds that wait for the window's next frame.
struct SHolds
{
    int Count = 0;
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
        found = holds.emplace(topLevel, SHolds{0, ++lives, {}}).first;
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
    ++found->second.Count;
    return found->second.Life;
}

SHolds* FindHolds(const wxWindow* topLevel, unsigned life)
{
    auto& holds = HoldsByWindow();
    const auto found = holds.find(topLevel);
    return found != holds.end() && found->second.Life == life ? &found->second : nullptr;
}

void EndHold(const wxWindow* topLevel, unsigned life)
{
    if (SHolds* holds = FindHolds(topLevel, life); holds && holds->Count > 0)
        --holds->Count;
}

#ifdef __WXGTK__
// The toolkit's drawable of a top-level window holds back its updates, and
// those of every window drawn into it, while frozen; the thaw schedules
// them, drawn together at the next frame. A hold needs all of these
// functions; without one, the window draws as it would.
bool CanHoldDrawing()
{
    const SGtkEntryPoints& gdk = GtkEntryPoints();
    return gdk.WidgetGetWindow && gdk.GdkWindowFreezeUpdates && gdk.GdkWindowThawUpdates && gdk.ObjectRef &&
           gdk.ObjectUnref && gdk.GdkWindowGetFrameClock && gdk.GdkFrameClockRequestPhase &&
           gdk.SignalConnectData && gdk.SignalHandlerDisconnect;
}

// The frame clock's layout phase (GDK_FRAME_CLOCK_PHASE_LAYOUT).
constexpr int PHASE_LAYOUT = 1 << 3;

// The end of a hold on the toolkit's side, kept until the frame clock's
// next layout phase: there the toolkit brings the windows' styles, sizes
// and places up to date and sends the size events that follow (its
// handlers come first, having been connected before), and the frame's
// paint phase, right after, paints every window once, as it stands.
// Thawed at once, anything that asks for an immediate update would paint
// the windows half laid out, and the next frame again as they stand.
class CDeferredThaw
{
public:
    static void Schedule(void* surface, const wxWindow* topLevel, unsigned life)
    {
        void* clock = GtkEntryPoints().GdkWindowGetFrameClock(surface);
        SHolds* holds = FindHolds(topLevel, life);
        if (!clock || !holds)
        {
            GtkEntryPoints().GdkWindowThawUpdates(surface);
            GtkEntryPoints().ObjectUnref(surface);
            EndHold(topLevel, life);
            return;
        }
        auto* thaw = new CDeferredThaw(surface, topLevel, life, clock);
        holds->Waiting.push_back(thaw);
        thaw->m_handler = GtkEntryPoints().SignalConnectData(
            clock, "layout", reinterpret_cast<void*>(&OnLayout), thaw, nullptr, 0);
        GtkEntryPoints().GdkFrameClockRequestPhase(clock, PHASE_LAYOUT);
    }

    // Thaws now and goes.
    void Release()
    {
        GtkEntryPoints().SignalHandlerDisconnect(m_clock, m_handler);
        GtkEntryPoints().GdkWindowThawUpdates(m_surface);
        GtkEntryPoints().ObjectUnref(m_surface);
        GtkEntryPoints().ObjectUnref(m_clock);
        delete this;
    }

private:
    CDeferredThaw(void* surface, const wxWindow* topLevel, unsigned life, void* clock)
        : m_surface(surface), m_topLevel(topLevel), m_life(life), m_clock(GtkEntryPoints().ObjectRef(clock))
    {
    }

    static void OnLayout(void*, void* data)
    {
        auto* thaw = static_cast<CDeferredThaw*>(data);
        if (SHolds* holds = FindHolds(thaw->m_topLevel, thaw->m_life))
        {
            auto& waiting = holds->Waiting;
            waiting.erase(std::remove(waiting.begin(), waiting.end(), thaw), waiting.end());
            EndHold(thaw->m_topLevel, thaw->m_life);
        }
        thaw->Release();
    }

    void* m_surface;
    const wxWindow* m_topLevel;
    unsigned m_life;
    void* m_clock;
    unsigned long m_handler = 0;
};

void ReleaseWaiting(std::vector<CDeferredThaw*>& waiting)
{
    for (CDeferredThaw* thaw : waiting)
        thaw->Release();
    waiting.clear();
}
#else
void ReleaseWaiting(std::vector<CDeferredThaw*>& waiting)
{
    waiting.clear();
}
#endif
} // namespace

CDrawingHold::CDrawingHold(wxWindow* window)
{
    m_topLevel = window ? wxGetTopLevelParent(window) : nullptr;
    if (!m_topLevel)
        return;
    m_life = TakeHold(m_topLevel);
#ifdef __WXGTK__
    // Nothing on screen to keep: not shown, or going.
    if (!m_topLevel->IsShownOnScreen() || m_topLevel->IsBeingDeleted())
        return;
    void* widget = m_topLevel->GetHandle();
    void* surface = CanHoldDrawing() && widget ? GtkEntryPoints().WidgetGetWindow(widget) : nullptr;
    if (!surface)
        return;
    // Kept alive should the window go while held.
    m_surface = GtkEntryPoints().ObjectRef(surface);
    GtkEntryPoints().GdkWindowFreezeUpdates(m_surface);
#endif
}

CDrawingHold::~CDrawingHold()
{
#ifdef __WXGTK__
    if (m_surface)
    {
        CDeferredThaw::Schedule(m_surface, m_topLevel, m_life);
        return;
    }
#endif
    if (m_topLevel)
        EndHold(m_topLevel, m_life);
}

bool CDrawingHold::IsHeld(const wxWindow* window)
{
    const wxWindow* topLevel = window ? wxGetTopLevelParent(const_cast<wxWindow*>(window)) : nullptr;
    const auto& holds = HoldsByWindow();
    const auto found = topLevel ? holds.find(topLevel) : holds.end();
    return found != holds.end() && found->second.Count > 0;
}
