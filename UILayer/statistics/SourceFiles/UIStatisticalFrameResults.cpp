// The statistics window's results and synchronisation: curves and average
// powers from the worker threads, the periodic re-scale, the settings sent
// to the sensors, the exchange with set-ups, the refresh sequences, the
// channel bar and the colours.
#include "UIStatisticalFrame.h"

#include "CSRepository.h"
#include "ChannelDescriptionBar.h"
#include "ChannelNode.h"
#include "ColourScheme.h"
#include "ConfigProvider.h"
#include "LLChannelManager.h"
#include "MessageStore.h"
#include "NumberText.h"
#include "SensorText.h"
#include "StatisticsCurves.h"
#include "StatisticsRangeTracking.h"
#include "UIDataVisManager.h"
#include "UIFrequencyValidation.h"
#include "UIMainFrame.h"
#include "UISplitterWindows.h"
#include "UIStatisticalDisplay.h"
#include "UIStatisticalConfigDlg.h"
#include "UIStatisticalDiagramDlg.h"
#include "VideoBandwidth.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

namespace HvZOR
{
namespace
{
// The leading spaces pad the two shorter captions to the eight characters of "CCDF/DIV". A kind
// that is neither PDF nor CDF gets the CCDF caption.
const wxChar* DivisionCaption(int dist)
{
    if (dist == DIST_PDF_LIN)
        return wxS(" PDF/DIV");
    return IsCdfDistribution(dist) ? wxS(" CDF/DIV") : wxS("CCDF/DIV");
}
} // namespace

// --- Results ---

void CUIStatisticalFrame::UpdateMeasurementData(const double* values, int count, int measurement, int)
{
    // Held for the whole delivery, so the scale in m_sentScale cannot be replaced by
    // SendScaleRange while the curve is being handed over.
    CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::UpdateMeasurementData",
                 __LINE__);
    if (!m_display || measurement < 0 || measurement >= SlotCount())
        return;
    // The sensor holds back what it measured before its last range arrived:
    // a curve delivered now was measured over that range.
    m_display->UpdateOnChannelData(values, count, measurement, &m_sentScale[measurement]);
    m_display->SetDataAvailable(true, measurement);
    // The exchange lets just one look wait at a time: further results find the flag set until
    // UpdateStaleSlots clears it. CallAfter runs the look later from the event loop, since results
    // arrive on worker threads.
    if (m_stale.NoteResult(measurement) && !m_staleLookQueued.exchange(true))
        CallAfter(&CUIStatisticalFrame::UpdateStaleSlots);
    // The result is whole: a new range may hold the channel now.
    m_curvePending[measurement].store(false);
    // Reads and clears the wish in one step, so a re-scale put off by TrackAveragePower is queued
    // once and not again with the next curve.
    if (m_rescaleWanted[measurement].exchange(false))
        QueueRescale(measurement);
}

// Receives the average power, which comes ahead of the curve of the same result. The first value
// is the power in watts; further values are not used.
void CUIStatisticalFrame::UpdateExtraData(const double* values, int count, int index, int)
{
    CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::UpdateExtraData", __LINE__);
    // One value at least, for one of the four slots.
    if (!values || count < 1 || index < 0 || index >= SlotCount())
        return;
    // Must be set before TrackAveragePower runs, which looks at this flag to decide whether a
    // re-scale has to wait for the curve. UpdateMeasurementData clears it.
    m_curvePending[index].store(true);
    TrackAveragePower(index, values[0]);
    if (m_stale.NoteResult(index) && !m_staleLookQueued.exchange(true))
        CallAfter(&CUIStatisticalFrame::UpdateStaleSlots);
}

// Turns the average into dBm for the display and decides whether it has left the reference far
// enough to need a new range.
void CUIStatisticalFrame::TrackAveragePower(int slot, double watt)
{
    if (slot < 0 || slot >= SlotCount() || !m_display)
        return;
    // UpdateExtraData already holds this lock when it calls here, so the lock must allow the same
    // thread to enter twice.
    CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::TrackAveragePower", __LINE__);
    double dbm = 0.0;
    // The free function returns the decision and fills in dbm, which is shown whether or not a
    // re-scale follows.
    const bool rescale = HvZOR::TrackAveragePower(m_referencePower[slot].load(), watt, dbm);
    // Written under lock 19 as well: the display reads it while it paints.
    m_display->SetAveragePower(slot, dbm);
    if (!rescale)
        return;
    // Asked for by a result whose curve is still on its way: sent with it.
    if (m_curvePending[slot].load())
        m_rescaleWanted[slot].store(true);
    else
        QueueRescale(slot);
}

