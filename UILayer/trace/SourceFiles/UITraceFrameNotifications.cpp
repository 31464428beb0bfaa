// What the trace window does for each notification of the main window and
// of its own: configuration updates, sensors appearing, vanishing and
// changing names, trigger marks from the channels, global gates and time
// slots, the configuration windows, and the frame's window events.
#include "UITraceFrame.h"

#include "CSRepository.h"
#include "ChannelDescriptionBar.h"
#include "ChannelList.h"
#include "ChannelNode.h"
#include "GlobalConfig.h"
#include "LLChannelManager.h"
#include "MeasWindowEvents.h"
#include "MeasWindowLeastLayout.h"
#include "MeasurementStartConfig.h"
#include "SynchronizedSheet.h"
#include "TraceDataVisManager.h"
#include "TraceDiagramDlgRules.h"
#include "TracePulseFeeds.h"
#include "TraceTaskFilePara.h"
#include "UIMainFrame.h"
#include "UISplitterWindows.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"

#include <tinyxml.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include <algorithm>

namespace
{
// These two source numbers count as external. For them the trigger level mark is locked and not
// flagged as internal, and a sensor using one of them can make the window change to normal trigger
// mode.
constexpr int TRIGGER_SOURCE_EXT = 1;
constexpr int TRIGGER_SOURCE_EXT2 = 5;

bool IsExternalSource(int source)
{
    return source == TRIGGER_SOURCE_EXT || source == TRIGGER_SOURCE_EXT2;
}

// The trace number n of a math feed "Trace n"; 0 for any other feed.
int TraceFeedNumber(const wxString& feed)
{
    // The whole rest of the text must be a number: "Trace 3" gives 3, while "Trace 3a" and "Trace
    // 7" give 0. The result counts from 1, so callers subtract 1 to index the trace records.
    long number = 0;
    wxString rest;
    if (feed.StartsWith(wxS("Trace "), &rest) && rest.ToLong(&number) && number >= 1 && number <= 4)
        return static_cast<int>(number);
    return 0;
}
} // namespace

// --- Configuration updates ---

void CUITraceFrame::TraceConfigUpdated(wxCommandEvent&)
{
    {
        // The names and what is rebuilt from the records change under one hold of the lock. The
        // block ends before ResetMathOnUnselectedFeeds, which takes the same lock for itself.
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::TraceConfigUpdated", __LINE__);
        // The records are the truth; the names the trigger and averaging
        // operations address follow them.
        for (int trace = 0; trace < 4; ++trace)
            m_traceSensorNames[trace] = m_pEntitySet->Entities.TraceEntities[trace].SelectedChannel;
        HideUnshownTraces();
        RebuildDescriptionEntries();
        UpdateTraceButtons();
        IsAnyTraceShown();
        AppendGatesRow();
        AppendTimeslotRow();
        InitTimeslotColumnsUI();
        RebuildPulseTable();
    }
    // Comes before the posted table rebuild, so that the math selection list and the math
    // descriptions are made from records that no longer refer to unselected traces.
    ResetMathOnUnselectedFeeds();
    // The second half of the update, OnRebuildTables, is posted and not called, so it runs after
    // this handler has returned. While a task is loading it is left out.
    if (!IsLoadingTask())
        PostToSelf(ID_REBUILD_TABLES);
    // The flag is set before the thread is woken; the other way round the thread could look at the
    // flag too early and miss the request.
    m_flags.RefreshRequest = true;
    WakeDataThread();
    // The list of present sensors is renewed before the dialogs are notified, so that an open
    // trace dialog finds the current names.
    if (m_pTraceConfigDlg)
        RebuildSensorNames();
    NotifyConfigDialogs(DIALOG_NOTICE_TRACES_APPLIED);
}

