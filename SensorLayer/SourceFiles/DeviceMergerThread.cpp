#include "DeviceMergerThread.h"

#include "ChannelList.h"
#include "ChannelManagerHost.h"
#include "DLSensorComm.h"
#include "LLChannelManager.h"
#include "ParamDescriptionParser.h"
#include "SensorFamilyDefaults.h"
#include "SensorText.h"
#include "VisaLibrary.h"
#include "VisaSensorList.h"
#include "VisaSessionLock.h"
#include "VisaZeroingRegistry.h"

#include <wx/utils.h>

#include <cstring>
#include <mutex>

namespace
{
// How long the merger waits for a running measurement to stop.
constexpr int STOP_WAIT_STEPS = 20;
constexpr int STOP_WAIT_STEP_MS = 100;

bool IsVisaNode(const CChannelNode& node)
{
    return node.CheckResourceText();
}

bool AnyConnectedVisaNode(const CChannelList& channels)
{
    for (CChannelNode* node = channels.GetFirstConnectedNode(); node; node = node->GetNextConnectedNode())
        if (IsVisaNode(*node))
            return true;
    return false;
}

// Keeps discovery's device clear and reset away from a sensor this program
// has open while its zeroing runs; otherwise discovery talks to the sensor
// under that session's lock, so that no zeroing starts meanwhile.
class CZeroingDiscoveryFence : public IVisaDiscoveryFence
{
public:
    CZeroingDiscoveryFence(const CChannelList& channels, std::set<uint32_t>& deferred)
        : m_channels(channels), m_deferred(deferred)
    {
    }

    bool Enter(const wxString& resource, std::unique_lock<std::recursive_mutex>& hold) override
    {
        for (CChannelNode* node = m_channels.GetFirstNode(); node; node = node->GetNext())
        {
            const VisaSession session = IsVisaNode(*node) ? node->GetVisaSession() : 0;
            if (session == 0 || !resource.IsSameAs(SensorTextToString(node->ResourceName), false))
                continue;
            hold = std::unique_lock<std::recursive_mutex>(GetVisaSessionLock(session));
            if (!IsVisaZeroingRunning(session))
                return true;
            hold.unlock();
            m_deferred.insert(session);
            return false;
        }
        return true;
    }

private:
    const CChannelList& m_channels;
    std::set<uint32_t>& m_deferred;
};

bool IsSameResource(const char* resourceName, const wxString& resource)
{
    return resource.IsSameAs(SensorTextToString(resourceName), false);
}

bool IsFound(const std::vector<CSensorIdentification>& found, const char* resourceName)
{
    for (const CSensorIdentification& record : found)
        if (IsSameResource(resourceName, SensorTextToString(record.ResourceName)))
            return true;
    return false;
}

// The first VISA node of the list at the resource, in any state.
CChannelNode* FindVisaNodeOfResource(const CChannelList& channels, const wxString& resource)
{
    for (CChannelNode* node = channels.GetFirstNode(); node; node = node->GetNext())
        if (IsVisaNode(*node) && IsSameResource(node->ResourceName, resource))
            return node;
    return nullptr;
}

// A sensor that never answered: its type is unknown, and the resource
// string stands in for its serial number, so that two such sensors are two
// channels.
CSensorIdentification UnidentifiedVisaSensor(const wxString& resource)
{
    CSensorIdentification identification;
    CSensorIdentification::ResetIdentification(identification);
    const std::string narrow = ToVisaText(resource);
    CSensorIdentification::CopyText(identification.ResourceName, narrow.c_str());
    CSensorIdentification::CopyText(identification.SerialNumber, narrow.c_str());
    identification.ConnectionType = GetVisaConnectionType(resource);
    return identification;
}

bool IsUnidentified(const CChannelNode& node)
{
    return node.SensorType[0] == '\0';
}

void CloseVisaSession(CChannelNode& node)
{
    VisaSession session = node.GetVisaSession();
    if (session != 0)
        VisaLibrary::GetInstance()->Close(session);
    node.SensorHandle = 0;
}

// Which measurement functions the sensor family offers in (3,10) when the
// sensor describes its parameters itself.
void SetFunctionChoices(CSensorParamTable& table, const char* sensorType)
{
    switch (FindSensorFamily(sensorType))
    {
    case SENSOR_FAMILY_P:
        table.SetEnum(3, 10, SENSOR_PARAM_ENUM, 1.0f, 15);
        break;
    case SENSOR_FAMILY_C:
    case SENSOR_FAMILY_H:
    case SENSOR_FAMILY_HD:
        table.SetEnum(3, 10, SENSOR_PARAM_ENUM, 1.0f, 1);
        break;
    default:
        break;
    }
}
} // namespace