// Hands the re-scale to OnRescaleChannel through the event queue, so that a worker thread neither
// talks to the sensors nor touches the window itself. The queue takes ownership of the event,
// which therefore has to be on the heap and must not be used afterwards.
void CUIStatisticalFrame::QueueRescale(int slot)
{
    auto* event = new wxCommandEvent(wxEVT_BUTTON, ID_STAT_RESCALE_CHANNEL);
    event->SetInt(slot);
    GetEventHandler()->QueueEvent(event);
}

// Catches averages that have drifted since the last reference without a result having asked for a
// new range. Slots that are hidden, or whose curve is still due, are passed over until a later
// tick.
void CUIStatisticalFrame::OnRefreshTimer(wxTimerEvent&)
{
    if (!IsSendingToSensors())
        return;
    for (int slot = 0; slot < SlotCount(); ++slot)
    {
        // A new range now would drop the curve of the result under way.
        if (!m_entity.Meas.ChannelEntities[slot].View || m_curvePending[slot].load() ||
            !HasAveragePowerMoved(slot))
            continue;
        // The timer handler already runs on the window's own thread, so the handler is called
        // directly with an event on the stack instead of one queued.
        wxCommandEvent event(wxEVT_BUTTON, ID_STAT_RESCALE_CHANNEL);
        event.SetInt(slot);
        OnRescaleChannel(event);
    }
}

// --- Sending ---

bool CUIStatisticalFrame::SlotChannel(int slot, std::string& name) const
{
    // The name is filled in only for an active slot, so callers must not use it when the result is
    // false.
    return IsMeasurementActive(slot) &&
           StringToSensorText(m_entity.Meas.ChannelEntities[slot].SelectedChannel, name);
}

void CUIStatisticalFrame::SendStatisticsTiming(int slot)
{
    // Settings reach idle sensors with the next channel start.
    if (!IsSendingToSensors())
        return;
    CLLChannelManager* manager = GetSensorManager();
    std::string name;
    if (manager && SlotChannel(slot, name))
        manager->ApplyStatisticsTiming(name.c_str(), &m_entity.Meas);
}

void CUIStatisticalFrame::SendStatisticsTimingAll()
{
    if (!IsSendingToSensors())
        return;
    for (int slot = 0; slot < SlotCount(); ++slot)
        SendStatisticsTiming(slot);
}

void CUIStatisticalFrame::SendDistributionFunction(int slot)
{
    // Settings reach idle sensors with the next channel start.
    if (!IsSendingToSensors())
        return;
    CLLChannelManager* manager = GetSensorManager();
    std::string name;
    if (!manager || !SlotChannel(slot, name))
        return;
    // The text is kept in a local string because the manager is given a bare pointer, which has to
    // stay valid during the call.
    const std::string function = DistributionFunctionName(m_entity.Meas.SensorParams.DistFunc).ToStdString();
    manager->SetStatisticsFunction(name.c_str(), function.c_str());
}

// Sends the function to the sensors only when the setting crosses between PDF and the cumulative
// kinds; changes among the cumulative kinds need no sending.
void CUIStatisticalFrame::SendDistributionFunctionIfKindChanged()
{
    const int dist = m_entity.Meas.SensorParams.DistFunc;
    // From CDF to CCDF both comparisons are false, so they match and nothing is sent. From CCDF to
    // PDF one is true and the other false, and the function goes out.
    if ((dist == DIST_PDF_LIN) == (m_lastDistributionSent == DIST_PDF_LIN))
        return;
    // Noted even while no sensor is being sent to, because the next channel start brings the
    // setting along.
    m_lastDistributionSent = dist;
    if (!IsSendingToSensors())
        return;
    for (int slot = 0; slot < SlotCount(); ++slot)
        SendDistributionFunction(slot);
}

