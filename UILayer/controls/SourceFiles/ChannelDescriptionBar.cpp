// Channel description bar: entries, scrolling and status popups.
#include "ChannelDescriptionBar.h"

#include "ColourScheme.h"
#include "StatusMessageLines.h"

#include <wx/dcbuffer.h>

#include <algorithm>

const wxEventTypeTag<wxCommandEvent>
    EVT_CHANNEL_BAR_ANNOUNCE(HvZOR::CChannelDescriptionBar::ANNOUNCE_EVENT_TYPE);

namespace HvZOR
{
// clang-format off
wxBEGIN_EVENT_TABLE(CChannelDescriptionBar, wxPanel)
    EVT_PAINT(CChannelDescriptionBar::OnPaint)
    EVT_ERASE_BACKGROUND(CChannelDescriptionBar::OnEraseBackground)
    EVT_LEFT_DOWN(CChannelDescriptionBar::OnArrowPressed)
    EVT_LEFT_DCLICK(CChannelDescriptionBar::OnArrowPressed)
    EVT_LEFT_UP(CChannelDescriptionBar::OnStopScrolling)
    EVT_LEAVE_WINDOW(CChannelDescriptionBar::OnStopScrolling)
    EVT_MOTION(CChannelDescriptionBar::OnMotion)
    EVT_TIMER(wxID_ANY, CChannelDescriptionBar::OnScrollTimer)
    EVT_COMMAND(wxID_ANY, EVT_CHANNEL_BAR_ANNOUNCE, CChannelDescriptionBar::OnAnnounceStatus)
wxEND_EVENT_TABLE()
    // clang-format on

    CChannelDescriptionBar::CChannelDescriptionBar(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                                   const wxSize& size, long style, const wxColour& iconColour)
    : wxPanel(parent, id, position, size, style, wxS("panel")),
      m_barColour(CColourScheme::GetScheme()->GetColour(ZORCOL_GRID)), m_scrollTimer(this),
      m_iconSet(iconColour), m_clock(GetSteadyMessageClock())
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Content as wide as the visible area means a scroll range of 0 until the first paint measures
    // the entries.
    m_contentWidth = GetVisibleWidth();
}

CChannelDescriptionBar::~CChannelDescriptionBar()
{
    m_scrollTimer.Stop();
}

int CChannelDescriptionBar::GetVisibleWidth() const
{
    return GetClientSize().x - 2 * ARROW_ZONE;
}

void CChannelDescriptionBar::AddChannelEntry(const CChannelDescriptionEntry& entry)
{
    // Each entry is copied into its own heap object, so pointers from GetChannelEntry stay valid
    // when the vector grows.
    m_entries.push_back(std::make_unique<CChannelDescriptionEntry>(entry));
}

CChannelDescriptionEntry* CChannelDescriptionBar::GetChannelEntry(size_t index) const
{
    return index < m_entries.size() ? m_entries[index].get() : nullptr;
}

bool CChannelDescriptionBar::SetBackgroundColour(const wxColour& colour)
{
    // The icons take the inverse of the background, for example black on white. The comparison
    // avoids rebuilding all bitmaps for an unchanged colour.
    const wxColour inverse(255 - colour.Red(), 255 - colour.Green(), 255 - colour.Blue(), 255);
    if (inverse != m_iconSet.GetColour())
        m_iconSet.SetColour(inverse);
    return wxPanel::SetBackgroundColour(colour);
}

void CChannelDescriptionBar::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    DrawBar(dc);
}

void CChannelDescriptionBar::OnArrowPressed(wxMouseEvent& event)
{
    const wxPoint position = event.GetPosition();
    // The rectangles come from the last DrawBar; an arrow that was not drawn has an empty one and
    // cannot be hit.
    if (m_rightArrowRect.Contains(position))
        m_scrollDirection = SCROLL_RIGHT;
    else if (m_leftArrowRect.Contains(position))
        m_scrollDirection = SCROLL_LEFT;
    else
        m_scrollDirection = SCROLL_NONE;
    // The first step is taken at once, and the timer repeats smaller or larger steps from then on
    // while the direction is set.
    ScrollEntries(FIRST_SCROLL_STEP, m_scrollDirection);
    if (!m_scrollTimer.IsRunning())
        m_scrollTimer.Start(SCROLL_INTERVAL, wxTIMER_CONTINUOUS);
}

