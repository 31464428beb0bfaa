/*
 * Draws curves over autoscaled axes and keeps the layout and text sizes this needs. Changes go
 * through Redraw, which only asks for a paint; OnPaint then runs DrawPlot, which takes the x range
 * from GetDataRange, the value axis from wxPlotNiceScale and all positions from m_plotArea. The
 * plot area must therefore be laid out before the paint: at once by UpdateWindowSize, or through
 * LayOutWhenDone, which waits for the end of a batch.
 */
#include "PlotCtrl/PlotCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/math.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int MARGIN = 6;
// The least room left of the plot area for the y tick texts.
constexpr int TICK_LABEL_WIDTH = 56;
// Between a y tick text and the plot area.
constexpr int TICK_TEXT_GAP = 3;
// Parts of the x axis, hence six grid lines and texts there; for the y axis only the number of
// parts aimed at.
constexpr int GRID_LINES = 5;
constexpr int SYMBOL_RADIUS = 3;

// A range that can be drawn: widened when empty or degenerate.
void WidenRange(double& low, double& high)
{
    // Written as a negation so that NaN limits land here too, like the inverted range of a panel
    // without finite values.
    if (!(low <= high))
    {
        low = 0.0;
        high = 1.0;
    }
    if (high - low < 1e-300 * std::max(1.0, std::fabs(low)))
    {
        // A single value gets room on both sides, as later code divides by high - low: 5 to 5
        // becomes 4.5 to 5.5, and 0 to 0 becomes -1 to 1.
        const double pad = low == 0.0 ? 1.0 : std::fabs(low) * 0.1;
        low -= pad;
        high += pad;
    }
}

// DrawText (DrawRotatedText for an angle) in the DC's font and text colour.
// On the toolkit's vector-graphics DCs DrawText lays every text out a second
// time only to widen the DC's bounding box, which nothing here reads: their
// graphics context draws it once. Every sample of a recording redraws the
// texts.
void DrawTextOnce(wxDC& dc, const wxString& text, int x, int y, double angle = 0.0)
{
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (context && dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT && text.find('\n') == wxString::npos)
    {
        // The graphics context takes its angle in radians, the DC in degrees.
        if (angle == 0.0)
            context->DrawText(text, x, y);
        else
            context->DrawText(text, x, y, wxDegToRad(angle));
    }
    else if (angle == 0.0)
        dc.DrawText(text, x, y);
    else
        dc.DrawRotatedText(text, x, y, angle);
}

wxString TickText(double value, int digits)
{
    return wxString::Format("%.*g", digits, std::fabs(value) < 1e-300 ? 0.0 : value);
}
} // namespace

std::vector<wxString> wxPlotTickTexts(double low, double high, int count)
{
    std::vector<wxString> texts;
    if (count <= 0)
        return texts;
    const double step = count > 1 ? (high - low) / (count - 1) : 0.0;
    for (int digits = 4; digits <= 17; ++digits)
    {
        texts.clear();
        bool distinct = true;
        for (int i = 0; i < count; ++i)
        {
            // A tick that falls on zero within rounding shows as zero.
            double value = low + step * i;
            if (std::fabs(value) < std::fabs(step) * 1e-9)
                value = 0.0;
            texts.push_back(TickText(value, digits));
            distinct = distinct && (i == 0 || texts[i] != texts[i - 1]);
        }
        if (distinct)
            break;
    }
    return texts;
}

namespace
{
// A reading's relative resolution: an axis spans at least this much of its
// largest value.
constexpr double LEAST_RELATIVE_SPAN = 1e-3;
// Fixed-point tick texts up to this many decimals and below this size;
// shorter significant-digit forms beyond.
constexpr int MOST_FIXED_DECIMALS = 4;
constexpr double LARGEST_FIXED_VALUE = 1e6;
} // namespace

int wxPlotScale::GetTickCount() const
{
    // Each end is divided before subtracting, so that high - low cannot overflow. From -15 to 10
    // in steps of 5 this is 2 + 3 = 5 parts, so 6 ticks; the clamp bounds the count to 2 to 1001.
    const double parts = std::round(high / step - low / step);
    if (!std::isfinite(parts))
        return 2;
    return static_cast<int>(std::clamp(parts, 1.0, 1000.0)) + 1;
}

double wxPlotScale::GetTick(int index) const
{
    // Multiples of the step are computed as such, so that a tick meant to
    // be 0.3 does not read 0.30000000000000004, nor zero -0.
    const double tick = (std::round(low / step) + index) * step;
    return std::fabs(tick) < std::fabs(step) * 1e-9 ? 0.0 : tick;
}

