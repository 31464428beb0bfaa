// The statistics display's curves, markers, value box, mouse and tooltips.
#include "UIStatisticalDisplay.h"

#include "CSRepository.h"
#include "ColourScheme.h"
#include "NumberText.h"
#include "StaleValues.h"
#include "StatisticsCurves.h"
#include "StatisticsMarkerBox.h"
#include "UIMainFrame.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>

namespace HvZOR
{
namespace
{
// Pixel tolerance on either side of a marker line. With a line at column 100, the mouse counts as
// near from 92 to 108.
constexpr int MarkerHitPixels = 8;
constexpr int ReferenceHitPixels = 5;
constexpr double FarPixel = CDensePolyline::FAR_PIXEL;

// Formats with three decimals. wxString::Format follows the locale's decimal separator, so the
// separator is normalised afterwards. A value such as -0.0004 rounds to "-0.000", the case in
// which a zero carries a sign.
wxString Fixed3(double value)
{
    wxString text = wxString::Format(wxS("%.3f"), value);
    NormalizeDecimalPoint(text);
    DropSignOfZero(text);
    return text;
}

// Limits a pixel to plus or minus FarPixel before the cast, because converting an out-of-range
// double to int is undefined. Infinities end at the limit, but NaN passes through std::clamp
// unchanged, so callers must sort it out first, as CurvePixelY does.
int HeldPixel(double pixel)
{
    return static_cast<int>(std::clamp(pixel, -FarPixel, FarPixel));
}

// The value box is drawn with the origin at the graph's bottom-left corner
// but y downwards (texts are never drawn mirrored), so its graph y values
// are negated. Texts: their top at y, running downwards.
void DrawTextEndingAt(wxDC& dc, const wxString& text, int x, int y)
{
    // The extent depends on the font currently selected in the DC, so callers must set the font
    // before calling. The x given is the right edge, which keeps numbers of different lengths
    // aligned on their last digit.
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, x - extent.GetWidth(), -y);
}

void DrawTextCentredOn(wxDC& dc, const wxString& text, int x, int y)
{
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, x - extent.GetWidth() / 2, -y);
}

void DrawBoxTriangle(wxDC& dc, wxPoint a, wxPoint b, wxPoint c)
{
    const wxPoint points[3] = {wxPoint(a.x, -a.y), wxPoint(b.x, -b.y), wxPoint(c.x, -c.y)};
    dc.DrawPolygon(3, points);
}

// A filled triangle in graph coordinates.
void DrawTriangle(wxDC& dc, wxPoint a, wxPoint b, wxPoint c)
{
    const wxPoint points[3] = {a, b, c};
    dc.DrawPolygon(3, points);
}
} // namespace

// --- Marker values ---

void CUIStatisticalDisplay::UpdateMarkersOnDisplay()
{
    // UpdateXMarkerValues takes the same m_lock while this one is still held, so the lock must
    // allow its owning thread to enter again.
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::UpdateMarkersOnDisplay",
                 __LINE__);
    const CUIMarkerEntity& marker = m_entity->Marker;
    // For logarithmic distributions m_yMarker holds the base-10 logarithm of the entity's value,
    // matching the scale of the curves. An entity value of 10 is kept as 1, and
    // GetYMarkerDisplayValue turns it back into 10. A value of 0 has no finite logarithm, which is
    // why later code tests std::isfinite(m_yMarker).
    m_yMarker = marker.YMarkerPos;
    if (IsLogDistribution(DistFunc()))
        Log10Array(&m_yMarker, &m_yMarker, 1);
    m_xMarker = marker.XMarkerPos;
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
    {
        m_xMarkerValues[slot] = 0.0;
        m_xAtYMarker[slot] = 0.0;
    }
    // Must be set before UpdateXMarkerValues, since the search for the Y marker's crossing uses it
    // to choose the end of the curve it starts from. The same holds for both marker positions
    // above.
    m_searchFromLeft = !marker.YMarkerRtPosChecked;
    UpdateXMarkerValues();
}

// Recomputes both markers' readings from the current marker positions. Hidden slots are skipped
// and their validity flags keep the previous result, so a reader that cares about visibility has
// to check IsSlotShown itself, as GetYMarkerPower does.
void CUIStatisticalDisplay::UpdateXMarkerValues()
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::UpdateXMarkerValues",
                 __LINE__);
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
        if (IsSlotShown(slot))
            ComputeMarkerValues(slot, m_points[slot]);
}

