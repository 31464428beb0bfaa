// The trace window's link to its sensors: starting and stopping the traces,
// the pending state of inactive windows, the trigger modes, the trace
// settings handed to the sensors, the per-sensor limits of the time axis
// and the trace points, and the timing hand-shake.
#include "UITraceFrame.h"

#include "CSRepository.h"
#include "ChannelDescriptionBar.h"
#include "ChannelNode.h"
#include "LLChannelManager.h"
#include "MeasWindowEvents.h"
#include "TraceDataVisManager.h"
#include "TracePulseFeeds.h"
#include "TraceWindowPara.h"
#include "UIMainFrame.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UnitConversion.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace
{
// Channel settings parameters re-sent when the trigger mode changes.
constexpr int PARAM_DROPOUT_TIME = 8105;
constexpr int PARAM_HYSTERESIS = 8106;
// Menu items of the main window enabled by a window that becomes active.
constexpr int MENU_OPEN_GATES_DIALOG = 8266;
constexpr int MENU_OPEN_TIMESLOT_DIALOG = 8265;
// Never more trace points than the window's arrays hold.
constexpr int TRACE_POINTS_DEFAULT_UPPER = 1024;
} // namespace

// Keeps one output character for each input character and puts '_' in place of whatever is not
// ASCII, so a name such as "Ä1" becomes "_1". Channel names go through here before they reach the
// channel manager.
std::string CUITraceFrame::ChannelText(const wxString& name)
{
    std::string narrow;
    narrow.reserve(name.length());
    for (wxUniChar c : name)
        narrow += c.IsAscii() ? static_cast<char>(c.GetValue()) : '_';
    return narrow;
}

// Null means that there is no manager, that the name belongs to a free feed, or that the manager
// knows no such connected channel. Callers skip the trace in each of these cases.
CChannelNode* CUITraceFrame::ConnectedNode(const wxString& sensorName)
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager || IsFreeFeed(sensorName))
        return nullptr;
    return manager->GetConnectedChannelNode(ChannelText(sensorName).c_str());
}

bool CUITraceFrame::IsTraceSelected(int trace) const
{
    // The range test comes first, so a number outside 0 to 3 gives false before the array is
    // indexed. SelectedTraceNode relies on this too.
    return trace >= 0 && trace < 4 && m_pEntitySet->Entities.TraceEntities[trace].IsSelected;
}

CChannelNode* CUITraceFrame::SelectedTraceNode(int trace)
{
    return IsTraceSelected(trace) ? ConnectedNode(m_traceSensorNames[trace]) : nullptr;
}

// Reads the level in the present unit of the Y axis: 0 dBm becomes 0.001 W. A level in any unit
// other than dBm or dBuV passes through unchanged.
double CUITraceFrame::LevelInWatt(double level) const
{
    const wxString& unit = YUnit();
    if (unit == DiagramUnitDbm)
        return ConvertDbmToWatt(level);
    if (unit == DiagramUnitDbuv)
        return ConvertDbuvToWatt(level);
    return level;
}

// --- Starting and stopping ---

void CUITraceFrame::StartAcquisition()
{
    if (!wxThread::IsMain())
    {
        // Off the main thread the call turns into an event; OnStartAcquisitionEvent then enters
        // this method again on the main thread. QueueEvent takes ownership of the heap object, so
        // it is not deleted here.
        QueueEvent(new wxCommandEvent(EVT_START_ACQUISITION, wxID_ANY));
        return;
    }
    if (m_shutDown)
        return;
    HideUnshownTraces();
    HideUnshownMathTraces();
    // Must come before FillTraceWindowPara, which copies the point count from the diagram into the
    // start configuration.
    CheckTracePoints();
    // Only the active window of a running measurement holds channels.
    if (IsMeasuring())
    {
        // Both the first-result tracking and the mask of started traces describe this start alone,
        // so they are reset before any channel starts.
        m_firstResults.Restart();
        m_startedTraces = 0;
        // The expected timing answers are counted in a loop of their own, before the first channel
        // starts. ApplySensorTimeUpdate acts on the last outstanding answer; counting while
        // starting could make an early answer look like the last one.
        for (int trace = 0; trace < 4; ++trace)
        {
            CChannelNode* node = ConnectedNode(m_traceSensorNames[trace]);
            if (m_pEntitySet->IsTraceAssigned(trace) && IsTraceSelected(trace) && node && !node->RunState.Running)
                ++m_pTraceWindowPara->PendingTimingUpdates;
        }
        for (int trace = 0; trace < 4; ++trace)
        {
            CChannelNode* node = ConnectedNode(m_traceSensorNames[trace]);
            // A sensor that already runs is left as it is, so calling this method again starts
            // just the traces whose sensors stand still.
            if (!IsTraceSelected(trace) || !node || node->RunState.Running)
                continue;
            // The start configuration is one object shared by the four traces, so it has to be
            // filled again right before each start.
            FillTraceWindowPara(trace);
            StartTraceAcquisition(trace);
            // One bit per trace, set once the node really runs: traces 0 and 2 started give binary
            // 101, that is 5. HoldDrawingForFirstResults passes this mask on.
            if (node->RunState.Running)
                m_startedTraces |= 1u << trace;
        }
    }
    RefreshDisplay();
}

