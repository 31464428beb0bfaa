// The numerical window base: starting and stopping the channels of its
// measurements, the data thread's buffer table, and the look-ups of
// measurements by channel.
#include "UINumericalMeasurementFrame.h"

#include "ChannelNode.h"
#include "LLChannelManager.h"
#include "MeasWindowEvents.h"
#include "RecorderFrame.h"
#include "SensorText.h"
#include "UIDataVisManager.h"
#include "UIMainFrame.h"

#include <algorithm>

namespace
{
// Whether a name can be bound to a channel at all.
bool IsChannelName(const wxString& name)
{
    return !IsFreeFeed(name);
}
} // namespace

wxString CUINumericalMeasurementFrame::MeasurementChannel(int index)
{
    const CUIBaseConfigDlgEntity* entity = IsValidMeasurement(index) ? GetMeasEntity(index) : nullptr;
    return entity ? entity->SelectedChannel : wxString(NoneText);
}

bool CUINumericalMeasurementFrame::IsMeasurementSelected(int index)
{
    const CUIBaseConfigDlgEntity* entity = IsValidMeasurement(index) ? GetMeasEntity(index) : nullptr;
    return entity && entity->IsSelected;
}

bool CUINumericalMeasurementFrame::IsMeasuring(int index) const
{
    return index >= 0 && index < MAX_MEASUREMENTS && m_measuring[index].load();
}

bool CUINumericalMeasurementFrame::IsMeasurementEnabled(int measurement)
{
    return IsMeasuring(measurement);
}

// --- Look-ups ---

int CUINumericalMeasurementFrame::CountEnabledMeasurements()
{
    int count = 0;
    for (int index = 0; index < GetMeasurementCount(); ++index)
        if (IsMeasurementSelected(index))
            ++count;
    return count;
}

int CUINumericalMeasurementFrame::FindMeasurementOfChannel(const wxString& channelName, int start)
{
    if (start < 0 || channelName == NoneText)
        return -1;
    for (int index = start; index < GetMeasurementCount(); ++index)
        if (MeasurementChannel(index) == channelName)
            return index;
    return -1;
}

int CUINumericalMeasurementFrame::FindFirstMeasurementOfChannel(const wxString& channelName)
{
    return FindMeasurementOfChannel(channelName, 0);
}

int CUINumericalMeasurementFrame::FindMeasurementOfChannelAndMeasurand(const wxString& channelName,
                                                                      const wxString& measurand)
{
    for (int index = FindMeasurementOfChannel(channelName, 0); index >= 0;
         index = FindMeasurementOfChannel(channelName, index + 1))
    {
        const CUIBaseConfigDlgEntity* entity = GetMeasEntity(index);
        if (entity && entity->Measurand == measurand)
            return index;
    }
    return -1;
}

wxString CUINumericalMeasurementFrame::GetMeasurementLabel(const wxString& channelName, const wxString& measurand)
{
    const int index = FindMeasurementOfChannelAndMeasurand(channelName, measurand);
    if (index < 0)
        return NoneText;
    return wxString::Format(wxS("%s%d"), MeasPrefixText(), index + 1);
}

bool CUINumericalMeasurementFrame::ChannelSupportsAux(const wxString& channelName)
{
    CLLChannelManager* manager = GetChannelManager();
    CChannelNode* node = manager ? manager->GetConnectedChannelNode(channelName) : nullptr;
    // A sensor that offers a choice of measurand delivers the random and
    // peak rows as well.
    return node && node->ParamTable.IsSupported(3, 30);
}

void CUINumericalMeasurementFrame::CollectUnavailableMeasurements(const wxArrayString& channelNames,
                                                                  std::vector<int>& indexes)
{
    indexes.clear();
    for (int index = 0; index < GetMeasurementCount(); ++index)
    {
        const CUIBaseConfigDlgEntity* entity = GetMeasEntity(index);
        if (!entity)
            continue;
        const wxString& channel = entity->SelectedChannel;
        if (channel == NoneText)
            continue;
        bool known = false;
        for (const wxString& name : channelNames)
            known = known || name.IsSameAs(channel, false);
        if (!known || (entity->Measurand != AverageText && !ChannelSupportsAux(channel)))
            indexes.push_back(index);
    }
}