// Sends one channel its new range and remembers the scale that belongs to it, which
// UpdateMeasurementData later passes on with the curves.
void CUIStatisticalFrame::SendScaleRange(int slot)
{
    // Settings reach idle sensors with the next channel start.
    if (!IsSendingToSensors())
        return;
    CLLChannelManager* manager = GetSensorManager();
    std::string name;
    if (!manager || !SlotChannel(slot, name))
        return;
    const SStatisticsXRange range = GetChannelXRange(slot);
    // A changed number of points means the running measurement is aborted first and set going
    // again at the end. A change of start or width alone goes out without that, with -1 in place
    // of the count.
    const bool sendPoints = range.Points != m_lastPointsSent;
    if (sendPoints)
        manager->AbortMeasurement(name.c_str());
    manager->SetStatisticsScaleRange(name.c_str(), range.Start, range.Width, sendPoints ? range.Points : -1);
    {
        // After the send: a curve of the old range still on its way was
        // measured over the old scale.
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::SendScaleRange", __LINE__);
        m_sentScale[slot] = range.Scale;
    }
    if (sendPoints)
        manager->SetContinuousInit(name.c_str(), 0);
}

// Sends every slot its range after a change that concerns the whole diagram, such as the spread,
// the reference division or the resolution.
void CUIStatisticalFrame::SendScaleRangeAll()
{
    if (!IsSendingToSensors())
        return;
    for (int slot = 0; slot < SlotCount(); ++slot)
        SendScaleRange(slot);
    // Stored after the loop on purpose. If the count goes from 500 to 1000, each slot has to
    // compare against 500; storing 1000 after the first slot would make the others skip the abort
    // and the new count.
    m_lastPointsSent = m_entity.Diagram.Plot.HorResolution;
}

// --- Exchange ---

bool CUIStatisticalFrame::UpdateConfigEntities(IConfigProvider& provider)
{
    // Keeps the outcome beyond the locked block, so that the refresh below runs without the lock.
    bool ok = false;
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::UpdateConfigEntities",
                     __LINE__);
        ok = provider.ExchangeStatisticsConfig(m_entity.Meas);
        // The ranges are enforced under the same lock as the exchange, so no other holder of the
        // lock sees values outside them.
        if (ok)
            KeepStatisticsRanges(m_entity.Meas);
    }
    if (!ok)
        return false;
    // Controls may be touched on the main thread only. Elsewhere the refresh is queued and happens
    // after this method has returned; on the main thread it is finished on return.
    if (!wxThread::IsMain())
    {
        GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, ID_NUMERIC_APPLY_ENTITIES));
        return true;
    }
    wxCommandEvent event(wxEVT_BUTTON, ID_NUMERIC_APPLY_ENTITIES);
    OnEntitiesUpdated(event);
    return true;
}

void CUIStatisticalFrame::OnEntitiesUpdated(wxCommandEvent&)
{
    SendDistributionFunctionIfKindChanged();
    SendStatisticsTimingAll();
    RefreshAfterEntityChange();
}

