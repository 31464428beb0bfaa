// Drawing one report element on a page.
#include "ReportObject.h"

#include "FormatString.h"
#include "ReportCanvas.h"
#include "ReportGeometry.h"
#include "ReportUnits.h"

using ReportUnits::TruncToPixels;

// The page number follows the element's own text, while a date replaces that text. currentPage
// counts from zero, so "Page" on the first of three pages reads "Page 1/3". An element without a
// geometry gets a visible placeholder instead.
wxString CReportObject::GetShownText() const
{
    switch (m_kind)
    {
    case REPORT_KIND_PAGE_NUMBER:
        if (m_geometry == nullptr)
            return m_text + wxS(" PGNUM?");
        return m_text + wxS(" ") +
               FormatString(wxS("%ld/%ld"), m_geometry->currentPage + 1, m_geometry->pageCount);
    case REPORT_KIND_DATE:
        if (m_geometry == nullptr || m_geometry->reportDate == nullptr)
            return wxS("REPDATE?");
        return *m_geometry->reportDate;
    default:
        return m_text;
    }
}

void CReportObject::Draw(wxDC& dc, int formatVersion)
{
    CReportDCCanvas canvas(dc);
    Draw(canvas, formatVersion);
}

void CReportObject::Draw(IReportCanvas& canvas, int formatVersion)
{
    // Pixels per hundredth of a millimetre; the margins are left out for an
    // element that belongs to no report.
    const double k = m_scale * 0.01;
    const double leftMargin = m_geometry != nullptr ? m_geometry->leftMargin * 100.0 : 0.0;
    const double topMargin = m_geometry != nullptr ? m_geometry->topMargin * 100.0 : 0.0;
    const int width = TruncToPixels(m_width * k);
    const int height = TruncToPixels(m_height * k);
    // Margin and position are added in hundredths of a millimetre and truncated once. At 4 pixels
    // per millimetre, a 10 mm margin and m_currentX 500 give 1500 * 0.04 = 60 pixels.
    const int x = TruncToPixels((leftMargin + m_currentX) * k);
    const int y = TruncToPixels((topMargin + m_currentY) * k);

    // Files of version 5 carry no colours: no fills, the canvas's colours.
    if (formatVersion >= 6)
    {
        // For a picture y is the top edge, for other kinds the bottom edge. With y 100 and height
        // 20 the box spans 100 to 120 or 80 to 100.
        const wxRect box = IsPicture() ? wxRect(x, y, width, height) : wxRect(x, y - height, width, height);
        canvas.FillBox(box, m_backgroundColour, m_textColour);
    }

    if (m_kind == REPORT_KIND_RULE)
        canvas.DrawRule(x, y, x + width, y + height);
    else if (IsPicture())
    {
        // A picture that cannot be decoded draws nothing; its row still
        // advances, as pagination counted it.
        if (HasDrawablePicture())
            canvas.DrawPicture(*this, x, y);
    }
    else
        DrawText(canvas, x, y, width, height);

    // Must follow DrawText, which reads m_currentX again for right-aligned and centred text.
    Advance();
}

void CReportObject::DrawText(IReportCanvas& canvas, int x, int y, int width, int height)
{
    const double k = m_scale * 0.01;
    const double leftMargin = m_geometry != nullptr ? m_geometry->leftMargin * 100.0 : 0.0;
    const wxString text = GetShownText();
    const wxSize extent = canvas.MeasureText(*this, text);
    const int textWidth = extent.x;
    const int textHeight = extent.y;

    // By default the text ends one pixel above y: y 100 and text height 12 give top 87.
    int top = y - textHeight - 1;
    // With a 20 pixel box, 12 pixel text and y 100, the gap is 4.5 truncated to 4, so top is 84.
    if (m_flags & REPORT_VERTICALLY_CENTRED)
        top = y - TruncToPixels((m_height * k - textHeight) * 0.5 + 0.5) - textHeight;

    int left = x;
    // Right alignment wins when both flags are set. The right edge is truncated from the full sum,
    // because x + width has lost two fractions already.
    if (m_flags & REPORT_RIGHT_ALIGNED)
        left = TruncToPixels((leftMargin + m_currentX + static_cast<double>(m_width)) * k) - 1 - textWidth;
    else if (m_flags & REPORT_CENTRED)
    {
        const int centre = m_geometry != nullptr
                               ? TruncToPixels((leftMargin + m_currentX + static_cast<double>(m_width / 2)) * k)
                               : TruncToPixels((m_currentX + static_cast<double>(m_width)) * k / 2.0);
        left = centre - (textWidth + 2) / 2;
    }

    // The rectangle starts at the element's left edge but at the text's top, not at the top of the
    // filled box.
    canvas.DrawText(*this, text, left, top, wxRect(x, top, width, height));
}
