/*
 * Draws up to four channels' statistics curves over power, with an optional reference curve, and
 * keeps the data behind them. UpdateOnChannelData stores a delivered curve, refreshes the marker
 * values and asks for a repaint, which may be requested from any thread. Curves, scales and the
 * reference are guarded by one lock; the private helpers that set up axes and ranges take no lock
 * themselves and rely on their caller. The axes follow the shared m_entity except while zoomed.
 * User actions on the canvas are reported to the parent as command events, and the picture can be
 * rendered to a bitmap for the clipboard.
 */
#include "UIStatisticalDisplay.h"

#include "CSRepository.h"
#include "ColourScheme.h"
#include "FatalErrorHook.h"
#include "MeasWindow.h"
#include "NumberText.h"
#include "StatisticsCurves.h"
#include "UIMainFrame.h"

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace HvZOR
{
wxBEGIN_EVENT_TABLE(CUIStatisticalDisplay, CUIPlotCanvas)
    EVT_SIZE(CUIStatisticalDisplay::OnDisplaySizeEvent)
wxEND_EVENT_TABLE()

namespace
{
constexpr int ZoomDepthLimit = 20;

// The density is tested first and the logarithmic kinds next; whatever remains uses the linear CDF
// axis.
const CUIStatisticYAxes& ActiveYAxis(const CUIAxesEntity& axes, int distFunc)
{
    if (distFunc == DIST_PDF_LIN)
        return axes.PDFYAxes;
    if (IsLogDistribution(distFunc))
        return axes.LogYAxes;
    return axes.CDFLinYAxes;
}

// Switches to the print colours for a scope; the screen colours return
// however the scope ends.
class CPrintSchemeScope
{
public:
    explicit CPrintSchemeScope(const std::function<void()>& reload) : m_reload(reload)
    {
        CColourScheme::SetAlternativeScheme(true);
        if (m_reload)
            m_reload();
    }
    // Switches the scheme back first and reloads afterwards, as the reload has to pick up the
    // screen colours.
    ~CPrintSchemeScope()
    {
        CColourScheme::SetAlternativeScheme(false);
        if (m_reload)
            m_reload();
    }

private:
    // Only a reference, so the function must outlive the scope; a temporary passed to the
    // constructor would be gone by the time the destructor calls it.
    const std::function<void()>& m_reload;
};
} // namespace

CUIStatisticalDisplay::CUIStatisticalDisplay(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                             const wxSize& size, long style, CUIStatisticEntity* entity,
                                             const wxString& name)
    : CUIPlotCanvas(parent, id, position, size, style), m_entity(entity), m_notificationTarget(parent),
      m_handCursor(wxCURSOR_HAND), m_horizontalCursor(wxCURSOR_SIZEWE), m_verticalCursor(wxCURSOR_SIZENS)
{
    SetName(name);
    m_lock = CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_STATISTICS_DISPLAY);
    // Sized once to full capacity, so a delivery copies into existing memory and m_points alone
    // says how much of it counts.
    for (std::vector<double>& curve : m_curves)
        curve.assign(StatisticsCurveCapacity, 0.0);
    m_polyline.Reserve(StatisticsCurveCapacity);
    const int points = m_entity->Diagram.Plot.HorResolution;
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
    {
        m_dataAvailable[slot] = false;
        m_points[slot] = std::clamp(points, 0, StatisticsCurveCapacity);
    }
    UpdateMarkersOnDisplay();
    m_maxZoomDepth = ZoomDepthLimit;
    m_searchFromLeft = !m_entity->Marker.YMarkerRtPosChecked;
}

CUIStatisticalDisplay::~CUIStatisticalDisplay()
{
    CCSRepository::GetInstance()->ReleaseLock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock);
}

int CUIStatisticalDisplay::DistFunc() const
{
    return m_entity->Meas.SensorParams.DistFunc;
}

bool CUIStatisticalDisplay::IsSlotShown(int slot) const
{
    const CUIStatisticChannelEntity& channel = m_entity->Meas.ChannelEntities[slot];
    return channel.IsSelected && channel.View;
}

// A curve without a recorded scale counts as current. Otherwise both axis settings must match
// exactly: a curve measured at 5 dB per division is no longer current once the axis is set to 2.
bool CUIStatisticalDisplay::HasCurrentCurve(int slot) const
{
    if (!m_dataAvailable[slot])
        return false;
    if (!m_hasCurveScale[slot])
        return true;
    // A curve of another scale would be spread over the wrong powers.
    const CUIStatisticXAxes& axis = m_entity->Diagram.Axes.XAxes;
    return m_curveScale[slot].PowPerDiv == axis.XAxesPowPerDiv && m_curveScale[slot].FocusPt == axis.XAxesFocusPt;
}