void CUITraceFrame::OnStartAcquisitionEvent(wxCommandEvent&)
{
    StartAcquisition();
}

// Overwrites the shared start configuration with the values of one trace, taken from the diagram,
// the trace's own settings and the marks in the display. StartTraceAcquisition hands over whatever
// was filled in last.
void CUITraceFrame::FillTraceWindowPara(int trace)
{
    if (trace < 0 || trace >= 4)
        return;
    const CUITraceDiagDlgEntity& diagram = *m_pEntitySet->Diagram;
    const CUITraceConfigDlgEntity& entity = m_pEntitySet->Entities.TraceEntities[trace];
    CMeasurementStartConfig& start = m_pTraceWindowPara->Start;
    start.TraceOffsetTime = diagram.XAxis.GetRangeStart();
    // The sensor gets a start and a length, not a start and an end: an axis from -2 to 8 gives an
    // offset of -2 and a trace time of 10.
    start.TraceTime = diagram.XAxis.GetRangeEnd() - diagram.XAxis.GetRangeStart();
    start.TracePoints = diagram.GetHorResolution();
    // The mark carries its level in the unit of the Y axis, while the sensor is given watts.
    start.TriggerLevel = LevelInWatt(m_pDisplay ? m_pDisplay->GetTriggerLevelMark(trace).m_level : 0.0);
    start.TriggerDelay = m_pDisplay ? m_pDisplay->GetTriggerDelayMark(trace).m_delay : 0.0;
    start.TraceAveraging = entity.AveragingEnabled;
    // The configured count applies in Normal mode; the other modes start with a count of 1, even
    // when averaging is enabled for the trace.
    start.TraceAverageCount = m_triggerMode == CMeasurementStartConfig::TRACE_TRIGGER_NORMAL ? entity.AveragingCount : 1;
    m_pTraceWindowPara->Measurand = CTraceWindowPara::GetMeasurandIndex(entity.Measurand);
    start.PulseAnalysis = IsPulseAnalysisOn(diagram, m_pEntitySet->Entities.TraceEntities, trace);
    start.TriggerMode = m_triggerMode;
    // The same event object serves the offset updates in SendTraceOffsetTimeToSensors, so both
    // kinds of answer count against PendingTimingUpdates.
    start.TraceCompletionEvent = m_pTraceWindowPara->GetTimingEvent();
}

// Expects FillTraceWindowPara to have run for the same trace. A failed start is not reported back;
// the caller looks at the node's Running state instead.
void CUITraceFrame::StartTraceAcquisition(int trace)
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager || trace < 0 || trace >= 4)
        return;
    const std::string name = ChannelText(m_traceSensorNames[trace]);
    CChannelNode* node = manager->GetConnectedChannelNode(name.c_str());
    if (!node)
        return;
    wxBeginBusyCursor();
    // Told to the display before the channel starts, so that the first block cannot arrive ahead
    // of the notice.
    if (m_pDisplay)
        m_pDisplay->AwaitFirstBlock(trace);
    wxCriticalSection* lock = nullptr;
    // The window's address identifies it to the manager. The cast to wxWindow* comes first because
    // StopTraceAcquisitions builds its key the same way, and the two numbers must be equal.
    const intptr_t key = reinterpret_cast<intptr_t>(static_cast<wxWindow*>(this));
    // Hands over the addresses of the start configuration, the semaphore and the two flags, all
    // held by this window. The data buffer comes back as the result and its lock through the
    // pointer argument.
    CBuffers* buffer = manager->StartChannel(name.c_str(), MEAS_WINDOW_TRACE, &m_pTraceWindowPara->Start,
                                             &m_dataSemaphore, &lock, &m_flags.NewData, &m_flags.UnitMode, key);
    if (node->RunState.Running)
    {
        // Each channel name is entered once, however often it is started. SetPending takes a
        // non-empty list as the sign that this window has measured.
        const bool known = std::any_of(m_startedChannels.begin(), m_startedChannels.end(),
                                       [&](const SStartedChannel& started) { return started.Name == name; });
        if (!known)
            m_startedChannels.push_back({name, node->GetSensorId()});
        // Bound after the start, since the buffer and its lock come from StartChannel; a channel
        // that does not run leaves the data thread's binding untouched.
        BindTraceBuffer(buffer, lock, trace);
    }
    // Calls the page handler directly with an empty event, whether or not the channel started.
    wxBookCtrlEvent pageChanged;
    OnNotebookPageChanged(pageChanged);
    wxEndBusyCursor();
}