// Passes the window's present settings to the provider and takes back whatever it leaves in them,
// so the same call can serve for reading and for writing a set-up.
bool CUIStatisticalFrame::ApplyConfig(IStatisticsDisplayConfigProvider& provider)
{
    SStatisticsDisplaySettings settings;
    settings.ControlsHidden = !m_splitter->IsPanelShown();
    const CUIMarkerEntity& marker = m_entity.Marker;
    settings.XMarkerPos = marker.XMarkerPos;
    settings.YMarkerPos = marker.YMarkerPos;
    settings.YMarkerRtPosChecked = marker.YMarkerRtPosChecked;
    // The marker position travels as a name and is turned back into an index after the exchange.
    settings.MarkerPosition = CUIMarkerEntity::GetMarkerPositionName(marker.MarkerPosition);
    settings.ZoomMoveSel = m_moveZoomMode;
    // When the provider refuses, the markers, the panel and the zoom mode of the window stay as
    // they were.
    if (!provider.ExchangeStatisticsDisplayConfig(m_entity.Diagram, settings))
        return false;
    // What a set-up brings keeps the ranges the dialogs allow.
    KeepStatisticsRanges(m_entity.Diagram);
    SetTitle(m_entity.Diagram.Plot.WindowName);
    m_entity.Marker.XMarkerPos = settings.XMarkerPos;
    m_entity.Marker.YMarkerPos = settings.YMarkerPos;
    m_entity.Marker.YMarkerRtPosChecked = settings.YMarkerRtPosChecked;
    m_entity.Marker.MarkerPosition = CUIMarkerEntity::GetMarkerPositionIndex(settings.MarkerPosition);
    m_splitter->SetPanelShown(!settings.ControlsHidden);
    // Has to come before the mode is applied, because it rebuilds the list and resets the mode to
    // fixed.
    FillMoveZoomChoices();
    const int mode = settings.ZoomMoveSel;
    // "Move Vert. Only" exists for the linear kinds only.
    const bool known = mode == MOVE_ZOOM_ZOOM_IN || mode == MOVE_ZOOM_FIXED ||
                       (mode == MOVE_ZOOM_VERTICAL && !IsLogDistribution(m_entity.Meas.SensorParams.DistFunc));
    // A vertical move stored with a linear kind becomes fixed when the present kind is
    // logarithmic, and so does a number that matches no mode.
    m_moveZoomMode = known ? mode : MOVE_ZOOM_FIXED;
    m_display->SetInteractionMode(m_moveZoomMode);
    SelectMoveZoomChoice(m_moveZoomMode);
    if (!wxThread::IsMain())
    {
        // Off the main thread the sending and the refresh are left to the queued event.
        GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, ID_STAT_DIAGRAM_DIALOG_APPLY));
        return false;
    }
    SendScaleRangeAll();
    RefreshAfterScaleChange();
    return false;
}

// Puts the given slots back to their default settings, then brings sensors, controls, channel bar
// and display in line. Indexes outside the slots are skipped, and an index given twice does no
// harm.
void CUIStatisticalFrame::ResetMeasurements(const std::vector<int>& indexes)
{
    const CUIStatisticChannelEntity fresh;
    for (int index : indexes)
    {
        if (index < 0 || index >= SlotCount())
            continue;
        CUIStatisticChannelEntity& channel = m_entity.Meas.ChannelEntities[index];
        // The colour belongs to the slot and not to the measurement in it, so it is saved across
        // the reset.
        const wxColour colour = channel.Colour;
        channel = fresh;
        channel.Colour = colour;
    }
    SendDistributionFunctionIfKindChanged();
    SendStatisticsTimingAll();
    UpdateControlsFromEntities();
    UpdateChannelBar();
    UpdateDisplayOnConfigChanges();
    // UpdateControlsFromEntities does not reach the open measurement dialog, so its channels are
    // brought up to date separately.
    if (m_measDialogOpen)
        UpdateMeasDlgChannels(m_entity.Meas);
}

void CUIStatisticalFrame::PostEntitiesUpdated()
{
    UpdateChannelBar();
}

void CUIStatisticalFrame::OnMarkerPositionChanged(wxCommandEvent&)
{
    CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::OnMarkerPositionChanged",
                 __LINE__);
    // Takes the positions the display now shows into the entity, so that the next refresh from the
    // entity does not put the markers back.
    MoveMarkersTo(m_display->GetXMarkerValue(), m_display->GetYMarkerDisplayValue());
}

void CUIStatisticalFrame::MoveMarkersTo(double x, double y)
{
    m_entity.Marker.XMarkerPos = x;
    m_entity.Marker.YMarkerPos = y;
    UpdateDisplayOnConfigChanges();
}

// --- Refresh sequences ---

void CUIStatisticalFrame::SetDistFuncText(int dist)
{
    // Looks for the exact text, including upper and lower case. A name that is not in the list
    // leaves the selection unchanged.
    const int item = m_pDistFunc->FindString(DistributionFunctionName(dist), true);
    if (item != wxNOT_FOUND)
        m_pDistFunc->SetSelection(item);
}