// Second stage of a configuration update, reached through ID_REBUILD_TABLES. It repeats some steps
// of TraceConfigUpdated on purpose: the math records may have been reset since, and the
// descriptions, buttons and rows have to follow.
void CUITraceFrame::OnRebuildTables(wxCommandEvent&)
{
    UpdateMathSelList();
    RebuildDescriptionEntries();
    UpdateMathSWRFlag();
    UpdateTraceButtons();
    HideUnshownMathTraces();
    AppendGatesRow();
    AppendTimeslotRow();
    {
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::OnRebuildTables", __LINE__);
        InitTimeslotColumnsUI();
    }
    UpdateAutoScaleTooltip();
    m_flags.RefreshRequest = true;
    WakeDataThread();
    NotifyConfigDialogs(DIALOG_NOTICE_TABLES_REBUILT);
}

void CUITraceFrame::OnNotebookPageChanged(wxBookCtrlEvent&)
{
    // The event ends here: passed on, the tabbed main window would hand it
    // to its active child, another trace window, and back again.
    if (!m_pNotebook || !m_pEntitySet)
        return;
    // Pulse cells whose values were held back are filled once their page can be seen, before the
    // rows are rebuilt and the sheets repainted.
    if (ArePulseCellsSeen())
        FillWaitingPulseCells();
    RebuildResultRows();
    for (int id : {ID_TIMESLOT_SHEET, ID_GATES_SHEET, ID_PULSE_SHEET, ID_MARKER_SHEET})
        if (wxSynchronizedSheet* sheet = GetSheet(id))
            sheet->Refresh(false);
}

// Show Level and 1 Trig need at least one selected trace or enabled math trace. Hold Reset needs
// one that is in use and also has max hold set: a trace with max hold that is not selected leaves
// the button disabled.
void CUITraceFrame::UpdateTraceButtons()
{
    bool selected = false;
    bool holding = false;
    for (const CUITraceConfigDlgEntity& entity : m_pEntitySet->Entities.TraceEntities)
    {
        selected = selected || entity.IsSelected;
        holding = holding || (entity.IsSelected && entity.MaxHold);
    }
    for (const CUITraceMathDlgEntity& entity : m_pEntitySet->Entities.MathEntities)
    {
        selected = selected || entity.Enabled;
        holding = holding || (entity.Enabled && entity.MaxHold);
    }
    m_pShowLevelCheckBox->Enable(selected);
    m_pOneTrigBtn->Enable(selected);
    m_pHoldResetBtn->Enable(holding);
}

// Returns nothing despite the name. It sets m_powerTracesShown to 1 when at least one of the power
// traces is both selected and viewed, else to 0; it is a flag and not a count, and math traces do
// not enter into it.
void CUITraceFrame::IsAnyTraceShown()
{
    m_powerTracesShown = 0;
    for (const CUITraceConfigDlgEntity& entity : m_pEntitySet->Entities.TraceEntities)
        if (entity.View && entity.IsSelected)
            m_powerTracesShown = 1;
}

// Puts default values in place of the pulse results of the traces under pulse analysis. The other
// traces keep what they have.
void CUITraceFrame::InvalidatePulseValues()
{
    for (int trace = 0; trace < 4; ++trace)
        if (IsPulseAnalysisOn(*m_pEntitySet->Diagram, m_pEntitySet->Entities.TraceEntities, trace))
            m_pulseParams[trace] = CPulseParamEntity();
}

// Switches off an enabled math trace as soon as one of its feeds names a trace that is not
// selected. With Feed1 "Trace 2" and trace 2 unselected, the whole math trace is reset, even if
// the other feed is still valid.
void CUITraceFrame::ResetMathOnUnselectedFeeds()
{
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::ResetMathOnUnselectedFeeds", __LINE__);
    for (CUITraceMathDlgEntity& math : m_pEntitySet->Entities.MathEntities)
    {
        if (!math.Enabled)
            continue;
        bool lost = false;
        for (const wxString* feed : {&math.Feed1, &math.Feed2})
        {
            // Feeds not of the form "Trace n" give 0 and cannot cause a reset here.
            const int number = TraceFeedNumber(*feed);
            if (number > 0 && !m_pEntitySet->Entities.TraceEntities[number - 1].IsSelected)
                lost = true;
        }
        if (!lost)
            continue;
        // Both feeds go back to none together with the options, so no half-configured operation
        // remains and UpdateTraceButtons no longer counts its max hold.
        math.Feed1 = NoneText;
        math.Feed2 = NoneText;
        math.Enabled = false;
        math.View = false;
        math.MaxHold = false;
        math.Pulse = false;
        math.Gate = false;
        math.TimeSlot = false;
    }
}

