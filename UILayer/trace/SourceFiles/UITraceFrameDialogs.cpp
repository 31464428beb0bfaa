// The trace window's side of its four configuration dialogs: opening them,
// letting them go, passing notices on, and the channel change and averaging
// the trace dialog hands over.
#include "UITraceFrame.h"

#include "CSRepository.h"
#include "ChannelNode.h"
#include "ColourScheme.h"
#include "ConfigEntities.h"
#include "LLChannelManager.h"
#include "MeasWindowEvents.h"
#include "TraceConfigDlgRules.h"
#include "TraceDataVisManager.h"
#include "TraceDisplayOverlays.h"
#include "TracePulseFeeds.h"
#include "UIMainFrame.h"
#include "UIMarkerPanel.h"
#include "UIMathDlg.h"
#include "UITraceConfigDlg.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDiagramDlg.h"
#include "UITraceDisplay.h"

#include <wx/button.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int NormalTraceMode = 1;

// Turns a sensor's floating-point limit into a count by dropping the fraction, so 16.9 gives 16.
// NaN, infinity, values below 1 and values above 1e9 give the fallback, which also keeps the cast
// within the range of a 32-bit int.
int TruncatedCount(double value, int fallback)
{
    if (!std::isfinite(value) || value < 1.0 || value > 1e9)
        return fallback;
    return static_cast<int>(value);
}
} // namespace

// --- Opening ---

void CUITraceFrame::OpenTraceConfigDialog()
{
    // A non-null pointer means the dialog is already open, so there is one at most, and none is
    // opened once the window is closing.
    if (m_pTraceConfigDlg || m_closing)
        return;
    RebuildSensorNames();
    auto* dialog = new CUITraceConfigDlg(this, 1, wxS("Trace Configuration"));
    m_pTraceConfigDlg = dialog;
    dialog->SetWindowName(m_pEntitySet->Diagram->WindowName);
    dialog->Show();
    // The button stays disabled until ConfigDialogClosed clears the pointer and enables it again.
    m_pTraceConfigBtn->Disable();
}

void CUITraceFrame::OpenMathDialog()
{
    if (m_pMathDlg || m_closing)
        return;
    auto* dialog = new CUIMathDlg(this);
    m_pMathDlg = dialog;
    dialog->SetWindowName(m_pEntitySet->Diagram->WindowName);
    dialog->Show();
    m_pMathBtn->Disable();
}

// --- Letting go ---

void CUITraceFrame::ConfigDialogClosed(wxWindow* dialog)
{
    // Once the window is closing, the slots are left alone here; DetachConfigDialogs empties them
    // itself.
    if (m_closing || !dialog)
        return;
    struct SSlot
    {
        // A reference to the frame's own member, so that clearing it through the slot clears the
        // member and not a copy.
        wxWindow*& Dialog;
        wxButton* Button;
    };
    const SSlot slots[] = {{m_pTraceConfigDlg, m_pTraceConfigBtn},
                           {m_pMathDlg, m_pMathBtn},
                           {m_pDiagramDlg, m_pTraceDiagramBtn},
                           {m_pMarkerPanel, m_pMarkerBtn}};
    for (const SSlot& slot : slots)
    {
        if (slot.Dialog != dialog)
            continue;
        // Only forgets the dialog and does not destroy it. With the pointer null, the matching
        // open method can create a new one.
        slot.Dialog = nullptr;
        if (slot.Button)
            slot.Button->Enable();
    }
}

// Deletes whichever of the four windows are open. The buttons are not enabled again, unlike in
// ConfigDialogClosed.
void CUITraceFrame::DetachConfigDialogs()
{
    for (wxWindow** slot : {&m_pTraceConfigDlg, &m_pMathDlg, &m_pDiagramDlg, &m_pMarkerPanel})
    {
        // The member is emptied before the delete, so a call back into the frame while the dialog
        // goes down no longer finds it there.
        wxWindow* dialog = *slot;
        *slot = nullptr;
        if (!dialog)
            continue;
        // Gone at once rather than when the toolkit is next idle (as Destroy
        // would have it), and cut loose first, so it never reaches into a
        // window that is being taken down.
        if (auto* link = dynamic_cast<ITraceWindowDialog*>(dialog))
            link->DetachWindow();
        delete dialog;
    }
}

