// Trace display overlays: world conversions, the marker symbol, the trigger
// marks, the gate overlays and the time-slot overlay.
#include "TraceDisplayOverlays.h"

#include "ColourScheme.h"
#include "NumberText.h"
#include "PlotTexts.h"
#include "TraceGraphDrawing.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UnitConversion.h"

#include <wx/dc.h>

#include <cmath>

using HvZOR::CClientCoordinates;
using HvZOR::ClampPixel;
using HvZOR::CUIPlotCanvas;
using HvZOR::DrawPlotText;

namespace
{
constexpr int ARROW_SIZE = 5;
// The gate and time-slot shading's alpha.
constexpr unsigned char SHADING_ALPHA = 48;

wxColour SchemeColour(int id)
{
    return CColourScheme::GetScheme()->GetColour(id);
}

// XOR with 255 turns each channel v into 255 - v, so black becomes white.
wxColour Inverse(const wxColour& colour)
{
    return wxColour(colour.Red() ^ 255, colour.Green() ^ 255, colour.Blue() ^ 255);
}

// Deselects the tools a drawing method has set, so they don't carry over into whatever is drawn
// next on the same context. The text colour is not reset.
void ResetTools(wxDC& dc)
{
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
    dc.SetFont(wxNullFont);
}

// A bar from pixel a to pixel b (both included) of the height, at y (graph
// coordinates, the bar's lower edge).
void DrawBar(wxDC& dc, int a, int b, int y, int height)
{
    // Equal pixels still give a bar one pixel wide; only a reversed pair, such as a fence edge
    // lying beyond the gate's end, draws nothing.
    if (b < a)
        return;
    dc.DrawRectangle(a, y, b - a + 1, height);
}

// A shading image from pixel a to b over the full height (graph coordinates).
void DrawShading(wxDC& dc, CImgRect& image, int a, int b, int height)
{
    // Unlike DrawBar, pixel b is excluded here, so a == b means an empty image, which must not be
    // created.
    if (b <= a || height <= 0)
        return;
    HvZOR::PrepareShading(image, wxSize(b - a, height), SchemeColour(ZORCOL_GATES), SHADING_ALPHA);
    const wxBitmap bitmap(image);
    CClientCoordinates client(dc);
    dc.DrawBitmap(bitmap, client(a, height));
}

void DrawGraphText(wxDC& dc, const wxString& text, int x, int y)
{
    CClientCoordinates client(dc);
    DrawPlotText(dc, text, client(x, y));
}
} // namespace

// The graph is ten divisions wide. With a start of 0, 1 ms per division and a rectangle at x = 0
// of width 500, 2.5 ms gives 2.5 * 500 / 10 = 125. The result is also kept as the last pixel.
double CUIWorldTransform::TimeToPixelX(const wxRect& rect, double time)
{
    const CTraceScale& scale = m_display->GetScaleRecord();
    m_lastPixelX = (time - scale.m_timeStart) / scale.m_timePerDiv * rect.width / 10.0 + rect.x;
    return m_lastPixelX;
}

double CUIWorldPosition::SetFromPixelX(const wxRect& rect, double px)
{
    const CTraceScale& scale = m_display->GetScaleRecord();
    m_lastTime = (px - rect.x) / (rect.width / 10.0) * scale.m_timePerDiv + scale.m_timeStart;
    return m_lastTime;
}

// Pixels count down from the top while levels rise from the bottom, hence the subtraction from 10.
// With height 400, 10 per division and a start of -100, a point 100 pixels below the top lies at
// 7.5 divisions, which is -25.
double CUIWorldPosition::SetFromPixelY(const wxRect& rect, double py)
{
    const CTraceScale& scale = m_display->GetScaleRecord();
    m_lastLevel = (10.0 - (py - rect.y) / (rect.height / 10.0)) * scale.m_yPerDiv + scale.m_yStart;
    return m_lastLevel;
}