// A curve with a scale keeps the average power noted when it arrived, so a newer average does not
// move it before its own curve comes.
double CUIStatisticalDisplay::CurveLevel(int slot) const
{
    return m_hasCurveScale[slot] ? m_curveAverage[slot] : m_entity->Diagram.Axes.XAxes.AveragePower[slot];
}

// The distance between the level the curve was measured around and its average power: a level of
// -10 and an average of -12 give a shift of 2. Without a recorded scale there is no shift.
double CUIStatisticalDisplay::CurveShift(int slot) const
{
    return m_hasCurveScale[slot] ? m_curveScale[slot].Level - m_curveAverage[slot] : 0.0;
}

void CUIStatisticalDisplay::InitDisplay()
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::InitDisplay", __LINE__);
    ReallocateReference(m_entity->Diagram.Plot.HorResolution);
    const CUIStatisticXAxes& x = m_entity->Diagram.Axes.XAxes;
    const CColourScheme* scheme = CColourScheme::GetScheme();
    m_xAxis.m_showUnitText = true;
    m_xAxis.m_relativeLabels = true;
    m_xAxis.m_showReferenceMarker = true;
    m_xAxis.m_unitText = wxS("dB");
    m_xAxis.m_labelFont = scheme->GetFont(9);
    m_xAxis.m_referencePosition = x.XAxesFocusPt;
    // Taken from the first channel. SetupAxes later renews the position and the value per division
    // but leaves this value alone.
    m_xAxis.m_referenceValue = x.AveragePower[0];
    m_xAxis.m_valuePerDivision = x.XAxesPowPerDiv;
    m_xAxis.m_labelStep = 1;
    m_yAxis.m_showUnitText = true;
    m_yAxis.m_relativeLabels = false;
    m_yAxis.m_showReferenceMarker = false;
    m_yAxis.m_unitText = wxS("%");
    m_yAxis.m_labelFont = scheme->GetFont(9);
    SetMouseMode(MOUSE_NONE);
    // Comes last, because it works out the ranges from the axis members set above. The lock taken
    // at the top covers it.
    SetupAxes();
}

void CUIStatisticalDisplay::ReallocateReference(int points)
{
    // At least one point is kept, so the arrays are not empty even for a resolution of zero or
    // less.
    points = std::clamp(points, 1, StatisticsMaxPoints);
    try
    {
        m_refDistribution.assign(points, 0.0);
        m_refDensity.assign(points, 0.0);
    }
    catch (const std::bad_alloc&)
    {
        CFatalErrorHook::RaiseFatalError(CFatalErrorHook::AllocationFailed);
    }
    m_refPoints = points;
    // The arrays now hold zeros, so the reference counts as missing until the next delivery has it
    // computed.
    m_refReady = false;
}

void CUIStatisticalDisplay::SetupAxes()
{
    const CUIStatisticalDiagramEntity& diagram = m_entity->Diagram;
    if (diagram.Plot.HorResolution != m_refPoints)
        ReallocateReference(diagram.Plot.HorResolution);
    const int dist = DistFunc();
    const CUIStatisticYAxes& y = ActiveYAxis(diagram.Axes, dist);
    m_yAxis.m_showUnitText = true;
    // On a logarithmic axis positions are exponents of ten. Each division covers half the
    // configured factor and the label step is 2, so labels lie one full factor apart: a factor of
    // 10 gives 0.5 per division and a label per decade.
    if (IsLogDistribution(dist))
    {
        m_yAxis.m_labelStep = 2;
        // A minimum of zero or less has no logarithm, so 0.001 stands in, which is exponent -3.
        // Likewise a factor of 1 or less would give divisions of no or negative height, so 10 is
        // used. Ten divisions of 0.5 then reach from -3 to 2, or 0.001 to 100 %.
        m_yBottom = std::log10(y.Minimum > 0.0 ? y.Minimum : 0.001);
        m_yAxis.m_valuePerDivision = 0.5 * std::log10(y.ValuePerDiv > 1.0 ? y.ValuePerDiv : 10.0);
        m_yAxis.m_unitText = wxS("%");
    }
    else
    {
        m_yAxis.m_labelStep = 1;
        m_yBottom = y.Minimum;
        m_yAxis.m_valuePerDivision = y.ValuePerDiv;
        m_yAxis.m_unitText = dist == DIST_PDF_LIN ? wxS("1") : wxS("%");
        m_yAxis.m_showUnitText = dist != DIST_PDF_LIN;
    }
    // Pins the bottom value to position 0, from which ComputeRanges derives the visible range.
    m_yAxis.m_referenceValue = m_yBottom;
    m_yAxis.m_referencePosition = 0;
    const CUIStatisticXAxes& x = diagram.Axes.XAxes;
    m_xAxis.m_referencePosition = x.XAxesFocusPt;
    m_xAxis.m_valuePerDivision = x.XAxesPowPerDiv;
    ComputeRanges();
    ApplyPlotColours();
    m_xMarker = m_entity->Marker.XMarkerPos;
    UpdateLabelStep();
}