// Also serves to release a trace: a null buffer and lock take the trace away from the data thread.
void CUITraceFrame::BindTraceBuffer(CBuffers* buffer, wxCriticalSection* lock, int trace)
{
    if (m_pDataThread && trace >= 0 && trace < 4)
        m_pDataThread->SetProcDataBuffer(buffer, lock, trace);
}

void CUITraceFrame::StopTraceAcquisition(int trace, bool abort)
{
    StopTraceAcquisitions({trace}, abort);
}

// Unbinds the traces from the data thread one by one, then stops their channels in a single call
// to the manager. Trace numbers outside 0 to 3 are ignored. With abort the channels also leave the
// list of started ones; without it they stay listed.
void CUITraceFrame::StopTraceAcquisitions(const std::vector<int>& traces, bool abort)
{
    CLLChannelManager* manager = GetChannelManager();
    const intptr_t key = reinterpret_cast<intptr_t>(static_cast<wxWindow*>(this));
    std::vector<CLLChannelManager::SChannelStop> stops;
    for (int trace : traces)
    {
        if (trace < 0 || trace >= 4)
            continue;
        // Comes before the channel is stopped, so that the data thread is no longer bound to a
        // buffer whose channel is ending.
        BindTraceBuffer(nullptr, nullptr, trace);
        if (manager && !IsFreeFeed(m_traceSensorNames[trace]))
            stops.push_back({ChannelText(m_traceSensorNames[trace]), abort, key});
    }
    // Entries are added just when a manager exists, so a list that is not empty also proves that
    // the pointer is valid.
    if (!stops.empty())
    {
        manager->StopChannels(stops);
        if (abort)
            for (const CLLChannelManager::SChannelStop& stop : stops)
                m_startedChannels.erase(std::remove_if(m_startedChannels.begin(), m_startedChannels.end(),
                                                       [&](const SStartedChannel& started)
                                                       { return started.Name == stop.Name; }),
                                        m_startedChannels.end());
    }
    // One valid trace number is enough for a redraw, even if its trace is a free feed and no
    // channel was stopped.
    if (std::any_of(traces.begin(), traces.end(), [](int trace) { return trace >= 0 && trace < 4; }))
        RefreshDisplay();
}

void CUITraceFrame::StopAcquisition(const wxString& channelName)
{
    // An empty name or the "none" text stands for all assigned traces; any other name picks the
    // traces fed by that sensor, which may be several.
    const bool all = channelName.empty() || channelName == NoneText;
    // A stopped measurement's traces are of a run that is over.
    if (!IsMeasuring())
        m_leftWhileMeasuring = false;
    // Stopping a single channel leaves the wait for first results in place, since other traces may
    // still deliver theirs.
    if (all)
        m_firstResults.End();
    // Goes by assignment, not selection, so a trace that was deselected after its start is stopped
    // as well.
    std::vector<int> traces;
    for (int trace = 0; trace < 4; ++trace)
        if (m_pEntitySet->IsTraceAssigned(trace) && (all || m_traceSensorNames[trace] == channelName))
            traces.push_back(trace);
    StopTraceAcquisitions(traces, true);
}

void CUITraceFrame::SetPendingTitle(bool pending)
{
    wxString title = GetTitle();
    // The suffix is removed before it may be added, so repeated calls with the same state leave at
    // most one in the title.
    title.Replace(PENDING_TITLE_SUFFIX, wxEmptyString);
    if (pending)
        title += PENDING_TITLE_SUFFIX;
    SetTitle(title);
    if (CUIMainFrame* main = MainFrame())
        main->UpdateWindowMenu();
}

bool CUITraceFrame::CanShowActiveBeforeStart() const
{
    // The traces of a window left during this measurement stand until the
    // first block of the start replaces them; one without them (never
    // measured, or left before a stop) is drawn with its first traces.
    CUIMainFrame* main = MainFrame();
    return !IsLoadingTask() && m_leftWhileMeasuring && main && main->IsMeasuring();
}

void CUITraceFrame::HoldDrawingForFirstResults()
{
    // Needs a preceding SetPending(true): that call sets m_activatedEmpty, and the start within it
    // fills the mask used here. A window that still shows traces of this measurement does not hold
    // its drawing.
    if (m_activatedEmpty)
        m_firstResults.Hold(m_startedTraces);
}