// --- Sensors appearing, vanishing, changing names ---

void CUITraceFrame::RebuildSensorNames()
{
    // The count is cleared first, so without a channel manager the list is empty. Entries at or
    // beyond the count may still hold old names; the count alone tells which are valid.
    m_presentSensorCount = 0;
    CLLChannelManager* manager = GetChannelManager();
    if (!manager)
        return;
    // A node is listed when it is connected, has settings and supports the trace measurement. The
    // walk stops at MAX_PRESENT_SENSORS, which keeps the writes inside the name array.
    const int traceFunction = MeasKindToFunctionIndex(MEAS_WINDOW_TRACE);
    for (CChannelNode* node = manager->GetFirstChannelNode(); node && m_presentSensorCount < MAX_PRESENT_SENSORS;
         node = node->GetNextConnectedNode())
    {
        if (node->IsConnected() && node->HasSettings() && node->HasMeasFunction(traceFunction))
            m_presentSensorNames[m_presentSensorCount++] = SettingsChannelName(*node);
    }
}

void CUITraceFrame::OnSensorListChanged(wxCommandEvent&)
{
    // The old count has to be saved before RebuildSensorNames overwrites it.
    const int known = m_presentSensorCount;
    RebuildSensorNames();
    // A sensor that is back takes the traces it left, before the window
    // looks at what it measures.
    TakeBackReturnedSensors();
    // Equal counts are included on purpose: when one sensor goes and another comes, the count
    // stays at 3, say, and yet a trace may have lost its sensor. Only a grown list skips the
    // check.
    if (m_presentSensorCount <= known)
        UnbindVanishedSensors();
    m_pBtnTriggerSettings->Enable(m_presentSensorCount > 0);
    UpdateDescriptionStatuses();
    PostToSelf(ID_TRACE_CONFIG_UPDATED);
    NotifyConfigDialogs(DIALOG_NOTICE_CHANNEL_SETTINGS);
}

void CUITraceFrame::UnbindTrace(int trace)
{
    // The trace is detached from its data first, by one way while measuring and by another when
    // idle. After that its record is cleared.
    if (IsMeasuring())
        StopTraceAcquisition(trace, false);
    else
        BindTraceBuffer(nullptr, nullptr, trace);
    {
        // The data thread reads the records and names under this lock.
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::UnbindTrace", __LINE__);
        // The name and the record are cleared in one hold of the lock, so that a reader holding it
        // cannot find the old name with an empty record or the reverse.
        m_traceSensorNames[trace] = NoneText;
        CUITraceConfigDlgEntity& entity = m_pEntitySet->Entities.TraceEntities[trace];
        entity.Rebind(NoneText);
        entity.IsSelected = false;
        entity.View = false;
        entity.Pulse = false;
        entity.GatedAvg = false;
        entity.GatedPeak = false;
        entity.GatedPeakAvg = false;
        entity.TimeSlot = false;
        entity.MaxHoldReset = false;
    }
    ShareFeedDataByChannel();
    if (m_pDisplay)
        m_pDisplay->ClearTrace(trace);
    // Sent last, with the trace number, so that a dialog reacting to it reads the cleared record.
    NotifyConfigDialogs(DIALOG_NOTICE_TRACE_UNBOUND, trace);
}

void CUITraceFrame::OnChannelNamesChange(wxCommandEvent&)
{
    bool changed = false;
    {
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::OnChannelNamesChange", __LINE__);
        RebuildSensorNames();
        // Marks the traces already renamed in this pass, so that a trace takes one row at most.
        // With the rows A to B and B to A, a trace on A becomes B in the first row; without the
        // mark the second row would turn it back to A.
        bool renamed[4] = {};
        for (int row = 0; row < m_renameCount; ++row)
        {
            // The loop goes on after a match, because several traces may measure the same channel
            // and each has to get the new name.
            for (int trace = 0; trace < 4; ++trace)
            {
                if (renamed[trace] || m_traceSensorNames[trace] != m_renameOld[row])
                    continue;
                m_traceSensorNames[trace] = m_renameNew[row];
                m_pEntitySet->Entities.TraceEntities[trace].SelectedChannel = m_renameNew[row];
                renamed[trace] = true;
                changed = true;
            }
        }
    }
    // The notices go out after the lock is released and only when a trace really changed. The
    // dialogs are then told about each of the four traces, renamed or not.
    if (changed)
        PostToSelf(ID_TRACE_CONFIG_UPDATED);
    for (int trace = 0; trace < 4 && changed; ++trace)
        NotifyConfigDialogs(DIALOG_NOTICE_TRACE_RENAMED, trace);
}