// Fills the two readings of one slot: the curve's value at the X marker and the x at which the
// curve crosses the Y marker. Takes no lock itself; UpdateXMarkerValues holds it around the call.
void CUIStatisticalDisplay::ComputeMarkerValues(int slot, int count)
{
    const double* curve = m_curves[slot].data();
    // The shift is added to both ends of the curve's range, so the curve moves sideways without
    // its width or its samples changing. BuildCurvePoints applies the same shift, which keeps the
    // readings in line with the drawn curve.
    const double shift = CurveShift(slot);
    m_xValid[slot] =
        CurveValueAt(curve, count, m_xStart + shift, m_xEnd + shift, m_xMarker, m_xMarkerValues[slot]);
    m_yValid[slot] = FindCurveCrossing(curve, count, m_xStart + shift, m_xEnd + shift, m_yMarker,
                                       m_searchFromLeft, m_xAtYMarker[slot]);
}

double CUIStatisticalDisplay::GetXMarkerValue()
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::GetXMarkerValue", __LINE__);
    return m_xMarker;
}

// Returns the Y marker in the units shown to the user, undoing the logarithm under which m_yMarker
// is stored for logarithmic distributions.
double CUIStatisticalDisplay::GetYMarkerDisplayValue()
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::GetYMarkerDisplayValue",
                 __LINE__);
    return IsLogDistribution(DistFunc()) ? std::pow(10.0, m_yMarker) : m_yMarker;
}

// Returns whether the reading is valid. The value is in the curve's own scale, so it is still a
// logarithm for logarithmic distributions. An invalid slot leaves the output untouched, while a
// valid slot writes it even when the result is false.
bool CUIStatisticalDisplay::GetXMarkerReading(int slot, double& value)
{
    if (slot < 0 || slot >= StatisticChannelCount)
        return false;
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::GetXMarkerReading", __LINE__);
    value = m_xMarkerValues[slot];
    return m_xValid[slot];
}

bool CUIStatisticalDisplay::GetYMarkerReading(int slot, double& x)
{
    if (slot < 0 || slot >= StatisticChannelCount)
        return false;
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::GetYMarkerReading", __LINE__);
    x = m_xAtYMarker[slot];
    return m_yValid[slot];
}

// Converts the crossing, which is stored relative to the slot's level, into an absolute power: a
// crossing at 3 with a level of -20 gives -17 dBm. The output is written for any slot in range, so
// callers must look at the return value before using it.
bool CUIStatisticalDisplay::GetYMarkerPower(int slot, double& dbm)
{
    if (slot < 0 || slot >= StatisticChannelCount)
        return false;
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::GetYMarkerPower", __LINE__);
    dbm = m_xAtYMarker[slot] + CurveLevel(slot);
    return IsSlotShown(slot) && HasCurrentCurve(slot) && m_yValid[slot] && std::isfinite(m_yMarker);
}

// Moves the X marker to the mouse column and recomputes only the readings that depend on it. The Y
// marker's crossings stay as they are.
void CUIStatisticalDisplay::MoveDownMarker(const wxMouseEvent& event)
{
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::MoveDownMarker",
                     __LINE__);
        // The column is held inside the graph, so dragging past an edge parks the marker on the
        // last pixel. With x = 50 and width = 200 the range is 50 to 249.
        const int x = std::clamp(event.GetX(), m_graphRect.x, m_graphRect.x + m_graphRect.width - 1);
        m_xMarker = XPixelToValue(ClientToGraph(wxPoint(x, m_graphRect.y)).x);
        // Each slot with its own recorded count: never beyond what it stored.
        for (int slot = 0; slot < StatisticChannelCount; ++slot)
            m_xValid[slot] = CurveValueAt(m_curves[slot].data(), m_points[slot], m_xStart + CurveShift(slot),
                                          m_xEnd + CurveShift(slot), m_xMarker, m_xMarkerValues[slot]);
    }
    Refresh(false);
}