// For -12 to 7 in 5 divisions the raw step is 3.8, its power of ten 1 and the residual 3.8, which
// is rounded up to 5; the axis then runs from -15 to 10.
wxPlotScale wxPlotNiceScale(double min, double max, int divisions)
{
    WidenRange(min, max);
    const double largest = std::max(std::fabs(min), std::fabs(max));
    const double least = largest * LEAST_RELATIVE_SPAN;
    if (max - min < least)
    {
        // Halved before adding, so that two huge limits cannot overflow. 100 to 100.02 is widened
        // to about 99.96 to 100.06.
        const double centre = min / 2 + max / 2;
        min = centre - least / 2;
        max = centre + least / 2;
    }
    wxPlotScale scale;
    const double raw = (max / std::max(divisions, 1)) - (min / std::max(divisions, 1));
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // No round step can be formed when raw or its power of ten leaves the range of a double; the
    // axis then takes the data's own limits.
    if (!std::isfinite(raw) || !std::isfinite(magnitude) || magnitude <= 0.0)
    {
        scale.low = min;
        scale.high = max;
        scale.step = raw;
        return scale;
    }
    const double residual = raw / magnitude;
    const double factor = residual <= 1.0 + 1e-9 ? 1.0 : residual <= 2.0 + 1e-9 ? 2.0 : residual <= 5.0 + 1e-9 ? 5.0 : 10.0;
    scale.step = factor * magnitude;
    // The tolerance keeps a limit that already lies on a tick from moving one step out: 0.3 / 0.1
    // comes out just below 3, and a plain floor would start the axis at 0.2.
    scale.low = std::floor(min / scale.step + 1e-9) * scale.step;
    scale.high = std::ceil(max / scale.step - 1e-9) * scale.step;
    // Positions are divided by high - low, so the axis must not have zero length.
    if (!(scale.high > scale.low))
        scale.high = scale.low + scale.step;
    return scale;
}

std::vector<wxString> wxPlotScaleTexts(const wxPlotScale& scale)
{
    std::vector<wxString> texts;
    // A step of 0.5 has exponent -1 and so one decimal; a step of 5 has exponent 0 and none. The
    // small addend keeps rounding from lowering the exponent of an exact power of ten.
    const int stepExponent = static_cast<int>(std::floor(std::log10(std::fabs(scale.step)) + 1e-9));
    const double largest = std::max(std::fabs(scale.low), std::fabs(scale.high));
    const int decimals = std::max(0, -stepExponent);
    const bool fixed = decimals <= MOST_FIXED_DECIMALS && largest < LARGEST_FIXED_VALUE;
    const int largestExponent = largest > 0.0 ? static_cast<int>(std::floor(std::log10(largest))) : stepExponent;
    // Enough digits to reach from the largest value's leading digit down to the step's: for 0 to
    // 2e6 in steps of 5e5 that is 6 - 5 + 1 = 2, as in "1.5e+06".
    const int digits = std::clamp(largestExponent - stepExponent + 1, 1, 17);
    const int count = scale.GetTickCount();
    for (int i = 0; i < count; ++i)
        texts.push_back(fixed ? wxString::Format("%.*f", decimals, scale.GetTick(i))
                              : wxString::Format("%.*g", digits, scale.GetTick(i)));
    return texts;
}

// Cuts both arrays to the shorter length, so that GetX and GetY, which check nothing, are valid
// for every index below GetCount.
wxPlotCurve::wxPlotCurve(std::vector<double>&& x, std::vector<double>&& y) : m_x(std::move(x)), m_y(std::move(y))
{
    const size_t count = std::min(m_x.size(), m_y.size());
    m_x.resize(count);
    m_y.resize(count);
}

wxPlotCtrl::wxPlotCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                       const wxString& name)
    : wxWindow(parent, id, position, size, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS, name)
{
    // The buffered paint DC in OnPaint needs this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A paint's device context takes the window's font and colours; one
    // without its own asks the theme for them on every paint.
    SetOwnFont(GetFont());
    SetOwnForegroundColour(GetForegroundColour());
    SetOwnBackgroundColour(GetBackgroundColour());
    Bind(wxEVT_PAINT, &wxPlotCtrl::OnPaint, this);
    Bind(wxEVT_SIZE, &wxPlotCtrl::OnSize, this);
    Bind(wxEVT_RIGHT_DOWN, &wxPlotCtrl::OnRightDown, this);
    UpdateWindowSize();
}