// The argument says whether the window is active; the title is marked pending in the opposite
// case. Activation during a measurement starts the channels, deactivation stops them. While a task
// is loading nothing happens, not even to the title.
void CUITraceFrame::SetPending(bool active)
{
    if (IsLoadingTask())
        return;
    SetPendingTitle(!active);
    CUIMainFrame* main = MainFrame();
    m_activatedEmpty = false;
    if (active && IsMeasuring())
    {
        // Taken before m_leftWhileMeasuring is cleared below. That flag is cleared after the
        // start, so CanShowActiveBeforeStart still sees the old value while the channels start.
        m_activatedEmpty = !m_leftWhileMeasuring;
        StartAcquisition();
        m_leftWhileMeasuring = false;
    }
    else if (!active)
    {
        // Left while it measured (a window just read from a task file
        // measured nothing yet).
        const bool leftWhileMeasuring = IsMeasuring() && !m_startedChannels.empty();
        // The state was saved in a local beforehand because this call empties the list of started
        // channels and may clear m_leftWhileMeasuring. The member is therefore written after it.
        StopAcquisition(wxEmptyString);
        m_leftWhileMeasuring = leftWhileMeasuring;
    }
    if (main)
    {
        // Follows the start or stop, so the controls are updated from the state that results from
        // it.
        main->UpdateStartStopControls();
        if (wxMenuBar* menuBar = main->GetMenuBar())
            for (int id : {MENU_OPEN_GATES_DIALOG, MENU_OPEN_TIMESLOT_DIALOG})
                if (wxMenuItem* item = menuBar->FindItem(id))
                    item->Enable(true);
    }
}

void CUITraceFrame::HideUnshownTraces()
{
    if (!m_pDisplay)
        return;
    for (int trace = 0; trace < 4; ++trace)
    {
        const CUITraceConfigDlgEntity& entity = m_pEntitySet->Entities.TraceEntities[trace];
        // A trace stays on the display just when it is both selected and set to be viewed; failing
        // either one clears it.
        if (!(entity.View && entity.IsSelected))
            m_pDisplay->ClearTrace(trace);
    }
}

void CUITraceFrame::HideUnshownMathTraces()
{
    if (!m_pDisplay)
        return;
    for (int math = 0; math < 4; ++math)
    {
        const CUITraceMathDlgEntity& entity = m_pEntitySet->Entities.MathEntities[math];
        // The display numbers the math traces after the four sensor traces, so math trace 0 is
        // display trace 4 and math trace 3 is display trace 7.
        if (!(entity.View && entity.Enabled))
            m_pDisplay->ClearTrace(4 + math);
    }
}

// --- Pause and resume ---

void CUITraceFrame::PauseTraces()
{
    // Single mode is not paused. As m_paused stays false, a later ResumeTraces does nothing
    // either.
    if (m_triggerMode == CMeasurementStartConfig::TRACE_TRIGGER_SINGLE)
        return;
    m_paused = true;
    AbortSelectedTraces(GetChannelManager());
}

void CUITraceFrame::AbortSelectedTraces(CLLChannelManager* manager)
{
    // The manager is tested in the loop condition, so a null manager means no pass at all. Traces
    // without a connected sensor are skipped.
    for (int trace = 0; trace < 4 && manager; ++trace)
        if (SelectedTraceNode(trace))
            manager->AbortMeasurement(ChannelText(m_traceSensorNames[trace]).c_str());
}

void CUITraceFrame::ResumeTraces()
{
    // Without a preceding pause the sensors must not be sent a new trigger state.
    if (!m_paused)
        return;
    CLLChannelManager* manager = GetChannelManager();
    // Uses the present trigger mode, which may have been changed during the pause.
    for (int trace = 0; trace < 4 && manager; ++trace)
        if (IsTraceSelected(trace) && !IsFreeFeed(m_traceSensorNames[trace]))
            manager->SetContinuousInit(ChannelText(m_traceSensorNames[trace]).c_str(), m_triggerMode);
    m_paused = false;
}

// --- Trigger modes ---

namespace
{
// The list position equals the mode value, as OnTriggerModeSelected also assumes. A value outside
// 0 to 2 shows the first entry: 7 gives 0.
int ComboIndexOfMode(int mode)
{
    return mode >= 0 && mode <= 2 ? mode : 0;
}
} // namespace

void CUITraceFrame::SetTriggerModeAuto()
{
    SetTriggerMode(CMeasurementStartConfig::TRACE_TRIGGER_AUTO);
}

void CUITraceFrame::SetTriggerModeNormal()
{
    SetTriggerMode(CMeasurementStartConfig::TRACE_TRIGGER_NORMAL);
}

void CUITraceFrame::SetTriggerModeSingle()
{
    SetTriggerMode(CMeasurementStartConfig::TRACE_TRIGGER_SINGLE);
}