// Copies the settings into the controls. The text fields are filled with ChangeValue, which raises
// no text event, so the refresh does not come back as if the user had typed.
void CUIStatisticalFrame::UpdateControlsFromEntities()
{
    const CStatisticsSensorParams& params = m_entity.Meas.SensorParams;
    const int dist = params.DistFunc;
    SetDistFuncText(dist);
    const CUIStatisticYAxes& y = GetActiveYAxis();
    const bool log = IsLogDistribution(dist);
    // A density is shown as a plain number and the cumulative kinds in percent: 0.1 reads "0.100",
    // while 10 reads "10.000 %". The doubled sign prints a single one.
    const wxChar* format = dist == DIST_PDF_LIN ? wxS("%.3f") : wxS("%.3f %%");
    m_pYStart->ChangeValue(FormattedWithPoint(format, y.Minimum));
    m_pProbSpin->ChangeValue(FormattedWithPoint(format, y.ValuePerDiv));
    // Start and step of the Y axis can be edited for the linear kinds only; on a logarithmic axis
    // the three controls are locked.
    m_pYStart->Enable(!log);
    m_pProbSpin->Enable(!log);
    m_pProbSpinButton->Enable(!log);
    if (m_diagramDialog)
        m_diagramDialog->EnableYAxisFields(dist == DIST_CCDF_LIN || dist == DIST_CDF_LIN, dist == DIST_PDF_LIN);
    m_pProbDivText->SetLabel(DivisionCaption(dist));
    const int gate = params.Aquisition.GateNumber;
    // Gate number 0 stands for measuring without a gate. The field then shows 1 but is locked
    // along with its spin button, so the 1 is not a setting.
    m_pGateSpin->ChangeValue(wxString::Format(wxS("%d"), gate != 0 ? gate : 1));
    m_pGateSpin->Enable(gate != 0);
    m_pGateSpinButton->Enable(gate != 0);
    m_pAWGNShow->SetValue(m_entity.Meas.Awgn.RefCurveEnabled);
    m_pPowerSpin->ChangeValue(FormattedWithPoint(wxS("%.3f"), m_entity.Diagram.Axes.XAxes.XAxesPowPerDiv) +
                              wxS(" dB"));
}

void CUIStatisticalFrame::RefreshAfterEntityChange()
{
    UpdateControlsFromEntities();
    UpdateChannelBar();
    UpdateDisplayOnConfigChanges();
    if (m_measDialogOpen)
        UpdateMeasDlgChannels(m_entity.Meas);
}

// Brings everything that depends on the diagram settings in line: controls, display, data thread,
// colours, titles and the open diagram dialog.
void CUIStatisticalFrame::RefreshAfterScaleChange()
{
    UpdateControlsFromEntities();
    UpdateDisplayOnConfigChanges();
    // The block size has to follow the number of points across the diagram. Without a data thread
    // there is nothing to adjust.
    if (CUIDataVisManager* thread = GetDataThread())
        thread->SetDataBlockSize(m_entity.Diagram.Plot.HorResolution);
    m_display->ChangeXSpreadValue();
    SetPanelsBackground(m_entity.Diagram.Plot.BkgndColor);
    if (m_diagramDialogOpen && m_diagramDialog)
    {
        double lower = 0.0;
        double upper = 0.0;
        // The permitted spread is worked out afresh here, so the dialog gets limits that fit the
        // settings it is being given.
        GetXPerDivLimits(lower, upper);
        m_diagramDialog->SetDiagramEntity(m_entity.Diagram, StatisticsDivisions, static_cast<float>(lower),
                                          static_cast<float>(upper), 10000.0f);
    }
    if (m_channelBar)
        m_channelBar->SetForegroundColour(m_entity.Diagram.Plot.GridColor);
    SetTitle(m_entity.Diagram.Plot.WindowName);
    if (m_measDialog)
        m_measDialog->SetWindowName(m_entity.Diagram.Plot.WindowName);
}

// --- Channel bar ---