// Moves the Y marker to the mouse row and searches each curve again for its crossing. The marker
// is set directly on the axis scale, so no logarithm is taken here, unlike in
// UpdateMarkersOnDisplay.
void CUIStatisticalDisplay::MoveSideMarker(const wxMouseEvent& event)
{
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::MoveSideMarker",
                     __LINE__);
        const int y = std::clamp(event.GetY(), m_graphRect.y, m_graphRect.y + m_graphRect.height - 1);
        m_yMarker = YPixelToValue(ClientToGraph(wxPoint(m_graphRect.x, y)).y);
        for (int slot = 0; slot < StatisticChannelCount; ++slot)
            m_yValid[slot] =
                FindCurveCrossing(m_curves[slot].data(), m_points[slot], m_xStart + CurveShift(slot),
                                  m_xEnd + CurveShift(slot), m_yMarker, m_searchFromLeft, m_xAtYMarker[slot]);
    }
    Refresh(false);
}

// --- Mouse ---

bool CUIStatisticalDisplay::IsNearXMarker(const wxPoint& client) const
{
    // One channel with the marker enabled is enough, because all channels share a single marker
    // position.
    const bool enabled = std::any_of(std::begin(m_entity->Meas.ChannelEntities),
                                     std::end(m_entity->Meas.ChannelEntities),
                                     [](const CUIStatisticChannelEntity& c) { return c.XMarkerEnabled; });
    if (!enabled || !m_graphRect.Contains(client))
        return false;
    const int column = GraphToClient(wxPoint(XValueToPixel(m_xMarker), 0)).x;
    return std::abs(client.x - column) <= MarkerHitPixels;
}

bool CUIStatisticalDisplay::IsNearYMarker(const wxPoint& client) const
{
    const bool enabled = std::any_of(std::begin(m_entity->Meas.ChannelEntities),
                                     std::end(m_entity->Meas.ChannelEntities),
                                     [](const CUIStatisticChannelEntity& c) { return c.YMarkerEnabled; });
    // A Y marker without a finite value has no row on the screen, so it can be neither hovered nor
    // grabbed.
    if (!enabled || !m_graphRect.Contains(client) || !std::isfinite(m_yMarker))
        return false;
    const int row = GraphToClient(wxPoint(0, YValueToPixel(m_yMarker))).y;
    return std::abs(client.y - row) <= MarkerHitPixels;
}

// Starts a drag when the press lands near a marker. The X marker is tested first and wins where
// the two lines cross, in the same order as in the hover and tooltip code. The result tells
// whether a marker was grabbed.
bool CUIStatisticalDisplay::OnCanvasButtonPress(CCanvasMouseEvent& event)
{
    const wxPoint client = event.GetPosition();
    if (IsNearXMarker(client))
        m_xDrag = true;
    else if (IsNearYMarker(client))
        m_yDrag = true;
    if (m_xDrag)
        SetCursor(m_horizontalCursor);
    else if (m_yDrag)
        SetCursor(m_verticalCursor);
    else if (GetMouseMode() == MOUSE_PAN_Y)
        SetCursor(m_handCursor);
    Refresh(false);
    return m_xDrag || m_yDrag;
}

bool CUIStatisticalDisplay::OnCanvasMouseMotion(CCanvasMouseEvent& event)
{
    // Stored before anything else because drawing relies on it: DrawMarkers shows the dotted line,
    // and DrawGraphOnCanvas renews the tooltip, according to this position.
    m_lastMouse = event.GetPosition();
    // Both the drag flag and the pressed button are required. With the button up, the movement is
    // handled as plain hovering even if a flag is still set.
    if (event.LeftIsDown() && (m_xDrag || m_yDrag))
    {
        if (m_xDrag)
            MoveDownMarker(event);
        else
            MoveSideMarker(event);
        return true;
    }
    if (IsNearXMarker(m_lastMouse))
    {
        SetCursor(m_horizontalCursor);
        m_hover = true;
        Refresh(false);
    }
    else if (IsNearYMarker(m_lastMouse))
    {
        SetCursor(m_verticalCursor);
        m_hover = true;
        Refresh(false);
    }
    else
    {
        SetCursor(wxNullCursor);
        // m_hover remembers that a dotted line was showing. Leaving the marker thus causes one
        // more repaint to remove it, and further movement away from the markers causes none.
        if (m_hover)
        {
            m_hover = false;
            Refresh(false);
        }
    }
    return false;
}