// Sensors and dialogs are informed just when the mode really changes. The combo box, the
// description bar and the display are brought up to date in either case, so a call with the
// present mode works as a refresh.
void CUITraceFrame::SetTriggerMode(int mode)
{
    const bool changed = m_triggerMode != mode;
    if (changed)
    {
        m_triggerMode = mode;
        // The copy in the flags is set before the sensors are armed, so it already holds the new
        // mode when they begin to trigger.
        m_flags.TriggerMode = m_triggerMode;
        if (CLLChannelManager* manager = GetChannelManager())
        {
            for (int trace = 0; trace < 4; ++trace)
            {
                if (!IsTraceSelected(trace) || IsFreeFeed(m_traceSensorNames[trace]))
                    continue;
                manager->ArmTrigger(ChannelText(m_traceSensorNames[trace]).c_str(), m_triggerMode);
                if (mode != CMeasurementStartConfig::TRACE_TRIGGER_NORMAL)
                    continue;
                // The count of the trace configuration applies in Normal mode.
                const CUITraceConfigDlgEntity& entity = m_pEntitySet->Entities.TraceEntities[trace];
                SendTraceAveragingToSensor(entity.AveragingEnabled, entity.AveragingCount, m_traceSensorNames[trace]);
            }
        }
    }
    // Setting the selection from code sends no wxWidgets event, so this does not lead back into
    // OnTriggerModeSelected.
    if (m_pTriggerComboBox && m_pTriggerComboBox->GetSelection() != ComboIndexOfMode(m_triggerMode))
        m_pTriggerComboBox->SetSelection(ComboIndexOfMode(m_triggerMode));
    RebuildDescriptionEntries();
    if (m_pDescriptionBar)
        m_pDescriptionBar->Refresh(false);
    RefreshDisplay();
    // Comes last, so that dialogs reading the mode find the window already updated.
    if (changed)
        NotifyConfigDialogs(DIALOG_NOTICE_TRIGGER_MODE);
}

void CUITraceFrame::OnTriggerModeSelected(wxCommandEvent&)
{
    // Saved first, because SetTriggerMode overwrites the member and the transition is judged
    // further down.
    const int previous = m_triggerMode;
    const int selected = m_pTriggerComboBox ? m_pTriggerComboBox->GetSelection() : previous;
    switch (selected)
    {
    case CMeasurementStartConfig::TRACE_TRIGGER_AUTO:
        SetTriggerModeAuto();
        break;
    case CMeasurementStartConfig::TRACE_TRIGGER_NORMAL:
        SetTriggerModeNormal();
        break;
    case CMeasurementStartConfig::TRACE_TRIGGER_SINGLE:
        SetTriggerModeSingle();
        break;
    // No selection (-1) ends here, before the task is marked as modified.
    default:
        return;
    }
    // Dropout time and hysteresis are sent again when leaving Single for either other mode and
    // when going from Auto to Normal. A change from Normal to Auto, or to Single, needs just the
    // work of SetTriggerMode.
    const bool fromSingle = previous == CMeasurementStartConfig::TRACE_TRIGGER_SINGLE &&
                            selected != CMeasurementStartConfig::TRACE_TRIGGER_SINGLE;
    const bool autoToNormal = previous == CMeasurementStartConfig::TRACE_TRIGGER_AUTO &&
                              selected == CMeasurementStartConfig::TRACE_TRIGGER_NORMAL;
    CLLChannelManager* manager = GetChannelManager();
    if ((fromSingle || autoToNormal) && manager)
    {
        for (int trace = 0; trace < 4; ++trace)
        {
            CChannelNode* node = m_pEntitySet->IsTraceAssigned(trace) ? ConnectedNode(m_traceSensorNames[trace])
                                                                       : nullptr;
            if (!node)
                continue;
            const std::string name = ChannelText(m_traceSensorNames[trace]);
            const float dropout = static_cast<float>(node->Settings.Trigger.TriggerDropout.Get());
            const float hysteresis = static_cast<float>(node->Settings.Trigger.TriggerHysteresis.Get());
            manager->ApplyChannelConfiguration(name.c_str(), PARAM_DROPOUT_TIME, dropout);
            manager->ApplyChannelConfiguration(name.c_str(), PARAM_HYSTERESIS, hysteresis);
            // Sent after the two parameters, so that the trigger continues with them already in
            // place.
            manager->SetContinuousInit(name.c_str(), m_triggerMode);
        }
    }
    SetTaskModified(true);
}

void CUITraceFrame::OnOneTrigger(wxCommandEvent&)
{
    if (CLLChannelManager* manager = GetChannelManager())
        for (int trace = 0; trace < 4; ++trace)
            if (IsTraceSelected(trace) && !IsFreeFeed(m_traceSensorNames[trace]))
                manager->TriggerSingle(ChannelText(m_traceSensorNames[trace]).c_str(), m_triggerMode);
    RefreshDisplay();
}

void CUITraceFrame::OnShowLevel(wxCommandEvent&)
{
    ApplyShowTriggerLevel();
}

void CUITraceFrame::ApplyShowTriggerLevel()
{
    // The check box holds the state. Without one the level counts as hidden, whatever value
    // SetShowTriggerLevel was given.
    m_showTriggerLevel = m_pShowLevelCheckBox && m_pShowLevelCheckBox->GetValue();
    if (m_pDisplay)
        m_pDisplay->SetShowTriggerLevel(m_showTriggerLevel);
    UpdateAutoScaleTooltip();
    RefreshDisplay();
    SetTaskModified(true);
}

