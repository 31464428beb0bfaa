// Channel description bar: the picture (entries, labels, icons,
// information lines and arrows).
#include "ChannelDescriptionBar.h"

#include "ColourScheme.h"

#include <wx/dc.h>

#include <algorithm>

namespace HvZOR
{
namespace
{
// Fonts of the scheme: names and connector texts, information lines, sub-
// and superscripts.
constexpr int NAME_FONT = 6;
constexpr int INFO_FONT = 12;
constexpr int SCRIPT_FONT = 12;
// Gap between entries and around an entry's parts.
constexpr int ENTRY_GAP = 3;
constexpr int PART_GAP = 4;
// Width of the strips that frame the visible area.
constexpr int FRAME_STRIP = 3;

// The one of two texts with more characters (the first on a tie).
const wxString& Longer(const wxString& first, const wxString* second)
{
    return second && second->length() > first.length() ? *second : first;
}
} // namespace

void CChannelDescriptionBar::FillRect(wxDC& dc, const wxColour& colour, int x, int y, int width, int height)
{
    // Callers pass the width left to the right edge, which turns negative for entries that start
    // beyond it.
    if (width <= 0 || height <= 0)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(x, y, width, height);
}

// The entries are drawn first because only drawing them measures the content width, which the
// scroll limit and the right arrow depend on. Both arrow rectangles are emptied beforehand, so an
// arrow that is no longer shown does not react to clicks.
void CChannelDescriptionBar::DrawBar(wxDC& dc)
{
    const wxSize client = GetClientSize();
    const int visible = GetVisibleWidth();
    m_leftArrowRect = wxRect();
    m_rightArrowRect = wxRect();
    dc.SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.Clear();

    // The left arrow must match the picture just drawn, so it goes by the offset used for drawing,
    // even if that is reduced below.
    const int offsetAtStart = m_scrollOffset;
    // Keeps entries that are scrolled partly out of view from running into the arrow zones.
    dc.SetClippingRegion(ARROW_ZONE, 0, visible, client.y);
    m_contentWidth = DrawEntries(dc, ARROW_ZONE - m_scrollOffset);
    dc.DestroyClippingRegion();

    const int maxOffset = std::max(m_contentWidth - visible, 0);
    // Happens when the entries have become narrower or the bar wider. The picture already shows
    // the old offset, so another paint is requested; by then the offset is within the limit.
    if (m_scrollOffset > maxOffset)
    {
        m_scrollOffset = maxOffset;
        Refresh();
    }
    if (offsetAtStart > 0)
    {
        m_leftArrowRect = wxRect(0, 0, ARROW_ZONE, client.y);
        DrawArrow(dc, m_leftArrowRect, true);
    }
    if (m_scrollOffset < maxOffset)
    {
        m_rightArrowRect = wxRect(client.x - ARROW_ZONE, 0, ARROW_ZONE, client.y);
        DrawArrow(dc, m_rightArrowRect, false);
    }
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
    dc.SetFont(wxNullFont);
}

void CChannelDescriptionBar::DrawArrow(wxDC& dc, const wxRect& zone, bool left)
{
    FillRect(dc, GetBackgroundColour(), zone.x, zone.y, zone.width, zone.height);
    const int midY = zone.y + zone.height / 2;
    // Leaves about 6 pixels above and below the triangle: a zone 40 high gives a half base of 14,
    // so the base runs from 6 to 34 around the middle at 20.
    const int halfBase = (zone.height - 12) / 2;
    const int tipX = left ? zone.x + 3 : zone.x + 10;
    const int baseX = left ? zone.x + 10 : zone.x + 3;
    const wxPoint triangle[] = {{tipX, midY}, {baseX, midY - halfBase}, {baseX, midY + halfBase}};
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_barColour, wxBRUSHSTYLE_SOLID));
    dc.DrawPolygon(3, triangle);
}