// --- Starting ---

void CUINumericalMeasurementFrame::StartAcquisition()
{
    if (!wxThread::IsMain())
    {
        QueueEvent(new wxCommandEvent(EVT_START_ACQUISITION, wxID_ANY));
        return;
    }
    if (m_shutDown)
        return;
    RefreshAll();
    // Only the active window of a running measurement holds channels.
    const bool measuring = IsMainFrameMeasuring();
    if (measuring)
    {
        m_firstResults.Restart();
        for (int index = 0; index < GetMeasurementCount(); ++index)
            StartMeasurementChannel(index);
    }
    if (measuring)
        EndBusy();
    else
        SetCursor(wxNullCursor);
}

void CUINumericalMeasurementFrame::StartMeasurementChannel(int index)
{
    if (IsValidMeasurement(index) && IsMeasurementSelected(index))
        StartChannelForMeasurement(index, MeasurementChannel(index));
}

void CUINumericalMeasurementFrame::StartChannelForMeasurement(int index, const wxString& channelName)
{
    StartMeasurement(index);
    CLLChannelManager* manager = GetChannelManager();
    std::string narrow;
    CChannelNode* node = nullptr;
    // A name without an exact narrow form names no channel.
    if (manager && IsChannelName(channelName) && StringToSensorText(channelName, narrow))
        node = manager->GetConnectedChannelNode(narrow.c_str());
    if (!node || !IsValidMeasurement(index))
    {
        EndBusy(index);
        return;
    }
    if (node->RunState.Running)
    {
        // Started already; a further measurement of this window on it is fed
        // from the owner's blocks.
        const bool ours = std::any_of(m_startedChannels.begin(), m_startedChannels.end(),
                                      [&](const SStartedChannel& started) { return started.Name == narrow; });
        if (ours)
            m_measuring[index].store(true);
        EndBusy(index);
        return;
    }
    if (GetMeasurementType() == MEAS_WINDOW_STATISTICS)
        m_unitModes[index].store(UNIT_MODE_WATT);
    wxCriticalSection* processedLock = nullptr;
    const intptr_t key = reinterpret_cast<intptr_t>(static_cast<wxWindow*>(this));
    CBuffers* processed = manager->StartChannel(narrow.c_str(), GetMeasurementType(), GetMeasTimingSettings(),
                                                &m_wakeSignal, &processedLock, &m_updatePending,
                                                &m_unitModes[index], key, GetResultClient(), index);
    if (node->RunState.Running)
    {
        m_startedChannels.push_back({narrow, node->GetSensorId()});
        m_measuring[index].store(true);
        RegisterMeasurementBuffers(processed, processedLock, index);
    }
    EndBusy(index);
}

// --- Stopping ---

void CUINumericalMeasurementFrame::StopAcquisition(const wxString& channelName)
{
    if (m_recorder)
        m_recorder->StopRecording();
    const bool all = channelName.empty() || channelName == NoneText;
    // A stopped measurement's results are of a run that is over.
    if (!IsMainFrameMeasuring())
        m_leftWhileMeasuring = false;
    if (all)
    {
        m_firstResults.End();
        BeginStopAll();
    }
    std::vector<int> indexes;
    for (int index = 0; index < GetMeasurementCount(); ++index)
    {
        if (all || MeasurementChannel(index) == channelName)
            indexes.push_back(index);
    }
    StopMeasurementChannels(indexes, true);
    if (all)
        EndStopAll();
}

void CUINumericalMeasurementFrame::StopMeasurementChannel(int index, bool stopSensor)
{
    StopMeasurementChannels({index}, stopSensor);
}

