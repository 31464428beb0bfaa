/*
 * Paints a one-line caption on a filled panel, starting at a fixed x and centred vertically. A new
 * text is only stored and a repaint requested; the paint handler then draws the caption through a
 * buffer. Text size and half height are measured afresh in each paint.
 */
#include "UIStaticLineText.h"

#include "ColourScheme.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace
{
constexpr int CAPTION_FONT = 2;
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CUIStaticLineText, wxPanel)
    EVT_PAINT(CUIStaticLineText::OnPaint)
    EVT_ERASE_BACKGROUND(CUIStaticLineText::OnEraseBackground)
wxEND_EVENT_TABLE()
// clang-format on

CUIStaticLineText::CUIStaticLineText(const wxString& text, int textX, wxWindow* parent, wxWindowID id,
                                     const wxPoint& position, const wxSize& size, long style,
                                     const wxString& name)
    : wxPanel(parent, id, position, size, style | wxFULL_REPAINT_ON_RESIZE, name), m_textX(textX), m_text(text)
{
    // A caption is no stop of the keyboard's walk through a strip.
    m_container.DisableSelfFocus();
}

void CUIStaticLineText::SetText(const wxString& text)
{
    m_text = text;
    // No background erase is needed, since the paint clears the whole client area itself.
    Refresh(false);
}

// Changes the context's background, text colour and font, and puts the old ones back at the end.
void CUIStaticLineText::DrawCaption(wxDC& dc)
{
    const wxSize size = GetClientSize();
    m_halfHeight = size.y / 2;

    const wxBrush oldBackground = dc.GetBackground();
    const wxColour oldTextColour = dc.GetTextForeground();
    const wxFont oldFont = dc.GetFont();

    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION)));
    dc.Clear();
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT));
    if (const CColourScheme* scheme = CColourScheme::GetScheme())
        dc.SetFont(scheme->GetFont(CAPTION_FONT));
    // Measured after the font is set, because the extent depends on it.
    dc.GetTextExtent(m_text, &m_textWidth, &m_textHeight);
    // With a client height of 21 and a text height of 13, the text starts at 10 - 6 = 4.
    dc.DrawText(m_text, m_textX, m_halfHeight - m_textHeight / 2);

    if (oldFont.IsOk())
        dc.SetFont(oldFont);
    dc.SetTextForeground(oldTextColour);
    if (oldBackground.IsOk())
        dc.SetBackground(oldBackground);
}

void CUIStaticLineText::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    DrawCaption(dc);
}

void CUIStaticLineText::OnEraseBackground(wxEraseEvent&)
{
    // The paint covers everything; erasing would only flicker. (Nothing to
    // wait for either: the paint follows at once.)
}
