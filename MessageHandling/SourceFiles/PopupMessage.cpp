/*
 * Shows a passive note for a parent window that fades out and destroys itself, with at most one
 * registered per parent. The text must be set before PlaceAt, which measures it to size and
 * position the dialog; Popup then shows it and starts the timer. Timer ticks lower the opacity
 * step by step until Close, and mouse motion over the dialog or its text restores full opacity and
 * the full display time. The map from parent to popup lets a new note close the one before it.
 */
#include "PopupMessage.h"

#include "ColourScheme.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/timer.h>

#include <unordered_map>

namespace HvZOR
{
namespace
{
using CPopupMessageMap = std::unordered_map<wxWindow*, CPopupMessage*>;

// Parent window -> its open popup.
CPopupMessageMap& GetPopupMessageMap()
{
    // No lock guards the map, so popups belong on the GUI thread alone.
    static CPopupMessageMap s_map;
    return s_map;
}
} // namespace

CFormatMessageCtrl::TextRunArray::TextRunArray(const TextRunArray& other)
{
    *this = other;
}

// The runs are copied one by one because unique_ptr cannot be shared, and into a separate vector
// so that a failed allocation leaves the old runs intact.
CFormatMessageCtrl::TextRunArray& CFormatMessageCtrl::TextRunArray::operator=(const TextRunArray& other)
{
    if (this == &other)
        return *this;
    std::vector<std::unique_ptr<TextRun>> copies;
    copies.reserve(other.m_runs.size());
    for (const auto& run : other.m_runs)
        copies.push_back(std::make_unique<TextRun>(*run));
    m_runs = std::move(copies);
    return *this;
}

void CFormatMessageCtrl::TextRunArray::Add(const wxString& heading, const wxString& body)
{
    m_runs.push_back(std::make_unique<TextRun>(heading, body));
}

// GetRunsSize and OnPaint both split through this method, so the measured height counts the same
// lines that are drawn. If WRAP_CHARS were 10, a body of 25 characters without a blank would give
// lines of 10, 10 and 5. An empty body gives no line at all.
std::vector<wxString> CFormatMessageCtrl::SplitBodyLines(const wxString& body)
{
    std::vector<wxString> lines;
    const int length = static_cast<int>(body.length());
    if (length == 0)
        return lines;
    if (length <= WRAP_CHARS)
    {
        lines.push_back(body);
        return lines;
    }

    int lineStart = 0;
    int limit = WRAP_CHARS;
    for (;;)
    {
        // The last blank at or before the limit, never before the line start.
        int breakAt = -1;
        for (int i = limit; i >= lineStart; --i)
        {
            if (body[i] == ' ')
            {
                breakAt = i;
                break;
            }
        }
        if (breakAt >= 0)
        {
            lines.push_back(body.Mid(lineStart, breakAt - lineStart + 1)); // the blank included
            lineStart = breakAt + 1;
        }
        else
        {
            // No blank to break at: break the word hard.
            lines.push_back(body.Mid(lineStart, WRAP_CHARS));
            lineStart += WRAP_CHARS;
            breakAt = lineStart - 1;
        }
        // The loop goes on only while more than WRAP_CHARS characters lie beyond breakAt, so limit
        // stays a valid index into body.
        limit = breakAt + WRAP_CHARS;
        if (length - breakAt <= WRAP_CHARS)
            break;
    }
    // Nothing is left when the last break fell on the final character, and then no empty line is
    // added.
    if (lineStart < length)
        lines.push_back(body.Mid(lineStart));
    return lines;
}

CFormatMessageCtrl::CFormatMessageCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style, const wxString& name)
{
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT); // painted completely, buffered
    Create(parent, id, pos, size, style, name);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    // Measure with the font the text is drawn in.
    SetFont(GetTextFont());
    Bind(wxEVT_PAINT, &CFormatMessageCtrl::OnPaint, this);
    Bind(wxEVT_MOTION, &CFormatMessageCtrl::OnMotion, this);
}

const wxFont& CFormatMessageCtrl::GetTextFont() const
{
    const CColourScheme* scheme = CColourScheme::GetScheme();
    return scheme ? scheme->GetFont(1) : *wxNORMAL_FONT;
}

// Only repaints; the control keeps its size until PlaceAt measures the new runs.
void CFormatMessageCtrl::SetRuns(const TextRunArray& runs)
{
    m_runs = runs;
    Refresh();
}

wxSize CFormatMessageCtrl::GetRunsSize()
{
    int width = 0;
    int height = 0;
    for (size_t i = 0; i < m_runs.GetCount(); ++i)
    {
        const TextRun& run = m_runs.Item(i);
        // Headings alone decide the width, with WIDTH_MARGIN added at the end; body lines count
        // only towards the height.
        const wxSize heading = GetTextExtent(run.m_heading);
        width = std::max(width, heading.x);
        height += heading.y + HEADING_GAP + LINE_STEP * static_cast<int>(SplitBodyLines(run.m_body).size());
    }
    m_runsHeight = height;
    return wxSize(width + WIDTH_MARGIN, height);
}

void CFormatMessageCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK)));
    dc.Clear();
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    const wxFont previousFont = dc.GetFont();
    dc.SetFont(GetTextFont());

    int y = 0;
    for (size_t i = 0; i < m_runs.GetCount(); ++i)
    {
        const TextRun& run = m_runs.Item(i);
        dc.DrawText(run.m_heading, HEADING_X, y);
        y += LINE_STEP;
        for (const wxString& line : SplitBodyLines(run.m_body))
        {
            dc.DrawText(line, BODY_X, y);
            y += LINE_STEP;
        }
    }
    m_textBottom = y;
    dc.SetFont(previousFont);
}