void CUIStatisticalFrame::UpdateChannelBar()
{
    if (!m_channelBar)
        return;
    // The bar is rebuilt from nothing each time, so pointers to earlier entries must not be kept
    // across this call.
    m_channelBar->ClearChannelEntries();
    const CStatisticsSensorParams& params = m_entity.Meas.SensorParams;
    const int gate = params.Aquisition.GateNumber;
    const wxString gateText = gate != 0 ? wxString::Format(wxS("[%d]"), gate) : wxString();
    const wxString functionText = DistributionFunctionName(params.DistFunc);
    if (CUIMainFrame* frame = GetMainFrame())
    {
        bool global = false;
        for (int store = 0; store < 3; ++store)
            global = global || frame->GetMessageStore(store).IsGlobalMessageAvailable();
        // Index -1 marks an entry that belongs to no slot. UpdateChannelStatusIcons recognises it
        // by that and gives it the global codes, and UpdateChannelInfoLines skips it.
        if (global)
            m_channelBar->AddChannelEntry(CChannelDescriptionEntry(-1, wxString(), wxString(), wxString()));
    }
    bool any = false;
    for (int slot = 0; slot < SlotCount(); ++slot)
    {
        if (!IsMeasurementActive(slot))
            continue;
        const CUIStatisticChannelEntity& channel = m_entity.Meas.ChannelEntities[slot];
        CChannelDescriptionEntry entry(slot, wxS(" ") + channel.SelectedChannel, functionText, gateText);
        entry.m_colour = channel.Colour;
        m_channelBar->AddChannelEntry(entry);
        any = true;
    }
    if (!any)
    {
        // The placeholder carries index 0, but it exists only when no slot is active. The checks
        // for an active slot therefore fail for it, and it is handled like the global entry.
        CChannelDescriptionEntry entry(0, wxS("No visible channel"), wxString(), wxString());
        entry.m_colour = CColourScheme::GetScheme()->GetColour(ZORCOL_TRC5);
        m_channelBar->AddChannelEntry(entry);
    }
    // Icons and info lines are filled by walking the bar's entries, so both calls have to follow
    // the last AddChannelEntry.
    UpdateAllChannelStatusIcons();
    UpdateChannelInfoLines();
    m_channelBar->Refresh();
}

void CUIStatisticalFrame::UpdateChannelInfoLines()
{
    if (!m_channelBar)
        return;
    CLLChannelManager* manager = GetSensorManager();
    for (size_t i = 0; i < m_channelBar->GetChannelEntryCount(); ++i)
    {
        CChannelDescriptionEntry* entry = m_channelBar->GetChannelEntry(i);
        // A missing entry is given -1 and so drops out at the same test as the global entry.
        const int slot = entry ? entry->m_channelIndex : -1;
        if (slot < 0 || slot >= SlotCount() || !IsMeasurementActive(slot))
            continue;
        // Cleared before the sensor is looked up, so a channel that has lost its sensor does not
        // go on showing the old bandwidth and frequency.
        entry->ClearInfoLines();
        CChannelNode* node =
            manager ? manager->GetConnectedChannelNode(m_entity.Meas.ChannelEntities[slot].SelectedChannel) : nullptr;
        if (!node)
            continue;
        entry->AddInfoLine(wxS("VBW"), VideoBandwidthScaleRecordForSetting(node->Settings.RfPath.VideoBandwidth.Get()).name);
        wxString frequency;
        CUIFrequencyValidation().FormatFrequency(node->Settings.GetFrequency(), frequency);
        entry->AddInfoLine(wxS("SF"), frequency);
    }
    m_channelBar->Refresh();
}

void CUIStatisticalFrame::UpdateAllChannelStatusIcons()
{
    if (!m_channelBar)
        return;
    for (size_t i = 0; i < m_channelBar->GetChannelEntryCount(); ++i)
        if (CChannelDescriptionEntry* entry = m_channelBar->GetChannelEntry(i))
            UpdateChannelStatusIcons(*entry);
    m_channelBar->Refresh();
}

// Collects one sensor's message codes from a store. They are copied one by one because the store
// delivers int codes while the status message takes an array of long.
CChannelStatusMessage CUIStatisticalFrame::GetSensorInfoItems(CMessageStorage& store, int sensorId)
{
    wxArrayInt codes;
    store.GetMessageCodes(sensorId, codes);
    wxArrayLong longCodes;
    for (int code : codes)
        longCodes.push_back(code);
    return CChannelStatusMessage(longCodes, wxString(), sensorId);
}

