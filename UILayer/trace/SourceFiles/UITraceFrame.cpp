// The trace window: construction and shut-down, the event table, the
// diagram configuration, the configuration set and the window's place in
// the main window's list.
#include "UITraceFrame.h"

#include "CSRepository.h"
#include "ChannelDescriptionBar.h"
#include "ChannelNode.h"
#include "ColourScheme.h"
#include "FatalError.h"
#include "HelpTopic.h"
#include "LLChannelManager.h"
#include "MeasWindowEvents.h"
#include "MeasWindowFactory.h"
#include "StoredMeasConfigs.h"
#include "StripKeyboardOrder.h"
#include "SynchronizedSheet.h"
#include "TraceDataVisManager.h"
#include "TraceWindowPara.h"
#include "UIMainFrame.h"
#include "UIMarkerPanel.h"
#include "UIPowerValidation.h"
#include "UISplitterWindows.h"
#include "UITimeValidation.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UITraceMarkerEntity.h"
#include "cxSemaphoreWorker.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <iterator>
#include <vector>

namespace
{
// The message id of a failed allocation.

constexpr int HELP_TOPIC_TRACE_WINDOW = 6190;
} // namespace

// One lock shared by the trace windows. The first window's constructor creates it, and a window's
// destructor leaves it alone because other windows may still use it.
wxCriticalSection* CUITraceFrame::s_pSelectedChannelsLock = nullptr;