// The position in the event stays relative to this control, which does no harm because
// CPopupMessage::OnMotion does not read it.
void CFormatMessageCtrl::OnMotion(wxMouseEvent& event)
{
    // The popup must see the mouse over its text as well.
    if (GetParent())
        GetParent()->GetEventHandler()->ProcessEvent(event);
}

CPopupMessage::CPopupMessage(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE,
               wxASCII_STR(wxDialogNameStr))
{
    Hide();
    // The enabled state also marks a popup as live: while disabled, OnMotion ignores the mouse and
    // a timer tick closes the popup.
    Enable(false);
    m_messageCtrl = new CFormatMessageCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                           wxASCII_STR(wxPanelNameStr));
    m_timer = new wxTimer(this, TIMER_ID);
    Bind(wxEVT_TIMER, &CPopupMessage::OnTimer, this, TIMER_ID);
    Bind(wxEVT_MOTION, &CPopupMessage::OnMotion, this);
    Bind(wxEVT_CLOSE_WINDOW, &CPopupMessage::OnCloseWindow, this);
}

CPopupMessage::~CPopupMessage()
{
    // Also reached when the parent is destroyed with the popup still open:
    // the map must not keep a pointer to this popup.
    Unregister();
    m_timer->Stop();
    // Only the timer needs deleting here; m_messageCtrl is a child window, which wxWidgets
    // destroys with its parent.
    delete m_timer;
}

void CPopupMessage::SetMessage(const CFormatMessageCtrl::TextRunArray& runs)
{
    m_messageCtrl->SetRuns(runs);
}

void CPopupMessage::PlaceAt(const wxPoint& screenPoint)
{
    const wxSize size = m_messageCtrl->GetRunsSize();
    m_width = size.x;
    m_height = size.y;
    m_messageCtrl->SetSize(size);

    int x = screenPoint.x;
    int y = screenPoint.y;
    if (wxWindow* parent = GetParent())
    {
        const wxPoint parentPos = parent->GetScreenPosition();
        const wxSize parentSize = parent->GetSize();
        const int right = parentPos.x + parentSize.x - 1;
        const int bottom = parentPos.y + parentSize.y - 1;
        // A parent at x = 100 and 800 wide has its right edge at 899; a popup 200 wide asked for
        // at 750 would reach 950, so it moves to 699.
        if (x + m_width > right)
            x = right - m_width;
        if (y + m_height > bottom)
            y = bottom - m_height;
    }
    SetSize(x, y, m_width, m_height);
}

void CPopupMessage::Popup(int milliseconds)
{
    m_displayTime = milliseconds;
    m_timer->StartOnce(m_displayTime);

    CPopupMessageMap& map = GetPopupMessageMap();
    auto found = map.find(GetParent());
    // The older popup closes before the new entry is written, as its Close erases the entry under
    // this parent. Showing the same popup again skips this and just restarts the timer.
    if (found != map.end() && found->second != this)
        found->second->Close();
    map[GetParent()] = this;

    // A passive note: it must not take the focus from the field being edited.
    ShowWithoutActivating();
    Enable(true);
}

void CPopupMessage::Close()
{
    // Destroy deletes a dialog later, not at once, so a further call can still arrive and must do
    // nothing.
    if (m_closing)
        return;
    m_closing = true;
    Unregister();
    Enable(false);
    Hide();
    m_timer->Stop();
    Destroy();
}

CPopupMessage* CPopupMessage::FindPopup(wxWindow* parent)
{
    const CPopupMessageMap& map = GetPopupMessageMap();
    auto found = map.find(parent);
    return found == map.end() ? nullptr : found->second;
}

void CPopupMessage::Unregister()
{
    CPopupMessageMap& map = GetPopupMessageMap();
    auto found = map.find(GetParent());
    // A replaced popup runs this again from its delayed destructor, when the entry may already
    // belong to its successor and has to stay.
    if (found != map.end() && found->second == this)
        map.erase(found);
}

void CPopupMessage::OnTimer(wxTimerEvent&)
{
    // Testing before subtracting keeps the opacity above zero. With a step of 50, 255 falls to
    // 205, 155, 105, 55 and 5, and the sixth tick closes the popup.
    if (m_opacity <= FADE_STEP || !IsEnabled())
    {
        Close();
        return;
    }
    m_opacity -= FADE_STEP;
    ApplyOpacity();
    m_timer->StartOnce(FADE_INTERVAL);
}

void CPopupMessage::OnMotion(wxMouseEvent&)
{
    if (!IsEnabled() || m_closing)
        return;
    m_opacity = 255;
    ApplyOpacity();
    // Restarting the timer also cancels a fade tick that is already pending.
    m_timer->StartOnce(m_displayTime);
}

void CPopupMessage::OnCloseWindow(wxCloseEvent&)
{
    Close();
}

void CPopupMessage::ApplyOpacity()
{
    // Transparency needs a compositing window manager; without one the popup
    // stays opaque and simply closes at the end of the fade.
    if (CanSetTransparent())
        SetTransparent(static_cast<wxByte>(m_opacity));
}
} // namespace HvZOR