// Paints in layers: the whole area in the bar colour, then for each entry the background from its
// left edge to the right end, its contents, and the bar colour again over the rest. What stays in
// the bar colour forms the frames and gaps.
int CChannelDescriptionBar::DrawEntries(wxDC& dc, int startX)
{
    const wxSize client = GetClientSize();
    const int visible = GetVisibleWidth();
    FillRect(dc, m_barColour, ARROW_ZONE, 0, visible, client.y);
    int x = startX;
    for (const auto& entry : m_entries)
    {
        // The x in the width cancels the x in the start, so the background ends one pixel before
        // the right end of the visible area wherever the entry begins.
        FillRect(dc, GetBackgroundColour(), x + ENTRY_GAP, ENTRY_GAP, visible + ARROW_ZONE - x - 4,
                 client.y - 2 * ENTRY_GAP);
        const int width = DrawEntry(dc, *entry, x + ENTRY_GAP, ENTRY_GAP, client.y - 2 * ENTRY_GAP);
        x += width + ENTRY_GAP;
        if (x >= 0 && x <= client.x - ARROW_ZONE - 1)
            FillRect(dc, m_barColour, x, 0, visible + ARROW_ZONE - x - 1, client.y);
    }
    // The side strips come last, so that they also cover entries cut off by scrolling.
    FillRect(dc, m_barColour, ARROW_ZONE, 0, FRAME_STRIP, client.y);
    FillRect(dc, m_barColour, client.x - ARROW_ZONE - FRAME_STRIP, 0, FRAME_STRIP, client.y);

    // Announcing starts from painting because the icon rectangles a popup needs have just been
    // set. m_announcing keeps further paints from starting a second round, and index -1 makes
    // OnAnnounceStatus search from the first entry.
    if (!m_announcing)
    {
        const bool queued = std::any_of(m_entries.begin(), m_entries.end(),
                                        [](const auto& entry) { return entry->HasQueuedCodes(); });
        if (queued)
        {
            PostAnnounce(-1, -1);
            m_announcing = true;
        }
    }
    // The scroll offset cancels out here, so the content width is the same at any scroll position.
    return x - startX;
}

// Draws the parts from left to right and returns the width used. It also stores the icon and entry
// rectangles that the mouse and popup code searches, so they are only as current as the last
// paint.
int CChannelDescriptionBar::DrawEntry(wxDC& dc, CChannelDescriptionEntry& entry, int x0, int y0, int height)
{
    dc.SetTextForeground(entry.m_colour.IsOk() ? entry.m_colour : GetForegroundColour());
    int x = x0 + PART_GAP;
    const int primaryWidth = DrawLabel(dc, entry.m_primaryLabel, x, y0, height);
    // Holds the width of the last part drawn, which x does not include yet. With a label of 30, a
    // connector of 10 and a second label of 20, x moves from x0 + 4 to x0 + 52, and then to x0 +
    // 76 for the icons.
    int lastWidth = primaryWidth;
    if (!entry.m_connectorText.empty())
    {
        dc.SetFont(CColourScheme::GetScheme()->GetFont(NAME_FONT));
        const wxSize connector = dc.GetTextExtent(entry.m_connectorText);
        dc.DrawText(entry.m_connectorText, x + primaryWidth + PART_GAP, y0 + (height - connector.y) / 2);
        x += primaryWidth + connector.x + 2 * PART_GAP;
        lastWidth = DrawLabel(dc, entry.m_secondaryLabel, x, y0, height);
        if (!entry.m_trailingText.empty())
        {
            x += lastWidth + PART_GAP;
            dc.SetFont(CColourScheme::GetScheme()->GetFont(NAME_FONT));
            const wxSize trailing = dc.GetTextExtent(entry.m_trailingText);
            dc.DrawText(entry.m_trailingText, x, y0 + (height - trailing.y) / 2);
            lastWidth = trailing.x;
        }
    }
    x += lastWidth + PART_GAP;

    for (size_t i = 0; i < entry.m_statusCodes.size(); ++i)
    {
        // A code outside the icon range has width 0 but still gets a rectangle, which keeps the
        // rectangles in step with the codes.
        const wxSize icon = m_iconSet.DrawIcon(dc, x, y0, entry.m_statusCodes[i], height);
        const wxRect rect(x, y0, icon.x, height);
        if (i < entry.m_iconRects.size())
            entry.m_iconRects[i] = rect;
        else
            entry.m_iconRects.push_back(rect);
        x += icon.x + PART_GAP;
    }

    const int infoWidth = DrawInfoLines(dc, entry, x, height);
    const int width = infoWidth + (x - x0) + PART_GAP;
    entry.m_entryRect = wxRect(x0, y0, width, height);
    return width;
}