// Also bound to leaving the window, so that a button released outside the bar does not leave the
// entries scrolling.
void CChannelDescriptionBar::OnStopScrolling(wxMouseEvent& event)
{
    m_scrollDirection = SCROLL_NONE;
    m_scrollTimer.Stop();
    event.Skip();
}

void CChannelDescriptionBar::OnScrollTimer(wxTimerEvent&)
{
    ScrollEntries(REPEAT_SCROLL_STEP, m_scrollDirection);
}

void CChannelDescriptionBar::OnMotion(wxMouseEvent& event)
{
    if (!event.ButtonIsDown(wxMOUSE_BTN_ANY))
        ShowStatusPopup(event.GetPosition());
}

void CChannelDescriptionBar::ScrollEntries(int pixels, int direction)
{
    if (direction == SCROLL_LEFT)
        m_scrollOffset = std::max(m_scrollOffset - pixels, 0);
    else if (direction == SCROLL_RIGHT)
        m_scrollOffset = std::min(m_scrollOffset + pixels, std::max(m_contentWidth - GetVisibleWidth(), 0));
    else
        return;
    Refresh();
}

// Finds the icon under the point from the rectangles of the last paint and shows its message. The
// clock comparison allows at most one popup per clock second.
void CChannelDescriptionBar::ShowStatusPopup(const wxPoint& point)
{
    const std::int64_t now = m_clock->GetSeconds();
    if (now <= m_lastPopupTime)
        return;
    for (const auto& entry : m_entries)
    {
        if (!entry->m_entryRect.Contains(point))
            continue;
        // Codes and rectangles can differ in number, because rectangles change only when the bar
        // is painted; only indices present in both are looked at.
        const size_t icons = std::min(entry->m_statusCodes.size(), entry->m_iconRects.size());
        for (size_t i = 0; i < icons; ++i)
        {
            if (!entry->m_iconRects[i].Contains(point))
                continue;
            if (i >= entry->m_statusMessages.size())
                return;
            const CChannelStatusMessage message = entry->m_statusMessages[i];
            if (message.IsEmpty())
                return;
            // The time is taken only once there is a message to show, so passing over an icon
            // without one does not hold back the next popup.
            m_lastPopupTime = now;
            BuildStatusMessageLines(message, point, this);
            return;
        }
        return;
    }
}

// Queues the event instead of handling it directly, so a call from within painting returns first.
// The event queue takes ownership of the event.
void CChannelDescriptionBar::PostAnnounce(int entryIndex, int code)
{
    wxCommandEvent* event = new wxCommandEvent(EVT_CHANNEL_BAR_ANNOUNCE, GetId());
    event->SetEventObject(this);
    event->SetInt(entryIndex);
    event->SetExtraLong(code);
    QueueEvent(event);
}

// Handles one code per event and posts the next one itself. With codes 8 and 9 queued in entry 0,
// the start event (-1, -1) posts (0, 8), that one posts (0, 9), and the last finds nothing queued
// and clears m_announcing.
void CChannelDescriptionBar::OnAnnounceStatus(wxCommandEvent& event)
{
    const int index = event.GetInt();
    const int code = static_cast<int>(event.GetExtraLong());
    if (index >= 0 && static_cast<size_t>(index) < m_entries.size() && m_entries[index]->HasStatusCode(code))
    {
        const wxRect icon = m_entries[index]->GetStatusIconRect(code);
        // A point just inside the icon's lower right corner, so that ShowStatusPopup finds the
        // same icon. An empty rectangle gives (-3, -3), which hits no entry.
        ShowStatusPopup(wxPoint(icon.x + icon.width - 3, icon.y + icon.height - 3));
    }
    // The search goes on from the current entry; codes queued meanwhile in an earlier entry wait
    // until a later paint starts a new round.
    for (size_t i = static_cast<size_t>(std::max(index, 0)); i < m_entries.size(); ++i)
    {
        if (m_entries[i]->HasQueuedCodes())
        {
            PostAnnounce(static_cast<int>(i), m_entries[i]->PopSecondaryCode());
            m_announcing = true;
            return;
        }
    }
    m_announcing = false;
}
} // namespace HvZOR