// Hands one notice to the dialogs it concerns. The casts yield null for a dialog that is not open,
// so its branch is skipped. The trace argument matters only for the unbound, taken-back and
// renamed notices.
void CUITraceFrame::NotifyConfigDialogs(EDialogNotice notice, int trace)
{
    auto* traceDialog = dynamic_cast<CUITraceConfigDlg*>(m_pTraceConfigDlg);
    auto* mathDialog = dynamic_cast<CUIMathDlg*>(m_pMathDlg);
    auto* diagramDialog = dynamic_cast<CUITraceDiagramDlg*>(m_pDiagramDlg);
    auto* markerPanel = dynamic_cast<CUIMarkerPanel*>(m_pMarkerPanel);
    // Handled ahead of the switch because two notices share it, while their cases below serve
    // other dialogs.
    if (markerPanel && (notice == DIALOG_NOTICE_TRACES_APPLIED || notice == DIALOG_NOTICE_TABLES_REBUILT))
    {
        bool active[8];
        ActiveMarkerChannels(active);
        markerPanel->SetActiveTraces(active);
    }
    switch (notice)
    {
    case DIALOG_NOTICE_TRACES_APPLIED:
        if (traceDialog)
            traceDialog->UpdateAllControls();
        break;
    case DIALOG_NOTICE_TABLES_REBUILT:
        if (mathDialog)
        {
            mathDialog->FillFeedChoices();
            mathDialog->UpdateAllControls();
        }
        break;
    case DIALOG_NOTICE_TIME_AXIS:
        if (diagramDialog)
            diagramDialog->UpdateAxisValues();
        break;
    case DIALOG_NOTICE_POWER_AXIS:
        if (diagramDialog)
            diagramDialog->UpdateYAxisFromFrame();
        break;
    case DIALOG_NOTICE_TRACE_POINTS:
        if (diagramDialog)
            diagramDialog->UpdateHorResolution();
        break;
    case DIALOG_NOTICE_TRIGGER_MODE:
        if (traceDialog)
        {
            traceDialog->UpdateAveragingControls();
            traceDialog->UpdateAveragingCountControls();
        }
        break;
    case DIALOG_NOTICE_TRACE_UNBOUND:
        // An unbound trace concerns both dialogs: the trace dialog resets it, and the math dialog
        // must drop it from feeds that refer to it.
        if (traceDialog)
            traceDialog->ResetTrace(trace);
        if (mathDialog)
            mathDialog->DetachTraceFromFeeds(trace);
        break;
    case DIALOG_NOTICE_TRACE_TAKEN_BACK:
        if (traceDialog)
            traceDialog->TakeTraceBack(trace);
        break;
    case DIALOG_NOTICE_TRACE_RENAMED:
        // The range test guards the index into m_traceSensorNames.
        if (traceDialog && trace >= 0 && trace < 4)
        {
            traceDialog->RenameTraceChannel(trace, m_traceSensorNames[trace]);
            traceDialog->UpdateAllControls();
        }
        break;
    case DIALOG_NOTICE_CHANNEL_SETTINGS:
        if (traceDialog)
        {
            // The event is posted, not handled on the spot. AddPendingEvent stores a clone, so the
            // local object may go out of scope.
            wxCommandEvent event(wxEVT_BUTTON, NOTIFY_WINDOW_CHANNEL_SETTINGS);
            traceDialog->GetEventHandler()->AddPendingEvent(event);
        }
        break;
    case DIALOG_NOTICE_DIAGRAM_APPLIED:
    {
        const wxString& name = m_pEntitySet->Diagram->WindowName;
        if (traceDialog)
            traceDialog->SetWindowName(name);
        if (mathDialog)
            mathDialog->SetWindowName(name);
        if (markerPanel)
        {
            // Besides the name, the panel takes the unit of the Y axis, which may have changed
            // with the diagram.
            markerPanel->SetWindowName(name);
            markerPanel->SetPowerUnit(m_pEntitySet->Diagram->YAxis.GetUnit());
        }
        break;
    }
    }
}