// --- Trigger marks ---

void CUITraceFrame::SetTriggerDelayMarkFromChannel(int trace, const wxString& sensorName)
{
    CChannelNode* node = ConnectedNode(sensorName);
    if (!node || !m_pDisplay)
        return;
    const double delay = node->Settings.Trigger.TriggerDelay.Get();
    // The mark takes the delay together with its negated value: a delay of 0.5 is passed as 0.5
    // and -0.5. OnSensorTriggerLimitsChanged passes the same pair, and the two have to stay alike.
    m_pDisplay->SetTriggerDelayMark(delay, -delay, trace);
}

void CUITraceFrame::SetTriggerLevelMarkFromChannel(int trace, const wxString& sensorName)
{
    CChannelNode* node = ConnectedNode(sensorName);
    if (!node || !m_pDisplay)
        return;
    // The setter takes the complete mark, so the lock and source flags are read from the present
    // mark and handed back unchanged; only the level is new.
    CUITriggerLevelMark& mark = m_pDisplay->GetTriggerLevelMark(trace);
    m_pDisplay->SetTriggerLevelMark(trace, LevelInYUnit(node->Settings.Trigger.TriggerLevel.Get()), mark.m_locked,
                                    mark.m_internalSource);
}

double CUITraceFrame::LevelInYUnit(double watt) const
{
    return ConvertTriggerLevel(watt, DiagramUnitWatt, YUnit());
}

// A sensor's report reaches its channel at once and the trace's marks only
// with the notice queued after it; the channel holds what the marks are to
// show.
double CUITraceFrame::GetTraceTriggerLevel(int trace)
{
    // Without a display or with a trace number outside 0 to 3 the result is 0.0, which a caller
    // cannot tell from a real level of 0. The mark's own level is the answer when the trace has no
    // channel node.
    if (!m_pDisplay || trace < 0 || trace >= 4)
        return 0.0;
    if (CChannelNode* node = SelectedTraceNode(trace))
        return LevelInYUnit(node->GetTriggerLevelAsSet());
    return m_pDisplay->GetTriggerLevelMark(trace).m_level;
}

double CUITraceFrame::GetTraceTriggerDelay(int trace)
{
    if (!m_pDisplay || trace < 0 || trace >= 4)
        return 0.0;
    if (CChannelNode* node = SelectedTraceNode(trace))
        return node->Settings.Trigger.TriggerDelay.Get();
    return m_pDisplay->GetTriggerDelayMark(trace).m_delay;
}

// The delay mark follows the trigger lock alone. The level mark is also locked for an external
// source, even when the trigger itself is not locked. Level and source flag are carried over as
// they are.
void CUITraceFrame::UpdateTriggerMarkFlags(int trace, const wxString& sensorName)
{
    CChannelNode* node = ConnectedNode(sensorName);
    if (!node || !m_pDisplay)
        return;
    const bool locked = node->Settings.Trigger.TriggerLock.Get();
    const bool external = IsExternalSource(node->Settings.Trigger.TriggerSource.Get());
    m_pDisplay->SetTriggerDelayMarkLocked(trace, locked);
    CUITriggerLevelMark& mark = m_pDisplay->GetTriggerLevelMark(trace);
    m_pDisplay->SetTriggerLevelMark(trace, mark.m_level, locked || external, mark.m_internalSource);
}