void CUINumericalMeasurementFrame::StopMeasurementChannels(const std::vector<int>& indexes, bool stopSensor)
{
    // The channels the measurements let go of are stopped together at the
    // end: each still waits for its sensor's last results, but the waits of
    // four channels overlap instead of following one another.
    std::vector<std::string> idle;
    for (int index : indexes)
    {
        // A measurement that measures is stopped even when it was deselected
        // meanwhile.
        if (IsValidMeasurement(index) && (IsMeasurementSelected(index) || IsMeasuring(index)))
            ReleaseChannelOfMeasurement(index, MeasurementChannel(index), idle);
    }
    CLLChannelManager* manager = GetChannelManager();
    if (!manager || idle.empty())
        return;
    const intptr_t key = reinterpret_cast<intptr_t>(static_cast<wxWindow*>(this));
    std::vector<CLLChannelManager::SChannelStop> stops;
    for (const std::string& narrow : idle)
    {
        stops.push_back({narrow, stopSensor, key});
        if (stopSensor)
            ForgetStartedChannel(narrow);
    }
    manager->StopChannels(stops);
}

void CUINumericalMeasurementFrame::ReleaseChannelOfMeasurement(int index, const wxString& channelName,
                                                              std::vector<std::string>& idleChannels)
{
    BeforeStopMeasurement(index);
    if (IsChannelIdle(channelName))
    {
        const int owner = GetChannelOwnerIndex(index);
        if (owner >= 0 && owner < GetMeasurementCount())
            SetEntry(owner, nullptr, nullptr, nullptr, wxEmptyString);
        // No entry may keep the buffer lock of a channel that stops.
        ClearEntriesOfChannel(channelName);
        std::string narrow;
        if (IsChannelName(channelName) && StringToSensorText(channelName, narrow) &&
            std::find(idleChannels.begin(), idleChannels.end(), narrow) == idleChannels.end())
            idleChannels.push_back(narrow);
    }
    StopMeasurement(index);
    if (IsValidMeasurement(index))
        m_measuring[index].store(false);
}

bool CUINumericalMeasurementFrame::IsChannelIdle(const wxString& channelName)
{
    int users = 0;
    for (int index = 0; index < GetMeasurementCount(); ++index)
        if (IsMeasuring(index) && MeasurementChannel(index) == channelName)
            ++users;
    return users < 2;
}

int CUINumericalMeasurementFrame::GetChannelOwnerIndex(int index)
{
    const wxString channel = MeasurementChannel(index);
    for (int entry = 0; entry < MAX_MEASUREMENTS && IsChannelName(channel); ++entry)
        if (m_entryChannels[entry] == channel)
            return entry;
    return index;
}

void CUINumericalMeasurementFrame::SetTitlePending(bool pending)
{
    wxString title = GetTitle();
    title.Replace(PENDING_TITLE_SUFFIX, wxEmptyString);
    if (pending)
        title += PENDING_TITLE_SUFFIX;
    SetTitle(title);
    if (GetChannelManager())
        m_mainFrame->UpdateWindowMenu();
}

void CUINumericalMeasurementFrame::SetMeasurementActive(bool active)
{
    SetTitlePending(!active);
    if (IsMainFrameLoadingTask())
        return;
    if (active && IsMainFrameMeasuring())
    {
        ClearAlarmFlags();
        m_resuming = m_leftWhileMeasuring;
        m_activatedEmpty = !m_leftWhileMeasuring;
        StartAcquisition();
        m_resuming = false;
        m_leftWhileMeasuring = false;
        return;
    }
    m_activatedEmpty = false;
    // Left while it measured, or left again before its start came with the
    // last values of this measurement still standing; not one that waited
    // for its start with nothing of it.
    const bool leftWhileMeasuring =
        !active && IsMainFrameMeasuring() && (!m_startedChannels.empty() || m_leftWhileMeasuring);
    StopAcquisition(wxEmptyString);
    m_leftWhileMeasuring = leftWhileMeasuring;
    ClearAlarmFlags();
    if (GetChannelManager())
        m_mainFrame->SwitchAlarmSound(false);
}

bool CUINumericalMeasurementFrame::CanShowActiveBeforeStart() const
{
    // Only a window left during this measurement keeps its last results
    // when it starts again; one of a measurement stopped since begins empty,
    // and must not be drawn with the values of the one before meanwhile.
    return !IsMainFrameLoadingTask() && m_leftWhileMeasuring && IsMainFrameMeasuring();
}