// --- What the trace dialog asks of the window ---

CUITraceFrame::STraceSensorCaps CUITraceFrame::GetTraceSensorCaps(const wxString& channel)
{
    // A free feed or a channel without a connected node gets this default-constructed record back
    // unchanged.
    STraceSensorCaps caps;
    if (IsFreeFeed(channel))
        return caps;
    CChannelNode* node = ConnectedNode(channel);
    if (!node)
        return caps;
    caps.Connected = true;
    caps.MultiResult = IsMultiResultTraceSensor(*node);
    caps.Pulse = node->ParamTable.IsSupportedG16P1();
    // The sensor's averaging range: minimum, maximum and default count.
    if (node->ParamTable.IsSupported(3, 1))
    {
        const CSensorParamEntry entry = node->ParamTable.GetEntry(3, 1);
        // The limits are settled in order, each relying on the one before: the maximum is never
        // below the minimum, and the default is clamped between them. With a range of 4 to 1024
        // and an unusable default, the fallback 2 is raised to 4; a default of 5000 would be cut
        // to 1024.
        caps.MinCount = TruncatedCount(entry.m_minimum, caps.MinCount);
        caps.MaxCount = std::max(caps.MinCount, TruncatedCount(entry.m_maximum, caps.MaxCount));
        caps.DefaultCount =
            std::min(caps.MaxCount, std::max(caps.MinCount, TruncatedCount(entry.m_default, 2)));
    }
    return caps;
}

// Stores averaging settings in the records only; nothing is sent to the sensor here. The lock is
// the one under which the data thread reads the records.
void CUITraceFrame::ApplyTraceAveraging(const wxString& channel, bool on, int count, int countUser)
{
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::ApplyTraceAveraging", __LINE__);
    for (CUITraceConfigDlgEntity& entity : m_pEntitySet->Entities.TraceEntities)
    {
        // Several traces may show the same channel, so the loop carries on after a match and keeps
        // all of them in step.
        if (entity.SelectedChannel != channel)
            continue;
        entity.AveragingEnabled = on;
        entity.AveragingCount = count;
        entity.AveragingCountUser = countUser;
    }
}

bool CUITraceFrame::IsChannelAcquiring(const wxString& channel) const
{
    // The started list holds narrow strings, so the name is converted once before the comparison.
    const std::string name = ChannelText(channel);
    return std::any_of(m_startedChannels.begin(), m_startedChannels.end(),
                       [&](const SStartedChannel& started) { return started.Name == name; });
}

void CUITraceFrame::EnableMainWindow(bool enable)
{
    if (CUIMainFrame* main = MainFrame())
        main->Enable(enable);
}

bool CUITraceFrame::IsMainMeasuring()
{
    return IsMeasuring();
}

void CUITraceFrame::StopMainMeasurement()
{
    if (CUIMainFrame* main = MainFrame())
    {
        // StopActiveWindow takes a command event, so a bare menu event is supplied for a call that
        // comes from no menu.
        wxCommandEvent stop(wxEVT_MENU);
        main->StopActiveWindow(stop);
    }
}

void CUITraceFrame::StartMainMeasurement()
{
    if (CUIMainFrame* main = MainFrame())
    {
        wxCommandEvent start(wxEVT_MENU);
        main->StartActiveWindow(start);
    }
}