// Derives both ends from the axes' present state, so it has to be repeated whenever an axis
// changes. With a start of -25 and ten divisions of 5 the power range ends at 25. On a logarithmic
// y axis the ends are exponents.
void CUIStatisticalDisplay::ComputeRanges()
{
    m_yBottom = m_yAxis.GetStartValue();
    m_yTop = m_yBottom + m_divisionCount * m_yAxis.m_valuePerDivision;
    m_xStart = m_xAxis.GetStartValue();
    m_xEnd = m_xStart + m_divisionCount * m_xAxis.m_valuePerDivision;
}

// Kept apart from SetupAxes so that colours, grid and the reference switch can be renewed while
// zoomed, without touching the ranges.
void CUIStatisticalDisplay::ApplyPlotColours()
{
    const CUIPlotEntity& plot = m_entity->Diagram.Plot;
    m_refEnabled = m_entity->Meas.Awgn.RefCurveEnabled;
    m_fullGrid = plot.GridLineStatus;
    m_gridColour = plot.GridColor;
    m_xAxis.m_textColour = plot.GridColor;
    m_yAxis.m_textColour = plot.GridColor;
    m_xAxis.SetReferenceColour(plot.FocusColor);
}

void CUIStatisticalDisplay::UpdateLabelStep()
{
    m_xAxis.m_labelStep = 1;
    const int dist = DistFunc();
    if (IsLogDistribution(dist))
        return;
    // Below 400 pixels only every second division is labelled, above it each one. At exactly 400
    // the step stays as it was. Logarithmic axes keep the step from SetupAxes.
    const int height = GetClientSize().GetHeight();
    if (height < 400)
        m_yAxis.m_labelStep = 2;
    else if (height > 400)
        m_yAxis.m_labelStep = 1;
}

void CUIStatisticalDisplay::OnDisplaySizeEvent(wxSizeEvent& event)
{
    // Lets the canvas's own size handling run as well, once this handler has returned.
    event.Skip();
    UpdateLabelStep();
}

// --- Data ---

void CUIStatisticalDisplay::UpdateOnChannelData(const double* values, int count, int slot,
                                                const SStatisticsCurveScale* measuredOver)
{
    // Only the four slots exist; a slot outside them names no curve.
    if (slot < 0 || slot >= StatisticChannelCount || !values)
        return;
    {
        // The lock covers the inner block only, so it is released before the repaint is requested.
        CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::UpdateOnChannelData",
                     __LINE__);
        const int dist = DistFunc();
        // The recorded count never exceeds what is stored.
        const int stored = std::clamp(count, 0, StatisticsCurveCapacity);
        // A delivery for a hidden channel is not stored, yet the markers and the reference below
        // are still brought up to date.
        if (IsSlotShown(slot))
        {
            m_points[slot] = stored;
            StoreStatisticsCurve(values, count, dist, m_curves[slot].data(), StatisticsCurveCapacity);
            // Without a scale the flag is cleared too, or the curve would be judged by the scale
            // of an earlier delivery.
            m_hasCurveScale[slot] = measuredOver != nullptr;
            if (measuredOver)
                m_curveScale[slot] = *measuredOver;
            // The sensor reports a result's average power before its curve.
            m_curveAverage[slot] = m_entity->Diagram.Axes.XAxes.AveragePower[slot];
            m_awaitingRenewal[slot].store(false);
        }
        for (int s = 0; s < StatisticChannelCount; ++s)
            if (IsSlotShown(s))
                ComputeMarkerValues(s, m_points[s]);
        // Computed only when a resolution, spread or explicit invalidation has discarded it, since
        // the result does not depend on the delivered values.
        if (!m_refReady)
            ComputeReferenceCurve();
    }
    RequestRepaint();
}

