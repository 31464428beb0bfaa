// The statistics window's start and re-scale road: the range each sensor is
// asked for, the moved-average check, default scales, the move/zoom choices,
// the AWGN switch and the zoom state.
#include "UIStatisticalFrame.h"

#include "CSRepository.h"
#include "SensorText.h"
#include "StatisticsCurves.h"
#include "StatisticsRangeTracking.h"
#include "UIStatisticalDisplay.h"
#include "UnitConversion.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>

namespace HvZOR
{
// The range comes back as a copy, so callers can send it to a sensor after the lock has been
// released.
SStatisticsXRange CUIStatisticalFrame::GetChannelXRange(int slot)
{
    // The average powers are written by the acquisition threads under this lock.
    CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::GetChannelXRange", __LINE__);
    // The namespace has to be spelled out: inside the class the plain name finds this method,
    // which hides the free function that does the calculation.
    return HvZOR::GetChannelXRange(m_entity.Diagram, slot);
}

// An index outside the slots reads slot 0 instead of failing. The value is fetched with load(),
// without taking m_lock.
double CUIStatisticalFrame::GetReferencePower(int slot) const
{
    return m_referencePower[(slot >= 0 && slot < SlotCount()) ? slot : 0].load();
}

// Works out the range for the slot, remembers it as sent, and fills the start configuration and
// the start container from it. An index outside the slots is treated as slot 0.
void CUIStatisticalFrame::StartMeasurement(int index)
{
    CUINumericalMeasurementFrame::StartMeasurement(index);
    const int slot = (index >= 0 && index < SlotCount()) ? index : 0;
    const SStatisticsXRange range = GetChannelXRange(slot);
    m_lastPointsSent = range.Points;
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::StartMeasurement", __LINE__);
        m_sentScale[slot] = range.Scale;
    }
    // The level is in dBm while the reference is kept in watts: -20 dBm is stored as 0.00001 W.
    // Later averages are compared with this value.
    m_referencePower[slot].store(ConvertDbmToWatt(range.Scale.Level));
    // What a result of the run before asked for is over.
    m_curvePending[slot].store(false);
    m_rescaleWanted[slot].store(false);
    m_startConfig.StatisticsReferenceLevel = range.Start;
    m_startConfig.StatisticsRange = range.Width;
    m_startConfig.StatisticsPoints = range.Points;
    // The sensor look-ups go to the channel manager: outside the lock.
    const double samples = ClampTotalSamples(m_entity.Meas.SensorParams.Aquisition.TotalSamples, m_entity.Meas,
                                             GetLimitLookup());
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::StartMeasurement", __LINE__);
        m_entity.Meas.SensorParams.Aquisition.TotalSamples = samples;
    }
    // Copied after the clamped sample count has been stored, so the container carries the count
    // the limits allow.
    m_startContainer = m_entity.Meas;
    // A resumed measurement leaves the old curve on screen until the new one arrives; any other
    // start marks the slot as having no data.
    if (m_display && IsResumingMeasurement())
        m_display->KeepCurveUntilRenewed(slot);
    else if (m_display)
        m_display->SetDataAvailable(false, slot);
    // Starting a second channel must not restart the one-second period, so a running timer is left
    // alone.
    if (!m_refreshTimer.IsRunning())
        m_refreshTimer.Start(1000, wxTIMER_CONTINUOUS);
}

void CUIStatisticalFrame::ShowActiveBeforeStart()
{
    CUINumericalMeasurementFrame::ShowActiveBeforeStart();
    if (m_display)
        for (int slot = 0; slot < SlotCount(); ++slot)
            m_display->KeepCurveUntilRenewed(slot);
}

void CUIStatisticalFrame::EndStopAll()
{
    // Ends the periodic check in OnRefreshTimer. The next StartMeasurement finds the timer stopped
    // and starts it again.
    m_refreshTimer.Stop();
}

bool CUIStatisticalFrame::HasAveragePowerMoved(int slot)
{
    if (slot < 0 || slot >= SlotCount() || !m_display)
        return false;
    double average = 0.0;
    double perDivision = 0.0;
    {
        // Average and spread are copied in one locked step so that they belong together; the
        // comparison itself runs without the lock.
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::HasAveragePowerMoved",
                     __LINE__);
        average = m_entity.Diagram.Axes.XAxes.AveragePower[slot];
        perDivision = m_entity.Diagram.Axes.XAxes.XAxesPowPerDiv;
    }
    return HvZOR::HasAveragePowerMoved(m_referencePower[slot].load(), average, perDivision,
                                       m_display->GetGraphRect().width);
}

