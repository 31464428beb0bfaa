// The numerical window base: construction and shut-down, its events, the
// recorder window, the rename table and the configuration exchange.
#include "UINumericalMeasurementFrame.h"

#include "AbsentSensorMeasurements.h"
#include "ChannelList.h"
#include "ConfigProvider.h"
#include "HVLog.h"
#include "LLChannelManager.h"
#include "MeasWindowEvents.h"
#include "MeasWindowLeastLayout.h"
#include "RecorderFrame.h"
#include "RecordingTrack.h"
#include "SignalTemplateProviders.h"
#include "StripKeyboardOrder.h"
#include "TaskWindowBlocks.h"
#include "UIDataVisManager.h"
#include "UIMainFrame.h"

#include <wx/utils.h>

// clang-format off
wxBEGIN_EVENT_TABLE(CUINumericalMeasurementFrame, CTabPageFrame)
    EVT_ACTIVATE(CUINumericalMeasurementFrame::OnActivateFrame)
    EVT_SIZE(CUINumericalMeasurementFrame::OnSizeFrame)
    EVT_CLOSE(CUINumericalMeasurementFrame::OnCloseFrame)
    EVT_MOVE(CUINumericalMeasurementFrame::OnMoveFrame)
    EVT_MAXIMIZE(CUINumericalMeasurementFrame::OnMaximizeFrame)
    EVT_ICONIZE(CUINumericalMeasurementFrame::OnIconizeFrame)
    EVT_BUTTON(NOTIFY_WINDOW_CHANNEL_SETTINGS, CUINumericalMeasurementFrame::OnChannelListChanged)
    EVT_BUTTON(NOTIFY_WINDOW_CHANNEL_NAMES, CUINumericalMeasurementFrame::OnChannelNamesChanged)
    EVT_BUTTON(NOTIFY_WINDOW_START_RECORDING, CUINumericalMeasurementFrame::OnStartRecordingButton)
wxEND_EVENT_TABLE()
// clang-format on

CUINumericalMeasurementFrame::CUINumericalMeasurementFrame(CUIMainFrame* parent, wxWindowID id,
                                                           const wxString& title, const wxPoint& position,
                                                           const wxSize& size, long style, int windowType)
    : m_mainFrame(parent), m_windowType(windowType), m_exitSignal(0, 0), m_wakeSignal(0, 0)
{
    // Both flag arrays are filled before Create(), because handlers of this class can already run
    // during that call.
    for (std::atomic<int>& mode : m_unitModes)
        mode.store(UNIT_MODE_DBM);
    for (std::atomic<bool>& measuring : m_measuring)
        measuring.store(false);
    // Created here rather than by the base constructor, so that the
    // activation the tabbed client sends while adding the page reaches this
    // class's handlers.
    Create(parent, id, title, position, size, style, wxS("frame"));
    PassKeyboardWalkToChildren(this);
    Bind(EVT_START_ACQUISITION, &CUINumericalMeasurementFrame::OnStartAcquisitionEvent, this);

    // Only the windows that record have a recorder (and its thread); the
    // time-slot and statistics windows have none.
    if (HasRecorderWindow())
    {
        // The recorder is a child of the main window, not of this frame, so it does not go with
        // the frame; ShutDown() has to destroy it.
        m_recorder = new CRecorderFrame(parent, wxID_ANY, wxS("Recorder"), wxDefaultPosition, wxDefaultSize,
                                        CRecorderFrame::RECORDER_STYLE);
        m_recorder->Hide();
    }
}

CUINumericalMeasurementFrame::~CUINumericalMeasurementFrame()
{
    // Makes OnActivateFrame() stop notifying the main window while this one is taken down.
    m_closing = true;
    ShutDown();
}