bool CUIStatisticalDisplay::OnCanvasButtonRelease(CCanvasMouseEvent& event)
{
    // Read before the flags are cleared, since the notification and the result depend on it.
    const bool dragged = m_xDrag || m_yDrag;
    m_xDrag = false;
    m_yDrag = false;
    SetCursor(wxNullCursor);
    if (dragged)
    {
        // Sent once when the drag ends rather than for each mouse movement. A press and release on
        // a marker without moving counts as a drag too.
        Notify(ID_STATDISPLAY_MARKER_DRAGGED);
        if (CUIMainFrame* frame = CUIMainFrame::GetMainFrame())
            frame->SetTaskModified(true);
    }
    return dragged;
}

wxString CUIStatisticalDisplay::GetToolTipText(CCanvasMouseEvent& event)
{
    const wxPoint client = event.GetPosition();
    if (IsNearXMarker(client))
        return wxS("Marker ") + Fixed3(GetXMarkerValue()) + wxS(" dB");
    // The linear density has no percent unit; the other distributions are shown in percent.
    if (IsNearYMarker(client))
        return wxS("Marker ") + Fixed3(GetYMarkerDisplayValue()) +
               (DistFunc() == DIST_PDF_LIN ? wxS(" ") : wxS(" %"));
    if (IsPointNearXReference(client))
        return AveragePowerToolTip();
    return wxString();
}

// Lists one line for each shown slot that has data, below the heading. Without such a slot the
// heading stands alone. DrawGraphOnCanvas calls this while already holding m_lock, which again
// needs a lock its owner can re-enter.
wxString CUIStatisticalDisplay::AveragePowerToolTip()
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::AveragePowerToolTip",
                 __LINE__);
    wxString text = wxS("Average Power");
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
        if (IsSlotShown(slot) && m_dataAvailable[slot])
            text += wxS("\n") + Fixed3(m_entity->Diagram.Axes.XAxes.AveragePower[slot]) + wxS(" dBm");
    return text;
}

// --- Stale values ---

void CUIStatisticalDisplay::SetSlotStale(int slot, bool stale)
{
    // An unchanged state returns early, so repeated calls with the same value cause no repaint.
    if (slot < 0 || slot >= StatisticChannelCount || m_slotStale[slot] == stale)
        return;
    m_slotStale[slot] = stale;
    Refresh(false);
}

// Marks an existing curve as waiting for new data, which greys its values and tints the curve
// without removing it. A slot without data is left unmarked, as there is nothing to keep.
void CUIStatisticalDisplay::KeepCurveUntilRenewed(int slot)
{
    if (slot < 0 || slot >= StatisticChannelCount)
        return;
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock,
                     "HvZOR::CUIStatisticalDisplay::KeepCurveUntilRenewed", __LINE__);
        if (!m_dataAvailable[slot])
            return;
        m_awaitingRenewal[slot].store(true);
    }
    RequestRepaint();
}

// Reads the flag atomically and takes no lock, so it can be called with or without m_lock held.
bool CUIStatisticalDisplay::IsAwaitingRenewal(int slot) const
{
    return slot >= 0 && slot < StatisticChannelCount && m_awaitingRenewal[slot].load();
}

// Either reason, a stale slot or a pending renewal, gives the full stale colour. GetCurveColour
// differs on both points: it ignores m_slotStale, and it only tints the colour.
wxColour CUIStatisticalDisplay::GetValueColour(int slot) const
{
    if (slot < 0 || slot >= StatisticChannelCount)
        return wxColour();
    return m_slotStale[slot] || IsAwaitingRenewal(slot) ? GetStaleValueColour()
                                                        : m_entity->Meas.ChannelEntities[slot].Colour;
}

wxColour CUIStatisticalDisplay::GetCurveColour(int slot) const
{
    if (slot < 0 || slot >= StatisticChannelCount)
        return wxColour();
    const wxColour& colour = m_entity->Meas.ChannelEntities[slot].Colour;
    // A shape of several colours keeps them apart, halfway to the stale one.
    return IsAwaitingRenewal(slot) ? GetStaleTint(colour) : colour;
}

// --- Drawing ---

