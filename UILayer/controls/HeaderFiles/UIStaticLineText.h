// A one-line caption panel in the system's caption colours: the caption
// lines of the trace, numerical and statistics windows. The text is drawn in
// the scheme's font 2 with its left edge at a fixed x, centred vertically.
// It takes no keyboard focus. GUI thread only.
#pragma once

#include <wx/panel.h>

class CUIStaticLineText : public wxPanel
{
public:
    // The panel is created with the given style plus full repaint on resize.
    CUIStaticLineText(const wxString& text, int textX, wxWindow* parent, wxWindowID id,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = 0, const wxString& name = wxASCII_STR(wxPanelNameStr));

    void SetText(const wxString& text);
    const wxString& GetText() const { return m_text; }
    int GetTextX() const { return m_textX; }
    // The text's extent at the last paint.
    wxSize GetTextExtent() const { return wxSize(m_textWidth, m_textHeight); }

    // Draws the panel's face onto a device context of the client size.
    void DrawCaption(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    int m_textX;
    wxString m_text;
    int m_halfHeight = 0;
    int m_textWidth = 0;
    int m_textHeight = 0;

    wxDECLARE_EVENT_TABLE();
};