CLLChannelManagerDeviceMergerThread::CLLChannelManagerDeviceMergerThread(CChannelList* newList,
                                                                         CLLChannelManager* manager,
                                                                         const wxArrayString& visaResources)
    : cxThread(wxTHREAD_DETACHED), m_newList(newList), m_manager(manager), m_host(manager->GetHost()),
      m_channels(manager->GetChannelList()), m_visaResources(visaResources)
{
    if (m_host)
    {
        m_comm = m_host->GetSensorComm();
        m_hostHandler = m_host->GetHostEventHandler();
    }
}

CLLChannelManagerDeviceMergerThread::~CLLChannelManagerDeviceMergerThread()
{
    // Only a thread that never ran still holds its list here.
    delete m_newList;
}

wxString CLLChannelManagerDeviceMergerThread::InUseMessage(const char* resourceName)
{
    return wxT("Sensor '") + SensorTextToString(resourceName) + wxT("' is in use!");
}

bool CLLChannelManagerDeviceMergerThread::StopRequested() const
{
    return m_manager->IsMergerStopRequested();
}

void CLLChannelManagerDeviceMergerThread::AddMessage(const wxString& message)
{
    if (!m_messages.empty())
        m_messages += wxT("\n");
    m_messages += message;
}

wxThread::ExitCode CLLChannelManagerDeviceMergerThread::Entry()
{
    if (m_channels && m_host && !StopRequested())
    {
        MergeDriverSensors(*m_channels);
        if (!StopRequested())
        {
            StopVisaMeasurement(*m_channels);
            MergeVisaSensors(*m_channels);
        }
    }
    QueueMessages();
    return nullptr;
}

void CLLChannelManagerDeviceMergerThread::OnExit()
{
    delete m_newList;
    m_newList = nullptr;
    // The last use of the manager: from here on its owner may destroy it.
    m_manager->OnMergerThreadEnded();
}

void CLLChannelManagerDeviceMergerThread::MergeDriverSensors(CChannelList& channels)
{
    CDLSensorComm* comm = m_comm;
    if (!comm || !m_newList)
        return;
    for (CChannelNode* device = m_newList->GetFirstNode(); device && !StopRequested(); device = device->GetNext())
    {
        if (!device->IsPresent())
            continue;
        CChannelNode* node = channels.AddOrMarkPresent(*device);
        if (!node)
            continue;
        if (node->SensorHandle == 0)
        {
            int32_t handle = 0;
            const uint32_t status = comm->OpenSensor(&handle, node->ResourceName);
            if (status == 0 && handle != 0)
            {
                node->SensorHandle = static_cast<uint32_t>(handle);
                channels.StopAllMeasurements(*comm, handle);
                channels.InitSensorParameters(*comm, handle);
                channels.QuerySystemInfo(*comm, handle);
                if (node->ParamTable.IsSupported(2, 7))
                    channels.QuerySParameterSets(*comm, handle);
                else
                    node->Settings.RfPath.SParameter.SParamCorr = 0;
                node->SetConnected(true);
            }
            else
            {
                if (status == SENSOR_STATUS_IN_USE)
                    AddMessage(InUseMessage(node->ResourceName));
                if (handle != 0)
                    comm->CloseSensor(handle);
                node->SensorHandle = 0;
                node->SetPresent(false);
            }
        }
        if (node->IsConnected())
            NameChannel(*node);
    }
}

void CLLChannelManagerDeviceMergerThread::NameChannel(CChannelNode& node)
{
    const wxString name = m_host->MakeChannelNameUnique(&node, node.GetName());
    node.SetName(name);
    // SetName keeps 7-bit characters only, so both names are the same text.
    node.Settings.ChannelName.Set(node.Name.Get().c_str());
}