// Growing m_curves may move the curves, so do not keep a pointer from GetCurve across this call.
int wxPlotCtrl::AddCurve(std::vector<double>&& x, std::vector<double>&& y)
{
    m_curves.emplace_back(std::move(x), std::move(y));
    m_activeCurve = static_cast<int>(m_curves.size()) - 1;
    LayOutWhenDone();
    Redraw();
    return m_activeCurve;
}

bool wxPlotCtrl::DeleteCurve(int index)
{
    if (index < 0 || index >= GetCurveCount())
        return false;
    m_curves.erase(m_curves.begin() + index);
    // Later curves have moved down one index. If the last of three was selected, the selection
    // becomes 1; deleting the only curve leaves -1.
    if (m_activeCurve >= GetCurveCount())
        m_activeCurve = GetCurveCount() - 1;
    LayOutWhenDone();
    Redraw();
    return true;
}

const wxPlotCurve* wxPlotCtrl::GetCurve(int index) const
{
    return index >= 0 && index < GetCurveCount() ? &m_curves[index] : nullptr;
}

// Needs no new layout: the room for the title depends on its show flag, not its text. The same
// holds for the axis labels.
void wxPlotCtrl::SetPlotTitle(const wxString& title)
{
    m_title = title;
    Redraw();
}

void wxPlotCtrl::SetXAxisLabel(const wxString& label)
{
    m_xLabel = label;
    Redraw();
}

void wxPlotCtrl::SetYAxisLabel(const wxString& label)
{
    m_yLabel = label;
    Redraw();
}

void wxPlotCtrl::SetShowPlotTitle(bool show)
{
    m_showTitle = show;
    UpdateWindowSize();
}

void wxPlotCtrl::SetShowXAxisLabel(bool show)
{
    m_showXLabel = show;
    UpdateWindowSize();
}

void wxPlotCtrl::SetShowYAxisLabel(bool show)
{
    m_showYLabel = show;
    UpdateWindowSize();
}

void wxPlotCtrl::SetDrawSymbols(bool draw)
{
    m_drawSymbols = draw;
    Redraw();
}

// Lays out at once even inside a batch; only the redraw waits for its end.
void wxPlotCtrl::UpdateWindowSize()
{
    ++m_layoutCount;
    LayOutPlotArea();
    Redraw();
}

// Each edge gives up the margin plus a line per text shown there. With a line of 18 pixels, the
// title and both labels, top is 6 + 18 = 24, left at least 6 + 56 + 18 = 80 and bottom 6 + 18 + 18
// = 42. Width and height stay at least 1 in a tiny panel.
void wxPlotCtrl::LayOutPlotArea()
{
    const wxSize client = GetClientSize();
    const int line = CharHeight() + 2;
    // The y tick texts take the room their widest one needs, so that they
    // end clear of the rotated y-axis label.
    double xMin, xMax, yMin, yMax;
    GetDataRange(xMin, xMax, yMin, yMax);
    int tickWidth = TICK_LABEL_WIDTH;
    for (const wxString& text : GetYTickTexts())
        tickWidth = std::max(tickWidth, TextSize(text).x + TICK_TEXT_GAP);
    int top = MARGIN + (m_showTitle ? line : 0);
    int left = MARGIN + tickWidth + (m_showYLabel ? line : 0);
    int bottom = MARGIN + line + (m_showXLabel ? line : 0);
    // The last x tick text is centred under the plot area's right edge:
    // half of it needs room right of the area.
    const std::vector<wxString> xTexts = wxPlotTickTexts(xMin, xMax, GRID_LINES + 1);
    const int right = std::max(MARGIN, TextSize(xTexts.back()).x / 2 + 2);
    m_plotArea = wxRect(left, top, std::max(1, client.x - left - right), std::max(1, client.y - top - bottom));
}