// clang-format off
wxBEGIN_EVENT_TABLE(CUITraceFrame, CTabPageFrame)
    EVT_CLOSE(CUITraceFrame::OnClose)
    EVT_COMMAND(wxID_ANY, EVT_MARKER_PANEL_CHANGED, CUITraceFrame::OnMarkerPanelChanged)
    EVT_SIZE(CUITraceFrame::OnSize)
    EVT_MOVE(CUITraceFrame::OnMove)
    EVT_MAXIMIZE(CUITraceFrame::OnMaximize)
    EVT_SPIN_UP(CUITraceFrame::ID_TIME_PER_DIV_SPIN, CUITraceFrame::OnTimePerDivSpinUp)
    EVT_SPIN_DOWN(CUITraceFrame::ID_TIME_PER_DIV_SPIN, CUITraceFrame::OnTimePerDivSpinDown)
    EVT_TEXT_ENTER(CUITraceFrame::ID_TIME_PER_DIV_TEXT, CUITraceFrame::OnTimePerDivEnter)
    EVT_TEXT_ENTER(CUITraceFrame::ID_POWER_PER_DIV_TEXT, CUITraceFrame::OnPowerPerDivEnter)
    EVT_SPIN_UP(CUITraceFrame::ID_POWER_PER_DIV_SPIN, CUITraceFrame::OnPowerPerDivSpinUp)
    EVT_SPIN_DOWN(CUITraceFrame::ID_POWER_PER_DIV_SPIN, CUITraceFrame::OnPowerPerDivSpinDown)
    EVT_CHECKBOX(CUITraceFrame::ID_SHOW_LEVEL_CHECK, CUITraceFrame::OnShowLevel)
    EVT_COMBOBOX(CUITraceFrame::ID_TRIGGER_COMBO, CUITraceFrame::OnTriggerModeSelected)
    EVT_BUTTON(CUITraceFrame::ID_TRACE_BUTTON, CUITraceFrame::OnTraceConfig)
    EVT_BUTTON(ID_TRACE_CONFIG_UPDATED, CUITraceFrame::TraceConfigUpdated)
    EVT_BUTTON(CUITraceFrame::ID_MARKER_BUTTON, CUITraceFrame::OnMarkerConfig)
    EVT_BUTTON(CUITraceFrame::ID_DIAGRAM_BUTTON, CUITraceFrame::OnDiagramConfig)
    EVT_BUTTON(CUITraceFrame::ID_APPLY_DIAGRAM, CUITraceFrame::OnApplyDiagramConfig)
    EVT_BUTTON(CUITraceFrame::ID_ONE_TRIGGER_BUTTON, CUITraceFrame::OnOneTrigger)
    EVT_BUTTON(CUITraceFrame::ID_TRIGGER_SETTINGS_BUTTON, CUITraceFrame::OnTriggerSettings)
    EVT_BUTTON(CUITraceFrame::ID_MATH_BUTTON, CUITraceFrame::OnMathConfig)
    EVT_BUTTON(CUITraceFrame::ID_REBUILD_TABLES, CUITraceFrame::OnRebuildTables)
    EVT_BUTTON(CUITraceFrame::ID_HOLD_RESET_BUTTON, CUITraceFrame::OnHoldReset)
    EVT_BUTTON(CUITraceFrame::ID_AUTO_BUTTON, CUITraceFrame::OnYAutoScale)
    EVT_BUTTON(CUITraceFrame::ID_ZOOM_OUT_BUTTON, CUITraceFrame::OnZoomOut)
    EVT_BUTTON(NOTIFY_WINDOW_CHANNEL_SETTINGS, CUITraceFrame::OnSensorListChanged)
    EVT_BUTTON(NOTIFY_WINDOW_CHANNEL_NAMES, CUITraceFrame::OnChannelNamesChange)
    EVT_BUTTON(NOTIFY_WINDOW_TRIGGER_LEVEL, CUITraceFrame::OnSensorTriggerChanged)
    EVT_BUTTON(NOTIFY_WINDOW_TRACE_SENSOR_UPDATE, CUITraceFrame::OnSensorTriggerLimitsChanged)
    EVT_BUTTON(NOTIFY_WINDOW_TIMESLOTS, CUITraceFrame::OnGlobalTimeslotsChanged)
    EVT_BUTTON(NOTIFY_WINDOW_GATES, CUITraceFrame::OnGlobalGatesChanged)
    EVT_BUTTON(CUITraceFrame::ID_RESET_TIME_BUTTON, CUITraceFrame::OnResetTimeAxis)
    EVT_BUTTON(NOTIFY_WINDOW_VIDEO_BANDWIDTH, CUITraceFrame::OnSensorSettingsChanged)
    EVT_BUTTON(NOTIFY_WINDOW_FREQUENCY, CUITraceFrame::OnSensorSettingsChanged)
    EVT_BUTTON(NOTIFY_WINDOW_TRIGGER_SETTINGS, CUITraceFrame::OnSensorStateChanged)
    EVT_BUTTON(NOTIFY_WINDOW_TEXT, CUITraceFrame::OnPulseResults)
    EVT_BUTTON(6369, CUITraceFrame::OnCollapsePanels)
    EVT_BUTTON(NOTIFY_WINDOW_SENSOR_ERROR, CUITraceFrame::OnSensorErrorNotice)
    EVT_BUTTON(NOTIFY_WINDOW_CHANNEL_STATE, CUITraceFrame::OnSensorStateChanged)
    EVT_ICONIZE(CUITraceFrame::OnIconize)
    EVT_LEFT_UP(CUITraceFrame::OnLeftUp)
    EVT_NOTEBOOK_PAGE_CHANGED(CUITraceFrame::ID_NOTEBOOK, CUITraceFrame::OnNotebookPageChanged)
    EVT_ACTIVATE(CUITraceFrame::OnActivate)
    EVT_COMBOBOX(CUITraceFrame::ID_MOVE_ZOOM_COMBO, CUITraceFrame::OnMoveZoomModeSelected)
    EVT_SPIN_UP(CUITraceFrame::ID_REF_POWER_SPIN, CUITraceFrame::OnRefPowerSpinUp)
    EVT_SPIN_DOWN(CUITraceFrame::ID_REF_POWER_SPIN, CUITraceFrame::OnRefPowerSpinDown)
    EVT_SPIN_UP(CUITraceFrame::ID_REF_TIME_SPIN, CUITraceFrame::OnRefTimeSpinUp)
    EVT_SPIN_DOWN(CUITraceFrame::ID_REF_TIME_SPIN, CUITraceFrame::OnRefTimeSpinDown)
    EVT_TEXT_ENTER(CUITraceFrame::ID_REF_TIME_TEXT, CUITraceFrame::OnRefTimeEnter)
    EVT_TEXT_ENTER(CUITraceFrame::ID_REF_POWER_TEXT, CUITraceFrame::OnRefPowerEnter)
    wx__DECLARE_EVT1(EVT_START_ACQUISITION, wxID_ANY, wxCommandEventHandler(CUITraceFrame::OnStartAcquisitionEvent))
    EVT_COMMAND(CUITraceFrame::ID_TIMESLOT_SHEET, EVT_FLOATING_CELLS_CHANGED, CUITraceFrame::OnSheetCellsUpdated)
    EVT_COMMAND(CUITraceFrame::ID_GATES_SHEET, EVT_FLOATING_CELLS_CHANGED, CUITraceFrame::OnSheetCellsUpdated)
    EVT_COMMAND(CUITraceFrame::ID_PULSE_SHEET, EVT_FLOATING_CELLS_CHANGED, CUITraceFrame::OnSheetCellsUpdated)
    EVT_COMMAND(CUITraceFrame::ID_MARKER_SHEET, EVT_FLOATING_CELLS_CHANGED, CUITraceFrame::OnSheetCellsUpdated)
    EVT_HELP(wxID_ANY, CUITraceFrame::OnHelp)
    EVT_TIMER(wxID_ANY, CUITraceFrame::OnTimer)