void CUIStatisticalDisplay::ComputeReferenceCurve()
{
    const int dist = DistFunc();
    // Over the arrays' own length, whatever the delivery's count.
    ComputeAwgnReference(m_refDistribution.data(), m_refDensity.data(), m_refPoints, m_xEnd, m_xStart,
                         IsCdfDistribution(dist));
    // Converted in place to exponents, to match the logarithmic y axis; GetReferencePoint turns
    // them back. The ready flag is set only after this, so unconverted values are not taken for
    // finished ones.
    if (IsLogDistribution(dist))
    {
        Log10Array(m_refDistribution.data(), m_refDistribution.data(), m_refPoints);
        Log10Array(m_refDensity.data(), m_refDensity.data(), m_refPoints);
    }
    m_refReady = true;
}

void CUIStatisticalDisplay::SetDataAvailable(bool available, int slot)
{
    if (slot < 0 || slot >= StatisticChannelCount)
        return;
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::SetDataAvailable", __LINE__);
    m_dataAvailable[slot] = available;
    // Without data there is no curve left to be renewed, so the waiting mark goes as well.
    if (!available)
        m_awaitingRenewal[slot].store(false);
}

bool CUIStatisticalDisplay::IsDataAvailable(int slot)
{
    if (slot < 0 || slot >= StatisticChannelCount)
        return false;
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::IsDataAvailable", __LINE__);
    return m_dataAvailable[slot];
}

void CUIStatisticalDisplay::SetAveragePower(int slot, double dbm)
{
    if (slot < 0 || slot >= StatisticChannelCount)
        return;
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::SetAveragePower",
                     __LINE__);
        m_entity->Diagram.Axes.XAxes.AveragePower[slot] = dbm;
    }
    RequestRepaint();
}

double CUIStatisticalDisplay::GetAveragePower(int slot)
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::GetAveragePower", __LINE__);
    // An unknown slot reads the first channel, whereas SetAveragePower ignores it.
    return m_entity->Diagram.Axes.XAxes.AveragePower[(slot >= 0 && slot < StatisticChannelCount) ? slot : 0];
}

void CUIStatisticalDisplay::RequestRepaint()
{
    // Windows may be refreshed only from the main thread, so other threads pass the request on
    // through CallAfter.
    if (wxThread::IsMain())
    {
        Refresh(false);
        return;
    }
    // One repaint on its way at a time, however many deliveries arrive.
    if (!m_repaintQueued.exchange(true))
        CallAfter([this] {
            // Cleared before the refresh, so a delivery arriving from now on queues a repaint of
            // its own instead of being missed.
            m_repaintQueued.store(false);
            Refresh(false);
        });
}

// --- Configuration ---

void CUIStatisticalDisplay::UpdateOnEntityChanges()
{
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::UpdateOnEntityChanges",
                     __LINE__);
        if (IsZoomed())
        {
            // While zoomed the axes hold the zoomed view, which SetupAxes would overwrite, so only
            // the colours are renewed.
            ApplyPlotColours();
            UpdateMarkersOnDisplay();
        }
        else
            SetupAxes();
        UpdateMarkersOnDisplay();
    }
    // Refreshes directly rather than through RequestRepaint, so this method belongs on the main
    // thread.
    Refresh(false);
}

void CUIStatisticalDisplay::ChangeXSpreadValue()
{
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::ChangeXSpreadValue",
                     __LINE__);
        // Marked before the zoom test, because the reference depends on the power range and must
        // be computed anew even if the view stays. The early return then releases the lock and
        // skips the repaint.
        m_refReady = false;
        if (IsZoomed())
            return;
        const CUIStatisticXAxes& x = m_entity->Diagram.Axes.XAxes;
        m_xAxis.m_referencePosition = x.XAxesFocusPt;
        m_xAxis.m_valuePerDivision = x.XAxesPowPerDiv;
        ComputeRanges();
    }
    Refresh(false);
}

int CUIStatisticalDisplay::GetHorizResolution(int slot)
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::GetHorizResolution",
                 __LINE__);
    return m_points[(slot >= 0 && slot < StatisticChannelCount) ? slot : 0];
}

