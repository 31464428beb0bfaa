// Trace display: data intake from the data thread, the diagram settings and
// colours, and the value texts of the two axes.
#include "UITraceDisplay.h"

#include "CSRepository.h"
#include "ChannelDescriptionBar.h"
#include "ConfigEntities.h"
#include "TraceDisplayWindow.h"
#include "TraceEntities.h"
#include "UITraceDiagDlgEntity.h"
#include "UnitFormat.h"

#include <algorithm>
#include <cmath>

namespace HvZOR
{
namespace
{
// The format must take exactly one double. wxString::Format follows the current locale, so the
// text can come out with a decimal comma, and NormalizeDecimalPoint then works on it in place
// before it is returned.
wxString FixedWithPoint(const char* format, double value)
{
    wxString text = wxString::Format(format, value);
    NormalizeDecimalPoint(text);
    return text;
}
} // namespace

// Takes in one data block in four steps: read the record's flags, store the block and copy the
// spans, compute the results, then put them on the gate overlays. The steps take the configuration
// lock and m_lock in turn, each released before the next is acquired, so this method never holds
// both itself. A traceIndex of -1 stands for a block that belongs to no trace: nothing is stored,
// but the spans are still copied and the result updates still run.
void CUITraceDisplay::UpdateGraphData(double* data, int n, int traceIndex, int subTrace,
                                      const wxString& sensorName)
{
    if (!m_frame)
        return;
    if (traceIndex < -1 || traceIndex >= TraceDisplayTraceCount)
        return;
    // Null data or a negative n gives a count of 0, and an n above TraceMaxPoints is cut to it, so
    // the row written by StoreTraceData cannot overflow.
    const int count = data ? std::clamp(n, 0, TraceMaxPoints) : 0;
    STraceWindowFlags& flags = m_frame->GetFlags();

    // The record's flags, and a pending max-hold reset taken, under the
    // configuration lock; never while lock 7 is held.
    bool view = false;
    bool mergeMaxHold = false;
    if (traceIndex >= 0)
    {
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_frame->GetConfigLock(), "HvZOR::CUITraceDisplay::UpdateGraphData",
                     __LINE__);
        // Indices below TraceFirstMathTrace pick a trace record directly. Those from there on are
        // math traces, and their records are counted from 0 again, hence the subtraction.
        if (traceIndex < TraceFirstMathTrace)
        {
            CUITraceConfigDlgEntity& record = m_frame->GetTraceRecord(traceIndex);
            view = record.View;
            // A pending reset is used up here and leaves mergeMaxHold false, so this block
            // replaces the held maxima and the next one merges with it. A trace that isn't
            // selected is treated the same way.
            if (!record.IsSelected || record.MaxHoldReset)
                record.MaxHoldReset = false;
            else
                mergeMaxHold = record.MaxHold;
        }
        else
        {
            CUITraceMathDlgEntity& record = m_frame->GetMathRecord(traceIndex - TraceFirstMathTrace);
            view = record.View;
            if (record.MaxHoldReset)
                record.MaxHoldReset = false;
            else
                mergeMaxHold = record.MaxHold;
        }
    }

    {
        CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::UpdateGraphData", __LINE__);
        // The time range is taken together with the points, so that the results below are computed
        // for the scale this block was stored under.
        m_dataTimeStart = m_scale->m_timeStart;
        m_dataTimeStop = m_scale->m_timeStop;
        if (traceIndex >= 0)
        {
            // With max hold on, this also raises the values in the caller's buffer. The results
            // computed further down read that same buffer, so they refer to the held curve and
            // must come after this call.
            StoreTraceData(data, count, traceIndex, mergeMaxHold);
            if (view)
                m_traceShown[traceIndex] = true;
            if (traceIndex < TraceFirstMathTrace)
                flags.AwaitNewTrace[traceIndex].store(false);
            m_traces[traceIndex]->m_xOffset = 0.0;
            m_traceValid[traceIndex] = true;
            ++m_intakeBlocks[traceIndex];
        }
        // The spans the results are computed for, as they are now.
        for (int g = 0; g < GATE_COUNT; ++g)
            m_intakeGates[g] = m_overlays[g]->ToSpan();
        // The copies let the results be computed under the configuration lock without holding
        // m_lock, while the overlays stay free to be dragged.
        m_intakeSlots = m_timeSlotOverlay->ToSpan();
        m_intakeSlotCount = m_selectedTimeSlotCount;
        std::copy(m_selectedTimeSlots.get(), m_selectedTimeSlots.get() + m_intakeSlotCount,
                  m_intakeSlotNumbers.get());
    }