wxEND_EVENT_TABLE()
// clang-format on

// --- The configuration set ---

TraceEntitySet::TraceEntitySet(CUITraceFrame* window) : Window(window)
{
    // The plain new would throw; this form returns null, which leads to the fatal error below. The
    // diagram has to exist before ReloadColours, which writes into it.
    Diagram.reset(new (std::nothrow) CUITraceDiagDlgEntity(window));
    if (!Diagram)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    ReloadColours();
}

TraceEntitySet::~TraceEntitySet()
{
    // The diagram was built with the window's address, so it is destroyed while Window is still
    // set.
    Diagram.reset();
    Window = nullptr;
}

// True for the first trace that uses a channel, false for later traces of the same channel and for
// free feeds. With the channels A, A, B and a free feed, the answers for traces 0 to 3 are true,
// false, true, false. A caller that loops over the traces thus meets each channel once.
bool TraceEntitySet::IsTraceAssigned(int trace) const
{
    if (trace < 0 || trace >= TraceFeedCount)
        return false;
    const wxString& name = Entities.TraceEntities[trace].SelectedChannel;
    if (IsFreeFeed(name))
        return false;
    for (int earlier = 0; earlier < trace; ++earlier)
        if (Entities.TraceEntities[earlier].SelectedChannel == name)
            return false;
    return true;
}

// Copies the scheme's colours into the records. The trace and math colours are found by adding the
// index to the first id, so trace 2 uses ZORCOL_TRC1 + 2, and the ids of each group must stay
// consecutive and in trace order.
void TraceEntitySet::ReloadColours()
{
    const CColourScheme* scheme = CColourScheme::GetScheme();
    for (int i = 0; i < TraceFeedCount; ++i)
    {
        Entities.TraceEntities[i].Colour = scheme->GetColour(ZORCOL_TRC1 + i);
        Entities.MathEntities[i].Colour = scheme->GetColour(ZORCOL_TRC5 + i);
    }
    Diagram->GridColour = scheme->GetColour(ZORCOL_GRID);
    Diagram->BackgroundColour = scheme->GetColour(ZORCOL_TRCBG);
    Diagram->FocusColour = scheme->GetColour(ZORCOL_FOCUS);
    Diagram->GateColour = scheme->GetColour(ZORCOL_GATES);
    Diagram->FenceBarColour = scheme->GetColour(ZORCOL_FENCEBAR);
}

// The write-back of the trace and math records lives with the dialogs
// (UITraceFrameDialogs.cpp).

// --- Construction and destruction ---

IMeasWindow* CUITraceFrame::Create(const SMeasWindowParams& params)
{
    // The new window is a child of params.Parent, and wxWidgets destroys it with its parent or
    // when it is closed, so the caller must not treat the pointer as its own to delete.
    return new CUITraceFrame(params.Parent, params.Id, params.Title, params.Position, params.Size);
}