void CUIStatisticalDisplay::SetHorizResolution(int slot, int count)
{
    if (slot < 0 || slot >= StatisticChannelCount)
        return;
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::SetHorizResolution",
                 __LINE__);
    m_points[slot] = std::clamp(count, 0, StatisticsCurveCapacity);
}

void CUIStatisticalDisplay::SetRefCurveEnabled(bool enabled)
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::SetRefCurveEnabled",
                 __LINE__);
    // ApplyPlotColours sets this again from the entity, so the change lasts only if the entity
    // carries it too.
    m_refEnabled = enabled;
}

void CUIStatisticalDisplay::InvalidateRefCurve()
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::InvalidateRefCurve",
                 __LINE__);
    // Nothing is computed here; the next delivery does it in UpdateOnChannelData.
    m_refReady = false;
}

void CUIStatisticalDisplay::SetInteractionMode(int mode)
{
    // Moving and the fixed view start from the unzoomed axes. Zooming in keeps the present zoom,
    // so boxes can be drawn one inside the other. An unknown mode changes nothing.
    switch (mode)
    {
    case MODE_MOVE_VERTICALLY:
        SetMouseMode(MOUSE_PAN_Y);
        ResetZoom();
        break;
    case MODE_ZOOM_IN:
        SetMouseMode(MOUSE_ZOOM_BOX);
        break;
    case MODE_FIXED:
        SetMouseMode(MOUSE_NONE);
        ResetZoom();
        break;
    default:
        break;
    }
}

void CUIStatisticalDisplay::ZoomOutOnce()
{
    ZoomOut(false);
}

double CUIStatisticalDisplay::GetYTopValue() const
{
    // Read from the axis itself, not from m_yTop. On a logarithmic axis the exponent is turned
    // back, so 2 is returned as 100.
    const double top = m_yAxis.GetStartValue() + m_divisionCount * m_yAxis.m_valuePerDivision;
    return IsLogDistribution(DistFunc()) ? std::pow(10.0, top) : top;
}

double CUIStatisticalDisplay::GetYBottomValue() const
{
    const double bottom = m_yAxis.GetStartValue();
    return IsLogDistribution(DistFunc()) ? std::pow(10.0, bottom) : bottom;
}

// --- Canvas notifications ---

void CUIStatisticalDisplay::Notify(int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(this);
    if (m_notificationTarget)
        m_notificationTarget->ProcessEvent(event);
}

void CUIStatisticalDisplay::OnPanned(int axis)
{
    // Axis 1 is the y axis. Panning while zoomed moves the zoomed view, not the configured range,
    // so it is not reported.
    if (axis != 1 || IsZoomed())
        return;
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::OnPanned", __LINE__);
        // Done before the notice, so that a handler asking for the range gets the new one, and in
        // its own block, so that the handler runs without the lock held.
        ComputeRanges();
    }
    Notify(ID_STATDISPLAY_PANNED);
}

void CUIStatisticalDisplay::OnReferencePositionChanged(int axis)
{
    if (!IsZoomed())
        Notify(ID_STATDISPLAY_VIEW_CHANGED);
}

void CUIStatisticalDisplay::OnZoomedIn(int axis)
{
    Notify(ID_STATDISPLAY_ZOOM_CHANGED);
}

void CUIStatisticalDisplay::OnZoomedOut(int axis)
{
    Notify(ID_STATDISPLAY_ZOOM_CHANGED);
}

void CUIStatisticalDisplay::OnScaleChanged(int axis)
{
    if (axis == 1 && !IsZoomed())
        Notify(ID_STATDISPLAY_Y_SCALE_CHANGED);
}

wxString CUIStatisticalDisplay::FormatXValue(double value)
{
    // Finer axes need the third decimal: at 0.125 dB per division two decimals would round the
    // labels unevenly.
    wxString text = wxString::Format(m_entity->Diagram.Axes.XAxes.XAxesPowPerDiv < 1.0 ? wxS("%.3f") : wxS("%.2f"),
                                     value);
    NormalizeDecimalPoint(text);
    // Rounding can leave a sign on nothing: -0.001 with two decimals reads "-0.00".
    DropSignOfZero(text);
    return text;
}

wxString CUIStatisticalDisplay::FormatYValue(double value)
{
    // Logarithmic positions are exponents, so -2 is written as "0.010".
    wxString text = wxString::Format(wxS("%.3f"), IsLogDistribution(DistFunc()) ? std::pow(10.0, value) : value);
    NormalizeDecimalPoint(text);
    return text;
}

// --- Read-outs ---