void CUINumericalMeasurementFrame::ShutDown()
{
    // Reached from both OnCloseFrame() and the destructor; the flag is set before any work, so a
    // second or nested call does nothing.
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_firstResults.End();
    if (m_recorder)
        m_recorder->StopRecording();
    // The channels first: their threads post the wake semaphore and write
    // the flags this window owns.
    RemoveRemainingDataChannels();
    // The worker calls back into this window as its client and uses its two semaphores, so it must
    // have ended before the members are destroyed.
    if (m_dataThread)
        cxStopWorker(m_dataThread, &m_exitSignal);
    if (m_recorder)
    {
        // Ends the recording thread, which takes the tracks with it.
        m_recorder->DestroyWindow();
        // ToggleRecorderWindow() and IsRecording() test this pointer and would otherwise use a
        // destroyed window.
        m_recorder = nullptr;
    }
    // These pointers do not own the tracks; cleared, they make GetRecordingTrack() return null.
    for (auto& track : m_recordingTracks)
        track = nullptr;
}

int CUINumericalMeasurementFrame::GetMeasurementType() const
{
    // Relies on the window types being consecutive; a type outside the range gives -1.
    return m_windowType >= MEAS_WINDOW_CONTINUOUS && m_windowType <= MEAS_WINDOW_STATISTICS ? m_windowType : -1;
}

int CUINumericalMeasurementFrame::GetFunctionIndex() const
{
    return MeasKindToFunctionIndex(m_windowType);
}

int CUINumericalMeasurementFrame::GetValuesPerBlock() const
{
    // Becomes the number of rows in the data thread's work buffer: one for statistics, three for
    // the other windows.
    return m_windowType == MEAS_WINDOW_STATISTICS ? 1 : 3;
}

CLLChannelManager* CUINumericalMeasurementFrame::GetChannelManager() const
{
    // Once the main window has gone (its children are destroyed after it)
    // there is no channel manager any more.
    if (!m_mainFrame || CUIMainFrame::GetMainFrame() != m_mainFrame)
        return nullptr;
    return m_mainFrame->GetChannelManager();
}

bool CUINumericalMeasurementFrame::IsMainFrameMeasuring() const
{
    // GetChannelManager() is asked first because it also checks that the main window still exists.
    // A null result stops the expression before m_mainFrame is used; the same holds for
    // IsMainFrameLoadingTask().
    return GetChannelManager() && m_mainFrame->IsMeasuring();
}

bool CUINumericalMeasurementFrame::IsMainFrameLoadingTask() const
{
    return GetChannelManager() && m_mainFrame->IsLoadingTask();
}

void CUINumericalMeasurementFrame::CreateAndRunDataThread()
{
    // One thread per window: a repeated call keeps the running one, and none is created once
    // ShutDown() has begun.
    if (m_dataThread || m_shutDown)
        return;
    m_dataThread = CreateDataThread();
    if (!m_dataThread || !cxStartThread(m_dataThread))
    {
        // Forgetting the thread lets a later call try again and keeps ShutDown() from stopping one
        // that never ran.
        m_dataThread = nullptr;
        HVLog::Error(wxT("Unable to create and run data thread"));
    }
}

CUIDataVisManager* CUINumericalMeasurementFrame::CreateDataThread()
{
    CUIMainFrame* frame = m_mainFrame;
    CUIDataVisManager::AlarmSwitch alarmSwitch;
    // The worker calls this at the end of each unit of work, so SwitchAlarmSound() runs on the
    // data thread. The frame pointer is captured, not this window.
    if (frame)
        alarmSwitch = [frame](bool on) { frame->SwitchAlarmSound(on); };
    // Starts with a block size of 1; SetDataBlockSize() can change it later. This window is passed
    // as the client that receives the rows.
    return new CUIDataVisManager(&m_exitSignal, &m_wakeSignal, this, GetValuesPerBlock(), 1, alarmSwitch);
}

void CUINumericalMeasurementFrame::StartMeasurement(int)
{
    // The wait cursor stays until one of the EndBusy() overloads resets it.
    SetCursor(wxCursor(wxCURSOR_WAIT));
}