// The order of the steps matters. The locks, records and controls are made before StartDataThread,
// because from then on a second thread holds the address of this window. The axis presets, gates
// and timeslots follow once the records and sheets they work on exist.
CUITraceFrame::CUITraceFrame(CUIMainFrame* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                             const wxSize& size, long style)
    : m_mainFrame(parent), m_dataSemaphore(0, 0), m_dataThreadExitSemaphore(0, 0)
{
    // Created here rather than by the base constructor, so that the
    // activation the tabbed client sends while adding the page reaches this
    // class's handlers.
    wxAuiMDIChildFrame::Create(parent, id, title, position, size, style | wxCLIP_CHILDREN, wxS("frame"));
    PassKeyboardWalkToChildren(this);
    // NoneText, not an empty string, stands for a trace or math feed without a sensor; GetFeedName
    // returns the same value for an index out of range.
    for (wxString& name : m_traceSensorNames)
        name = NoneText;
    for (auto& feeds : m_mathFeedValues)
        feeds[0] = feeds[1] = NoneText;

    // The test and the creation are not guarded themselves. They rely on windows being constructed
    // on the GUI thread, as wxWidgets requires.
    if (!s_pSelectedChannelsLock)
        s_pSelectedChannelsLock = CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_TRACE_SELECTION);
    // This lock belongs to the one window and is given back at the end of the destructor. It
    // guards the sensor names and the records.
    m_configLock = CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_TRACE_FRAME);

    // The six allocations return null on failure instead of throwing, so a single test after the
    // last one covers them together.
    m_pEntitySet.reset(new (std::nothrow) TraceEntitySet(this));
    m_pTraceWindowPara.reset(new (std::nothrow) CTraceWindowPara());
    m_pMarkerList.reset(new (std::nothrow) CUITraceMarkerList());
    m_pTimeValidation.reset(new (std::nothrow) CUITimeValidation());
    m_pPowerValidation.reset(new (std::nothrow) CUIPowerValidation());
    m_pAutoScale.reset(new (std::nothrow) CTraceAutoScale(this));
    if (!m_pEntitySet || !m_pTraceWindowPara || !m_pMarkerList || !m_pTimeValidation || !m_pPowerValidation ||
        !m_pAutoScale)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);

    m_presentSensorCount = 0;
    m_triggerMode = 0;
    m_flags.TriggerMode = 0;
    // Mode 2 stands for dBm, as the mapping in ApplyDiagramConfig shows.
    m_flags.UnitMode = 2;
    m_timer.SetOwner(this, wxID_ANY);

    // The window's name is its title until the diagram dialog renames it.
    m_pEntitySet->Diagram->WindowName = title;
    m_pTraceWindowPara->PrepareTimingEvent(m_mainFrame, static_cast<wxWindow*>(GetFrame()));

    CreateControls();
    SetupResultSheets();
    BindEntryFocusLoss();
    InitScaleFields();
    StartDataThread();

    CUITraceDiagDlgEntity& diagram = *m_pEntitySet->Diagram;
    // Each unit has its own preset. Those for dBm and dBuV put the same power at the same place on
    // the axis, as 0 dBm equals 106.99 dBuV at 50 ohms.
    diagram.YAxisWatt.SetScale(1, 0.01, 0.01);
    diagram.YAxisRatio.SetScale(5, 50, 10);
    diagram.YAxisDbm.SetScale(7, 0, 10);
    diagram.YAxisDbuv.SetScale(7, 106.99, 10);

    RebuildSensorNames();
    ApplyGlobalGates();
    CheckDisplayTimeslots();
    ApplyGlobalTimeSlots();
    {
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::CUITraceFrame", __LINE__);
        InitTimeslotColumnsUI();
    }
    // A new window measures once it is activated for the first time: until
    // then it is pending like every window that is not the active one.
    SetTitle(title + PENDING_TITLE_SUFFIX);
    m_renameCount = 0;
    for (int i = 0; i < 4; ++i)
    {
        m_flags.MathUseCount[i] = 0;
        m_flags.AwaitNewTrace[i] = false;
    }
    m_paused = false;
    UpdateAutoScaleTooltip();
    InitScaleValidators();
    BindEntryWheels(true);
}

// ShutDown comes before the records, marker list and validators are freed, because the data thread
// and the display work with the window until it has ended them. The configuration lock goes last,
// since methods called on the way may still take it.
CUITraceFrame::~CUITraceFrame()
{
    m_closing = true;
    BindEntryWheels(false);
    UnbindEntryFocusLoss();
    ShutDown();
    DetachConfigDialogs();
    // From here on GetSheet and SetCaptionPrefixes find no gates sheet and pass over it.
    m_pGatesSheet = nullptr;
    m_timer.Stop();
    m_pEntitySet.reset();
    m_pMarkerList.reset();
    m_pTraceWindowPara.reset();
    m_pAutoScale.reset();
    m_pTimeValidation.reset();
    m_pPowerValidation.reset();
    CCSRepository::GetInstance()->ReleaseLock(CS_CATEGORY_TRACE_FRAME, m_configLock);
    m_configLock = nullptr;
}

// Runs its steps once. The flag lets it be called ahead of the destructor, which calls it again
// without effect. The channels stop first, then the data thread that handles their blocks, then
// the display that thread could still reach.
void CUITraceFrame::ShutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_firstResults.End();
    // The sensors' processing threads hold the addresses of the window's
    // flags and data semaphore: every channel the window started goes first.
    StopAllStartedChannels();
    StopDataThread();
    // No block can reach the display any more.
    if (m_pDisplay)
    {
        // The member is cleared before the delete, so a call that arrives while the display is
        // being destroyed, such as RefreshDisplay, finds null and does nothing.
        HvZOR::CUITraceDisplay* display = m_pDisplay;
        m_pDisplay = nullptr;
        delete display;
    }
}

void CUITraceFrame::StartDataThread()
{
    // The thread keeps the addresses of two semaphores that are members of this window, so it must
    // have ended before the window's memory goes. ShutDown sees to that.
    m_pDataThread = new (std::nothrow) CUITraceDataVisManager(&m_dataThreadExitSemaphore, &m_dataSemaphore, this);
    if (!m_pDataThread)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    // After a failed start the pointer is cleared, so StopDataThread does not try to stop a thread
    // that never ran.
    if (!cxStartThread(m_pDataThread))
        m_pDataThread = nullptr;
}