void CUITraceFrame::ApplyChannelChange(const wxString (&names)[4],
                                       const CUITraceConfigDlgEntity* const (&working)[4])
{
    // The former names are copied before SetTraceSensorName runs below, because the plan is worked
    // out from both old and new.
    wxString old[4];
    for (int t = 0; t < 4; ++t)
        old[t] = m_pEntitySet->Entities.TraceEntities[t].SelectedChannel;
    const bool measuring = IsMeasuring();
    const SChannelChangePlan plan = PlanChannelChange(old, names, measuring);

    // The marks of the channels that stay travel with them.
    struct SMarks
    {
        double Delay = 0.0;
        double Position = 0.0;
        bool DelayLocked = false;
        double Level = 0.0;
        bool LevelLocked = false;
        bool InternalSource = true;
    } saved[4];
    // All four sets are copied before any is written back. If traces 0 and 1 swap channels,
    // writing trace 0 first would otherwise destroy the marks that trace 1 still needs.
    if (m_pDisplay)
    {
        for (int k = 0; k < 4; ++k)
        {
            const CUITriggerMark& delay = m_pDisplay->GetTriggerDelayMark(k);
            const CUITriggerLevelMark& level = m_pDisplay->GetTriggerLevelMark(k);
            saved[k] = {delay.m_delay, delay.m_position, delay.m_locked,
                        level.m_level, level.m_locked,   level.m_internalSource};
        }
    }
    // Acquisitions to be ended stop before the traces get their new names.
    StopTraceAcquisitions(plan.Stop, true);
    for (int i = 0; i < 4 && m_pDisplay; ++i)
    {
        const int from = plan.MarksFrom[i];
        // A negative source means that no marks are carried to this trace.
        if (from < 0)
            continue;
        m_pDisplay->SetTriggerDelayMark(saved[from].Delay, saved[from].Position, i);
        m_pDisplay->SetTriggerDelayMarkLocked(i, saved[from].DelayLocked);
        m_pDisplay->SetTriggerLevelMark(i, saved[from].Level, saved[from].LevelLocked,
                                        saved[from].InternalSource);
    }

    for (int i = 0; i < 4; ++i)
    {
        // The name is set even when the feed is free, so that the old binding is dropped; the
        // remaining steps need a channel.
        SetTraceSensorName(i, names[i]);
        if (IsFreeFeed(names[i]))
            continue;
        // Runs after the carried marks were restored, so what is taken from the channel is applied
        // on top of them.
        if (ConnectedNode(names[i]))
        {
            SetTriggerDelayMarkFromChannel(i, names[i]);
            UpdateTriggerMarkFlags(i, names[i]);
            SetTriggerLevelMarkFromChannel(i, names[i]);
        }
        if (plan.ShownBefore[i])
        {
            // When m_triggerMode is 1, the sensor gets the switch and count from the dialog's
            // working copy. In other modes it gets the switch from the window's record and a fixed
            // count of 2.
            if (m_triggerMode == NormalTraceMode)
                SendTraceAveragingToSensor(working[i]->AveragingEnabled, working[i]->AveragingCount,
                                           names[i]);
            else
                SendTraceAveragingToSensor(m_pEntitySet->Entities.TraceEntities[i].AveragingEnabled, 2,
                                           names[i]);
        }
    }
    // Starting takes only a trace index, so it waits until the names and marks of all four traces
    // are in place.
    for (int i : plan.Start)
        StartTraceAcquisition(i);

    // The search covers only the names before i, so each channel is shared once, at its first
    // trace. With A, B, A and a free feed, it runs for traces 0 and 1 only.
    for (int i = 0; i < 4; ++i)
        if (!IsFreeFeed(names[i]) && std::find(names, names + i, names[i]) == names + i)
            ShareFeedDataOfChannel(names[i]);
}

// --- Write-back of the records ---