void CUINumericalMeasurementFrame::RefreshAll()
{
    SetCursor(wxCursor(wxCURSOR_WAIT));
}

void CUINumericalMeasurementFrame::EndBusy(int)
{
    SetCursor(wxNullCursor);
}

void CUINumericalMeasurementFrame::EndBusy()
{
    SetCursor(wxNullCursor);
}

// --- Recorder ---

void CUINumericalMeasurementFrame::ToggleRecorderWindow()
{
    if (!m_recorder)
        return;
    m_recorder->Show(!m_recorder->IsShown());
}

bool CUINumericalMeasurementFrame::HasRecorderWindow() const
{
    // Depends on the order of the type constants: the recording windows must stay together between
    // continuous and gated.
    return m_windowType >= MEAS_WINDOW_CONTINUOUS && m_windowType <= MEAS_WINDOW_GATED;
}

bool CUINumericalMeasurementFrame::IsRecording() const
{
    return m_recorder && m_recorder->IsRecording();
}

CRecordingTrack* CUINumericalMeasurementFrame::GetRecordingTrack(int index) const
{
    return index >= 0 && index < MAX_MEASUREMENTS ? m_recordingTracks[index] : nullptr;
}

bool CUINumericalMeasurementFrame::GetRecorderChoice(int slot, STaskRecorderTrack& choice) const
{
    const CRecordingTrack* track = GetRecordingTrack(slot);
    // Without a track the caller's choice is left untouched.
    if (!track)
        return false;
    choice.SourceName = track->GetName();
    choice.SourceUnit = track->GetUnit();
    choice.SourcePanel = track->GetMeasIndex();
    return true;
}

// --- Rename table ---

void CUINumericalMeasurementFrame::SetRenameTable(int count, const wxString* oldNames, const wxString* newNames)
{
    // Missing arrays or a negative count empty the table, so no name is renamed.
    if (count < 0 || !oldNames || !newNames)
        count = 0;
    if (count > MEAS_WINDOW_RENAME_ROWS)
        count = MEAS_WINDOW_RENAME_ROWS;
    // Only the first m_renameCount rows are valid. Rows left from a longer earlier table keep
    // their text but are not searched.
    m_renameCount = count;
    for (int row = 0; row < count; ++row)
    {
        m_renameOld[row] = oldNames[row];
        m_renameNew[row] = newNames[row];
    }
}

bool CUINumericalMeasurementFrame::GetRenamedChannelName(const wxString& oldName, wxString& newName) const
{
    for (int row = 0; row < m_renameCount; ++row)
    {
        // The match is exact and the first one wins; newName stays unchanged when no row fits.
        if (m_renameOld[row] == oldName)
        {
            newName = m_renameNew[row];
            return true;
        }
    }
    return false;
}

// --- Configuration exchange ---

bool CUINumericalMeasurementFrame::UsesChannel(const IMeasConfigChannel* node) const
{
    // Lets this const query call MeasurementChannel() on the window.
    auto* self = const_cast<CUINumericalMeasurementFrame*>(this);
    std::vector<wxString> names;
    for (int index = 0; index < GetMeasurementCount(); ++index)
        names.push_back(self->MeasurementChannel(index));
    return IsChannelAmong(node, names);
}

void CUINumericalMeasurementFrame::LoadSetupFromChannels(IMeasConfigChannelList& channels)
{
    // Loading and storing share UpdateConfigEntities(); the object passed in decides which way the
    // values go.
    CChannelConfigProvider provider(m_windowType, channels);
    UpdateConfigEntities(provider);
}

void CUINumericalMeasurementFrame::CopySetupFrom(IMeasWindow& source)
{
    // Compared as IMeasWindow pointers, since the address of that base may differ from the address
    // of the frame.
    if (&source == static_cast<IMeasWindow*>(this))
        return;
    // A source whose configuration window is missing or not numeric gives null, and this set-up
    // stays as it is.
    if (auto* other = dynamic_cast<INumericConfigWindow*>(source.GetConfigWindow()))
        CopyConfigFrom(*other);
}