// Sets just the flag for an internal source; the level and the lock are taken from the present
// mark.
void CUITraceFrame::UpdateTriggerSourceFlag(int trace, const wxString& sensorName)
{
    CChannelNode* node = ConnectedNode(sensorName);
    if (!node || !m_pDisplay)
        return;
    CUITriggerLevelMark& mark = m_pDisplay->GetTriggerLevelMark(trace);
    m_pDisplay->SetTriggerLevelMark(trace, mark.m_level, mark.m_locked,
                                    !IsExternalSource(node->Settings.Trigger.TriggerSource.Get()));
}

// Each of the three calls changes its own part of the level mark and copies the rest from the
// current one, so none undoes another. The position of the delay mark is not covered; callers that
// need it also use SetTriggerDelayMarkFromChannel.
void CUITraceFrame::UpdateTraceFromChannel(int trace, const wxString& sensorName)
{
    SetTriggerLevelMarkFromChannel(trace, sensorName);
    UpdateTriggerMarkFlags(trace, sensorName);
    UpdateTriggerSourceFlag(trace, sensorName);
}

// Renews the delay marks only. The level marks with their lock and source flags are the task of
// UpdateFromSensors.
void CUITraceFrame::UpdateTriggerMarks()
{
    for (int trace = 0; trace < 4; ++trace)
        if (IsTraceSelected(trace))
            SetTriggerDelayMarkFromChannel(trace, m_traceSensorNames[trace]);
}

void CUITraceFrame::UpdateFromSensors()
{
    for (int trace = 0; trace < 4; ++trace)
        if (IsTraceSelected(trace))
            UpdateTraceFromChannel(trace, m_traceSensorNames[trace]);
}

// Renews the marks of the selected traces that use the reported channel. If one of them has an
// external source while a master is set in the global configuration, the window also changes to
// normal trigger mode, once and after the loop.
void CUITraceFrame::OnSensorTriggerChanged(wxCommandEvent& event)
{
    const wxString channel = event.GetString();
    CUIMainFrame* main = MainFrame();
    const bool masterSet = main && !IsFreeFeed(main->GetGlobalConfig()->GetText());
    bool external = false;
    for (int trace = 0; trace < 4; ++trace)
    {
        if (!IsTraceSelected(trace) || m_traceSensorNames[trace] != channel)
            continue;
        CChannelNode* node = ConnectedNode(channel);
        if (node && masterSet && IsExternalSource(node->Settings.Trigger.TriggerSource.Get()))
            external = true;
        SetTriggerDelayMarkFromChannel(trace, channel);
        UpdateTraceFromChannel(trace, channel);
    }
    if (external && m_triggerMode != CMeasurementStartConfig::TRACE_TRIGGER_NORMAL)
    {
        // Setting the selection in code sends no event in wxWidgets, so the handler is called
        // directly with an event made up for it; otherwise the box would show Normal while the old
        // mode stayed in force.
        m_pTriggerComboBox->SetSelection(CMeasurementStartConfig::TRACE_TRIGGER_NORMAL);
        wxCommandEvent selected(wxEVT_COMBOBOX, ID_TRIGGER_COMBO);
        selected.SetInt(CMeasurementStartConfig::TRACE_TRIGGER_NORMAL);
        OnTriggerModeSelected(selected);
    }
    RefreshDisplay();
}

// Brings the channel's trigger delay into the new limits. With limits of -1 and 1, a delay of 2
// becomes 1; it is stored in the channel, shown by the mark and sent to the sensor. A delay
// already within the limits changes nothing.
void CUITraceFrame::OnSensorTriggerLimitsChanged(wxCommandEvent& event)
{
    const wxString channel = event.GetString();
    CChannelNode* node = ConnectedNode(channel);
    if (!node)
        return;
    const CSensorParamEntry range = node->ParamTable.GetEntry(9, 8);
    const double delay = node->Settings.Trigger.TriggerDelay.Get();
    double limited = delay;
    // Without support for the parameter the limits are not used, and the delay stays as it is.
    if (range.m_supported)
        limited = std::min(std::max(delay, range.m_minimum), range.m_maximum);
    // An exact comparison is enough here: a delay inside the limits comes out as the same value,
    // not as the result of a calculation.
    if (limited == delay)
        return;
    // Stored before the trace loop, so the channel keeps the limited delay even if no selected
    // trace uses it.
    node->Settings.Trigger.TriggerDelay.Set(limited);
    for (int trace = 0; trace < 4; ++trace)
    {
        if (!IsTraceSelected(trace) || m_traceSensorNames[trace] != channel)
            continue;
        // The running measurement is aborted before the new delay is sent. The break below ends
        // the loop at the first matching trace, so the sensor gets one abort and one setting,
        // however many traces share it.
        if (CLLChannelManager* manager = GetChannelManager())
            manager->AbortMeasurement(ChannelText(channel).c_str());
        if (m_pDisplay)
            m_pDisplay->SetTriggerDelayMark(limited, -limited, trace);
        SendTriggerDelayToSensor(trace);
        break;
    }
}

