#include "ReportCanvas.h"

#include "ReportObject.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include <algorithm>

void CReportDCCanvas::FillBox(const wxRect& box, const wxColour& background, const wxColour& text)
{
    // The box's colour goes on the rectangle alone. A printer's context
    // given a background brush and opaque text turns the page into one
    // picture and clips the texts away, so texts stay transparent: they lie
    // on the filled box all the same.
    m_dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    m_dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
    m_dc.DrawRectangle(box);
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    m_dc.SetTextForeground(text);
}

void CReportDCCanvas::DrawRule(int x1, int y1, int x2, int y2)
{
    const wxPen previous = m_dc.GetPen();
    m_dc.SetPen(*wxBLACK_PEN);
    m_dc.DrawLine(x1, y1, x2, y2);
    m_dc.SetPen(previous);
}

void CReportDCCanvas::DrawPicture(CReportObject& element, int x, int y)
{
    const wxBitmap* bitmap = element.GetPictureBitmap();
    if (bitmap != nullptr && bitmap->IsOk())
        m_dc.DrawBitmap(*bitmap, x, y, false);
}

void CReportDCCanvas::SelectFont(CReportObject& element)
{
    const wxFont* font = element.GetDrawingFont();
    if (font != nullptr && font->IsOk())
        m_dc.SetFont(*font);
}

wxSize CReportDCCanvas::MeasureText(CReportObject& element, const wxString& text)
{
    SelectFont(element);
    return m_dc.GetTextExtent(text);
}

void CReportDCCanvas::DrawText(CReportObject& element, const wxString& text, int x, int y, const wxRect& clip)
{
    SelectFont(element);
    // A box of no height shows nothing; a negative one is none either.
    m_dc.SetClippingRegion(clip.x, clip.y, std::max(clip.width, 0), std::max(clip.height, 0));
    m_dc.DrawText(text, x, y);
    m_dc.DestroyClippingRegion();
}