void CUITraceFrame::SetShowTriggerLevel(bool show)
{
    // SetValue sends no check box event, so the new state has to be applied by the explicit call
    // that follows.
    if (m_pShowLevelCheckBox)
        m_pShowLevelCheckBox->SetValue(show);
    ApplyShowTriggerLevel();
}

void CUITraceFrame::OnHoldReset(wxCommandEvent&)
{
    // Raises requests under the lock that guards the configuration against the data thread; the
    // held curves themselves are not touched here.
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::OnHoldReset", __LINE__);
    for (CUITraceConfigDlgEntity& entity : m_pEntitySet->Entities.TraceEntities)
        if (entity.IsSelected && entity.MaxHold)
            entity.MaxHoldReset = true;
    for (CUITraceMathDlgEntity& entity : m_pEntitySet->Entities.MathEntities)
        if (entity.Enabled && entity.MaxHold)
            entity.MaxHoldReset = true;
}

void CUITraceFrame::OnTriggerSettings(wxCommandEvent&)
{
    // AddPendingEvent stores a copy, so the temporary may go at once. The main window handles it
    // later from the event loop, after this handler has returned.
    if (CUIMainFrame* main = MainFrame())
        main->GetEventHandler()->AddPendingEvent(wxCommandEvent(wxEVT_MENU, ID_MAIN_TRIGGER_SETTINGS));
}

// --- Trace settings to the sensors ---

void CUITraceFrame::SendTraceTimeToSensors()
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager || !m_pDisplay)
        return;
    // Takes the span from the scale the display uses, not from the diagram entity: a scale from 2
    // to 12 gives a trace time of 10.
    const CTraceScale& scale = m_pDisplay->GetScaleRecord();
    const double traceTime = scale.m_timeStop - scale.m_timeStart;
    for (int trace = 0; trace < 4; ++trace)
        if (m_pEntitySet->IsTraceAssigned(trace))
            manager->SetTraceTime(ChannelText(m_traceSensorNames[trace]).c_str(), traceTime);
}

// With await the sensors get the timing event to answer with, and each assigned trace adds one
// expected answer. Without it they get a null event and no answers are counted.
void CUITraceFrame::SendTraceOffsetTimeToSensors(bool await)
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager || !m_pDisplay)
        return;
    wxCommandEvent* timing = m_pTraceWindowPara->GetTimingEvent();
    if (await)
    {
        timing->SetInt(1);
        // Counted completely before the first send, for the same reason as in StartAcquisition: an
        // early answer must not pass for the last one.
        for (int trace = 0; trace < 4; ++trace)
            if (m_pEntitySet->IsTraceAssigned(trace))
                ++m_pTraceWindowPara->PendingTimingUpdates;
    }
    const double start = m_pDisplay->GetScaleRecord().m_timeStart;
    for (int trace = 0; trace < 4; ++trace)
    {
        if (!m_pEntitySet->IsTraceAssigned(trace))
            continue;
        // All sends share one event object, so its value is set again each time.
        // ApplySensorTimeUpdate ignores an event of value 0 once the count is settled.
        if (await)
            timing->SetInt(1);
        manager->SetTraceOffsetTime(ChannelText(m_traceSensorNames[trace]).c_str(), start,
                                    await ? timing : nullptr);
    }
}

void CUITraceFrame::SendTracePointsToSensors()
{
    CLLChannelManager* manager = GetChannelManager();
    CUIMainFrame* main = MainFrame();
    if (!manager || !main)
        return;
    wxAuiMDIChildFrame* active = main->GetActiveChild();
    // While a measurement runs, points are sent just when the active child is the trace window.
    // With no measurement running the active child does not matter.
    if (main->IsMeasuring() && (!active || active->GetId() != MEAS_WINDOW_ID_TRACE))
        return;
    const int points = m_pEntitySet->Diagram->GetHorResolution();
    for (int trace = 0; trace < 4; ++trace)
        if (IsTraceSelected(trace) && !IsFreeFeed(m_traceSensorNames[trace]))
            manager->SetTracePoints(ChannelText(m_traceSensorNames[trace]).c_str(), points);
}

void CUITraceFrame::SendTraceAveragingToSensor(bool on, int count, const wxString& sensorName)
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager || IsFreeFeed(sensorName))
        return;
    const std::string name = ChannelText(sensorName);
    manager->SetTraceRealTime(name.c_str(), on);
    // The count is sent even when averaging is switched off.
    manager->SetTraceAverageCount(name.c_str(), count);
}