void TraceEntitySet::AssignTraceEntities(const CUITraceConfigDlgEntity (&traces)[TraceFeedCount])
{
    // Keeps the records as they were, since SwitchPulseMeasurements compares the old state with
    // the new one.
    CUITraceConfigDlgEntity previous[TraceFeedCount];
    const CColourScheme* scheme = CColourScheme::GetScheme();
    {
        // The data thread reads the records under this lock.
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, Window->GetConfigLock(), "TraceEntitySet::AssignTraceEntities",
                     __LINE__);
        for (int i = 0; i < TraceFeedCount; ++i)
        {
            CUITraceConfigDlgEntity& record = Entities.TraceEntities[i];
            const CUITraceConfigDlgEntity& copy = traces[i];
            previous[i] = record;
            record.AveragingEnabled = copy.AveragingEnabled;
            record.AveragingCount = copy.AveragingCount;
            record.AveragingCountUser = copy.AveragingCountUser;
            record.Rebind(copy.SelectedChannel);
            record.MaxHold = copy.MaxHold;
            record.GatedAvg = copy.GatedAvg;
            record.GatedPeak = copy.GatedPeak;
            record.GatedPeakAvg = copy.GatedPeakAvg;
            record.Pulse = copy.Pulse;
            record.TimeSlot = copy.TimeSlot;
            record.View = copy.View;
            record.SetMeasurand(copy.Measurand);
            record.IsSelected = copy.IsSelected;
            // The colour is not taken from the dialog's copy; it follows from the trace's position
            // in the scheme.
            record.Colour = scheme->GetColour(ZORCOL_TRC1 + i);
        }
    }
    // Done after the lock's scope has ended, with the names read back from the updated records.
    for (int i = 0; i < TraceFeedCount; ++i)
        Window->SetTraceSensorName(i, Entities.TraceEntities[i].SelectedChannel);
    // Has to follow the write-back, because it reads the new state from the records themselves.
    SwitchPulseMeasurements(previous);
    // QueueEvent takes ownership of the event and returns at once, so the handler runs later from
    // the event loop.
    Window->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, ID_TRACE_CONFIG_UPDATED));
}

// Works out for each trace whether its sensor asks for pulses now and whether it did before, lets
// PlanPulseSwitches turn that into a list of changes, and carries them out in order.
void TraceEntitySet::SwitchPulseMeasurements(const CUITraceConfigDlgEntity (&previous)[TraceFeedCount])
{
    wxString channels[TraceFeedCount];
    bool selected[TraceFeedCount];
    bool asks[TraceFeedCount];
    bool asked[TraceFeedCount];
    for (int i = 0; i < TraceFeedCount; ++i)
    {
        channels[i] = Entities.TraceEntities[i].SelectedChannel;
        selected[i] = Entities.TraceEntities[i].IsSelected;
        asks[i] = SensorAsksForPulses(Entities.TraceEntities, i);
        asked[i] = SensorAsksForPulses(previous, i);
    }
    const std::vector<SPulseSwitch> switches =
        PlanPulseSwitches(channels, selected, asks, asked, Diagram->IsPulseMeasurementOn());
    CLLChannelManager* manager = Window->GetChannelManager();
    for (const SPulseSwitch& change : switches)
    {
        // The manager takes narrow names, so a non-ASCII character becomes an underscore: an S, an
        // accented letter and a 1 give "S_1".
        std::string name;
        for (wxUniChar c : change.Channel)
            name += c.IsAscii() ? static_cast<char>(c.GetValue()) : '_';
        if (manager)
        {
            // Switching on and switching off go through different manager calls. Without a manager
            // both are skipped, yet the window's pulse analysis state is still updated below.
            if (change.On)
                manager->ApplyPulseMeasurement(name.c_str(), true);
            else
                manager->SetPulseMeasurementState(name.c_str(), false);
        }
        Window->SetPulseAnalysis(change.On);
    }
}

void TraceEntitySet::AssignMathEntities(const CUITraceMathDlgEntity (&maths)[TraceFeedCount])
{
    const CColourScheme* scheme = CColourScheme::GetScheme();
    {
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, Window->GetConfigLock(), "TraceEntitySet::AssignMathEntities",
                     __LINE__);
        for (int j = 0; j < TraceFeedCount; ++j)
        {
            CUITraceMathDlgEntity& record = Entities.MathEntities[j];
            const CUITraceMathDlgEntity& copy = maths[j];
            record.View = copy.View;
            record.Feed1 = copy.Feed1;
            record.Feed2 = copy.Feed2;
            record.Operation = copy.Operation;
            record.Enabled = copy.Enabled;
            record.MaxHold = copy.MaxHold;
            record.Pulse = copy.Pulse;
            record.Gate = copy.Gate;
            record.TimeSlot = copy.TimeSlot;
            record.OperationCode = copy.OperationCode;
            // As with the traces, the colour comes from the position, here counted from
            // ZORCOL_TRC5.
            record.Colour = scheme->GetColour(ZORCOL_TRC5 + j);
        }
    }
    // Queued once the lock is released, so the table rebuild runs later and not inside this call.
    Window->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, CUITraceFrame::ID_REBUILD_TABLES));
}