// Uses the same formula as toX in DrawPlot; the two must stay alike, or the texts leave their grid
// lines.
std::vector<wxRect> wxPlotCtrl::GetXTickTextRects() const
{
    double xMin, xMax, yMin, yMax;
    GetDataRange(xMin, xMax, yMin, yMax);
    const wxRect area = m_plotArea;
    const int width = GetClientSize().GetWidth();
    const std::vector<wxString> texts = wxPlotTickTexts(xMin, xMax, GRID_LINES + 1);
    std::vector<wxRect> rects;
    for (int i = 0; i <= GRID_LINES; ++i)
    {
        const double fx = xMin + (xMax - xMin) * i / GRID_LINES;
        const int px = area.x + static_cast<int>((fx - xMin) / (xMax - xMin) * (area.width - 1));
        const wxSize extent = TextSize(texts[i]);
        // Centred under its grid line, but never past the panel's edges.
        const int x = std::max(0, std::min(px - extent.x / 2, width - extent.x - 1));
        rects.emplace_back(x, area.GetBottom() + 2, extent.x, extent.y);
    }
    return rects;
}

std::vector<wxRect> wxPlotCtrl::GetYTickTextRects() const
{
    const wxPlotScale scale = GetYScale();
    const wxRect area = m_plotArea;
    const int line = CharHeight() + 2;
    const std::vector<wxString> texts = GetYTickTexts();
    std::vector<wxRect> rects;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const double fy = scale.GetTick(static_cast<int>(i));
        // Pixels grow downwards, so the lowest tick lies on the area's bottom row. Must match toY
        // in DrawPlot.
        const int py = area.y + area.height - 1 -
                       static_cast<int>((fy - scale.low) / (scale.high - scale.low) * (area.height - 1));
        const wxSize extent = TextSize(texts[i]);
        rects.emplace_back(area.x - extent.x - TICK_TEXT_GAP, py - line / 2, extent.x, extent.y);
    }
    return rects;
}

wxRect wxPlotCtrl::GetYAxisLabelRect() const
{
    if (!m_showYLabel || m_yLabel.empty())
        return wxRect();
    // Drawn turned by 90 degrees: its text width runs upwards.
    const wxSize extent = TextSize(m_yLabel);
    const wxRect area = m_plotArea;
    return wxRect(MARGIN, area.y + (area.height - extent.x) / 2, extent.y, extent.x);
}

bool wxPlotCtrl::SetFont(const wxFont& font)
{
    // Both caches hold sizes measured in the old font.
    m_textSizes.clear();
    m_charHeight = -1;
    return wxWindow::SetFont(font);
}

// Returns the size by value, because a later call may empty the cache.
wxSize wxPlotCtrl::TextSize(const wxString& text) const
{
    const auto kept = m_textSizes.find(text);
    if (kept != m_textSizes.end())
        return kept->second;
    // Tick texts change with the scale: past a few hundred, start afresh.
    if (m_textSizes.size() >= 256)
        m_textSizes.clear();
    const wxSize size = GetTextExtent(text);
    m_textSizes.emplace(text, size);
    return size;
}

int wxPlotCtrl::CharHeight() const
{
    if (m_charHeight < 0)
        m_charHeight = GetCharHeight();
    return m_charHeight;
}

void wxPlotCtrl::LayOutWhenDone()
{
    if (m_batch > 0)
        m_layoutPending = true;
    else
        LayOutPlotArea();
}

void wxPlotCtrl::EndBatch()
{
    // An unmatched call is ignored, and inner ends only count down. The count must reach 0 before
    // the Redraw below, which does nothing inside a batch.
    if (m_batch == 0 || --m_batch > 0)
        return;
    // However many curves changed, one layout is enough; it comes before the redraw so that the
    // paint finds the final area.
    if (m_layoutPending)
    {
        m_layoutPending = false;
        LayOutPlotArea();
    }
    Redraw();
}

void wxPlotCtrl::Redraw()
{
    if (m_batch > 0)
        return;
    ++m_redrawCount;
    // No erase is needed, as DrawPlot covers the whole client area with its background bitmap.
    Refresh(false);
}

void wxPlotCtrl::GetDataRange(double& xMin, double& xMax, double& yMin, double& yMax) const
{
    // An inverted start that the first finite value replaces; if none comes, WidenRange makes it 0
    // to 1.
    xMin = yMin = HUGE_VAL;
    xMax = yMax = -HUGE_VAL;
    for (const auto& curve : m_curves)
        for (size_t i = 0; i < curve.GetCount(); ++i)
        {
            const double x = curve.GetX(i);
            const double y = curve.GetY(i);
            // x and y are judged apart: a point with x = 5 and a NaN y still widens the x range,
            // though DrawPlot leaves it out.
            if (std::isfinite(x))
            {
                xMin = std::min(xMin, x);
                xMax = std::max(xMax, x);
            }
            if (std::isfinite(y))
            {
                yMin = std::min(yMin, y);
                yMax = std::max(yMax, y);
            }
        }
    WidenRange(xMin, xMax);
    WidenRange(yMin, yMax);
}

