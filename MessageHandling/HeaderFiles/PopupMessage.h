// Small timed popups with short notes for the user, shown next to the control
// they concern: a borderless dialog holding a panel that paints a list of
// text runs (a heading, and a body wrapped at blanks) in tooltip colours.
//
// A caller builds the runs, creates the popup on the heap with its window as
// parent, calls SetMessage, PlaceAt and Popup in this order and forgets the
// pointer: the popup fades out after its display time and destroys itself.
// Each parent window has at most one popup: a newer one closes the older.
//
// GUI thread only; the map of open popups is not locked.
#pragma once

#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxTimer;
class wxTimerEvent;

namespace HvZOR
{
class CFormatMessageCtrl : public wxPanel
{
public:
    // One entry of the text: the heading is drawn as one line, the body
    // (may be empty) below it, wrapped at blanks.
    class TextRun
    {
    public:
        TextRun(const wxString& heading = wxString(), const wxString& body = wxString())
            : m_heading(heading), m_body(body)
        {
        }
        wxString m_heading;
        wxString m_body;
    };

    // The runs of a message; owns them, and copies are deep.
    class TextRunArray
    {
    public:
        TextRunArray() = default;
        TextRunArray(const TextRunArray& other);
        TextRunArray& operator=(const TextRunArray& other);

        void Add(const wxString& heading, const wxString& body);
        void Clear() { m_runs.clear(); }
        size_t GetCount() const { return m_runs.size(); }
        const TextRun& Item(size_t index) const { return *m_runs[index]; }

    private:
        std::vector<std::unique_ptr<TextRun>> m_runs;
    };

    // Layout in pixels and characters.
    static constexpr int HEADING_X = 3;
    static constexpr int BODY_X = 30;
    static constexpr int LINE_STEP = 15;
    static constexpr int WRAP_CHARS = 40;
    static constexpr int WIDTH_MARGIN = 6;
    static constexpr int HEADING_GAP = 3;

    // The lines a body is drawn in: at most 40 characters each (41 for the
    // first when its break falls on the blank at position 40), broken after
    // the last blank before the limit; a word without such a blank is broken
    // at 40 characters.
    static std::vector<wxString> SplitBodyLines(const wxString& body);

    CFormatMessageCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                       const wxString& name = wxASCII_STR(wxPanelNameStr));

    // Replaces the runs by copies of the given ones.
    void SetRuns(const TextRunArray& runs);
    const TextRunArray& GetRuns() const { return m_runs; }

    // The size the runs need: the widest heading + 6 (body lines do not
    // count), and per run the heading's height + 3 + 15 per body line.
    wxSize GetRunsSize();

    // The y below the last line drawn by the latest paint.
    int GetTextBottom() const { return m_textBottom; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    const wxFont& GetTextFont() const;

    TextRunArray m_runs;
    int m_runsHeight = 0;
    int m_textBottom = 0;
};

class CPopupMessage : public wxDialog
{
public:
    static constexpr int TIMER_ID = 471158;
    static constexpr int DEFAULT_DISPLAY_TIME = 1500; // ms
    static constexpr int FADE_STEP = 10;              // opacity per step
    static constexpr int FADE_INTERVAL = 20;          // ms between steps

    // Builds the popup hidden, disabled and opaque.
    explicit CPopupMessage(wxWindow* parent);
    ~CPopupMessage() override;

    void SetMessage(const CFormatMessageCtrl::TextRunArray& runs);
    // Sizes the popup to its runs and places it at the point (screen
    // coordinates), moved left and up where it would reach beyond the
    // parent's right or bottom edge.
    void PlaceAt(const wxPoint& screenPoint);
    // Shows the popup for the display time, then fades it out. Closes an
    // older popup of the same parent.
    void Popup(int milliseconds);
    // Forgets the popup in the map, hides it and destroys it (deleted when
    // the toolkit is idle).
    void Close();

    // The open popup of a parent window, or null.
    static CPopupMessage* FindPopup(wxWindow* parent);

    int GetOpacity() const { return m_opacity; }
    int GetDisplayTime() const { return m_displayTime; }
    CFormatMessageCtrl* GetMessageCtrl() const { return m_messageCtrl; }

private:
    void OnTimer(wxTimerEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void ApplyOpacity();
    void Unregister();

    CFormatMessageCtrl* m_messageCtrl = nullptr;
    wxTimer* m_timer = nullptr;
    int m_displayTime = DEFAULT_DISPLAY_TIME;
    int m_opacity = 255;
    int m_width = 0;
    int m_height = 0;
    bool m_closing = false;
};
} // namespace HvZOR