int CUIStatisticalDisplay::CurvePixelY(double value) const
{
    // NaN and minus infinity, the logarithm of a zero probability, are placed one pixel below the
    // graph. This also keeps NaN away from the integer cast in HeldPixel.
    if (std::isnan(value) || (std::isinf(value) && value < 0.0))
        return -1;
    const double scale = GetYPixelsPerDivision() / m_yAxis.m_valuePerDivision;
    // Pixels count upwards from the axis start. With a start of 0, 10 units per division and 50
    // pixels per division, a value of 25 gives 2.5 * 50 = 125.
    return HeldPixel(std::trunc((value - m_yAxis.GetStartValue()) * scale));
}

std::vector<wxPoint> CUIStatisticalDisplay::BuildCurvePoints(const double* values, int count,
                                                             double shift) const
{
    std::vector<wxPoint> points;
    // At least two values are needed, as the step below divides by count - 1.
    if (!values || count < 2)
        return points;
    points.reserve(count);
    const double scale = GetXPixelsPerDivision() / m_xAxis.m_valuePerDivision;
    const double first = (m_xStart + shift - m_xAxis.GetStartValue()) * scale;
    const double last = (m_xEnd + shift - m_xAxis.GetStartValue()) * scale;
    // The samples are spread evenly with the first and last on the ends of the range. Five samples
    // between pixels 0 and 100 have a step of 25 and land on 0, 25, 50, 75 and 100.
    const double step = (last - first) / (count - 1);
    double x = first;
    // x stays a double and only the copy put into the point is truncated, so rounding to whole
    // pixels does not add up along the curve.
    for (int i = 0; i < count; ++i, x += step)
        points.emplace_back(HeldPixel(std::trunc(x)), CurvePixelY(values[i]));
    return points;
}

void CUIStatisticalDisplay::DrawCurve(wxDC& dc, const std::vector<wxPoint>& points)
{
    // Fewer than two points make no curve.
    if (points.size() < 2)
        return;
    m_polyline.DrawPoints(dc, points.data(), points.size());
}

// Neither checks the slot's range nor takes the lock; GetSlotCurvePoints does both for outside
// callers, and DrawGraphOnCanvas holds the lock around its loop.
std::vector<wxPoint> CUIStatisticalDisplay::SlotCurvePoints(int slot) const
{
    if (!IsSlotShown(slot) || !m_dataAvailable[slot])
        return {};
    return BuildCurvePoints(m_curves[slot].data(), m_points[slot], CurveShift(slot));
}

std::vector<wxPoint> CUIStatisticalDisplay::GetSlotCurvePoints(int slot)
{
    if (slot < 0 || slot >= StatisticChannelCount)
        return {};
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::GetSlotCurvePoints",
                 __LINE__);
    return SlotCurvePoints(slot);
}

void CUIStatisticalDisplay::DrawGraphOnCanvas(wxDC& dc)
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::DrawGraphOnCanvas", __LINE__);
    const CUIStatisticMeasEntityContainer& meas = m_entity->Meas;
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
    {
        if (!IsSlotShown(slot) || !m_dataAvailable[slot])
            continue;
        dc.SetPen(wxPen(GetCurveColour(slot), 1, wxPENSTYLE_SOLID));
        DrawCurve(dc, SlotCurvePoints(slot));
    }
    // The reference curve is drawn after the channels' curves and so lies over them. It switches
    // between density and distribution along with the selected display.
    if (m_refEnabled && m_refReady)
    {
        dc.SetPen(wxPen(meas.Awgn.Colour, 1, wxPENSTYLE_SOLID));
        DrawCurve(
            dc, BuildCurvePoints(DistFunc() == DIST_PDF_LIN ? m_refDensity.data() : m_refDistribution.data(),
                                 m_refPoints));
    }
    DrawMarkers(dc);
    // Done on each repaint, so the tooltip follows new average values while the mouse rests near
    // the reference line.
    if (m_lastMouse != NO_POINT && IsPointNearXReference(m_lastMouse))
        SetToolTipTextIfChanged(AveragePowerToolTip());
}