void CLLChannelManagerDeviceMergerThread::StopVisaMeasurement(CChannelList& channels)
{
    if (!AnyConnectedVisaNode(channels) || !m_host->IsMeasuring())
        return;
    if (m_hostHandler)
    {
        wxCommandEvent stop(wxEVT_MENU, CHANNEL_MANAGER_STOP_MEASUREMENT_COMMAND);
        m_hostHandler->AddPendingEvent(stop);
    }
    for (int step = 0; step < STOP_WAIT_STEPS && m_host->IsMeasuring() && !StopRequested(); ++step)
        wxMilliSleep(STOP_WAIT_STEP_MS);
}

void CLLChannelManagerDeviceMergerThread::MergeVisaSensors(CChannelList& channels)
{
    if (StopRequested() || m_visaResources.empty())
        return;
    if (m_host->IsMeasuring())
    {
        AddMessage(wxT("Unplug/reconnect of VISA sensors is not supported during\n"
                       "active measurements.\n"
                       "Use [Configure] > [VISA Sensor Configuration]\n"
                       "to change VISA sensor equipment.\n"));
        return;
    }
    m_deferredSessions.clear();
    CZeroingDiscoveryFence fence(channels, m_deferredSessions);
    const std::vector<CSensorIdentification>& found =
        VisaSensorList::GetInstance()->Reload(m_visaResources, &fence);
    for (const CSensorIdentification& record : found)
    {
        if (StopRequested())
            return;
        MergeVisaSensor(channels, record);
    }
    DropVanishedVisaSensors(channels, found);
    // Without a VISA library the program runs on without VISA sensors.
    if (VisaLibrary::GetInstance()->IsInitialized())
        KeepUnreachableVisaSensors(channels, found);
}

void CLLChannelManagerDeviceMergerThread::AdoptUnidentifiedChannel(CChannelList& channels,
                                                                   const CSensorIdentification& record)
{
    const wxString resource = SensorTextToString(record.ResourceName);
    CChannelNode* unidentified = nullptr;
    for (CChannelNode* node = channels.GetFirstNode(); node && !unidentified; node = node->GetNext())
        if (IsVisaNode(*node) && IsUnidentified(*node) && IsSameResource(node->ResourceName, resource))
            unidentified = node;
    if (!unidentified)
        return;
    for (CChannelNode* node = channels.GetFirstNode(); node; node = node->GetNext())
    {
        if (std::strcmp(node->SensorType, record.SensorType) == 0 &&
            std::strcmp(node->SerialNumber, record.SerialNumber) == 0)
        {
            unidentified->SetPresent(false);
            return;
        }
    }
    unidentified->CopyIdentification(record);
    // Its settings are taken from the sensor's own parameters once it is read.
    unidentified->SetHasSettings(false);
}

void CLLChannelManagerDeviceMergerThread::MergeVisaSensor(CChannelList& channels,
                                                          const CSensorIdentification& record)
{
    AdoptUnidentifiedChannel(channels, record);
    CChannelNode* node = channels.AddOrMarkPresent(record);
    if (!node)
        return;
    VisaLibrary* visa = VisaLibrary::GetInstance();
    if (node->SensorHandle == 0)
    {
        VisaSession session = 0;
        if (!IsVisaSuccess(visa->Open(SensorTextToString(record.ResourceName), VISA_OPEN_TIMEOUT_MS, &session)))
            session = 0;
        node->SensorHandle = session;
    }
    const VisaSession session = node->GetVisaSession();
    // What the merge says to the sensor goes under the session's lock, one
    // exchange with it as a whole, as the zeroing thread and the command
    // builders do; a sensor whose zeroing runs is left for the next merge.
    std::unique_lock<std::recursive_mutex> exchange;
    if (session != 0)
    {
        exchange = std::unique_lock<std::recursive_mutex>(GetVisaSessionLock(session));
        if (IsVisaZeroingRunning(session))
        {
            m_deferredSessions.insert(session);
            exchange.unlock();
        }
    }
    if (exchange.owns_lock())
    {
        // The driver's stop would reach a driver sensor that happens to have
        // the same handle number; a VISA sensor is stopped over its session.
        visa->Write(session, wxT("INIT:CONT OFF"));
        visa->Write(session, wxT("ABOR"));
        visa->SetTimeout(session, VISA_IO_TIMEOUT_MS);
        ReadVisaParameterTable(*node);
        CChannelList::UpdateMeasFunctionFlags(node);
        if (node->QueryErrorAndMode())
        {
            node->QueryFrequencyLimits();
            node->QueryAveragingLimits();
            if (node->ParamTable.IsSupported(2, 7))
                node->QuerySParameterList();
            else
                node->Settings.RfPath.SParameter.SParamCorr = 0;
            node->RunState.NotAnswering = false;
            node->SetConnected(true);
        }
        else
        {
            AddMessage(InUseMessage(node->ResourceName));
            CloseVisaSession(*node);
            node->SetPresent(false);
        }
        exchange.unlock();
    }
    if (node->IsConnected())
        NameChannel(*node);
}