void CUITraceFrame::SendTriggerDelayToSensor(int trace)
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager || !m_pDisplay || trace < 0 || trace >= 4 || IsFreeFeed(m_traceSensorNames[trace]))
        return;
    const std::string name = ChannelText(m_traceSensorNames[trace]);
    manager->SetTriggerDelay(name.c_str(), m_pDisplay->GetTriggerDelayMark(trace).m_delay);
    // The delay goes out first and the trigger mode is then sent again, so the sensor continues
    // with the new delay.
    manager->SetContinuousInit(name.c_str(), m_triggerMode);
}

void CUITraceFrame::SendTriggerLevelToSensor(int trace)
{
    CLLChannelManager* manager = GetChannelManager();
    if (!manager || !m_pDisplay || trace < 0 || trace >= 4 || IsFreeFeed(m_traceSensorNames[trace]))
        return;
    const double level = LevelInWatt(m_pDisplay->GetTriggerLevelMark(trace).m_level);
    manager->SetTriggerLevel(ChannelText(m_traceSensorNames[trace]).c_str(), level);
}

// --- Limits from the sensors ---

bool CUITraceFrame::TightestSelectedBound(int group, int param, bool minimum, double& bound)
{
    // Finds the range that all selected sensors can meet: the largest of their minima or the
    // smallest of their maxima. Maxima of 500 and 1000 give 500; minima of 10 and 20 give 20. If
    // no sensor supports the parameter, bound keeps the caller's value, which so acts as the
    // default.
    bool found = false;
    for (int trace = 0; trace < 4; ++trace)
    {
        CChannelNode* node = SelectedTraceNode(trace);
        if (!node)
            continue;
        const CSensorParamEntry entry = node->ParamTable.GetEntry(group, param);
        if (!entry.m_supported)
            continue;
        const double value = minimum ? entry.m_minimum : entry.m_maximum;
        // The first value replaces the default instead of being compared with it, so a sensor may
        // allow more than the default does.
        if (!found)
            bound = value;
        else
            bound = minimum ? std::max(bound, value) : std::min(bound, value);
        found = true;
    }
    return found;
}

int CUITraceFrame::GetTracePointsUpperLimit()
{
    double bound = TRACE_POINTS_DEFAULT_UPPER;
    TightestSelectedBound(7, 3, false, bound);
    // Every trace array of the window holds TraceMaxPoints samples: a sensor
    // that offers more must not be asked for more.
    return std::min(static_cast<int>(bound), TraceMaxPoints);
}

int CUITraceFrame::GetTracePointsLowerLimit()
{
    double bound = 1.0;
    TightestSelectedBound(7, 3, true, bound);
    return static_cast<int>(bound);
}

double CUITraceFrame::GetMaxTimePerDiv()
{
    double bound = 0.1;
    TightestSelectedBound(7, 5, false, bound);
    // The sensor's limit covers the whole axis of ten divisions: the default of 0.1 gives 0.01 per
    // division.
    return bound / 10.0;
}

double CUITraceFrame::GetMinTimePerDiv()
{
    double bound = 1.5625e-6;
    TightestSelectedBound(7, 5, true, bound);
    return bound / 10.0;
}

double CUITraceFrame::GetMaxOffsetTime()
{
    double bound = 10.0;
    TightestSelectedBound(7, 2, false, bound);
    return bound;
}

double CUITraceFrame::GetMinOffsetTime()
{
    double bound = 0.0;
    TightestSelectedBound(7, 2, true, bound);
    return bound;
}

// Returns 0 if the value was in range, 1 if it was raised to the minimum and 2 if it was lowered
// to the maximum. With the default limits 0.05 becomes 0.01 and the result is 2.
int CUITraceFrame::ClampTimePerDiv(double& value)
{
    const double minimum = GetMinTimePerDiv();
    if (minimum > value)
    {
        value = minimum;
        return 1;
    }
    const double maximum = GetMaxTimePerDiv();
    if (value > maximum)
    {
        value = maximum;
        return 2;
    }
    return 0;
}

// Works like ClampTimePerDiv but returns 4 and 5, so the two sets of codes stay distinct. With the
// default limits -1 becomes 0 and the result is 4.
int CUITraceFrame::ClampOffsetTime(double& value)
{
    const double minimum = GetMinOffsetTime();
    if (minimum > value)
    {
        value = minimum;
        return 4;
    }
    const double maximum = GetMaxOffsetTime();
    if (value > maximum)
    {
        value = maximum;
        return 5;
    }
    return 0;
}

// The reference lies position divisions after the start of the axis, so both offset limits move by
// that distance. Limits of 0 and 10 with position 5 and 0.01 per division give 0.05 to 10.05.
void CUITraceFrame::GetReferenceTimeRange(int position, double perDivision, double& minimum, double& maximum)
{
    minimum = GetMinOffsetTime() + position * perDivision;
    maximum = GetMaxOffsetTime() + position * perDivision;
}