void CUITraceFrame::StopDataThread()
{
    if (m_pDataThread)
        cxStopWorker(m_pDataThread, &m_dataThreadExitSemaphore);
}

// The traces let go of their buffers first, and then the channels this window started are stopped.
// The manager passed on is null if the main window has already gone.
void CUITraceFrame::StopAllStartedChannels()
{
    for (int trace = 0; trace < 4; ++trace)
        BindTraceBuffer(nullptr, nullptr, trace);
    StopStartedChannels(m_startedChannels, GetChannelManager(), this);
}

// --- Main window ---

CUIMainFrame* CUITraceFrame::MainFrame() const
{
    // Once the main window has gone (its children are destroyed after it)
    // there is nothing to ask.
    if (!m_mainFrame || CUIMainFrame::GetMainFrame() != m_mainFrame)
        return nullptr;
    return m_mainFrame;
}

// Null once the main window has gone, so a caller has to test the result, as DrawPulseAnnotations
// does.
CLLChannelManager* CUITraceFrame::GetChannelManager()
{
    CUIMainFrame* main = MainFrame();
    return main ? main->GetChannelManager() : nullptr;
}

// Without a main window the answer is false, as it is for the similar queries below, so a window
// that outlives the main one counts as neither loading, measuring nor active.
bool CUITraceFrame::IsLoadingTask() const
{
    CUIMainFrame* main = MainFrame();
    return main && main->IsLoadingTask();
}

bool CUITraceFrame::IsMeasuring()
{
    CUIMainFrame* main = MainFrame();
    return main && main->IsMeasuring();
}

bool CUITraceFrame::IsActiveMeasurementWindow()
{
    CUIMainFrame* main = MainFrame();
    return main && main->GetActiveChild() == this;
}

// Compares the id and not the address, so it is also true when another trace window is the active
// one. IsActiveMeasurementWindow asks for this very window.
bool CUITraceFrame::IsActiveWindowTraceWindow()
{
    CUIMainFrame* main = MainFrame();
    wxAuiMDIChildFrame* active = main ? main->GetActiveChild() : nullptr;
    return active && active->GetId() == MEAS_WINDOW_ID_TRACE;
}

void CUITraceFrame::SetTaskModified(bool modified)
{
    if (CUIMainFrame* main = MainFrame())
        main->SetTaskModified(modified);
}

bool CUITraceFrame::UseAlpha()
{
    CUIMainFrame* main = MainFrame();
    return main && main->GetUseAlpha();
}

// Takes the global setting, with 50 percent as the fallback when there is no main window to ask.
double CUITraceFrame::GetMesialReferencePercent()
{
    CUIMainFrame* main = MainFrame();
    return main ? main->GetGlobalConfig()->m_pulseMeasParams.Mesial : 50.0;
}

// The hint is queued and not handled at once, so the caller carries on before it is shown. Without
// a main window it is dropped.
void CUITraceFrame::PostHint(const wxString& text)
{
    if (CUIMainFrame* main = MainFrame())
    {
        wxCommandEvent hint(wxEVT_BUTTON, NOTIFY_FRAME_SHOW_HINT);
        hint.SetString(text);
        main->GetEventHandler()->AddPendingEvent(hint);
    }
}

// --- Records ---

CUITraceConfigDlgEntity& CUITraceFrame::GetTraceRecord(int trace)
{
    // An index outside 0 to 3 gives the record of trace 0, so the reference is valid in any case,
    // but a caller cannot tell from it that the index was wrong. The other indexed getters below
    // do the same.
    return m_pEntitySet->Entities.TraceEntities[trace >= 0 && trace < 4 ? trace : 0];
}

CUITraceMathDlgEntity& CUITraceFrame::GetMathRecord(int math)
{
    return m_pEntitySet->Entities.MathEntities[math >= 0 && math < 4 ? math : 0];
}

const wxString& CUITraceFrame::GetTraceSensorName(int trace)
{
    return m_traceSensorNames[trace >= 0 && trace < 4 ? trace : 0];
}

const wxString& CUITraceFrame::GetMathFeedValue(int math, int feed)
{
    // A feed other than 1 is read as feed 0.
    return m_mathFeedValues[math >= 0 && math < 4 ? math : 0][feed == 1 ? 1 : 0];
}

const CPulseParamEntity& CUITraceFrame::GetPulseParams(int trace)
{
    return m_pulseParams[trace >= 0 && trace < 4 ? trace : 0];
}