    // Gate and time-slot results: the plan and the tables belong to the
    // window and are read under its configuration lock.
    const STraceBlock block{data, count, m_dataTimeStart, m_dataTimeStop};
    bool gatesComputed = false;
    {
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_frame->GetConfigLock(), "HvZOR::CUITraceDisplay::UpdateGraphData",
                     __LINE__);
        if (ITraceResultWriter* writer = m_frame->GetResultWriter())
        {
            const CTraceResultPlan& plan = m_frame->GetResultPlan();
            UpdateTimeSlotValues(plan, *writer, traceIndex, subTrace, sensorName, block, m_intakeSlots,
                                 m_intakeSlotNumbers.get(), m_intakeSlotCount);
            // Results of the previous block are wiped first, so a gate that gets no value this
            // time can be recognised by TraceNoValue when the overlays are filled.
            for (STraceGateResult& result : m_intakeResults)
                result = STraceGateResult{TraceNoValue, TraceNoValue, TraceNoValue};
            UpdateGateValues(plan, *writer, traceIndex, sensorName, block, m_intakeGates, m_intakeResults);
            // A block without a trace leaves the numbers on the gate overlays as they were.
            gatesComputed = traceIndex >= 0;
        }
    }
    if (gatesComputed)
    {
        CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::UpdateGraphData", __LINE__);
        for (int g = 0; g < GATE_COUNT; ++g)
        {
            // A gate with neither average nor peak keeps the values it already shows.
            if (m_intakeResults[g].average == TraceNoValue && m_intakeResults[g].peak == TraceNoValue)
                continue;
            m_overlays[g]->m_average = m_intakeResults[g].average;
            m_overlays[g]->m_peak = m_intakeResults[g].peak;
            m_overlays[g]->m_peakToAverage = m_intakeResults[g].peakToAverage;
        }
    }
    RequestRedraw();
    if (traceIndex >= 0 && traceIndex < TraceFirstMathTrace)
    {
        // One bit per trace: index 2 gives the mask 4. fetch_and clears the bit and returns the
        // old value in one atomic step, so DrawFirstBlock is queued once for an awaited block and
        // not again for the blocks after it. CallAfter moves the call to the event loop, away from
        // the calling thread.
        const unsigned bit = 1u << traceIndex;
        if ((m_firstBlocksAwaited.fetch_and(~bit) & bit) != 0)
            CallAfter(&CUITraceDisplay::DrawFirstBlock);
        // Told once the block and its results are in the display.
        m_frame->NoteTraceResult(traceIndex);
    }
}

// Writes one block into the trace's row of m_traceData, where each row is TraceMaxPoints long. The
// caller holds m_lock and has already limited n to the row length.
void CUITraceDisplay::StoreTraceData(double* data, int n, int trace, bool mergeMaxHold)
{
    double* row = m_traceData.get() + static_cast<size_t>(trace) * TraceMaxPoints;
    if (mergeMaxHold)
    {
        // Keeps the larger value of each point pair and writes it to data, not to the row: with
        // -20 held and -25 arriving, data becomes -20, and the copy below brings it back into the
        // row.
        for (int k = 0; k < n; ++k)
        {
            if (row[k] > data[k])
                data[k] = row[k];
        }
    }
    // The whole row is cleared, so a shorter block leaves no points of a longer one behind it.
    // With n at 0 the row ends up all zeros.
    std::fill(row, row + TraceMaxPoints, 0.0);
    std::copy(data, data + n, row);
}