void CUIStatisticalDisplay::DrawMarkers(wxDC& dc)
{
    const CColourScheme* scheme = CColourScheme::GetScheme();
    const wxColour markerColour = scheme->GetColour(ZORCOL_MRK);
    const int width = m_graphRect.width;
    const int height = m_graphRect.height;
    const int xPixel = XValueToPixel(m_xMarker);
    const bool yFinite = std::isfinite(m_yMarker);
    // The -1 is only a placeholder: without a finite marker value, IsNearYMarker fails and the Y
    // triangles are skipped.
    const int yPixel = yFinite ? CurvePixelY(m_yMarker) : -1;

    dc.SetPen(wxPen(markerColour, 1, wxPENSTYLE_DOT));
    // The dotted line appears only while the mouse is near its marker; otherwise the triangles
    // alone show the position.
    if (m_lastMouse != NO_POINT && IsNearXMarker(m_lastMouse))
        dc.DrawLine(xPixel, 0, xPixel, height);
    else if (m_lastMouse != NO_POINT && IsNearYMarker(m_lastMouse))
        dc.DrawLine(0, yPixel, width, yPixel);

    const wxRect inside(0, 0, width, height);
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
    {
        if (!IsSlotShown(slot))
            continue;
        const CUIStatisticChannelEntity& channel = m_entity->Meas.ChannelEntities[slot];
        const wxColour tipColour = GetCurveColour(slot);
        dc.SetPen(wxPen(tipColour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(tipColour, wxBRUSHSTYLE_SOLID));
        if (channel.XMarkerEnabled && HasCurrentCurve(slot) && m_xValid[slot])
        {
            const double value = m_xMarkerValues[slot];
            // A value that is not finite, or that lies below the graph, is held on the bottom
            // edge, so a zero probability on a logarithmic scale still shows its triangle.
            const wxPoint tip(xPixel, std::max(std::isfinite(value) ? CurvePixelY(value) : 0, 0));
            if (inside.Contains(tip))
            {
                // The triangle normally stands above its tip and flips below it near the top edge.
                // With a height of 200, a tip at 195 exceeds 192 and gets its base at 187, while a
                // tip at 100 gets 108.
                const int base = tip.y > height - 8 ? tip.y - 8 : tip.y + 8;
                DrawTriangle(dc, tip, wxPoint(tip.x - 4, base), wxPoint(tip.x + 4, base));
            }
            else
            {
                dc.SetPen(wxPen(markerColour));
                dc.SetBrush(wxBrush(markerColour));
                if (tip.x < 0)
                    DrawTriangle(dc, wxPoint(1, 6), wxPoint(6, 1), wxPoint(6, 11));
                else
                    DrawTriangle(dc, wxPoint(width - 2, 6), wxPoint(width - 7, 1), wxPoint(width - 7, 11));
            }
        }
        // Set again because the X marker's part may have switched to the marker colour for its
        // edge arrow.
        dc.SetPen(wxPen(tipColour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(tipColour, wxBRUSHSTYLE_SOLID));
        if (channel.YMarkerEnabled && HasCurrentCurve(slot) && m_yValid[slot] && yFinite)
        {
            int x = XValueToPixel(m_xAtYMarker[slot]);
            if (x < 0 || x > width)
                x = width;
            const wxPoint tip(x, yPixel);
            if (inside.Contains(tip))
            {
                // The triangle's base lies to the left of the tip unless that would reach the left
                // edge: x = 100 gives 92, x = 5 gives 13.
                const int base = x - 8 <= 0 ? x + 8 : x - 8;
                DrawTriangle(dc, tip, wxPoint(base, tip.y - 4), wxPoint(base, tip.y + 4));
            }
            else
            {
                dc.SetPen(wxPen(markerColour));
                dc.SetBrush(wxBrush(markerColour));
                if (tip.y < 0)
                    DrawTriangle(dc, wxPoint(6, 1), wxPoint(1, 6), wxPoint(11, 6));
                else
                    DrawTriangle(dc, wxPoint(6, height - 2), wxPoint(1, height - 7), wxPoint(11, height - 7));
            }
        }
    }
}

// Draws two lines, the power above and the probability below, with dashes in place of both numbers
// when the reading is invalid. The caller must already have undone any logarithm in the second
// value.
void CUIStatisticalDisplay::DrawMarkerCell(wxDC& dc, int cellEnd, int y, bool valid, double first, double second,
                                           bool percent)
{
    const wxString unitFirst = wxS("dBm");
    const wxString unitSecond = percent ? wxS("%") : wxString();
    const int unitEnd = cellEnd - 5;
    // Both numbers end at a place derived from the width of "dBm", so they stay aligned although
    // "%" is narrower. With a cell end of 100 and a unit 20 pixels wide, the unit ends at 95 and
    // the number at 72.
    const int numberEnd = unitEnd - dc.GetTextExtent(unitFirst).GetWidth() - 3;
    const int lineHeight = dc.GetTextExtent(wxS("-XXX.XXX")).GetHeight() + 1;
    DrawTextEndingAt(dc, valid ? Fixed3(first) : wxString(wxS("---")), numberEnd, y);
    DrawTextEndingAt(dc, unitFirst, unitEnd, y);
    DrawTextEndingAt(dc, valid ? Fixed3(second) : wxString(wxS("---")), numberEnd, y - lineHeight);
    DrawTextEndingAt(dc, unitSecond, unitEnd, y - lineHeight);
}

void CUIStatisticalDisplay::DrawOutsideGraph(wxDC& dc)
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::DrawOutsideGraph", __LINE__);
    // DrawMarkerBox works from the graph's bottom-left corner, so the origin is moved there first
    // and put back afterwards for whatever is drawn next.
    dc.SetDeviceOrigin(m_graphRect.x, m_graphRect.y + m_graphRect.height);
    DrawMarkerBox(dc);
    dc.SetDeviceOrigin(0, 0);
}

void CUIStatisticalDisplay::DrawMarkerBox(wxDC& dc)
{
    const CColourScheme* scheme = CColourScheme::GetScheme();
    const wxColour markerColour = scheme->GetColour(ZORCOL_MRK);
    int rows = 0;
    for (const CUIStatisticChannelEntity& channel : m_entity->Meas.ChannelEntities)
        rows += channel.View ? 1 : 0;
    const wxPen oldPen = dc.GetPen();
    const wxBrush oldBrush = dc.GetBrush();
    const wxFont oldFont = dc.GetFont();
    // Selected before measuring, since the line height handed to FitMarkerBox has to belong to the
    // font used for the average power.
    dc.SetFont(scheme->GetFont(4));
    const int averageLine = dc.GetTextExtent(wxS("-XXX.XXX dBm")).GetHeight() + 2;
    const SMarkerBoxFit fit = FitMarkerBox(m_entity->Marker.MarkerPosition, rows, m_graphRect.width,
                                           m_graphRect.height, averageLine);
    // Cleared first, so that a box which does not fit leaves an empty rectangle rather than the
    // previous one.
    m_markerBoxRect = wxRect();
    if (!fit.Shown)
    {
        dc.SetFont(oldFont);
        return;
    }
    const wxRect& box = fit.Rect;
    const int top = box.y + box.height;
    // Converts the box from upward graph coordinates to client coordinates. With the graph at y =
    // 10 and 200 high, a box at y = 150 and 40 high has its top at 190 and starts at client row
    // 20.
    m_markerBoxRect =
        wxRect(m_graphRect.x + box.x, m_graphRect.y + m_graphRect.height - top, box.width, box.height);
    const wxColour background = m_entity->Diagram.Plot.BkgndColor;
    // Each component is the mean of background and marker colour: 0 and 200 give 100.
    const wxColour boxColour((background.Red() + markerColour.Red()) / 2,
                             (background.Green() + markerColour.Green()) / 2,
                             (background.Blue() + markerColour.Blue()) / 2);
    CUIMainFrame* frame = CUIMainFrame::GetMainFrame();
    if (frame && frame->GetUseAlpha())
    {
        m_picture.SetSize(box.GetSize(), boxColour, 48);
        if (m_picture.IsOk())
            dc.DrawBitmap(wxBitmap(m_picture), box.x, -top, true);
    }
    dc.SetPen(wxPen(boxColour));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(box.x, -top, box.width, box.height);

    // The columns from the left: X marker, Y marker, average power, each
    // as far as the box holds it.
    const int xColumn = box.x;
    // A column that is left out takes no width, so the ones after it move left.
    const int yColumn = xColumn + (fit.XMarkerColumn ? MarkerBoxColumnWidth : 0);
    const int averageColumn = yColumn + (fit.YMarkerColumn ? MarkerBoxColumnWidth : 0);
    const int middle = MarkerBoxColumnWidth / 2;
    dc.SetPen(wxPen(markerColour));
    dc.SetBrush(wxBrush(markerColour));
    dc.SetTextForeground(markerColour);
    dc.SetFont(scheme->GetFont(2));
    const int y0 = top - 12;
    if (fit.XMarkerColumn)
        DrawBoxTriangle(dc, wxPoint(xColumn + middle, y0), wxPoint(xColumn + middle + 4, y0 + 8),
                        wxPoint(xColumn + middle - 4, y0 + 8));
    if (fit.YMarkerColumn)
        DrawBoxTriangle(dc, wxPoint(yColumn + middle - 4, y0), wxPoint(yColumn + middle + 4, y0 + 4),
                        wxPoint(yColumn + middle - 4, y0 + 8));
    DrawTextCentredOn(dc, wxS("Average Power"), averageColumn + middle, y0 + 12);

    const int dist = DistFunc();
    const bool log = IsLogDistribution(dist);
    const bool percent = dist != DIST_PDF_LIN;
    // y is the top of the current row and decreases down the box, because graph coordinates run
    // upwards.
    int y = y0 - 4;
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
    {
        if (!IsSlotShown(slot))
            continue;
        const CUIStatisticChannelEntity& channel = m_entity->Meas.ChannelEntities[slot];
        const double average = m_entity->Diagram.Axes.XAxes.AveragePower[slot];
        const bool data = m_dataAvailable[slot];
        const bool curve = HasCurrentCurve(slot);
        const double level = CurveLevel(slot);
        dc.SetTextForeground(GetValueColour(slot));
        dc.SetFont(scheme->GetFont(13));
        const int dashHeight = dc.GetTextExtent(wxS("- - -")).GetHeight() + 1;
        if (fit.XMarkerColumn && channel.XMarkerEnabled)
        {
            const double value = m_xMarkerValues[slot];
            // A logarithm of minus infinity counts as invalid here and is shown as dashes,
            // although DrawMarkers still draws a triangle for it at the bottom.
            const bool valid = curve && m_xValid[slot] && std::isfinite(value);
            // The marker position is relative to the channel's level, so the same marker reads as
            // a different power in each row: 3 with a level of -20 is shown as -17 dBm.
            DrawMarkerCell(dc, xColumn + MarkerBoxColumnWidth, y, valid, m_xMarker + level,
                           log ? std::pow(10.0, value) : value, percent);
        }
        else if (fit.XMarkerColumn)
        {
            // A marker switched off for this channel gets spaced dashes without units, which sets
            // it apart from an enabled marker with no valid reading.
            DrawTextCentredOn(dc, wxS("- - -"), xColumn + middle, y);
            DrawTextCentredOn(dc, wxS("- - -"), xColumn + middle, y - dashHeight);
        }
        if (fit.YMarkerColumn && channel.YMarkerEnabled)
        {
            const bool valid = curve && m_yValid[slot] && std::isfinite(m_yMarker);
            DrawMarkerCell(dc, yColumn + MarkerBoxColumnWidth, y, valid, m_xAtYMarker[slot] + level,
                           log ? std::pow(10.0, m_yMarker) : m_yMarker, percent);
        }
        else if (fit.YMarkerColumn)
        {
            DrawTextCentredOn(dc, wxS("- - -"), yColumn + middle, y);
            DrawTextCentredOn(dc, wxS("- - -"), yColumn + middle, y - dashHeight);
        }
        dc.SetFont(scheme->GetFont(4));
        const int unitEnd = averageColumn + MarkerBoxColumnWidth - 5;
        DrawTextEndingAt(dc, wxS("dBm"), unitEnd, y);
        // The average depends only on the slot having data, not on a current curve, so it can show
        // a number while the marker cells show dashes.
        DrawTextEndingAt(dc, data ? Fixed3(average) : wxString(wxS("---")),
                         unitEnd - dc.GetTextExtent(wxS("dBm")).GetWidth() - 3, y);
        y -= fit.RowHeight;
    }
    dc.SetFont(oldFont);
    dc.SetBrush(oldBrush);
    dc.SetPen(oldPen);
}
} // namespace HvZOR