void CUINumericalMeasurementFrame::StoreSetupInChannels(IMeasConfigChannelList& channels, int position)
{
    CChannelConfigUpdater updater(m_windowType, channels, position);
    UpdateConfigEntities(updater);
}

void CUINumericalMeasurementFrame::StoreSetupInChannel(IMeasConfigChannel& node, int position)
{
    // Does the same as StoreSetupInChannels(), but for one given node instead of the list.
    CSingleChannelConfigUpdater updater(m_windowType, position, node);
    UpdateConfigEntities(updater);
}

// --- Events ---

void CUINumericalMeasurementFrame::OnActivateFrame(wxActivateEvent& event)
{
    event.Skip();
    if (!m_mainFrame || m_closing)
        return;
    wxCommandEvent activated(wxEVT_BUTTON, NOTIFY_FRAME_WINDOW_ACTIVATED);
    activated.SetInt(event.GetActive() ? 1 : 0);
    activated.SetEventObject(this);
    // Queued, so the main window reacts after the current activation has been handled. The queue
    // holds its own copy, which is why a local event will do.
    m_mainFrame->GetEventHandler()->AddPendingEvent(activated);
}

void CUINumericalMeasurementFrame::OnMoveFrame(wxMoveEvent& event)
{
    event.Skip();
    // Keeps the last position of the window in its normal state; the place of an iconized or
    // maximized window must not replace it.
    if (!IsIconized() && !IsMaximized())
        m_normalPosition = GetPosition();
    // A pressed left button is taken as the user dragging the window. Moves made by the program
    // without it do not mark the task as modified.
    if (m_mainFrame && wxGetMouseState().LeftIsDown())
        m_mainFrame->SetTaskModified(true);
}

void CUINumericalMeasurementFrame::OnCloseFrame(wxCloseEvent&)
{
    // The main window stores the set-up, stops the channels and destroys
    // the window; the close event goes no further.
    if (!m_mainFrame || CUIMainFrame::GetMainFrame() != m_mainFrame)
    {
        // With the main window gone nobody else would clean up, so the window shuts down and
        // destroys itself.
        ShutDown();
        Destroy();
        return;
    }
    wxCommandEvent close(wxEVT_BUTTON, NOTIFY_FRAME_CLOSE_WINDOW);
    close.SetEventObject(this);
    // Handled at once, not queued. The window may be marked for destruction or gone on return, so
    // nothing here may use its members afterwards.
    m_mainFrame->GetEventHandler()->ProcessEvent(close);
}

void CUINumericalMeasurementFrame::OnIconizeFrame(wxIconizeEvent& event)
{
    event.Skip();
    // A restored window queues an activation for itself, which reaches OnActivateFrame() and so
    // tells the main window.
    if (!event.IsIconized())
    {
        wxActivateEvent activate(wxEVT_ACTIVATE, true, GetId());
        activate.SetEventObject(this);
        GetEventHandler()->AddPendingEvent(activate);
    }
}

void CUINumericalMeasurementFrame::OnMaximizeFrame(wxMaximizeEvent& event)
{
    event.Skip();
    DoLayout();
    if (m_mainFrame)
        m_mainFrame->SetTaskModified(true);
}

bool CUINumericalMeasurementFrame::Layout()
{
    // The base layout runs only when the sizer layout with the least size reports that it did
    // nothing.
    return LayOutMeasWindowSizer(*this) || wxAuiMDIChildFrame::Layout();
}