void CUIMarkerSymbol::DrawAt(wxDC& dc, const wxRect& rect, int x, int y, bool filled, bool label,
                             const wxColour& colour)
{
    // A context without a valid background brush is treated as black, so that the inverse colour
    // and the label still contrast.
    const wxColour background = dc.GetBackground().IsOk() ? dc.GetBackground().GetColour() : *wxBLACK;
    if (filled)
    {
        dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    }
    else
    {
        dc.SetPen(wxPen(Inverse(background), 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(Inverse(background), wxBRUSHSTYLE_SOLID));
    }
    // A position outside the graph is shown at the nearest edge instead of vanishing.
    const int tip = std::clamp(x, rect.x, rect.x + rect.width);
    // The tip lies at y and the base at smaller y values; DrawFilled places its base at larger
    // ones.
    const wxPoint triangle[] = {{tip, y}, {tip + WIDTH / 2, y - (HEIGHT + 1)}, {tip - WIDTH / 2, y - (HEIGHT + 1)}};
    dc.DrawPolygon(3, triangle);
    if (label)
    {
        dc.SetFont(CColourScheme::GetScheme()->GetFont(0));
        dc.SetTextForeground(background);
        DrawPlotText(dc, wxS("T"), wxPoint(tip - 2, y - (HEIGHT + 1)));
    }
    ResetTools(dc);
}

// Adds the two colours per channel and scales the sum, truncating to an integer. Channels 200 and
// 90 give 290 * 0.74 = 214 for an absolute marker and 290 * 0.26 = 75 otherwise, so the two kinds
// differ in brightness.
wxColour CUIMarkerSymbol::MixedFill(const wxColour& colour, const wxColour& background, bool absolute)
{
    const double f = absolute ? 0.74 : 0.26;
    const auto mix = [f](int a, int b) { return static_cast<unsigned char>(static_cast<int>((a + b) * f) % 256); };
    return wxColour(mix(colour.Red(), background.Red()), mix(colour.Green(), background.Green()),
                    mix(colour.Blue(), background.Blue()));
}

void CUIMarkerSymbol::DrawFilled(wxDC& dc, const wxRect& rect, int x, int y, bool absolute, bool showName,
                                 const wxString& name, const wxColour& colour)
{
    const wxColour background = SchemeColour(ZORCOL_TRCBG);
    const wxColour fill = MixedFill(colour, background, absolute);
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
    const int tip = std::clamp(x, rect.x, rect.x + rect.width);
    const wxPoint triangle[] = {{tip, y}, {tip - WIDTH / 2, y + HEIGHT + 1}, {tip + WIDTH / 2, y + HEIGHT + 1}};
    dc.DrawPolygon(3, triangle);
    if (showName && !name.empty())
    {
        dc.SetFont(CColourScheme::GetScheme()->GetFont(12));
        const wxSize extent = dc.GetTextExtent(name);
        // The name reads upwards from just above the symbol, centred on it.
        const int left = tip - extent.y / 2;
        dc.SetTextForeground(colour);
        // An absolute marker's name is inverted: background-coloured text on a box painted with
        // the fill brush that is still selected.
        if (absolute)
        {
            dc.SetPen(*wxTRANSPARENT_PEN);
            // The text is turned by 90 degrees, so its height gives the box's width and its length
            // the box's height, plus one pixel of margin on each side.
            dc.DrawRectangle(left - 1, y + HEIGHT + 2, extent.y + 2, extent.x + 2);
            dc.SetTextForeground(background);
        }
        CClientCoordinates client(dc);
        dc.DrawRotatedText(name, client(left, y + HEIGHT + 3), 90.0);
    }
    ResetTools(dc);
}

void CUITriggerTimeMark::Draw(wxDC& dc, int x, int y, const wxRect& rect)
{
    m_symbol.DrawAt(dc, rect, x, y, false, true, SchemeColour(ZORCOL_MRKDELAYTRG));
}

void CUITriggerMark::Draw(wxDC& dc, int x, int y, const wxRect& rect, const wxColour& colour)
{
    // An invalid colour argument means the mark's own colour is used.
    m_symbol.DrawAt(dc, rect, x, y, true, true, colour.IsOk() ? colour : m_colour);
}

wxString CUITriggerLevelMark::LevelText(double level, const wxString& unit)
{
    double dbm = 0.0;
    if (unit == DiagramUnitDbm)
        dbm = level;
    else if (unit == DiagramUnitDbuv)
        dbm = ConvertDbuvToDbm(level);
    else if (unit == DiagramUnitWatt)
        dbm = ConvertWattToDbm(level);
    wxString text = wxString::Format("%8.1f ", dbm);
    NormalizeDecimalPoint(text);
    return text + wxS("dBm");
}

void CUITriggerLevelMark::Draw(wxDC& dc, const wxRect& rect, int y, const wxString& unit, int mouseX,
                               const wxColour& colour)
{
    // The unit is stored before the range test, so it is up to date even when the mark itself is
    // not drawn.
    m_unit = unit;
    // The last pixel row is left out: a rectangle at 0 of height 400 accepts y from 0 to 398.
    if (!(rect.y <= y && y < rect.y + rect.height - 1))
        return;
    const wxColour shown = colour.IsOk() ? colour : m_colour;
    const wxColour background = dc.GetBackground().IsOk() ? dc.GetBackground().GetColour() : *wxBLACK;
    const int right = rect.x + rect.width;
    dc.SetPen(wxPen(shown, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(shown, wxBRUSHSTYLE_SOLID));
    // The box sits just right of the graph, and the letter is centred on the box's middle at right
    // + 5.
    dc.DrawRectangle(right, y - 5, 10, 10);
    dc.SetFont(CColourScheme::GetScheme()->GetFont(0));
    dc.SetTextForeground(background);
    const wxSize extent = dc.GetTextExtent(wxS("T"));
    dc.DrawText(wxS("T"), right + 5 - extent.x / 2, y - extent.y / 2);

    // A line of single dots across the graph.
    wxPen dotted(shown, 1, wxPENSTYLE_USER_DASH);
    // wxPen keeps a pointer to the dash array instead of copying it, so the array has to outlive
    // the pen; static storage ensures that.
    static const wxDash dots[] = {1, 1};
    dotted.SetDashes(2, dots);
    dc.SetPen(dotted);
    dc.DrawLine(rect.x, y, right, y);

    if (m_dragging.load())
    {
        // The text follows the mouse but stays inside the graph. With a graph from 0 to 600 and
        // the mouse at 590, left becomes 445 and the 145-pixel label ends at 590. In a graph too
        // narrow for both bounds, the left margin of 15 wins.
        const int left = std::max(rect.x + 15, std::min(mouseX, right - 155));
        dc.SetTextForeground(shown);
        dc.DrawLabel(wxS("Trigger Level ") + LevelText(m_level, unit), wxRect(left, y - 14, 145, 10),
                     wxALIGN_LEFT | wxALIGN_CENTRE_VERTICAL);
    }
    ResetTools(dc);
}

// The gate and fence line colours are looked up once here, while Draw reads the shading and fence
// bar colours from the scheme each time. The display pointer has to stay valid for as long as the
// overlay is drawn.
CUIGateOverlay::CUIGateOverlay(const HvZOR::CUITraceDisplay* display)
    : m_gateColour(SchemeColour(ZORCOL_GATES)), m_fenceColour(SchemeColour(ZORCOL_FENCEBAR)),
      m_display(display)
{
}

// Hands the gate's times over in the form that the gate calculation takes, without the pixel and
// colour details.
STraceGateSpan CUIGateOverlay::ToSpan() const
{
    STraceGateSpan span;
    span.start = m_start;
    span.length = m_length;
    span.fenceStart = m_fenceStart;
    span.fenceLength = m_fenceLength;
    span.fenceOn = m_fenceOn;
    span.tooShort = m_tooShort;
    return span;
}

// Works in pixels from 0 to the width and height of rect; its origin is not used. The lines and
// labels come first, then shading, then the bars, so that the bars end up on top. The end times
// are recomputed here from start and length.
void CUIGateOverlay::Draw(wxDC& dc, const wxRect& rect, int gate, bool useAlpha)
{
    const int w = rect.width;
    const int h = rect.height;
    const int n = gate + 1;
    dc.SetFont(CColourScheme::GetScheme()->GetFont(10));
    dc.SetTextForeground(m_gateColour);
    dc.SetPen(wxPen(m_gateColour, 1, wxPENSTYLE_SHORT_DASH));

    m_end = m_start + m_length;
    int x1 = ClampPixel(m_display->XValueToPixel(m_start));
    int x2 = ClampPixel(m_display->XValueToPixel(m_end));
    const wxString label = wxString::Format("%d", n);
    for (const int x : {x1, x2})
    {
        if (x < 0 || x > w)
            continue;
        dc.DrawLine(x, 0, x, h);
        // The label height depends on the gate number so that labels of different gates don't
        // cover each other: with h = 400, gate 1 is written at 360 and gate 2 at 320. Fence labels
        // count from the other end, at 40 and 80.
        DrawGraphText(dc, label, x - 4, (h / 10) * (10 - n));
    }
    // A gate lying wholly beyond an edge shows no line, so an arrow head at that edge tells where
    // it went.
    if (x1 > w)
        CUIPlotCanvas::DrawArrowHead(dc, 3, m_gateColour, w - 2, h - 6, ARROW_SIZE);
    if (x2 < 0)
        CUIPlotCanvas::DrawArrowHead(dc, 2, m_gateColour, 1, h - 6, ARROW_SIZE);

    // Without a fence both of its edges collapse onto the gate's end, so the first part, x1 to
    // fenceStart, covers the whole gate and the code below needs no separate case.
    int fenceStart = x2;
    int fenceEnd = x2;
    if (m_fenceOn)
    {
        m_fenceEnd = m_fenceStart + m_fenceLength;
        fenceStart = ClampPixel(m_display->XValueToPixel(m_fenceStart));
        fenceEnd = ClampPixel(m_display->XValueToPixel(m_fenceEnd));
        dc.SetTextForeground(m_fenceColour);
        dc.SetPen(wxPen(m_fenceColour, 1, wxPENSTYLE_DOT));
        for (const int x : {fenceStart, fenceEnd})
        {
            if (x < 0 || x > w)
                continue;
            dc.DrawLine(x, 0, x, h);
            DrawGraphText(dc, label, x - 4, (h / 10) * n);
        }
    }

    // Clamping has to wait until here, because the line and arrow tests above need to see
    // positions outside the graph.
    x1 = std::clamp(x1, 0, w);
    x2 = std::clamp(x2, 0, w);
    fenceStart = std::clamp(fenceStart, 0, w);
    fenceEnd = std::clamp(fenceEnd, 0, w);
    if (useAlpha)
    {
        DrawShading(dc, m_gateShading, x1, fenceStart, h);
        DrawShading(dc, m_fenceShading, fenceEnd, x2, h);
    }

    dc.SetPen(wxPen(m_gateColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(m_gateColour, wxBRUSHSTYLE_SOLID));
    // The bars run along both horizontal edges of the graph, and the fence leaves a gap that the
    // loop below fills.
    for (const int y : {0, h - 5})
    {
        DrawBar(dc, x1, fenceStart, y, 5);
        DrawBar(dc, fenceEnd, x2, y, 5);
    }
    const wxColour fenceBar = SchemeColour(ZORCOL_FENCEBAR);
    dc.SetPen(wxPen(fenceBar, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(fenceBar, wxBRUSHSTYLE_SOLID));
    for (const int y : {0, h - 5})
        DrawBar(dc, fenceStart, fenceEnd, y, 5);
    ResetTools(dc);
}

STraceTimeSlotSpan CUITimeSlotOverlay::ToSpan() const
{
    STraceTimeSlotSpan span;
    span.firstSlotStart = m_start;
    span.width = m_width;
    span.excludeStart = m_excludeStart;
    span.excludeEnd = m_excludeEnd;
    span.fenceStart = m_fenceStart;
    span.fenceLength = m_fenceLength;
    span.fenceOn = m_fenceOn;
    return span;
}

void CUITimeSlotOverlay::Draw(wxDC& dc, const wxRect& rect, bool useAlpha)
{
    if (m_count <= 0)
        return;
    const int h = rect.height;
    const wxColour gates = SchemeColour(ZORCOL_GATES);
    const wxColour fenceBar = SchemeColour(ZORCOL_FENCEBAR);
    const wxPen shortDash(gates, 1, wxPENSTYLE_SHORT_DASH);
    const wxPen dotDash(gates, 1, wxPENSTYLE_DOT_DASH);
    const wxPen dot(fenceBar, 1, wxPENSTYLE_DOT);
    const wxPen gatesSolid(gates, 1, wxPENSTYLE_SOLID);
    const wxPen fenceSolid(fenceBar, 1, wxPENSTYLE_SOLID);
    const wxBrush gatesBrush(gates, wxBRUSHSTYLE_SOLID);
    const wxBrush fenceBrush(fenceBar, wxBRUSHSTYLE_SOLID);
    dc.SetFont(CColourScheme::GetScheme()->GetFont(10));
    dc.SetTextForeground(gates);
    // One digit's width is used to centre the labels of all slots, including those with longer
    // numbers.
    const int labelWidth = dc.GetTextExtent(wxS("1")).x;
    const auto pixel = [this](double time) { return ClampPixel(m_display->XValueToPixel(time)); };
    const auto line = [&dc, h](const wxPen& pen, int x)
    {
        dc.SetPen(pen);
        dc.DrawLine(x, 0, x, h);
    };

    for (int i = 0; i < m_count; ++i)
    {
        // Each slot is placed from the first start rather than from its predecessor, so rounding
        // doesn't add up. With start 0, width 1 ms and 0.1 ms excluded at both ends, i = 2 gives a
        // slot from 2 to 3 ms, used from 2.1 to 2.9 ms.
        const double s = m_start + i * m_width;
        const double e1 = s + m_excludeStart;
        const double e2 = s + m_width - m_excludeEnd;
        // The fence is relative to its slot's start and repeats in each slot, whereas a gate's
        // fence start is a time on the trace's axis.
        const double fenceFrom = s + m_fenceStart;
        const double fenceTo = fenceFrom + m_fenceLength;
        const int xs = pixel(s);
        const int xNext = pixel(s + m_width);
        const int x1 = pixel(e1);
        const int x2 = pixel(e2);
        const int xf1 = pixel(fenceFrom);
        const int xf2 = pixel(fenceTo);

        if (useAlpha)
        {
            if (m_fenceOn)
            {
                DrawShading(dc, m_shading, x1, xf1, h);
                DrawShading(dc, m_fenceShading, xf2, x2, h);
            }
            else
                DrawShading(dc, m_shading, x1, x2, h);
        }

        line(shortDash, xs);
        // An exclusion of practically zero would put its line on top of the slot's own border, so
        // it is not drawn.
        if (std::fabs(m_excludeStart) > 1e-13)
            line(dotDash, x1);
        if (std::fabs(m_excludeEnd) > 1e-13)
            line(dotDash, x2);
        if (m_fenceOn)
        {
            line(dot, xf1);
            line(dot, xf2);
        }

        // The order matters: the whole slot is first painted in the fence colour, then the used
        // parts are painted over it. What remains visible in the fence colour is the excluded and
        // fenced time.
        for (const int y : {0, h - 3})
        {
            dc.SetPen(fenceSolid);
            dc.SetBrush(fenceBrush);
            DrawBar(dc, xs, xNext, y, 3);
            dc.SetPen(gatesSolid);
            dc.SetBrush(gatesBrush);
            if (m_fenceOn)
            {
                DrawBar(dc, x1, xf1, y, 3);
                DrawBar(dc, xf2, x2, y, 3);
            }
            else
                DrawBar(dc, x1, x2, y, 3);
        }

        // The label is centred between the slot's borders, slightly below the ninth division line:
        // h = 500 gives 50 * 9 * 0.95, truncated to 427.
        const int labelX = xs + (xNext - xs) / 2 - labelWidth / 2;
        DrawGraphText(dc, wxString::Format("%d", i + 1), labelX,
                      static_cast<int>((h / 10) * 9 * 0.95));
    }
    // The loop draws only the left border of each slot, so the last one still needs its right
    // border.
    line(shortDash, pixel(m_start + m_count * m_width));
    ResetTools(dc);
}
