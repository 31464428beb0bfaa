#include "ReportTextFit.h"

#include "ReportGeometry.h"
#include "ReportObject.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <numeric>

namespace
{
// Below this a printed text is no longer read comfortably.
constexpr int SMALLEST_FIT_POINT_SIZE = 5;
// A printer sets type from unhinted outlines, a little wider than the
// screen's: a text is given this much more than the screen measures, and a
// column never ends right at its text.
constexpr double PRINTER_WIDENING = 1.03;
constexpr double TEXT_ROOM = 0.75;

// Pixels per millimetre a page is drawn at: its header at the display's
// resolution, its rows at the elements' own scale; the smaller of the two
// makes a text the widest.
double PageScale(const wxDC& dc)
{
    const int ppi = dc.GetPPI().x;
    const double display = ppi > 0 ? ppi / 25.4 : REPORT_ELEMENT_SCALE;
    return std::min(display, REPORT_ELEMENT_SCALE);
}

double MeasureWidest(wxDC& dc, const wxFont& font, const std::vector<wxString>& texts)
{
    dc.SetFont(font);
    const double scale = PageScale(dc);
    double widest = 0.0;
    for (const wxString& text : texts)
    {
        if (text.empty())
            continue;
        const double width = dc.GetTextExtent(text).x / scale * PRINTER_WIDENING + TEXT_ROOM;
        widest = std::max(widest, width);
    }
    return widest;
}

// A device context that measures as the page's does.
class CMeasuringDC
{
public:
    CMeasuringDC() : m_bitmap(1, 1), m_dc(m_bitmap) {}
    wxDC& DC() { return m_dc; }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};
} // namespace

double ReportContentWidth()
{
    const SReportGeometry geometry;
    return geometry.pageWidth - 2.0 * geometry.leftMargin;
}

double ReportTextWidth(const wxFont& font, const wxString& text)
{
    return WidestReportText(font, {text});
}

double WidestReportText(const wxFont& font, const std::vector<wxString>& texts)
{
    CMeasuringDC measuring;
    return MeasureWidest(measuring.DC(), font, texts);
}

wxFont FitReportFont(const wxFont& font, const std::vector<wxString>& texts, double width)
{
    CMeasuringDC measuring;
    wxFont fitted = font;
    for (int size = font.GetPointSize(); size > SMALLEST_FIT_POINT_SIZE; --size)
    {
        fitted.SetPointSize(size);
        if (MeasureWidest(measuring.DC(), fitted, texts) <= width)
            return fitted;
    }
    fitted.SetPointSize(std::min(font.GetPointSize(), SMALLEST_FIT_POINT_SIZE));
    return fitted;
}

std::vector<double> FitReportColumns(const std::vector<SReportColumn>& columns, double available)
{
    std::vector<double> widths(columns.size(), 0.0);
    if (columns.empty())
        return widths;
    available = std::max(available, 0.0);
    double wanted = 0.0;
    double needed = 0.0;
    double slack = 0.0;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        widths[i] = std::max(columns[i].preferred, columns[i].needed);
        wanted += widths[i];
        needed += columns[i].needed;
        slack += widths[i] - columns[i].needed;
    }
    if (wanted <= available)
        return widths;

    if (needed <= available)
    {
        // The columns wider than their texts give up the excess in
        // proportion to what they can spare.
        const double excess = wanted - available;
        for (size_t i = 0; i < columns.size(); ++i)
            widths[i] -= excess * (widths[i] - columns[i].needed) / slack;
        return widths;
    }

    // The narrowest needs are met whole; the others share what is left.
    std::vector<size_t> order(columns.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&columns](size_t a, size_t b) { return columns[a].needed < columns[b].needed; });
    double left = available;
    size_t sharing = columns.size();
    for (size_t at = 0; at < order.size(); ++at)
    {
        const double share = left / static_cast<double>(sharing);
        const size_t i = order[at];
        if (columns[i].needed <= share)
        {
            widths[i] = columns[i].needed;
            left -= widths[i];
            --sharing;
            continue;
        }
        for (size_t rest = at; rest < order.size(); ++rest)
            widths[order[rest]] = share;
        break;
    }
    return widths;
}