// Gathers the conditions for publishing a mark: a valid trace number, a display, a connected
// channel and a main window. The two callers rely on it and use the display and the main window
// without tests of their own.
CChannelNode* CUITraceFrame::TriggerMarkNode(int trace)
{
    if (trace < 0 || trace >= 4 || !m_pDisplay)
        return nullptr;
    CChannelNode* node = ConnectedNode(m_traceSensorNames[trace]);
    return node && MainFrame() ? node : nullptr;
}

// Carries a mark to the channel, the reverse of SetTriggerDelayMarkFromChannel. The channel is set
// before the main window is notified, so that whoever reacts reads the new delay. The notification
// is the same one as for a changed level.
void CUITraceFrame::PublishTriggerDelay(int trace)
{
    CChannelNode* node = TriggerMarkNode(trace);
    if (!node)
        return;
    node->Settings.Trigger.TriggerDelay.Set(m_pDisplay->GetTriggerDelayMark(trace).m_delay);
    MainFrame()->NotifyOnTriggerLevelChange(m_traceSensorNames[trace]);
}

void CUITraceFrame::PublishTriggerLevel(int trace)
{
    CChannelNode* node = TriggerMarkNode(trace);
    if (!node)
        return;
    // The mark's level is in the unit of the power axis and must be converted, as the channel
    // stores watt.
    node->Settings.Trigger.TriggerLevel.Set(LevelInWatt(m_pDisplay->GetTriggerLevelMark(trace).m_level));
    MainFrame()->NotifyOnTriggerLevelChange(m_traceSensorNames[trace]);
}

// --- Gates and time slots ---

void CUITraceFrame::ApplyGlobalGates()
{
    CUIMainFrame* main = MainFrame();
    if (!main || !m_pDisplay)
        return;
    const CGlobalConfig& global = *main->GetGlobalConfig();
    for (int gate = 0; gate < CGlobalConfig::GATE_COUNT; ++gate)
    {
        // The lock is no part of the span and is handed over separately; PublishGateOverlays
        // leaves it alone, so a window cannot change it by moving a gate.
        const CGateParams& params = global.m_gateParams[gate];
        STraceGateSpan span;
        span.start = params.GateStart;
        span.length = params.GateLength;
        span.fenceStart = params.FenceStart;
        span.fenceLength = params.FenceLength;
        span.fenceOn = params.FenceActive;
        m_pDisplay->SetGate(gate, span, params.Locked);
    }
}

void CUITraceFrame::PublishGateOverlays()
{
    CUIMainFrame* main = MainFrame();
    if (!main || !m_pDisplay)
        return;
    CGlobalConfig& global = *main->GetGlobalConfig();
    for (int gate = 0; gate < CGlobalConfig::GATE_COUNT; ++gate)
    {
        const STraceGateSpan span = m_pDisplay->GetGateOverlay(gate).ToSpan();
        CGateParams& params = global.m_gateParams[gate];
        params.GateStart = span.start;
        params.GateLength = span.length;
        params.FenceStart = span.fenceStart;
        params.FenceLength = span.fenceLength;
        params.FenceActive = span.fenceOn;
    }
    // One notification follows after the last gate is stored, so that its receivers do not meet a
    // half-updated set.
    main->NotifyOnGatesChange();
}

void CUITraceFrame::OnGlobalGatesChanged(wxCommandEvent&)
{
    ApplyGlobalGates();
    // The flags for gates that are too short are renewed only in the active measurement window,
    // and after the new gates have been applied, since they depend on them.
    if (IsActiveMeasurementWindow() && m_pDisplay)
        m_pDisplay->UpdateGateTooShortFlags();
    RefreshDisplay();
}