// Gives null once the entity set has been freed, so the result needs a test, unlike the references
// the record getters return.
const CUITraceDiagDlgEntity* CUITraceFrame::GetDiagramEntity() const
{
    return m_pEntitySet ? m_pEntitySet->Diagram.get() : nullptr;
}

const CUITraceConfigDlgEntity& CUITraceFrame::GetTraceEntity(int trace) const
{
    return m_pEntitySet->Entities.TraceEntities[trace >= 0 && trace < 4 ? trace : 0];
}

void CUITraceFrame::SetPulseAnalysis(bool on)
{
    m_pTraceWindowPara->Start.PulseAnalysis = on;
}

// The name is kept twice, in the window's list and in the trace's record. Both change here under
// one lock, so a new name should go through this method. Unlike the getters, it ignores an index
// out of range and does not fall back to trace 0.
void CUITraceFrame::SetTraceSensorName(int trace, const wxString& name)
{
    if (trace < 0 || trace >= 4)
        return;
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::SetTraceSensorName", __LINE__);
    m_traceSensorNames[trace] = name;
    m_pEntitySet->Entities.TraceEntities[trace].Rebind(name);
}

void CUITraceFrame::SetMathState(int state)
{
    m_flags.MathState = state;
    UpdateAutoScaleTooltip();
}

void CUITraceFrame::ReloadRecordColours()
{
    CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::ReloadRecordColours", __LINE__);
    m_pEntitySet->ReloadColours();
}

void CUITraceFrame::ReloadColours()
{
    // The configuration lock is taken and released inside this call, so the display is told about
    // the new colours without the lock being held.
    ReloadRecordColours();
    if (m_pDisplay)
        m_pDisplay->ApplyColourScheme();
}

void CUITraceFrame::SetDisplayPanelsBackground(const wxColour& colour)
{
    if (m_pDisplayPanel)
        m_pDisplayPanel->SetBackgroundColour(colour);
    if (m_pDisplayArea)
        m_pDisplayArea->SetBackgroundColour(colour);
}

void CUITraceFrame::DrawDisplay(wxDC& dc)
{
    if (m_pDisplay)
        m_pDisplay->DrawCanvas(dc);
}

// --- The diagram configuration ---

void CUITraceFrame::ApplyDiagramConfig()
{
    // Carries a changed diagram record to the things that depend on it: the axis and display, the
    // description bar, the entry fields, the sensors, the title, the open dialogs and the sheets.
    // Code that alters the record, like CopySetupFrom, calls this afterwards.
    CUITraceDiagDlgEntity& diagram = *m_pEntitySet->Diagram;
    // A copy, so the unit stays as read while the record is handed to the next calls.
    const wxString unit = diagram.YAxis.GetUnit();
    StorePowerAxisPerUnit(&diagram, nullptr);
    SetPowerAxis(diagram.YAxis.GetFocusPointValue(), diagram.YAxis.GetFocusPointPos(), diagram.YAxis.GetValPerDiv(),
                 unit);

    // Watt is mode 0, dBm 2 and dBuV 3. With any other unit the mode keeps its earlier value.
    if (unit == DiagramUnitWatt)
        m_flags.UnitMode = 0;
    else if (unit == DiagramUnitDbm)
        m_flags.UnitMode = 2;
    else if (unit == DiagramUnitDbuv)
        m_flags.UnitMode = 3;

    if (m_pDisplay)
    {
        // A zoomed range is in values of the old unit and means nothing in the new one, so it is
        // dropped before the new settings are applied.
        if (diagram.YUnitChanged)
            m_pDisplay->ResetZoom();
        m_pDisplay->ApplyDiagramSettings();
    }

    if (m_pDescriptionBar)
    {
        m_pDescriptionBar->SetForegroundColour(diagram.GridColour);
        m_pDescriptionBar->SetBackgroundColour(diagram.BackgroundColour);
        SetDisplayPanelsBackground(m_pDescriptionBar->GetBackgroundColour());
        if (m_pDisplayArea)
            m_pDisplayArea->Refresh();
    }

    UpdatePowerScaleFields();
    SetTimeAxisToDisplay();
    WriteField(m_pTimeperDivTextCtrl, FormatTime(diagram.XAxis.GetValPerDiv()));
    WriteField(m_pFocusTimeTextCtrl, FormatTime(diagram.XAxis.GetFocusPointValue()));

    // While a task is loading, the trigger marks and sensors are left alone. Otherwise the sensors
    // get the new settings if a measurement is running.
    if (!IsLoadingTask())
    {
        UpdateTriggerMarks();
        if (IsMeasuring())
        {
            // The three sends stand between pause and resume, so the traces do not run on while
            // just part of the new settings has arrived.
            PauseTraces();
            SendTracePointsToSensors();
            SendTraceTimeToSensors();
            SendTraceOffsetTimeToSensors(true);
            ResumeTraces();
        }
    }

    CheckDisplayTimeslots();
    if (m_pDisplay)
        m_pDisplay->UpdateGateTooShortFlags();

    // The pending suffix is taken off before the comparison; otherwise a pending window would look
    // renamed each time the configuration is applied.
    wxString shownName = GetTitle();
    shownName.Replace(PENDING_TITLE_SUFFIX, wxEmptyString);
    if (!diagram.WindowName.empty() && shownName != diagram.WindowName)
    {
        wxString title = diagram.WindowName;
        // The pending state is read from the present title, so this test has to come before
        // SetTitle replaces it.
        if (IsPending())
            title += PENDING_TITLE_SUFFIX;
        SetTitle(title);
        if (CUIMainFrame* main = MainFrame())
            main->UpdateWindowMenu();
    }
    NotifyConfigDialogs(DIALOG_NOTICE_DIAGRAM_APPLIED);

    m_configApplied = true;
    // Cleared after the display and the dialogs have been told, so both could still see that the
    // unit had changed.
    diagram.YUnitChanged = false;

    CheckDisplayTimeslots();
    AppendGatesRow();
    AppendTimeslotRow();
    InitTimeslotColumnsUI();
    RebuildPulseTable();
    SetCaptionPrefixes();
    Refresh();
}