// An entry of an active slot gets the messages and corrections of its own sensor; any other entry
// gets codes for global messages.
void CUIStatisticalFrame::UpdateChannelStatusIcons(CChannelDescriptionEntry& entry)
{
    CUIMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    const int slot = entry.m_channelIndex;
    if (slot >= 0 && slot < SlotCount() && IsMeasurementActive(slot))
    {
        // Cleared before the look-up of the sensor, so the icons vanish when the sensor is no
        // longer connected.
        entry.ClearStatusCodes();
        CLLChannelManager* manager = GetSensorManager();
        CChannelNode* node =
            manager ? manager->GetConnectedChannelNode(m_entity.Meas.ChannelEntities[slot].SelectedChannel) : nullptr;
        if (!node)
            return;
        const int sensor = node->GetSensorId();
        for (int store = 0; store < 3; ++store)
        {
            CMessageStorage& messages = frame->GetMessageStore(store);
            if (messages.IsSensorMessageAvailable(sensor))
                entry.AddStatusMessage(8 + store, GetSensorInfoItems(messages, sensor));
        }
        wxArrayInt states;
        frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_STATES).GetMessageCodes(sensor, states);
        // Among the sensor's state codes only 2 leads to an icon here, the one for waiting on a
        // trigger.
        for (int code : states)
            if (code == 2)
                entry.AddStatusMessage(11, CChannelStatusMessage(wxArrayLong(), wxS("Trigger Waiting"), sensor));
        // The setting is a floating-point number, so it is compared with a tiny threshold instead
        // of zero. The absolute value makes a negative offset count as well.
        if (std::fabs(node->Settings.RfPath.Attenuation.SensorAtt.Get()) > 1e-20)
            entry.AddStatusMessage(3, CChannelStatusMessage(wxArrayLong(), wxS("Offset"), sensor));
        if (node->Settings.RfPath.SParameter.ApplySparam.Get())
            entry.AddStatusMessage(5, CChannelStatusMessage(wxArrayLong(), wxS("S-Parameter correction"), sensor));
        return;
    }
    // Reached by the global entry and by the placeholder for no visible channel. Only the code is
    // added, without the message list a sensor's entry receives.
    for (int store = 0; store < 3; ++store)
        if (frame->GetMessageStore(store).IsGlobalMessageAvailable())
            entry.AddStatusCode(8 + store);
}

void CUIStatisticalFrame::UpdateStaleSlots()
{
    // Cleared before the slots are examined: a result that arrives during the loop can then queue
    // another look, whereas clearing at the end could lose it.
    m_staleLookQueued = false;
    if (!m_display)
        return;
    CUIMainFrame* frame = GetMainFrame();
    CLLChannelManager* manager = GetSensorManager();
    for (int slot = 0; slot < SlotCount(); ++slot)
    {
        const wxString& channel = m_entity.Meas.ChannelEntities[slot].SelectedChannel;
        // An inactive slot is never shown as stale, because the tracker is asked only after the
        // activity test has passed. Setting the state for every slot also removes the mark once it
        // no longer holds.
        m_display->SetSlotStale(slot, IsMeasurementActive(slot) &&
                                          m_stale.IsStale(slot, frame,
                                                          manager ? manager->GetConnectedChannelNode(channel)
                                                                  : nullptr));
    }
}

// Tells the stale tracker about the error, refreshes stale marks and icons, and then marks the bar
// entry of the channel whose sensor sent the notice.
void CUIStatisticalFrame::OnSensorErrorNotified(wxCommandEvent& event)
{
    CLLChannelManager* manager = GetSensorManager();
    if (manager)
        for (int slot = 0; slot < SlotCount(); ++slot)
            m_stale.OnErrorNotice(event, slot,
                                  manager->GetConnectedChannelNode(m_entity.Meas.ChannelEntities[slot].SelectedChannel));
    // Has to follow the loop, since the marks are derived from what the tracker has just noted.
    UpdateStaleSlots();
    UpdateAllChannelStatusIcons();
    if (!m_channelBar || m_channelBar->GetChannelEntryCount() == 0 || !manager)
        return;
    // The notice names its sensor by the sensor id, which a VISA sensor's
    // session shares with no driver handle.
    wxString channel;
    // Stops at the first slot whose connected sensor has the id carried by the event. With no
    // match the bar entries get no extra mark.
    for (int slot = 0; slot < SlotCount() && channel.empty(); ++slot)
    {
        const wxString& selected = m_entity.Meas.ChannelEntities[slot].SelectedChannel;
        const CChannelNode* node = manager->GetConnectedChannelNode(selected);
        if (node && node->GetSensorId() == event.GetInt())
            channel = selected;
    }
    if (channel.empty())
        return;
    // Several slots may measure the same channel; the extra mark goes to the entry of the first
    // one.
    const int measurement = FindFirstMeasurementOfChannel(channel);
    if (measurement < 0)
        return;
    for (size_t i = 0; i < m_channelBar->GetChannelEntryCount(); ++i)
    {
        CChannelDescriptionEntry* entry = m_channelBar->GetChannelEntry(i);
        if (entry && entry->m_channelIndex == measurement && measurement < SlotCount() &&
            IsMeasurementActive(measurement))
        {
            // Added after the icons have been rebuilt above, so that rebuild cannot clear it
            // again.
            entry->AddSecondaryCode(8);
            break;
        }
    }
    m_channelBar->Refresh();
}