double CUITraceFrame::GetTriggerDelayMin(int trace)
{
    // The delay limits belong to one trace and are not merged across sensors. A trace that is not
    // selected or not connected gives 0.0 for both minimum and maximum.
    CChannelNode* node = SelectedTraceNode(trace);
    return node ? node->ParamTable.GetEntry(9, 8).m_minimum : 0.0;
}

double CUITraceFrame::GetTriggerDelayMax(int trace)
{
    CChannelNode* node = SelectedTraceNode(trace);
    return node ? node->ParamTable.GetEntry(9, 8).m_maximum : 0.0;
}

namespace
{
// The counterpart of LevelInWatt for limits, which the sensor states in watts: 0.001 W is 0 dBm.
// Unlike there, an unknown unit gives 0.0 and not the unchanged value.
double LevelInUnit(double watt, const wxString& unit)
{
    if (unit == DiagramUnitWatt)
        return watt;
    if (unit == DiagramUnitDbm)
        return ConvertWattToDbm(watt);
    if (unit == DiagramUnitDbuv)
        return ConvertWattToDbuv(watt);
    return 0.0;
}
} // namespace

double CUITraceFrame::GetTriggerLevelMin(int trace, const wxString& unit)
{
    CChannelNode* node = SelectedTraceNode(trace);
    return node ? LevelInUnit(node->ParamTable.GetEntry(9, 12).m_minimum, unit) : 0.0;
}

double CUITraceFrame::GetTriggerLevelMax(int trace, const wxString& unit)
{
    CChannelNode* node = SelectedTraceNode(trace);
    return node ? LevelInUnit(node->ParamTable.GetEntry(9, 12).m_maximum, unit) : 0.0;
}

void CUITraceFrame::CheckTracePoints()
{
    CUITraceDiagDlgEntity& diagram = *m_pEntitySet->Diagram;
    // Declared outside the block so that the lock is released before the message is posted and the
    // dialogs are notified.
    bool kept = true;
    {
        // The data thread reads the point count under this lock.
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::CheckTracePoints", __LINE__);
        // Writing the count back to itself lets the setter check it again; a false result leads to
        // the diagram being applied through a posted message.
        kept = diagram.SetHorResolution(diagram.GetHorResolution());
    }
    if (!kept)
        PostToSelf(ID_APPLY_DIAGRAM);
    NotifyConfigDialogs(DIALOG_NOTICE_TRACE_POINTS);
}

// --- The timing hand-shake ---

void CUITraceFrame::ApplySensorTimeUpdate(wxCommandEvent& event)
{
    // Counts the answers down and lets just the last one change the axis: with three outstanding,
    // the first two lower the count to 2 and 1, and the third clears it and goes on. An event that
    // arrives with nothing outstanding goes on as well.
    int& pending = m_pTraceWindowPara->PendingTimingUpdates;
    // The value -1 does not count as an answer, so it leaves the count alone while answers are
    // outstanding.
    if (event.GetInt() == -1 && pending > 0)
        return;
    if (pending > 1)
    {
        --pending;
        return;
    }
    // Cleared before the checks below, so the hand-shake is finished even if the event is ignored
    // or the window is not the active one.
    pending = 0;
    if (event.GetInt() == 0 || !IsActiveMeasurementWindow())
        return;
    CUITraceDiagDlgEntity& diagram = *m_pEntitySet->Diagram;
    double start = diagram.XAxis.GetRangeStart();
    if (ClampOffsetTime(start) != 0)
        SetRefTimeLimitNotice(true);
    const int position = diagram.XAxis.GetFocusPointPos();
    const double perDivision = diagram.XAxis.GetValPerDiv();
    // The axis is set by its reference time, not its start. A start of 12 limited to 10, with
    // position 5 and 0.01 per division, gives a reference of 10.05.
    SetTimeAxis(start + position * perDivision, position, perDivision);
    // Sent without await: asking for answers here would bring each update back into this method.
    SendTraceOffsetTimeToSensors(false);
    UpdateTimeScaleFields();
    if (m_pDisplay)
        m_pDisplay->ApplyDiagramSettings();
}

void CUITraceFrame::SetRefTimeLimitNotice(bool on)
{
    m_refTimeLimited = on;
    // A wxTimer may be used from the main thread only. Calling StartOnce while the notice is
    // showing restarts the time, so the notice lasts its full length from the latest call.
    if (on && wxThread::IsMain())
        m_timer.StartOnce(REF_TIME_NOTICE_MS);
    RebuildDescriptionEntries();
    if (m_pDescriptionBar)
        m_pDescriptionBar->Refresh(false);
}

void CUITraceFrame::OnTimer(wxTimerEvent&)
{
    // Ends the notice that SetRefTimeLimitNotice(true) put up; the description entries are rebuilt
    // so that they follow the cleared flag.
    m_refTimeLimited = false;
    RebuildDescriptionEntries();
    if (m_pDescriptionBar)
        m_pDescriptionBar->Refresh(false);
}