void CUITraceFrame::ApplyGlobalTimeSlots()
{
    CUIMainFrame* main = MainFrame();
    if (!main || !m_pDisplay)
        return;
    const CTimeslotParams& params = main->GetGlobalConfig()->m_timeslotParams;
    STraceTimeSlotSpan span;
    // The start of the first slot is not taken from the global settings: it is read from the
    // display's own overlay and handed back, so a change of the global slots leaves this window's
    // start where it is.
    span.firstSlotStart = m_pDisplay->GetTimeSlotOverlay().m_start;
    span.width = params.NominalWidth;
    span.excludeStart = params.ExcludeFromStart;
    span.excludeEnd = params.ExcludeFromEnd;
    span.fenceStart = params.FenceStart;
    span.fenceLength = params.FenceLength;
    span.fenceOn = params.FenceActive;
    m_pDisplay->SetTimeSlots(span, params.NumOfTimeslots, params.Locked);
}

// Stores width, exclusions and fence of the display's slots globally. The start, the number of
// slots and the lock are not written: the start belongs to the window, and the other two come from
// the global settings.
void CUITraceFrame::PublishTimeSlotSettings()
{
    CUIMainFrame* main = MainFrame();
    if (!main || !m_pDisplay)
        return;
    const STraceTimeSlotSpan span = m_pDisplay->GetTimeSlotOverlay().ToSpan();
    CTimeslotParams& params = main->GetGlobalConfig()->m_timeslotParams;
    params.NominalWidth = span.width;
    params.ExcludeFromStart = span.excludeStart;
    params.ExcludeFromEnd = span.excludeEnd;
    params.FenceStart = span.fenceStart;
    params.FenceLength = span.fenceLength;
    params.FenceActive = span.fenceOn;
    main->NotifyOnTimeslotChange();
}

void CUITraceFrame::OnGlobalTimeslotsChanged(wxCommandEvent&)
{
    ApplyGlobalTimeSlots();
    CheckDisplayTimeslots();
    {
        // The table's columns are built after the new slots have been applied and checked, and
        // under the lock, as in OnRebuildTables.
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::OnGlobalTimeslotsChanged", __LINE__);
        InitTimeslotColumnsUI();
    }
    RefreshDisplay();
}

// --- Other notifications ---

void CUITraceFrame::OnSensorSettingsChanged(wxCommandEvent&)
{
    UpdateDescriptionInfoLines();
}

void CUITraceFrame::OnSensorStateChanged(wxCommandEvent&)
{
    UpdateDescriptionStatuses();
}

void CUITraceFrame::OnSensorErrorNotice(wxCommandEvent& event)
{
    // The notice is offered for each feed together with its current node. The stale channels and
    // statuses are renewed afterwards, from the outcome of all feeds.
    for (int t = 0; t < TraceFeedCount; ++t)
        m_stale.OnErrorNotice(event, t, SelectedTraceNode(t));
    UpdateStaleChannels();
    UpdateDescriptionStatuses();
    // The error is marked in the description bar only while the window is not minimized and the
    // bar has an entry to mark.
    if (!m_iconized && m_pDescriptionBar && m_pDescriptionBar->GetChannelEntryCount() > 0)
        MarkSensorError(event.GetInt());
}

void CUITraceFrame::OnPulseResults(wxCommandEvent& event)
{
    // Other trace windows ignore the results; only the active measurement window takes them over.
    if (IsActiveMeasurementWindow())
        UpdatePulseResults(event.GetString());
}

void CUITraceFrame::OnCollapsePanels(wxCommandEvent&)
{
    // Hides the control panel and the results. FitControlPanelWidth returns early for a hidden
    // panel, so a later resize does not move the sash to make room for it again.
    m_pVerticalSplitter->SetPanelShown(false);
    m_pHorizontalSplitter->SetPanelShown(false);
}

void CUITraceFrame::OnMarkerChanged(CUITraceMarker* marker)
{
    SetTaskModified(true);
    ForwardMovedMarker(marker);
}