// Carries the diagram record over to the axes, colours and overlays. While zoomed, scale and unit
// texts are left alone so the zoomed view survives, but grid and colours still change.
void CUITraceDisplay::ApplyDiagramSettings()
{
    const CUITraceDiagDlgEntity& diagram = m_frame->GetDiagramRecord();
    if (!IsZoomed())
    {
        m_xAxis.m_valuePerDivision = diagram.XAxis.GetValPerDiv();
        m_xAxis.m_referenceValue = diagram.XAxis.GetFocusPointValue();
        m_xAxis.m_referencePosition = diagram.XAxis.GetFocusPointPos();
        // The unit text chosen for this step per division is also what FormatXValue divides by, so
        // the two must change together.
        CTimeUnitFormat().FormatScaled(m_xAxis.m_valuePerDivision, m_xAxis.m_unitText);
        m_xAxis.m_showUnitText = true;
        m_xAxis.m_relativeLabels = true;
        m_yAxis.m_relativeLabels = true;
    }
    m_fullGrid = diagram.GridViewable;
    m_xAxis.m_showReferenceValue = diagram.ShowFocusValue;
    m_yAxis.m_showReferenceValue = diagram.ShowFocusValue;

    if (m_gridColour != diagram.GridColour)
        m_gridColour = diagram.GridColour;
    if (m_xAxis.m_textColour != diagram.GridColour)
        m_xAxis.m_textColour = diagram.GridColour;
    if (m_yAxis.m_textColour != diagram.GridColour)
        m_yAxis.m_textColour = diagram.GridColour;
    m_xAxis.SetReferenceColour(diagram.FocusColour);
    m_yAxis.SetReferenceColour(diagram.FocusColour);
    SetBackgroundColour(diagram.BackgroundColour);
    m_frame->SetDisplayPanelsBackground(diagram.BackgroundColour);
    for (auto& overlay : m_overlays)
    {
        overlay->m_gateColour = diagram.GateColour;
        overlay->m_fenceColour = diagram.FenceBarColour;
    }

    // Switched on before the unit is chosen, because the watt branch for MathState 2 below
    // switches it off again.
    m_yAxis.m_showUnitText = true;
    if (!IsZoomed())
    {
        const wxString& unit = diagram.YAxis.GetUnit();
        // A step per division on either of these scales is a difference between two levels, and
        // such a difference is plain dB. A unit other than these two or watt leaves the y axis
        // scale and unit text unchanged.
        const bool logarithmic = unit == DiagramUnitDbm || unit == DiagramUnitDbuv;
        if (logarithmic || unit == DiagramUnitWatt)
        {
            m_yAxis.m_referenceValue = diagram.YAxis.GetFocusPointValue();
            m_yAxis.m_valuePerDivision = diagram.YAxis.GetValPerDiv();
            m_yAxis.m_referencePosition = diagram.YAxis.GetFocusPointPos();
        }
        if (logarithmic)
            m_yAxis.m_unitText = wxS("dB");
        else if (unit == DiagramUnitWatt && m_frame->GetFlags().MathState.load() == 2)
        {
            m_yAxis.m_showUnitText = false;
            m_yAxis.m_unitText = wxS("1");
        }
        else if (unit == DiagramUnitWatt)
            CPowerUnitFormat().FormatScaled(m_yAxis.m_valuePerDivision, m_yAxis.m_unitText);
    }
    Refresh();
}

void CUITraceDisplay::ApplyColourScheme()
{
    ApplyDiagramSettings();
    const CUITraceDiagDlgEntity& diagram = m_frame->GetDiagramRecord();
    // The window may have no description bar, in which case only the display takes the colours.
    if (CChannelDescriptionBar* bar = m_frame->GetDescriptionBar())
    {
        bar->SetForegroundColour(diagram.GridColour);
        bar->SetBackgroundColour(diagram.BackgroundColour);
        bar->Refresh();
    }
    // Feeds are shared again by sensor name for the first four traces; names that stand for a free
    // feed are passed over.
    for (int i = 0; i < 4; ++i)
    {
        const wxString& name = SensorName(i);
        if (!IsFreeFeed(name))
            m_frame->ShareFeedDataOfChannel(name);
    }
    Refresh();
}

wxString CUITraceDisplay::FormatXValue(double value)
{
    return FixedWithPoint("%.3f", DivideByTimeUnitFactor(value, m_xAxis.m_unitText));
}

// The texts end in a space, as in "-12.50 ". Watt values are first divided by the factor of the
// axis unit, except in MathState 2, where the plain number is shown. For an unknown unit the
// unit's own text is returned instead of a number.
wxString CUITraceDisplay::FormatYValue(double value)
{
    const wxString& unit = GetYUnit();
    if (unit == DiagramUnitWatt)
    {
        if (m_frame->GetFlags().MathState.load() == 2)
            return FixedWithPoint("%.2f ", value);
        return FixedWithPoint("%.3f ", DivideByPowerUnitFactor(value, m_yAxis.m_unitText));
    }
    if (unit == DiagramUnitDbm || unit == DiagramUnitDbuv)
        return FixedWithPoint("%.2f ", value);
    return unit;
}

wxString CUITraceDisplay::FormatXAxisLabel(double value)
{
    wxString text;
    m_timeValidation.FormatTime(value, text);
    return text;
}

// An unknown unit gives an empty label, unlike FormatYValue.
wxString CUITraceDisplay::FormatYAxisLabel(double value)
{
    const wxString& unit = GetYUnit();
    wxString text;
    if (unit == DiagramUnitWatt)
    {
        if (m_frame->GetFlags().MathState.load() == 2)
            m_powerValidation.FormatNumber(value, text);
        else
            m_powerValidation.FormatPower(unit, false, value, text);
    }
    else if (unit == DiagramUnitDbm || unit == DiagramUnitDbuv)
    {
        // FormatPowerParts delivers number and unit separately; the unit part is dropped, so the
        // label is the number alone.
        wxString shownUnit;
        m_powerValidation.FormatPowerParts(unit, false, value, text, shownUnit);
    }
    return text;
}
} // namespace HvZOR