int CChannelDescriptionBar::DrawLabel(wxDC& dc, const CChannelLabelItem& label, int x, int y0, int height)
{
    dc.SetFont(CColourScheme::GetScheme()->GetFont(NAME_FONT));
    wxCoord mainWidth = 0;
    wxCoord mainHeight = 0;
    wxCoord mainDescent = 0;
    dc.GetTextExtent(label.m_mainText, &mainWidth, &mainHeight, &mainDescent);
    dc.DrawText(label.m_mainText, x, y0 + (height - mainHeight) / 2);

    // The script positions are measured from the bar's top edge.
    const int gap = (height - mainHeight) / 2;
    dc.SetFont(CColourScheme::GetScheme()->GetFont(SCRIPT_FONT));
    wxCoord subWidth = 0;
    wxCoord subHeight = 0;
    wxCoord subDescent = 0;
    dc.GetTextExtent(label.m_subscriptText, &subWidth, &subHeight, &subDescent);
    // Sets the subscript lower than the main text: with height 40, main height 20, descents 4 and
    // 3, gap is 10 and the subscript starts at 10 + 20 - 4 - 3 = 23.
    dc.DrawText(label.m_subscriptText, x + mainWidth, gap + mainHeight - mainDescent - subDescent);

    if (label.m_superscriptIcon == CChannelLabelItem::NO_ICON)
    {
        wxCoord superWidth = 0;
        wxCoord superHeight = 0;
        wxCoord superDescent = 0;
        dc.GetTextExtent(label.m_superscriptText, &superWidth, &superHeight, &superDescent);
        dc.DrawText(label.m_superscriptText, x + mainWidth, gap - superHeight / 2 + superDescent + 2);
    }
    else
        m_iconSet.DrawIcon(dc, x + mainWidth, gap + (gap - CUIStatusIconSet::ICON_SIZE) / 2,
                           label.m_superscriptIcon, CUIStatusIconSet::ICON_SIZE);
    return mainWidth + subWidth;
}

// Places the lines in columns of two, the first and second in one column, the third and fourth in
// the next; an odd last line stands alone in the upper row. Returns the width used including a
// closing gap, or 0 without lines.
int CChannelDescriptionBar::DrawInfoLines(wxDC& dc, const CChannelDescriptionEntry& entry, int x, int height)
{
    dc.SetFont(CColourScheme::GetScheme()->GetFont(INFO_FONT));
    const auto& lines = entry.m_infoLines;
    int advance = 0;
    for (size_t first = 0; first < lines.size(); first += 2)
    {
        const auto* second = first + 1 < lines.size() ? &lines[first + 1] : nullptr;
        // The longer text is chosen by number of characters, and its measured width serves both
        // rows of the column.
        const wxString& measuringLabel = Longer(lines[first].first, second ? &second->first : nullptr);
        const wxString& measuringValue = Longer(lines[first].second, second ? &second->second : nullptr);
        wxCoord labelWidth = 0;
        wxCoord labelHeight = 0;
        wxCoord labelDescent = 0;
        dc.GetTextExtent(measuringLabel, &labelWidth, &labelHeight, &labelDescent);
        const int valueWidth = dc.GetTextExtent(measuringValue).x;
        const int separatorWidth = dc.GetTextExtent(wxS(":")).x;

        // Shares the height left by two lines without their descents among three gaps, rounded up,
        // plus one pixel. Height 40, label height 14 and descent 3 give 20 / 3 + 1 = 7, so the
        // rows start at 7 and 24.
        const int gap = (height + 2 * (labelDescent - labelHeight) + 2) / 3 + 1;
        const int upperY = gap;
        const int lowerY = labelHeight - 1 + 2 * gap - labelDescent;
        if (first > 0)
            advance += PART_GAP;
        const int columnX = x + advance;
        // Values end at this common x, so they are right-aligned: with widths 30, 3 and 20 it lies
        // 59 pixels after columnX.
        const int valueEnd = columnX + labelWidth + 2 + separatorWidth + valueWidth + PART_GAP;
        auto drawRow = [&](const std::pair<wxString, wxString>& line, int y)
        {
            dc.DrawText(line.first, columnX, y);
            dc.DrawText(wxS(":"), columnX + labelWidth + 2, y);
            dc.DrawText(line.second, valueEnd - dc.GetTextExtent(line.second).x, y);
        };
        drawRow(lines[first], upperY);
        if (second)
            drawRow(*second, lowerY);
        const int columnWidth = labelWidth + 2 + separatorWidth + valueWidth + PART_GAP;
        advance += columnWidth + PART_GAP;
    }
    return advance;
}
} // namespace HvZOR
