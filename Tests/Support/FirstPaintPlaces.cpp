#include "FirstPaintPlaces.h"

#include "LayoutCheck.h"
#include "ServerWindowGeometry.h"

#include <wx/dialog.h>

#include <X11/Xlib.h>

namespace HvTest
{
namespace
{
std::string SizeText(const wxSize& size)
{
    return std::to_string(size.x) + "x" + std::to_string(size.y);
}

std::string RectText(int x, int y, int width, int height)
{
    return SizeText(wxSize(width, height)) + " at " + std::to_string(x) + "," + std::to_string(y);
}
} // namespace

CFirstPaintPlaces::CFirstPaintPlaces(bool framesToo)
    : m_framesToo(framesToo)
{
    // A connection of its own: what the server reports to it is left alone
    // by the toolkit.
    m_display = XOpenDisplay(nullptr);
    wxEvtHandler::AddFilter(this);
}

CFirstPaintPlaces::~CFirstPaintPlaces()
{
    wxEvtHandler::RemoveFilter(this);
    if (m_display)
        XCloseDisplay(m_display);
}

int CFirstPaintPlaces::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_PAINT && type != wxEVT_SHOW && type != wxEVT_DESTROY)
        return Event_Skip;
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window)
        return Event_Skip;
    if (type == wxEVT_PAINT)
    {
        wxWindow* top = wxGetTopLevelParent(window);
        if (top && IsWatchedKind(top) && !m_paintedDialogs.count(top))
            WatchFirstPaint(top);
        return Event_Skip;
    }
    // Mapped now, at the size the toolkit gave it so far.
    if (type == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown() && window->IsTopLevel() &&
        IsWatchedKind(window))
    {
        m_mappedSizes[window] = window->GetClientSize();
        return Event_Skip;
    }
    // Hidden or gone: its next showing is watched from its own first paint.
    if (window->IsTopLevel() && (type == wxEVT_DESTROY || !static_cast<wxShowEvent&>(event).IsShown()))
    {
        m_mappedSizes.erase(window);
        const auto painted = m_paintedDialogs.find(window);
        if (painted != m_paintedDialogs.end())
        {
            // What the server did before the hide still counts.
            ReadServerEvents();
            m_watched.erase(painted->second);
            m_paintedDialogs.erase(painted);
        }
    }
    return Event_Skip;
}

bool CFirstPaintPlaces::IsWatchedKind(const wxWindow* top) const
{
    return dynamic_cast<const wxDialog*>(top) || (m_framesToo && top->GetParent());
}

void CFirstPaintPlaces::WatchFirstPaint(wxWindow* dialog)
{
    const auto mapped = m_mappedSizes.find(dialog);
    if (mapped != m_mappedSizes.end())
    {
        const wxSize painted = dialog->GetClientSize();
        if (mapped->second != painted)
            m_moves.push_back(DescribeControl(dialog) + ": mapped at " + SizeText(mapped->second) +
                              ", first painted at " + SizeText(painted));
        m_mappedSizes.erase(mapped);
    }
    const unsigned long outer = ServerOuterWindow(dialog->GetHandle());
    SServerRect rect;
    if (!m_display || !outer || !GetServerOuterRect(m_display, outer, rect))
        return;
    m_paintedDialogs[dialog] = outer;
    XSelectInput(m_display, outer, StructureNotifyMask);
    XFlush(m_display);
    SWatched& watched = m_watched[outer];
    watched.name = DescribeControl(dialog);
    watched.x = rect.x;
    watched.y = rect.y;
    watched.width = rect.width;
    watched.height = rect.height;
}

void CFirstPaintPlaces::ReadServerEvents()
{
    if (!m_display)
        return;
    XSync(m_display, False);
    while (XPending(m_display) > 0)
    {
        XEvent event;
        XNextEvent(m_display, &event);
        // Taken off the screen: what the window manager does to a frame it
        // lets go of is none of the user's concern.
        if (event.type == UnmapNotify || event.type == DestroyNotify)
        {
            m_watched.erase(event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window);
            continue;
        }
        if (event.type != ConfigureNotify)
            continue;
        const XConfigureEvent& configure = event.xconfigure;
        const auto watched = m_watched.find(configure.window);
        if (watched == m_watched.end())
            continue;
        const SWatched& first = watched->second;
        const int width = configure.width + 2 * configure.border_width;
        const int height = configure.height + 2 * configure.border_width;
        if (configure.x == first.x && configure.y == first.y && width == first.width &&
            height == first.height)
            continue;
        m_moves.push_back(first.name + ": first painted " +
                          RectText(first.x, first.y, first.width, first.height) + ", then " +
                          RectText(configure.x, configure.y, width, height));
    }
}

std::vector<std::string> CFirstPaintPlaces::TakeMovesAfterFirstPaint()
{
    ReadServerEvents();
    m_watched.clear();
    std::vector<std::string> moves;
    moves.swap(m_moves);
    return moves;
}
} // namespace HvTest
