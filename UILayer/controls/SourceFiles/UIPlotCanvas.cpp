// Plot canvas: construction, geometry and the value/pixel transforms.
#include "UIPlotCanvas.h"
#include "PaintAttributes.h"

#include "ColourScheme.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace HvZOR
{
const wxPoint CUIPlotCanvas::NO_POINT(-1, -1);

namespace
{
double GuardPerDivision(double perDivision)
{
    return perDivision == 0.0 ? CUIPlotCanvas::ZERO_PER_DIVISION : perDivision;
}

// Truncated towards zero; values beyond the int range (and NaN, as 0) are
// held inside it instead of overflowing.
int TruncateToPixel(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

// A graph extent: N times the whole pixels per division that fit, at least
// one pixel per division so that no transform divides by zero.
int GraphExtent(int available, int divisions)
{
    return divisions * std::max(available / divisions, 1);
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CUIPlotCanvas, wxScrolled<wxPanel>)
    EVT_SIZE(CUIPlotCanvas::OnSize)
    EVT_PAINT(CUIPlotCanvas::OnPaint)
    EVT_ERASE_BACKGROUND(CUIPlotCanvas::OnEraseBackground)
    EVT_MOTION(CUIPlotCanvas::OnMouseMove)
    EVT_LEFT_DOWN(CUIPlotCanvas::OnLeftDown)
    EVT_LEFT_UP(CUIPlotCanvas::OnLeftUp)
    EVT_MOUSEWHEEL(CUIPlotCanvas::OnMouseWheel)
    EVT_MOUSE_CAPTURE_LOST(CUIPlotCanvas::OnMouseCaptureLost)
wxEND_EVENT_TABLE()
    // clang-format on

    CUIPlotCanvas::CUIPlotCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                 long style)
    : wxScrolled<wxPanel>(parent, id, position, size, style, wxS("panel")),
      m_zoomBoxColour(CColourScheme::GetScheme()->GetColour(ZORCOL_GRID)),
      m_gridColour(CColourScheme::GetScheme()->GetColour(ZORCOL_GRID)), m_xAxis(0, true), m_yAxis(1, true),
      m_xReferenceDrag(NO_POINT), m_yReferenceDrag(NO_POINT), m_xMarkerPosition(0, 0),
      m_yMarkerPosition(0, 0), m_zoomBoxStart(NO_POINT), m_zoomBoxEnd(NO_POINT), m_lastPanPoint(NO_POINT)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    KeepPaintAttributes(this);
    // No tooltip until the pointer is over something that has one: a blank
    // one shows as an empty box under a pointer resting on a new diagram.
    UpdateGraphRectFromClient();
    m_zoomCursor = std::make_unique<wxCursor>(MakeZoomCursor());
    m_panCursor = std::make_unique<wxCursor>(wxCURSOR_HAND);
}

CUIPlotCanvas::~CUIPlotCanvas() = default;

void CUIPlotCanvas::UpdateGraphRect(wxDC& dc)
{
    const wxSize size = dc.GetSize();
    m_graphRect =
        wxRect(m_marginLeft, m_marginTop, GraphExtent(size.x - m_marginLeft - m_marginRight, m_divisionCount),
               GraphExtent(size.y - m_marginTop - m_marginBottom, m_divisionCount));
}

void CUIPlotCanvas::UpdateGraphRectFromClient()
{
    wxClientDC dc(this);
    UpdateGraphRect(dc);
}

wxRect CUIPlotCanvas::CalcGraphRect()
{
    UpdateGraphRectFromClient();
    return m_graphRect;
}

void CUIPlotCanvas::SetMargins(int left, int right, int top, int bottom)
{
    m_marginLeft = left;
    m_marginRight = right;
    m_marginTop = top;
    m_marginBottom = bottom;
    UpdateGraphRectFromClient();
}

void CUIPlotCanvas::SetDivisionCount(int divisions)
{
    m_divisionCount = std::max(divisions, 1);
    UpdateGraphRectFromClient();
}

double CUIPlotCanvas::XScale() const
{
    return GetXPixelsPerDivision() / GuardPerDivision(m_xAxis.m_valuePerDivision);
}

double CUIPlotCanvas::YScale() const
{
    return GetYPixelsPerDivision() / GuardPerDivision(m_yAxis.m_valuePerDivision);
}

int CUIPlotCanvas::XValueToPixel(double value) const
{
    return TruncateToPixel((value - m_xAxis.GetStartValue()) * XScale());
}

int CUIPlotCanvas::YValueToPixel(double value) const
{
    return TruncateToPixel((value - m_yAxis.GetStartValue()) * YScale());
}

double CUIPlotCanvas::XPixelToValue(int x) const
{
    return m_xAxis.GetStartValue() + x / XScale();
}

double CUIPlotCanvas::YPixelToValue(int y) const
{
    return m_yAxis.GetStartValue() + y / YScale();
}

double CUIPlotCanvas::XPixelsToValueSpan(int pixels) const
{
    return pixels / XScale();
}

double CUIPlotCanvas::GetXPixelsPerUnit() const
{
    return XScale();
}

double CUIPlotCanvas::GetYPixelsPerUnit() const
{
    return YScale();
}

int CUIPlotCanvas::GetYDivisionPixel(int division) const
{
    return m_graphRect.y + m_graphRect.height - division * GetYPixelsPerDivision();
}

int CUIPlotCanvas::YPixelToDivision(int clientY) const
{
    const int distance = m_graphRect.y + m_graphRect.height - clientY - 1;
    if (distance <= 0)
        return 0;
    const int perDivision = GetYPixelsPerDivision();
    return distance / perDivision + (distance % perDivision > perDivision / 2 ? 1 : 0);
}

wxPoint CUIPlotCanvas::ClientToGraph(const wxPoint& point) const
{
    return wxPoint(point.x - m_graphRect.x, m_graphRect.y + m_graphRect.height - point.y);
}

wxPoint CUIPlotCanvas::GraphToClient(const wxPoint& point) const
{
    return wxPoint(m_graphRect.x + point.x, m_graphRect.y + m_graphRect.height - point.y);
}

wxPoint CUIPlotCanvas::ClampToGraphRect(const wxPoint& point) const
{
    return wxPoint(std::clamp(point.x, m_graphRect.x, m_graphRect.x + m_graphRect.width - 1),
                   std::clamp(point.y, m_graphRect.y, m_graphRect.y + m_graphRect.height - 1));
}

bool CUIPlotCanvas::IsPointNear(const wxPoint& point, const wxPoint& centre, int halfSize)
{
    return std::abs(point.x - centre.x) <= halfSize && std::abs(point.y - centre.y) <= halfSize;
}

wxString CUIPlotCanvas::FormatOneDecimal(double value)
{
    wxString text;
    m_numberText.FormatFixed(text, value, -1, 1);
    return text;
}

wxString CUIPlotCanvas::FormatXValue(double value)
{
    return FormatOneDecimal(value);
}

wxString CUIPlotCanvas::FormatYValue(double value)
{
    return FormatOneDecimal(value);
}

wxString CUIPlotCanvas::FormatXAxisLabel(double value)
{
    return FormatOneDecimal(value) + m_xAxis.m_unitText;
}

wxString CUIPlotCanvas::FormatYAxisLabel(double value)
{
    return FormatOneDecimal(value) + m_yAxis.m_unitText;
}

double CUIPlotCanvas::GetXResolution()
{
    return m_xAxis.m_valuePerDivision / m_divisionCount;
}

double CUIPlotCanvas::GetYResolution()
{
    return m_yAxis.m_valuePerDivision / m_divisionCount;
}
} // namespace HvZOR