// --- Diagram dialog and marker panel ---

void CUITraceFrame::OpenDiagramDialog()
{
    if (m_pDiagramDlg || m_closing)
        return;
    // The toolkit's tiny-caption bit has no meaning on this platform.
    m_pDiagramDlg = new CUITraceDiagramDlg(this, 1, wxS("Diagram Configuration"));
    m_pDiagramDlg->Show();
    m_pTraceDiagramBtn->Disable();
}

void CUITraceFrame::OnMarkerConfig(wxCommandEvent&)
{
    if (m_pMarkerPanel || m_closing)
        return;
    auto* panel = new CUIMarkerPanel(m_pMarkerList.get(), this, wxID_ANY, wxS("UIMarkerPanel"));
    m_pMarkerPanel = panel;
    // Four zeros mean there is no saved rectangle, and the panel keeps its own size.
    // CloseMarkerPanel fills the rectangle in when the panel is closed.
    if (m_markerPanelRect.x || m_markerPanelRect.y || m_markerPanelRect.width || m_markerPanelRect.height)
        panel->SetSize(m_markerPanelRect);
    panel->SetWindowName(m_pEntitySet->Diagram->WindowName);
    panel->SetPowerUnit(m_pEntitySet->Diagram->YAxis.GetUnit());
    // The panel needs its first set of active traces here; later changes reach it through
    // NotifyConfigDialogs.
    bool active[8];
    ActiveMarkerChannels(active);
    panel->SetActiveTraces(active);
    panel->Show();
    m_pMarkerBtn->Disable();
}

// Slots 0 to 3 are the traces and 4 to 7 the math traces, so math trace 2 is slot 6. Selection and
// enabling decide; the View flags are not consulted.
void CUITraceFrame::ActiveMarkerChannels(bool (&active)[8]) const
{
    for (int t = 0; t < 4; ++t)
        active[t] = m_pEntitySet->Entities.TraceEntities[t].IsSelected;
    for (int m = 0; m < 4; ++m)
        active[4 + m] = m_pEntitySet->Entities.MathEntities[m].Enabled;
}

// Returns true only if the source is the panel currently open; otherwise nothing is changed.
bool CUITraceFrame::CloseMarkerPanel(wxObject* source)
{
    if (!m_pMarkerPanel || source != m_pMarkerPanel)
        return false;
    wxWindow* panel = m_pMarkerPanel;
    m_pMarkerPanel = nullptr;
    // Read while the window still exists, so that the next OnMarkerConfig can restore its place
    // and size.
    m_markerPanelRect = panel->GetRect();
    // Cut loose before Destroy, which may leave the panel alive until the toolkit is idle; until
    // then it must not reach back into this window.
    if (auto* link = dynamic_cast<ITraceWindowDialog*>(panel))
        link->DetachWindow();
    panel->Destroy();
    if (m_pMarkerBtn)
        m_pMarkerBtn->Enable();
    return true;
}

void CUITraceFrame::ForwardMovedMarker(const CUITraceMarker* marker)
{
    // With no panel open the cast gives null and the move is not passed on.
    if (auto* panel = dynamic_cast<CUIMarkerPanel*>(m_pMarkerPanel))
        panel->UpdateMarker(marker);
}

void CUITraceFrame::OnMarkerPanelChanged(wxCommandEvent& event)
{
    RebuildLabelsAndRefresh(event);
}