std::vector<wxString> wxPlotCtrl::GetYTickTexts() const
{
    return wxPlotScaleTexts(GetYScale());
}

wxPlotScale wxPlotCtrl::GetYScale() const
{
    double xMin, xMax, yMin, yMax;
    GetDataRange(xMin, xMax, yMin, yMax);
    return wxPlotNiceScale(yMin, yMax, GRID_LINES);
}

void wxPlotCtrl::OnSize(wxSizeEvent& event)
{
    UpdateWindowSize();
    event.Skip();
}

void wxPlotCtrl::OnRightDown(wxMouseEvent& event)
{
    const wxPoint position = event.GetPosition();
    if (m_curves.empty() || !m_plotArea.Contains(position) || !GetParent())
        return;
    // QueueEvent takes ownership, so the event is not deleted here, and the parent handles it only
    // after this handler has returned. A press at x = 100, y = 20 arrives as 20 * 65536 + 100 =
    // 1310820.
    auto* notice = new wxCommandEvent(wxEVT_BUTTON, PLOT_RIGHT_CLICK_ID);
    notice->SetEventObject(this);
    notice->SetExtraLong(static_cast<long>(position.y) * 65536 + position.x);
    GetParent()->GetEventHandler()->QueueEvent(notice);
}

void wxPlotCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DrawPlot(dc);
}

// The reference is to m_background, which the next call may replace.
const wxBitmap& wxPlotCtrl::GridBackground(const wxColour& colour, const std::vector<int>& xLines,
                                           const std::vector<int>& yLines)
{
    const wxSize size = GetClientSize();
    const wxRect area = m_plotArea;
    // The number of x lines is in the key so that the joined lists cannot match another split of
    // the same positions.
    std::vector<int> key = {size.x, size.y, area.x, area.y, area.width, area.height,
                            static_cast<int>(colour.GetRGB()), static_cast<int>(xLines.size())};
    key.insert(key.end(), xLines.begin(), xLines.end());
    key.insert(key.end(), yLines.begin(), yLines.end());
    if (m_background.IsOk() && key == m_backgroundKey)
        return m_background;
    m_backgroundKey = key;
    ++m_backgroundDrawCount;
    // Set pixel by pixel, in the image's own bytes: a dotted pen costs a
    // shape per dot. A panel whose scale moves (a noisy value) draws it
    // often.
    const int scale = std::max(1, static_cast<int>(std::lround(GetContentScaleFactor())));
    // Sizes and lines are in logical pixels, the image in physical ones: at a scale of 2, a panel
    // 300 wide needs rows of 600.
    const int width = std::max(1, size.x);
    const int height = std::max(1, size.y);
    const int rowPixels = width * scale;
    wxImage image(rowPixels, height * scale, false);
    unsigned char* const pixels = image.GetData();
    const unsigned char fill[3] = {colour.Red(), colour.Green(), colour.Blue()};
    for (size_t i = 0, count = static_cast<size_t>(rowPixels) * height * scale; i < count; ++i)
        std::copy(fill, fill + 3, pixels + 3 * i);
    // Fills one logical pixel as a block: at a scale of 2, dot(10, 5) sets columns 20 and 21 of
    // rows 10 and 11. Points outside the panel are dropped, as they would write outside the image.
    const auto dot = [&](int x, int y)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        for (int dy = 0; dy < scale; ++dy)
        {
            unsigned char* row = pixels + 3 * (static_cast<size_t>(y * scale + dy) * rowPixels + x * scale);
            std::fill(row, row + 3 * scale, static_cast<unsigned char>(0xD0));
        }
    };
    // Dots of two pixels and gaps of two, from the start of each line.
    for (int px : xLines)
        for (int y = area.y; y <= area.GetBottom(); ++y)
            if ((y - area.y) % 4 < 2)
                dot(px, y);
    for (int py : yLines)
        for (int x = area.x; x <= area.GetRight(); ++x)
            if ((x - area.x) % 4 < 2)
                dot(x, py);
    // Passing the scale keeps the bitmap at the panel's logical size.
    m_background = wxBitmap(image, -1, scale);
    return m_background;
}