void CLLChannelManagerDeviceMergerThread::ReadVisaParameterTable(CChannelNode& node)
{
    const wxString description = node.QueryParameterDescription();
    CParamDescriptionParser parser;
    const wxScopedCharBuffer text = description.utf8_str();
    if (!description.empty() && parser.Parse(std::string(text.data(), text.length())))
    {
        parser.ApplyToTable(node.ParamTable);
        SetFunctionChoices(node.ParamTable, node.SensorType);
    }
    else
    {
        node.LoadDefaultParamRanges();
    }
}

void CLLChannelManagerDeviceMergerThread::DropVanishedVisaSensors(CChannelList& channels,
                                                                  const std::vector<CSensorIdentification>& found)
{
    bool restart = true;
    while (restart)
    {
        restart = false;
        for (CChannelNode* node = channels.GetFirstConnectedNode(); node; node = node->GetNextConnectedNode())
        {
            if (!IsVisaNode(*node))
                continue;
            bool listed = false;
            for (const CSensorIdentification& record : found)
                listed = listed || (std::strcmp(record.SensorType, node->SensorType) == 0 &&
                                    std::strcmp(record.SerialNumber, node->SerialNumber) == 0);
            const VisaSession session = node->GetVisaSession();
            if (listed || IsDeferred(session))
                continue;
            // A configured sensor without a session that still does not
            // answer keeps its channel; another sensor found at its resource
            // takes the place.
            if (session == 0 && IsConfigured(node->ResourceName) && !IsFound(found, node->ResourceName))
                continue;
            {
                std::lock_guard<std::recursive_mutex> exchange(GetVisaSessionLock(session));
                // A zeroing begun since discovery keeps its session.
                if (IsVisaZeroingRunning(session))
                    continue;
                CloseVisaSession(*node);
            }
            channels.ClearPresentByIdentity(*node);
            restart = true;
            break;
        }
    }
}

void CLLChannelManagerDeviceMergerThread::KeepUnreachableVisaSensors(
    CChannelList& channels, const std::vector<CSensorIdentification>& found)
{
    for (const wxString& resource : m_visaResources)
    {
        if (StopRequested())
            return;
        if (!IsVisaSensorResource(resource) || IsFound(found, ToVisaText(resource).c_str()))
            continue;
        CChannelNode* node = FindVisaNodeOfResource(channels, resource);
        // Still open: its zeroing kept discovery away.
        if (node && node->IsConnected() && node->GetVisaSession() != 0)
            continue;
        const bool told = node && node->IsConnected() && node->RunState.NotAnswering;
        if (node)
            node->SetPresent(true);
        else
            node = channels.AddOrMarkPresent(UnidentifiedVisaSensor(resource));
        if (!node)
            continue;
        node->RunState.NotAnswering = true;
        node->SetConnected(true);
        NameChannel(*node);
        if (!told)
            AddMessage(VisaSensorUnreachableMessage(resource));
    }
}

bool CLLChannelManagerDeviceMergerThread::IsConfigured(const char* resourceName) const
{
    for (const wxString& resource : m_visaResources)
        if (IsSameResource(resourceName, resource))
            return true;
    return false;
}

bool CLLChannelManagerDeviceMergerThread::IsDeferred(uint32_t session) const
{
    return session != 0 && m_deferredSessions.count(session) != 0;
}

void CLLChannelManagerDeviceMergerThread::QueueMessages()
{
    if (m_messages.empty())
        return;
    if (!m_hostHandler)
        return;
    wxCommandEvent event(wxEVT_BUTTON, NOTIFY_MERGER_MESSAGES);
    event.SetString(m_messages.Clone());
    m_hostHandler->AddPendingEvent(event);
}
