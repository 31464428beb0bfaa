// A one-line strip above a diagram that describes the channels shown: per
// channel an entry with its names, status icons and information lines,
// laid out left to right. Entries that do not fit are scrolled with two
// arrows (held down, they keep scrolling). Resting the mouse on a status
// icon shows the messages behind it in a popup, at most one popup a second;
// codes queued for announcement are shown one after another. GUI thread
// only.
#pragma once

#include "ChannelDescriptionEntry.h"
#include "MessageStore.h"
#include "UIStatusIconSet.h"

#include <wx/event.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <vector>

class wxDC;

// Queued by the bar to itself: announce a code (int: entry index, extra
// long: code; -1 and -1 start the chain).
extern const wxEventTypeTag<wxCommandEvent> EVT_CHANNEL_BAR_ANNOUNCE;

namespace HvZOR
{
class CChannelDescriptionBar : public wxPanel
{
public:
    static constexpr int ANNOUNCE_EVENT_TYPE = 32222;
    // Width of each arrow zone at the ends of the bar.
    static constexpr int ARROW_ZONE = 13;
    static constexpr int FIRST_SCROLL_STEP = 15;
    static constexpr int REPEAT_SCROLL_STEP = 7;
    static constexpr int SCROLL_INTERVAL = 40; // ms

    enum EScrollDirection
    {
        SCROLL_LEFT = 0,
        SCROLL_RIGHT = 1,
        SCROLL_NONE = 2
    };

    CChannelDescriptionBar(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                           long style, const wxColour& iconColour);
    ~CChannelDescriptionBar() override;

    void AddChannelEntry(const CChannelDescriptionEntry& entry);
    void ClearChannelEntries() { m_entries.clear(); }
    size_t GetChannelEntryCount() const { return m_entries.size(); }
    CChannelDescriptionEntry* GetChannelEntry(size_t index) const;

    // Also gives the icon set the inverse colour when that differs from
    // its own.
    bool SetBackgroundColour(const wxColour& colour) override;

    // The picture of the bar (what a paint draws).
    void DrawBar(wxDC& dc);
    // Scrolls the entries by pixels in a direction (SCROLL_NONE: nothing).
    void ScrollEntries(int pixels, int direction);
    // The popup of the status icon under the point, unless a popup was
    // shown in the same second.
    void ShowStatusPopup(const wxPoint& point);

    // The clock of the once-a-second rule (whole seconds); tests set one.
    void SetClock(std::shared_ptr<const IMessageClock> clock) { m_clock = std::move(clock); }

    int GetScrollOffset() const { return m_scrollOffset; }
    int GetContentWidth() const { return m_contentWidth; }
    int GetVisibleWidth() const;
    wxRect GetLeftArrowRect() const { return m_leftArrowRect; }
    wxRect GetRightArrowRect() const { return m_rightArrowRect; }
    bool IsAnnouncing() const { return m_announcing; }
    const wxTimer& GetScrollTimer() const { return m_scrollTimer; }
    const CUIStatusIconSet& GetIconSet() const { return m_iconSet; }
    const wxColour& GetBarColour() const { return m_barColour; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event) {}
    void OnArrowPressed(wxMouseEvent& event);
    void OnStopScrolling(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnScrollTimer(wxTimerEvent& event);
    void OnAnnounceStatus(wxCommandEvent& event);

    int DrawEntries(wxDC& dc, int startX);
    int DrawEntry(wxDC& dc, CChannelDescriptionEntry& entry, int x0, int y0, int height);
    int DrawLabel(wxDC& dc, const CChannelLabelItem& label, int x, int y0, int height);
    int DrawInfoLines(wxDC& dc, const CChannelDescriptionEntry& entry, int x, int height);
    void DrawArrow(wxDC& dc, const wxRect& zone, bool left);
    void FillRect(wxDC& dc, const wxColour& colour, int x, int y, int width, int height);
    void PostAnnounce(int entryIndex, int code);

    int m_scrollOffset = 0;
    int m_contentWidth;
    wxColour m_barColour;
    std::int64_t m_lastPopupTime = 0;
    wxRect m_leftArrowRect;
    wxRect m_rightArrowRect;
    wxTimer m_scrollTimer;
    int m_scrollDirection = SCROLL_NONE;
    bool m_announcing = false;
    CUIStatusIconSet m_iconSet;
    std::vector<std::unique_ptr<CChannelDescriptionEntry>> m_entries;
    std::shared_ptr<const IMessageClock> m_clock;

    wxDECLARE_EVENT_TABLE();
};
} // namespace HvZOR