// The title is the one place this state is read from, so code that sets a new title on a pending
// window must append the suffix again.
bool CUITraceFrame::IsPending() const
{
    return GetTitle().EndsWith(PENDING_TITLE_SUFFIX);
}

// Uses the diagram's window name, or the title without its pending suffix if that is empty. A
// window named Trace 1 gives its gates sheet the prefix "Trace 1 (Gates): ". Sheets that do not
// exist are passed over.
void CUITraceFrame::SetCaptionPrefixes()
{
    wxString name = m_pEntitySet->Diagram->WindowName;
    if (name.empty())
    {
        name = GetTitle();
        name.Replace(PENDING_TITLE_SUFFIX, wxEmptyString);
    }
    if (m_pTimeslotSheet)
        m_pTimeslotSheet->SetCaptionPrefix(name + wxS(" (Timeslots): "));
    if (m_pGatesSheet)
        m_pGatesSheet->SetCaptionPrefix(name + wxS(" (Gates): "));
    if (m_pPulseSheet)
        m_pPulseSheet->SetCaptionPrefix(name + wxS(" (Pulse): "));
    if (m_pMarkerSheet)
        m_pMarkerSheet->SetCaptionPrefix(name + wxS(" (Marker): "));
}

// Null for an unknown id, and also for a known one whose sheet does not exist, so the result needs
// a test.
wxSynchronizedSheet* CUITraceFrame::GetSheet(int sheetId) const
{
    switch (sheetId)
    {
    case ID_TIMESLOT_SHEET:
        return m_pTimeslotSheet;
    case ID_GATES_SHEET:
        return m_pGatesSheet;
    case ID_PULSE_SHEET:
        return m_pPulseSheet;
    case ID_MARKER_SHEET:
        return m_pMarkerSheet;
    default:
        return nullptr;
    }
}

// --- The window in the main window's list ---

bool CUITraceFrame::UsesChannel(const IMeasConfigChannel* node) const
{
    return IsChannelAmong(node,
                          std::vector<wxString>(std::begin(m_traceSensorNames), std::end(m_traceSensorNames)));
}

void CUITraceFrame::PrepareMeasurementStop()
{
    EnableScaleControls(false);
}

void CUITraceFrame::CloseConfigDialogs()
{
    DetachConfigDialogs();
    // A button may be null if it was not created, hence the test in the loop.
    for (wxButton* button : {m_pTraceConfigBtn, m_pMathBtn, m_pTraceDiagramBtn, m_pMarkerBtn})
        if (button)
            button->Enable();
}

void CUITraceFrame::LoadSetupFromChannels(IMeasConfigChannelList& channels)
{
    // The first trace window takes the present trace-capable sensors in
    // list order, one per trace.
    CUIMainFrame* main = MainFrame();
    if (!main)
        return;
    // Connected channels without settings are passed over and take up no trace.
    for (IMeasConfigChannel* node = channels.GetFirstConnectedNode(); node; node = node->GetNextConnectedNode())
        if (node->HasSettings())
            ApplyChannelToWindow(*main, *this, *node);
    // Runs after the last channel has been placed and before the configuration is applied, so the
    // display is set up with the final choice of traces.
    HideUnshownTraces();
    ApplyDiagramConfig();
    // A new window shows its channels' trigger settings from the start,
    // before any trigger notice reached it.
    UpdateFromSensors();
    // Posted and not called, so TraceConfigUpdated runs from the event loop after this method has
    // returned.
    PostToSelf(ID_TRACE_CONFIG_UPDATED);
}

