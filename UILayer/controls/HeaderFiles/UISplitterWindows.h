// Splitters that divide a measurement window into its main area and a panel
// the user collapses and reopens by double-clicking the sash. Both draw
// their own sash (a grey bar with a grip of five dots) and remember where the
// panel was when it collapsed.
//
// CUIHorizontalSplitterWindow: panes above each other (the trace window);
// the lower pane collapses; the sash can be dragged.
// CUIVerticalSplitterWindow: panes side by side; the right pane is the side
// panel (145 pixels unless changed); the sash cannot be dragged.
//
// Both are built with the name "splitter", id -1 and a visible 3-D,
// live-updating sash; the owner then splits them with its two panes.
// GUI thread only.
#pragma once

#include <wx/splitter.h>

class CUIHorizontalSplitterWindow : public wxSplitterWindow
{
public:
    CUIHorizontalSplitterWindow(wxWindow* parent, bool flag);

    // Ends with the lower pane shown or collapsed as asked.
    void SetPanelShown(bool show);
    bool IsPanelShown() const { return m_panelShown; }
    // Restores a stored sash position: nothing for a negative one; a
    // position at or beyond the lower edge collapses the panel.
    void SetSashFromConfig(int position);
    double GetSashRatio() const { return m_sashRatio; }
    bool GetFlag() const { return m_flag; }

    // The double-click toggle (also used by SetPanelShown).
    void TogglePanel(wxSplitterEvent& event);

    void DrawSash(wxDC& dc) override;
    void OnUnsplit(wxWindow* removed) override;

private:
    // Client height plus the client-area origin's y.
    int GetExtent() const;
    void OnSashChanged(wxSplitterEvent& event);
    void OnSashDoubleClick(wxSplitterEvent& event);
    void OnUnsplitEvent(wxSplitterEvent& event);
    void OnSize(wxSizeEvent& event);
    // The sash's place in the client area, and its repaint with the
    // window's next paint.
    wxRect GetSashRect() const;
    void RedrawSash();

    double m_sashRatio = 0.5;
    bool m_panelShown = true;
    bool m_flag;

    wxDECLARE_EVENT_TABLE();
};

class CUIVerticalSplitterWindow : public wxSplitterWindow
{
public:
    static constexpr int DEFAULT_PANEL_WIDTH = 145;

    CUIVerticalSplitterWindow(wxWindow* parent, bool flag);

    void SetPanelShown(bool show);
    bool IsPanelShown() const { return m_panelShown; }
    // The width the right pane gets when it is reopened next.
    void SetPanelWidth(int pixels) { m_panelWidth = pixels; }
    int GetPanelWidth() const { return m_panelWidth; }
    bool GetFlag() const { return m_flag; }

    void TogglePanel(wxSplitterEvent& event);

    void DrawSash(wxDC& dc) override;

private:
    // Client width plus the client-area origin's x.
    int GetExtent() const;
    void OnSashChanged(wxSplitterEvent& event);
    void OnSashChanging(wxSplitterEvent& event);
    void OnSashDoubleClick(wxSplitterEvent& event);
    void OnSize(wxSizeEvent& event);
    wxRect GetSashRect() const;
    void RedrawSash();

    int m_panelWidth = DEFAULT_PANEL_WIDTH;
    bool m_panelShown = true;
    bool m_flag;

    wxDECLARE_EVENT_TABLE();
};