void CUINumericalMeasurementFrame::OnSizeFrame(wxSizeEvent& event)
{
    event.Skip();
    // DoLayout() can cause further size events; the guard keeps them from starting another layout
    // inside this one.
    if (m_resizeGuard)
        return;
    m_resizeGuard = true;
    DoLayout();
    // Only the size in the normal state is remembered, as with the position in OnMoveFrame().
    if (!IsIconized() && !IsMaximized())
        m_normalSize = GetSize();
    if (m_mainFrame && wxGetMouseState().LeftIsDown())
        m_mainFrame->SetTaskModified(true);
    m_resizeGuard = false;
}

void CUINumericalMeasurementFrame::OnChannelListChanged(wxCommandEvent&)
{
    CLLChannelManager* manager = GetChannelManager();
    CChannelList* channels = manager ? manager->GetChannelList() : nullptr;
    // Also ends here when the main window has gone, since GetChannelManager() then returns null.
    if (!channels)
        return;
    // A sensor that is back takes the measurements it left, before the
    // window looks at what it measures.
    RebindReturnedSensors(*this, channels);
    wxArrayString names;
    // Only channels that fit this window's function are listed, so a measurement whose channel no
    // longer fits also counts as unavailable.
    channels->GetChannelNamesForFunction(GetFunctionIndex(), names);
    std::vector<int> unavailable;
    CollectUnavailableMeasurements(names, unavailable);
    if (!unavailable.empty())
    {
        // Those of a sensor that left wait for it; the others go.
        CLeavingSensorMeasurements leaving(*this, channels);
        // The object above is created before the measurements are stopped and reset, and asked to
        // keep them after. The order matters, because the reset changes the entities it deals
        // with.
        StopMeasurementChannels(unavailable, false);
        ResetMeasurements(unavailable);
        leaving.KeepFreedMeasurements();
    }
    // Runs even when nothing was unavailable, because new channels may have joined the list.
    RefreshFromEntities(names);
}

void CUINumericalMeasurementFrame::OnChannelNamesChanged(wxCommandEvent&)
{
    // Every name is looked up in the rename table once, as it was before the
    // notice: names that are swapped or passed round in a cycle must not be
    // renamed a second time by a later row.
    bool renamed = false;
    for (int index = 0; index < GetMeasurementCount(); ++index)
    {
        CUIBaseConfigDlgEntity* entity = GetMeasEntity(index);
        wxString newName;
        // With rows A to B and B to A, a measurement on A gets B and the loop moves on, so the
        // second row cannot turn it back into A.
        if (!entity || !entity->IsSelected || !GetRenamedChannelName(entity->SelectedChannel, newName))
            continue;
        entity->SelectedChannel = newName;
        OnMeasurementChannelRenamed(index, newName);
        renamed = true;
    }
    // When no selected measurement used a renamed channel, the records, thread entries and started
    // channels are left alone.
    if (!renamed)
        return;
    RenameChannelRecords();
    // The data thread's entries follow their channel's new name.
    for (wxString& entryChannel : m_entryChannels)
    {
        wxString newName;
        // Each entry is also looked up just once, for the same reason as the measurements; empty
        // entries are skipped.
        if (!entryChannel.empty() && GetRenamedChannelName(entryChannel, newName))
            entryChannel = newName;
    }
    RenameStartedChannels();
    // Posted last, so that whoever handles the notice finds entities, records and started channels
    // under the same names.
    PostEntitiesUpdated();
}

void CUINumericalMeasurementFrame::OnStartAcquisitionEvent(wxCommandEvent&)
{
    StartAcquisition();
}

void CUINumericalMeasurementFrame::ApplySignalTemplate(const SSignalTemplate& values)
{
    const int kind = GetWindowType();
    // Numerical windows take the template's averaging and duty cycle through the provider; for
    // other kinds, statistics among them, this method changes nothing.
    if (kind == MEAS_WINDOW_CONTINUOUS || kind == MEAS_WINDOW_BURST || kind == MEAS_WINDOW_GATED ||
        kind == MEAS_WINDOW_TIMESLOT)
    {
        CDutyCycleConfigProvider provider(values);
        UpdateConfigEntities(provider);
    }
}