void CUIStatisticalFrame::OnSensorStateNotified(wxCommandEvent&)
{
    UpdateAllChannelStatusIcons();
}

void CUIStatisticalFrame::OnFrequencyChanged(wxCommandEvent&)
{
    UpdateChannelInfoLines();
}

void CUIStatisticalFrame::OnHideControlPanel(wxCommandEvent&)
{
    m_splitter->SetPanelShown(false);
}

void CUIStatisticalFrame::OnToggleChannelMarkers(wxCommandEvent& event)
{
    // The event id itself is the slot number, so the ids of these commands must start at 0 and
    // follow the order of the slots.
    const int slot = event.GetId();
    if (slot < 0 || slot >= SlotCount())
        return;
    CUIStatisticChannelEntity& channel = m_entity.Meas.ChannelEntities[slot];
    // Each marker is inverted on its own. If X is on and Y is off beforehand, X ends up off and Y
    // on; they are not brought to a common state.
    channel.XMarkerEnabled = !channel.XMarkerEnabled;
    channel.YMarkerEnabled = !channel.YMarkerEnabled;
    Refresh();
    m_display->Refresh();
}

void CUIStatisticalFrame::OnCopyToClipboard(wxCommandEvent&)
{
    m_display->CopyToClipboard();
}

// --- Colours ---

void CUIStatisticalFrame::ReloadColours()
{
    // Takes the colours of the current scheme into the entity first and passes them on to the
    // dialog, the display and the panels from there.
    const CColourScheme* scheme = CColourScheme::GetScheme();
    CUIPlotEntity& plot = m_entity.Diagram.Plot;
    plot.BkgndColor = scheme->GetColour(ZORCOL_TRCBG);
    plot.GridColor = scheme->GetColour(ZORCOL_GRID);
    plot.FocusColor = scheme->GetColour(ZORCOL_FOCUS);
    plot.PrimaryColor = scheme->GetColour(ZORCOL_GATES);
    plot.SecondryColor = scheme->GetColour(ZORCOL_FENCEBAR);
    if (m_diagramDialogOpen && m_diagramDialog)
    {
        // The open dialog works on a plot entity of its own. Without this copy it would still hold
        // the old colours and could bring them back when its settings are applied.
        CUIPlotEntity& dialogPlot = m_diagramDialog->GetEntity().Plot;
        dialogPlot.BkgndColor = plot.BkgndColor;
        dialogPlot.GridColor = plot.GridColor;
        dialogPlot.FocusColor = plot.FocusColor;
        dialogPlot.PrimaryColor = plot.PrimaryColor;
        dialogPlot.SecondryColor = plot.SecondryColor;
    }
    m_display->SetBackgroundColour(plot.BkgndColor);
    SetPanelsBackground(plot.BkgndColor);
    m_entity.Meas.Awgn.Colour = scheme->GetColour(ZORCOL_AWGN);
    m_entity.Meas.ResetChannelColours();
    // Comes last because the plot, noise reference and channel colours must all be in the entity
    // by then.
    m_display->ApplyPlotColours();
}

void CUIStatisticalFrame::SetPanelsBackground(const wxColour& colour)
{
    // The casts give the four pointers one common type, which the list needs. Panels that have not
    // been created are null and are skipped.
    for (wxWindow* window : {static_cast<wxWindow*>(m_barPanel), static_cast<wxWindow*>(m_channelBar),
                             static_cast<wxWindow*>(m_display), static_cast<wxWindow*>(m_diagramPanel)})
    {
        if (!window)
            continue;
        window->SetBackgroundColour(colour);
        window->Refresh();
    }
}
} // namespace HvZOR