int CUIStatisticalDisplay::GetStoredPointCount(int slot)
{
    return GetHorizResolution(slot);
}

double CUIStatisticalDisplay::GetStoredPoint(int slot, int index)
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::GetStoredPoint", __LINE__);
    // The index is checked against the capacity, not the count; beyond GetStoredPointCount the
    // answer is whatever the array holds there. The value comes back as stored, without the
    // conversion GetReferencePoint makes.
    if (slot < 0 || slot >= StatisticChannelCount || index < 0 || index >= StatisticsCurveCapacity)
        return 0.0;
    return m_curves[slot][index];
}

int CUIStatisticalDisplay::GetReferencePointCount()
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::GetReferencePointCount",
                 __LINE__);
    return m_refPoints;
}

bool CUIStatisticalDisplay::IsReferenceReady()
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::IsReferenceReady", __LINE__);
    return m_refReady;
}

double CUIStatisticalDisplay::GetReferencePoint(int index)
{
    CCSLock lock(CS_CATEGORY_STATISTICS_DISPLAY, m_lock, "HvZOR::CUIStatisticalDisplay::GetReferencePoint", __LINE__);
    if (index < 0 || index >= m_refPoints)
        return 0.0;
    const int dist = DistFunc();
    const double value = dist == DIST_PDF_LIN ? m_refDensity[index] : m_refDistribution[index];
    return IsLogDistribution(dist) ? std::pow(10.0, value) : value;
}

// --- Pictures ---

wxBitmap CUIStatisticalDisplay::RenderToBitmap(double scale, const wxSize& size)
{
    CUIMainFrame* frame = CUIMainFrame::GetMainFrame();
    IMeasWindow* active = frame ? frame->GetActiveMeasWindowEntry() : nullptr;
    // Without an active window of the numeric kind the result is an empty bitmap, which callers
    // have to test with IsOk.
    if (!active || !active->GetFrame() || active->GetFrame()->GetId() != MEAS_WINDOW_ID_NUMERIC)
        return wxBitmap();
    const wxSize pixels(static_cast<int>(size.GetWidth() * scale), static_cast<int>(size.GetHeight() * scale));
    if (pixels.GetWidth() < 1 || pixels.GetHeight() < 1)
        return wxBitmap();
    wxBitmap bitmap(pixels);
    {
        wxMemoryDC dc(bitmap);
        dc.SetFont(GetFont());
        // The drawing methods take their area from m_graphRect, so it is swapped for one that fits
        // the bitmap and put back afterwards.
        const wxRect screenRect = m_graphRect;
        m_graphRect = wxRect(m_marginLeft, m_marginTop, pixels.GetWidth() - m_marginLeft - m_marginRight,
                             pixels.GetHeight() - m_marginTop - m_marginBottom);
        // Fetched at this moment, so a print scheme switched on by the caller takes effect.
        const CColourScheme* scheme = CColourScheme::GetScheme();
        dc.SetBackground(wxBrush(scheme->GetColour(ZORCOL_TRCBG)));
        dc.Clear();
        const wxColour grid = m_gridColour;
        DrawGrid(dc);
        dc.SetTextForeground(scheme->GetColour(ZORCOL_GRID));
        // Curves are drawn relative to the graph's corner; the origin must be reset before the
        // axes and labels outside it are drawn.
        SetGraphOrigin(dc);
        DrawGraphOnCanvas(dc);
        ResetGraphOrigin(dc);
        DrawOutsideGraph(dc);
        DrawXAxis(dc);
        DrawYAxis(dc);
        m_gridColour = grid;
        m_graphRect = screenRect;
        // The bitmap has to be released from the drawing context before it can be used elsewhere.
        dc.SelectObject(wxNullBitmap);
    }
    UpdateGraphRectFromClient();
    return bitmap;
}

bool CUIStatisticalDisplay::CopyToClipboard()
{
    wxBitmap bitmap;
    {
        // The scope ends right after rendering, so the screen colours are back before the
        // clipboard is touched and on each return below.
        CPrintSchemeScope printColours(m_reloadColours);
        bitmap = RenderToBitmap(1.0, wxSize(800, 600));
    }
    if (!bitmap.IsOk())
        return false;
    if (!wxTheClipboard->Open())
        return false;
    // The clipboard takes over the data object, so it must not be deleted here. Closing follows
    // whether or not the data was accepted, since an open clipboard would block other programs.
    const bool placed = wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
    wxTheClipboard->Close();
    return placed;
}
} // namespace HvZOR