void CUITraceFrame::RebuildLabelsAndRefresh(wxCommandEvent&)
{
    RebuildMarkerTable();
    RefreshDisplay();
}

// --- Configuration windows (the dialogs come with their own code) ---

void CUITraceFrame::OnTraceConfig(wxCommandEvent&)
{
    OpenTraceConfigDialog();
}

void CUITraceFrame::OnMathConfig(wxCommandEvent&)
{
    OpenMathDialog();
}

void CUITraceFrame::OnDiagramConfig(wxCommandEvent&)
{
    OpenDiagramDialog();
}

// --- Window events ---

void CUITraceFrame::OnClose(wxCloseEvent& event)
{
    // A close event that belongs to the marker panel is dealt with there and must not close the
    // whole trace window.
    if (CloseMarkerPanel(event.GetEventObject()))
        return;
    CUIMainFrame* main = MainFrame();
    if (!main)
    {
        // Without a main window nobody else cleans up, so the frame shuts itself down before it is
        // destroyed.
        ShutDown();
        Destroy();
        return;
    }
    // The main window stores the set-up, stops the channels and destroys
    // the window; the close event goes no further.
    wxCommandEvent close(wxEVT_BUTTON, NOTIFY_FRAME_CLOSE_WINDOW);
    close.SetEventObject(this);
    // ProcessEvent runs the main window's handler before it returns. As the frame may be on its
    // way out by then, no code that uses its members should follow this call.
    main->GetEventHandler()->ProcessEvent(close);
}

void CUITraceFrame::OnMove(wxMoveEvent& event)
{
    event.Skip();
    // Only the position of the normal state is remembered, so the place to return to is not
    // overwritten while the window is minimized or maximized. OnSize treats the size the same way.
    if (!IsIconized() && !IsMaximized())
        m_framePos = GetPosition();
    // A pressed left button is taken as the sign that the user is dragging the window. Moves made
    // by the program leave the task unmodified.
    if (wxGetMouseState().LeftIsDown())
        SetTaskModified(true);
}

bool CUITraceFrame::Layout()
{
    // The base class lays out only when the window's own layout reports that it did nothing.
    return LayOutMeasWindowSizer(*this) || wxAuiMDIChildFrame::Layout();
}

void CUITraceFrame::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (!IsIconized() && !IsMaximized())
        m_frameSize = GetSize();
    // The panes first take the new size; then the control panel's share.
    Layout();
    FitControlPanelWidth();
    if (wxGetMouseState().LeftIsDown())
        SetTaskModified(true);
}

void CUITraceFrame::OnIconize(wxIconizeEvent& event)
{
    event.Skip();
    m_iconized = event.IsIconized();
    // A window restored during a measurement sends itself an activation event, which reaches
    // OnActivate and so the main window. It is queued, so it is handled after the restoring has
    // finished.
    if (!m_iconized && IsMeasuring())
    {
        wxActivateEvent activate(wxEVT_ACTIVATE, true, GetId());
        activate.SetEventObject(this);
        GetEventHandler()->AddPendingEvent(activate);
    }
}

void CUITraceFrame::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    CUIMainFrame* main = MainFrame();
    // The button may be released over another window than the one where the drag began, so the
    // drags are ended in the active child and not in this frame. The cast gives null for a child
    // that is not a trace window, and then nothing happens.
    auto* active = main ? dynamic_cast<CUITraceFrame*>(main->GetActiveChild()) : nullptr;
    if (active && active->m_pDisplay)
        active->m_pDisplay->EndDrags();
}

void CUITraceFrame::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    CUIMainFrame* main = MainFrame();
    // While the window is closing, the main window is no longer told about activations.
    if (!main || m_closing)
        return;
    wxCommandEvent activated(wxEVT_BUTTON, NOTIFY_FRAME_WINDOW_ACTIVATED);
    // Both directions are reported: 1 when the window becomes active, 0 when it loses activation.
    // Queuing the event lets the toolkit finish the change first.
    activated.SetInt(event.GetActive() ? 1 : 0);
    activated.SetEventObject(this);
    main->GetEventHandler()->AddPendingEvent(activated);
}