// Moves the reference division into the span the sensors allow and returns true if it had to be
// changed. The caller must then send the new range to every channel.
bool CUIStatisticalFrame::KeepRangesWithinSensorLimits()
{
    CUIStatisticEntity entity;
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock,
                     "HvZOR::CUIStatisticalFrame::KeepRangesWithinSensorLimits", __LINE__);
        entity = m_entity;
    }
    // The sensor look-ups go to the channel manager: outside the lock.
    int first = 0;
    int last = StatisticsDivisions;
    GetFocusPointLimits(first, last, entity, GetLimitLookup());
    const int current = entity.Diagram.Axes.XAxes.XAxesFocusPt;
    // With first above last no division suits, so the setting stays as it is; std::clamp also
    // requires an ordered pair.
    if (first > last || (current >= first && current <= last))
        return false;
    CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::KeepRangesWithinSensorLimits",
                 __LINE__);
    // With limits 6 to 10 a reference division of 5 becomes 6.
    m_entity.Diagram.Axes.XAxes.XAxesFocusPt = std::clamp(current, first, last);
    return true;
}

// Serves both the events from QueueRescale and direct calls from OnRefreshTimer.
void CUIStatisticalFrame::OnRescaleChannel(wxCommandEvent& event)
{
    int slot = event.GetInt();
    // Only the four slots have a range to send. A reference division that
    // no longer suits every sensor moves every channel's range.
    if (slot >= 0 && slot < SlotCount() && IsSendingToSensors() && KeepRangesWithinSensorLimits())
    {
        SendScaleRangeAll();
        RefreshAfterScaleChange();
    }
    else if (slot >= 0 && slot < SlotCount())
        SendScaleRange(slot);
    else
        slot = 0;
    double average = 0.0;
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::OnRescaleChannel", __LINE__);
        average = m_entity.Diagram.Axes.XAxes.AveragePower[slot];
    }
    // The average at the time of the re-scale becomes the new reference, so the next move is
    // measured from here and not from the level at the start.
    m_referencePower[slot].store(ConvertDbmToWatt(average));
}

void CUIStatisticalFrame::ResetAxesToDefaults()
{
    CUIAxesEntity& axes = m_entity.Diagram.Axes;
    axes.CDFLinYAxes.Minimum = 0.0;
    axes.CDFLinYAxes.ValuePerDiv = 10.0;
    axes.PDFYAxes.Minimum = 0.0;
    axes.PDFYAxes.ValuePerDiv = 0.1;
    axes.XAxes.XAxesFocusPt = 5;
    axes.XAxes.XAxesPowPerDiv = 5.0;
}

void CUIStatisticalFrame::FillMoveZoomChoices()
{
    m_pMoveZoom->Clear();
    // The logarithmic kinds have no vertical move, so the list depends on the distribution and has
    // to be refilled when that changes.
    if (!IsLogDistribution(m_entity.Meas.SensorParams.DistFunc))
        m_pMoveZoom->Append(MoveZoomModeText(MOVE_ZOOM_VERTICAL));
    m_pMoveZoom->Append(MoveZoomModeText(MOVE_ZOOM_ZOOM_IN));
    m_pMoveZoom->Append(MoveZoomModeText(MOVE_ZOOM_FIXED));
    // Refilling drops the earlier mode. A caller that wants another one has to set it afterwards,
    // as ApplyConfig does.
    m_moveZoomMode = MOVE_ZOOM_FIXED;
    if (m_display)
        m_display->SetInteractionMode(MOVE_ZOOM_FIXED);
    SelectMoveZoomChoice(MOVE_ZOOM_FIXED);
}

void CUIStatisticalFrame::SelectMoveZoomChoice(int mode)
{
    const int item = m_pMoveZoom->FindString(MoveZoomModeText(mode), true);
    if (item != wxNOT_FOUND)
        m_pMoveZoom->SetSelection(item);
}

void CUIStatisticalFrame::OnMoveZoomMenu(wxCommandEvent& event)
{
    // The mode is the distance from the first menu id, so the ids must run on without gaps in the
    // order of the modes.
    m_moveZoomMode = event.GetId() - ID_STAT_MENU_MOVE_VERTICALLY;
    m_display->SetInteractionMode(m_moveZoomMode);
    SelectMoveZoomChoice(m_moveZoomMode);
}

void CUIStatisticalFrame::OnAwgnShowClicked(wxCommandEvent&)
{
    const bool show = m_pAWGNShow->GetValue();
    {
        // Display and entity change in one locked step, so a thread holding the lock never sees
        // them disagree.
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::OnAwgnShowClicked", __LINE__);
        m_display->SetRefCurveEnabled(show);
        m_entity.Meas.Awgn.RefCurveEnabled = show;
    }
    SendDistributionFunctionIfKindChanged();
    SendStatisticsTimingAll();
    RefreshAfterEntityChange();
    MarkTaskModified();
}

void CUIStatisticalFrame::OnZoomChanged(wxCommandEvent&)
{
    const bool zoomed = m_display->IsZoomed();
    m_pZoomOutBtn->Enable(zoomed);
    // While a zoom remains the view is left alone; once the last step is undone the display is set
    // up from the entity again.
    if (!zoomed)
        UpdateDisplayOnConfigChanges();
}

void CUIStatisticalFrame::OnZoomOut(wxCommandEvent&)
{
    // Compares the visible text, so the button acts only while zooming in is the selected choice.
    if (m_pMoveZoom->GetValue() == MoveZoomModeText(MOVE_ZOOM_ZOOM_IN))
        m_display->ZoomOutOnce();
}
} // namespace HvZOR