void CUINumericalMeasurementFrame::HoldDrawingForFirstResults()
{
    if (!m_activatedEmpty || !FirstResultsComeSoon())
        return;
    unsigned measuring = 0;
    for (int index = 0; index < MAX_MEASUREMENTS; ++index)
        if (IsMeasuring(index))
            measuring |= 1u << index;
    m_firstResults.Hold(measuring);
}

void CUINumericalMeasurementFrame::SetMeasurementOption(int index, int value)
{
    if (IsValidMeasurement(index))
        m_unitModes[index].store(value);
}

int CUINumericalMeasurementFrame::GetMeasurementOption(int index) const
{
    return index >= 0 && index < MAX_MEASUREMENTS ? m_unitModes[index].load() : UNIT_MODE_DBM;
}

void CUINumericalMeasurementFrame::ForgetStartedChannel(const std::string& narrowName)
{
    const auto found = std::find_if(m_startedChannels.begin(), m_startedChannels.end(),
                                    [&](const SStartedChannel& started) { return started.Name == narrowName; });
    if (found != m_startedChannels.end())
        m_startedChannels.erase(found);
}

void CUINumericalMeasurementFrame::RenameStartedChannels()
{
    for (SStartedChannel& started : m_startedChannels)
    {
        wxString newName;
        std::string newNarrow;
        if (GetRenamedChannelName(SensorTextToString(started.Name.c_str()), newName) &&
            StringToSensorText(newName, newNarrow))
            started.Name = newNarrow;
    }
}

void CUINumericalMeasurementFrame::RemoveRemainingDataChannels()
{
    for (int index = 0; index < MAX_MEASUREMENTS; ++index)
        SetEntry(index, nullptr, nullptr, nullptr, wxEmptyString);
    StopStartedChannels(m_startedChannels, GetChannelManager(), this);
    for (std::atomic<bool>& measuring : m_measuring)
        measuring.store(false);
}

// --- The data thread's buffer table ---

void CUINumericalMeasurementFrame::SetEntry(int index, CBuffers* processed, CBuffers* read,
                                            wxCriticalSection* lock, const wxString& channelName)
{
    if (index < 0 || index >= MAX_MEASUREMENTS)
        return;
    if (m_dataThread)
        m_dataThread->SetBuffers(index, processed, read, lock);
    m_entryChannels[index] = (processed || read || lock) ? channelName : wxString();
}

void CUINumericalMeasurementFrame::ClearEntriesOfChannel(const wxString& channelName)
{
    for (int index = 0; index < MAX_MEASUREMENTS; ++index)
        if (!m_entryChannels[index].empty() && m_entryChannels[index] == channelName)
            SetEntry(index, nullptr, nullptr, nullptr, wxEmptyString);
}

int CUINumericalMeasurementFrame::RegisterChannelBuffers(CBuffers* processed, wxCriticalSection* lock, int index,
                                                         const wxString& channelName)
{
    CLLChannelManager* manager = GetChannelManager();
    std::string narrow;
    CChannelNode* node = nullptr;
    if (manager && IsChannelName(channelName) && StringToSensorText(channelName, narrow))
        node = manager->GetConnectedChannelNode(narrow.c_str());
    // The thread reads the node's visualisation buffer, under the node's
    // buffer lock (which the start handed out as the processed buffer's).
    SetEntry(index, processed, node ? node->VisualizationBuffer : nullptr,
             node ? node->GetBufferLock() : lock, channelName);
    return index;
}

void CUINumericalMeasurementFrame::RegisterMeasurementBuffers(CBuffers* processed, wxCriticalSection* lock,
                                                              int index)
{
    RegisterChannelBuffers(processed, lock, index, MeasurementChannel(index));
}

void CUINumericalMeasurementFrame::TakeBufferedResults(int index, int otherIndex)
{
    if (index == otherIndex || !IsValidMeasurement(index) || !IsValidMeasurement(otherIndex))
        return;
    CBuffers* processed = nullptr;
    wxCriticalSection* lock = nullptr;
    if (m_dataThread)
        m_dataThread->GetBuffers(index, &processed, nullptr, &lock);
    SetEntry(index, nullptr, nullptr, nullptr, wxEmptyString);
    RegisterMeasurementBuffers(processed, lock, otherIndex);
}