void CUITraceFrame::CopySetupFrom(IMeasWindow& source)
{
    // The cast gives null for a window of another kind. In that case, or if the source is this
    // window itself, nothing is copied.
    auto* other = dynamic_cast<CUITraceFrame*>(&source);
    if (!other || other == this)
        return;
    {
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_configLock, "CUITraceFrame::CopySetupFrom", __LINE__);
        m_pEntitySet->Entities = other->m_pEntitySet->Entities;
        // Assigning the diagram record overwrites the window name, so it is saved first and put
        // back. The copy takes over the source's setup but keeps its own title.
        const wxString name = m_pEntitySet->Diagram->WindowName;
        *m_pEntitySet->Diagram = *other->m_pEntitySet->Diagram;
        m_pEntitySet->Diagram->WindowName = name;
        for (int i = 0; i < 4; ++i)
            m_traceSensorNames[i] = other->m_traceSensorNames[i];
    }
    // The block above has released the configuration lock by now, so the display and sensor calls
    // made from here do not run under it.
    ApplyDiagramConfig();
    // A new window shows its channels' trigger settings from the start,
    // before any trigger notice reached it.
    UpdateFromSensors();
    PostToSelf(ID_TRACE_CONFIG_UPDATED);
}

void CUITraceFrame::StoreSetupInChannels(IMeasConfigChannelList& channels, int position)
{
    for (IMeasConfigChannel* node = channels.GetFirstConnectedNode(); node; node = node->GetNextConnectedNode())
        StoreSetupInChannel(*node, position);
}

// Stores the complete trace set, not just the traces that use this channel, so the connected
// channels end up with the same set at this position. A position out of range is ignored.
void CUITraceFrame::StoreSetupInChannel(IMeasConfigChannel& node, int position)
{
    if (position < 0 || position >= MeasWindowPositionCount)
        return;
    node.GetMeasConfig(position).SetTrace(m_pEntitySet->Entities);
}

// A negative count or a missing table empties the list, and surplus rows beyond
// MEAS_WINDOW_RENAME_ROWS are cut off. Rows past the new count keep their old text, so a reader
// has to stop at m_renameCount.
void CUITraceFrame::SetRenameTable(int count, const wxString* oldNames, const wxString* newNames)
{
    if (count < 0 || !oldNames || !newNames)
        count = 0;
    if (count > MEAS_WINDOW_RENAME_ROWS)
        count = MEAS_WINDOW_RENAME_ROWS;
    m_renameCount = count;
    for (int row = 0; row < count; ++row)
    {
        m_renameOld[row] = oldNames[row];
        m_renameNew[row] = newNames[row];
    }
}

wxString CUITraceFrame::GetFeedName(int feed) const
{
    return feed >= 0 && feed < 4 ? m_traceSensorNames[feed] : wxString(NoneText);
}

void CUITraceFrame::SetFeedName(int feed, const wxString& channelName)
{
    SetTraceSensorName(feed, channelName);
}

void CUITraceFrame::SetFeedTriggerDelay(int feed, double delay, double negatedDelay)
{
    // The delay is dropped if there is no display or the feed is out of range.
    if (m_pDisplay && feed >= 0 && feed < 4)
        m_pDisplay->SetTriggerDelayMark(delay, negatedDelay, feed);
}

void CUITraceFrame::ShareFeedDataByChannel()
{
    for (int trace = 0; trace < 4; ++trace)
        if (m_pEntitySet->IsTraceAssigned(trace))
            ShareFeedDataOfChannel(m_traceSensorNames[trace]);
}

void CUITraceFrame::ShareFeedDataOfChannel(const wxString&)
{
    // The data thread reads every trace of a sensor from the one processed
    // buffer of its channel, so traces of one channel share their feed by
    // construction.
}

// --- Small helpers ---

void CUITraceFrame::PostToSelf(int id)
{
    // AddPendingEvent queues a copy, so the temporary event may end with this line. The handler
    // for the id runs later from the event loop.
    GetEventHandler()->AddPendingEvent(wxCommandEvent(wxEVT_BUTTON, id));
}

void CUITraceFrame::WakeDataThread()
{
    // Raises the semaphore whose address the data thread got in StartDataThread.
    m_dataSemaphore.Post();
}

void CUITraceFrame::RefreshDisplay()
{
    if (m_pDisplay)
        m_pDisplay->Refresh(false);
}

void CUITraceFrame::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(HELP_TOPIC_TRACE_WINDOW);
}