// The order matters: the opaque background first, then tick texts and frame, the clipped curves,
// and last the title and labels. Relies on m_plotArea as last laid out.
void wxPlotCtrl::DrawPlot(wxDC& dc)
{
    dc.SetFont(GetFont());
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetTextForeground(text);
    const wxRect area = m_plotArea;
    const int line = CharHeight() + 2;

    double xMin, xMax, yMin, yMax;
    GetDataRange(xMin, xMax, yMin, yMax);
    const wxPlotScale yScale = GetYScale();
    // Both end on the area's last pixel, hence width - 1 and height - 1. With a scale of -15 to 10
    // and an area 234 high from row 24, -15 lands on row 257, 10 on row 24 and 0 on 257 - 139 =
    // 118.
    auto toX = [&](double x) { return area.x + static_cast<int>((x - xMin) / (xMax - xMin) * (area.width - 1)); };
    auto toY = [&](double y) {
        return area.y + area.height - 1 -
               static_cast<int>((y - yScale.low) / (yScale.high - yScale.low) * (area.height - 1));
    };

    // Grid and tick texts: the time at even parts of the run, the values at
    // every step of their scale. The grid stays while the run grows.
    std::vector<int> xLines;
    for (int i = 0; i <= GRID_LINES; ++i)
        xLines.push_back(toX(xMin + (xMax - xMin) * i / GRID_LINES));
    const std::vector<wxString> yTexts = GetYTickTexts();
    std::vector<int> yLines;
    for (size_t i = 0; i < yTexts.size(); ++i)
        yLines.push_back(toY(yScale.GetTick(static_cast<int>(i))));
    dc.DrawBitmap(GridBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW), xLines, yLines), 0, 0);
    const std::vector<wxString> xTexts = wxPlotTickTexts(xMin, xMax, GRID_LINES + 1);
    const std::vector<wxRect> xRects = GetXTickTextRects();
    for (int i = 0; i <= GRID_LINES; ++i)
        DrawTextOnce(dc, xTexts[i], xRects[i].x, xRects[i].y);
    const std::vector<wxRect> yRects = GetYTickTextRects();
    for (size_t i = 0; i < yTexts.size(); ++i)
        DrawTextOnce(dc, yTexts[i], yRects[i].x, yRects[i].y);
    dc.SetPen(wxPen(text));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(area);

    // Curves, clipped to the plot area.
    static const wxColour colours[] = {wxColour(0, 0, 0xFF), wxColour(0xD9, 0x36, 0), wxColour(0, 0x80, 0),
                                       wxColour(0x80, 0, 0x80)};
    // Symbols at the edge would otherwise reach over the tick texts.
    dc.SetClippingRegion(area);
    for (size_t c = 0; c < m_curves.size(); ++c)
    {
        const wxPlotCurve& curve = m_curves[c];
        dc.SetPen(wxPen(colours[c % 4]));
        dc.SetBrush(wxBrush(colours[c % 4]));
        std::vector<wxPoint> points;
        points.reserve(curve.GetCount());
        for (size_t i = 0; i < curve.GetCount(); ++i)
            if (std::isfinite(curve.GetX(i)) && std::isfinite(curve.GetY(i)))
                points.emplace_back(toX(curve.GetX(i)), toY(curve.GetY(i)));
        // Points that are not finite were left out, so the line joins their neighbours directly. A
        // single point shows only as its symbol, if symbols are on.
        if (points.size() > 1)
            dc.DrawLines(static_cast<int>(points.size()), points.data());
        if (m_drawSymbols)
            for (const wxPoint& p : points)
                dc.DrawCircle(p, SYMBOL_RADIUS);
    }
    // Title and labels lie outside the plot area and would be cut off if the clipping stayed.
    dc.DestroyClippingRegion();

    // Title and labels.
    if (m_showTitle && !m_title.empty())
        DrawTextOnce(dc, m_title, area.x + (area.width - TextSize(m_title).x) / 2, MARGIN);
    if (m_showXLabel && !m_xLabel.empty())
        DrawTextOnce(dc, m_xLabel, area.x + (area.width - TextSize(m_xLabel).x) / 2,
                     area.GetBottom() + 2 + line);
    // Turned text runs upwards, so it starts at its lower end: for an area 234 high from row 24
    // and a text 100 wide, at 24 + 167 = 191. It ends at 91, the top of GetYAxisLabelRect.
    if (m_showYLabel && !m_yLabel.empty())
        DrawTextOnce(dc, m_yLabel, MARGIN, area.y + (area.height + TextSize(m_yLabel).x) / 2, 90.0);

    // The DC belongs to the caller, so the panel's pen, brush and font are taken out of it again.
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
    dc.SetFont(wxNullFont);
}
