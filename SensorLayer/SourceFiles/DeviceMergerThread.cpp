#include "DeviceMergerThread.h"

#include "ChannelList.h"
#include "DLSensorComm.h"
#include "DeviceMergePlan.h"
#include "LLChannelManager.h"
#include "ParamDescriptionParser.h"
#include "SensorFamilyDefaults.h"
#include "SensorText.h"
#include "VisaLibrary.h"
#include "VisaSensorList.h"
#include "VisaSessionLock.h"
#include "VisaZeroingRegistry.h"

#include <limits>
#include <mutex>

namespace
{
constexpr size_t NO_NODE = std::numeric_limits<size_t>::max();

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

// Keeps discovery's device clear and reset away from a sensor this program
// has open while its zeroing runs; otherwise discovery talks to the sensor
// over that session (which holds the sensor's lock) and under its guard, so
// that no zeroing starts meanwhile.
class CZeroingDiscoveryFence : public IVisaDiscoveryFence
{
public:
    CZeroingDiscoveryFence(CDeviceMergePlan& plan, std::set<uint32_t>& deferred)
        : m_plan(plan), m_deferred(deferred)
    {
    }

    bool Enter(const wxString& resource, std::unique_lock<std::recursive_mutex>& hold,
               uint32_t& held) override
    {
        for (size_t index = 0; index < m_plan.GetNodeCount(); ++index)
        {
            const SMergedNode& node = m_plan.Node(index);
            const VisaSession session = node.IsVisa() ? node.Identity.GetVisaSession() : 0;
            if (session == 0 || !IsSameResource(node.Identity.ResourceName, resource))
                continue;
            hold = std::unique_lock<std::recursive_mutex>(GetVisaSessionLock(session));
            if (!IsVisaZeroingRunning(session))
            {
                held = session;
                return true;
            }
            hold.unlock();
            m_deferred.insert(session);
            return false;
        }
        return true;
    }

private:
    CDeviceMergePlan& m_plan;
    std::set<uint32_t>& m_deferred;
};

// The first VISA node of the plan at the resource, in any state.
size_t FindVisaNodeOfResource(CDeviceMergePlan& plan, const wxString& resource)
{
    for (size_t index = 0; index < plan.GetNodeCount(); ++index)
    {
        const SMergedNode& node = plan.Node(index);
        if (node.IsVisa() && IsSameResource(node.Identity.ResourceName, resource))
            return index;
    }
    return NO_NODE;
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

// Closes the node's session when it is still the one the merge saw.
void CloseVisaSessionOf(CChannelNode& node, VisaSession session)
{
    if (session == 0 || node.GetVisaSession() != session)
        return;
    std::lock_guard<std::recursive_mutex> exchange(GetVisaSessionLock(session));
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

// What the user is told of a sensor that is not taken.
wxString InUseMessage(const wxString& resource)
{
    return wxT("Sensor '") + resource + wxT("' is in use!");
}

wxString LegacyModeMessage(const char* resourceName)
{
    return wxT("Sensor '") + SensorTextToString(resourceName) +
           wxT("' runs in legacy mode and cannot be used!");
}

void ReadVisaParameterTable(CChannelNode& node)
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
} // namespace

CLLChannelManagerDeviceMergerThread::CLLChannelManagerDeviceMergerThread(CLLChannelManager* manager,
                                                                         SInput input)
    : cxThread(wxTHREAD_DETACHED), m_manager(manager), m_newList(input.NewList), m_comm(input.Comm),
      m_visaResources(input.VisaResources), m_measuring(input.Measuring), m_plan(std::move(input.Plan))
{
}

CLLChannelManagerDeviceMergerThread::~CLLChannelManagerDeviceMergerThread()
{
    // Only a thread that never ran still holds its list here.
    delete m_newList;
}

bool CLLChannelManagerDeviceMergerThread::StopRequested() const
{
    return m_manager->IsMergerStopRequested();
}

wxThread::ExitCode CLLChannelManagerDeviceMergerThread::Entry()
{
    if (m_plan && !StopRequested())
    {
        MergeDriverSensors();
        if (!StopRequested())
            MergeVisaSensors();
    }
    return nullptr;
}

void CLLChannelManagerDeviceMergerThread::OnExit()
{
    delete m_newList;
    m_newList = nullptr;
    // The last use of the manager: from here on its owner may destroy it.
    m_manager->OnMergerThreadEnded(std::move(m_plan));
}

void CLLChannelManagerDeviceMergerThread::MergeDriverSensors()
{
    if (!m_comm || !m_newList)
        return;
    CDeviceMergePlan& plan = *m_plan;
    std::vector<wxString> listed;
    for (CChannelNode* device = m_newList->GetFirstNode(); device && !StopRequested(); device = device->GetNext())
    {
        if (!device->IsPresent())
            continue;
        const size_t index = plan.AddOrMarkPresent(*device);
        SMergedNode& node = plan.Node(index);
        const wxString resource = SensorTextToString(node.Identity.ResourceName);
        listed.push_back(resource);
        if (node.Identity.SensorHandle == 0)
        {
            int32_t handle = 0;
            const uint32_t status = m_comm->OpenSensor(&handle, node.Identity.ResourceName);
            auto setUp = status == 0 && handle != 0
                             ? std::make_shared<CSensorSetUp>(node.Identity, static_cast<uint32_t>(handle))
                             : nullptr;
            if (setUp && setUp->IsValid())
            {
                CChannelList& list = setUp->GetList();
                list.StopAllMeasurements(*m_comm, handle);
                list.InitSensorParameters(*m_comm, handle);
                list.QuerySystemInfo(*m_comm, handle);
                setUp->SystemInfoRead = true;
                if (setUp->GetNode().ParamTable.IsSupported(2, 7))
                {
                    list.QuerySParameterSets(*m_comm, handle);
                    setUp->SParameterSetsRead = true;
                }
                node.Identity.SensorHandle = static_cast<uint32_t>(handle);
                node.Connected = true;
                plan.AddStep(index, [setUp](CChannelNode& live, CDeviceMergePlan::CApplyContext&)
                             { setUp->CopyInto(live); });
                plan.Accept(resource);
            }
            else
            {
                if (status == SENSOR_STATUS_IN_USE)
                    plan.Refuse(resource, InUseMessage(resource), true);
                else
                    plan.Accept(resource);
                if (handle != 0)
                    m_comm->CloseSensor(handle);
                plan.SetNotPresent(index);
            }
        }
        if (node.IsConnected())
            plan.NameChannel(index);
    }
    // A sensor that left is told of again when it comes back refused.
    if (!StopRequested())
        plan.ForgetRefusalsExcept(true, listed);
}

void CLLChannelManagerDeviceMergerThread::MergeVisaSensors()
{
    if (StopRequested() || m_visaResources.empty())
        return;
    if (m_measuring)
    {
        m_plan->AddMessage(wxT("Unplug/reconnect of VISA sensors is not supported during\n"
                               "active measurements.\n"
                               "Use [Configure] > [VISA Sensor Configuration]\n"
                               "to change VISA sensor equipment.\n"));
        return;
    }
    m_deferredSessions.clear();
    CZeroingDiscoveryFence fence(*m_plan, m_deferredSessions);
    VisaSensorList* list = VisaSensorList::GetInstance();
    const std::vector<CSensorIdentification>& found = list->Reload(m_visaResources, &fence);
    for (const CSensorIdentification& record : found)
    {
        if (StopRequested())
            return;
        MergeVisaSensor(record);
    }
    DropVanishedVisaSensors(found);
    // Without a VISA library the program runs on without VISA sensors.
    if (VisaLibrary::GetInstance()->IsInitialized())
        KeepUnreachableVisaSensors(found, list->GetLockedResources());
    for (const wxString& resource : list->GetLockedResources())
        RefuseLockedVisaSensor(resource);
    if (!StopRequested())
        m_plan->ForgetRefusalsExcept(false,
                                     std::vector<wxString>(m_visaResources.begin(), m_visaResources.end()));
}

void CLLChannelManagerDeviceMergerThread::AdoptUnidentifiedChannel(const CSensorIdentification& record)
{
    CDeviceMergePlan& plan = *m_plan;
    const wxString resource = SensorTextToString(record.ResourceName);
    size_t unidentified = NO_NODE;
    for (size_t index = 0; index < plan.GetNodeCount() && unidentified == NO_NODE; ++index)
    {
        const SMergedNode& node = plan.Node(index);
        if (node.IsVisa() && node.Identity.SensorType[0] == '\0' &&
            IsSameResource(node.Identity.ResourceName, resource))
            unidentified = index;
    }
    if (unidentified == NO_NODE)
        return;
    for (size_t index = 0; index < plan.GetNodeCount(); ++index)
    {
        if (IsSameSensorIdentity(plan.Node(index).Identity, record))
        {
            plan.SetNotPresent(unidentified);
            return;
        }
    }
    plan.Node(unidentified).Identity = record;
    plan.AddStep(unidentified,
                 [record](CChannelNode& live, CDeviceMergePlan::CApplyContext&)
                 {
                     live.CopyIdentification(record);
                     // Its settings are taken from the sensor's own parameters
                     // once it is read.
                     live.SetHasSettings(false);
                 });
}

void CLLChannelManagerDeviceMergerThread::MergeVisaSensor(const CSensorIdentification& record)
{
    AdoptUnidentifiedChannel(record);
    CDeviceMergePlan& plan = *m_plan;
    const size_t index = plan.AddOrMarkPresent(record);
    SMergedNode& node = plan.Node(index);
    const wxString resource = SensorTextToString(record.ResourceName);
    VisaLibrary* visa = VisaLibrary::GetInstance();
    const VisaSession known = node.Identity.GetVisaSession();
    VisaSession session = known;
    VisaStatus status = VISA_SUCCESS;
    if (node.Identity.SensorHandle == 0)
    {
        status = visa->Open(resource, VISA_OPEN_TIMEOUT_MS, &session);
        if (status == VISA_ERROR_RSRC_LOCKED)
        {
            // Another program took it since discovery.
            RefuseLockedVisaSensor(resource);
            return;
        }
        if (!IsVisaSuccess(status))
            session = 0;
    }
    // Opened by this merge: the plan owns it until the GUI thread takes it.
    const bool opened = known == 0 && session != 0;
    if (session == 0)
    {
        // Discovery found it, yet it cannot be opened now.
        plan.Refuse(resource, VisaSensorUnreachableMessage(resource, status), false,
                    node.IsConnected() && node.NotAnswering);
    }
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
    auto setUp = exchange.owns_lock() ? std::make_shared<CSensorSetUp>(node.Identity, session) : nullptr;
    if (setUp && setUp->IsValid())
    {
        // The driver's stop would reach a driver sensor that happens to have
        // the same handle number; a VISA sensor is stopped over its session.
        visa->Write(session, wxT("INIT:CONT OFF"));
        visa->Write(session, wxT("ABOR"));
        visa->SetTimeout(session, VISA_IO_TIMEOUT_MS);
        CChannelNode& read = setUp->GetNode();
        ReadVisaParameterTable(read);
        CChannelList::UpdateMeasFunctionFlags(&read);
        if (read.QueryErrorAndMode())
        {
            read.QueryFrequencyLimits();
            read.QueryAveragingLimits();
            if (read.ParamTable.IsSupported(2, 7))
            {
                // Stays below 0 unless the sensor answers.
                read.SParameterSetCount = -1;
                read.QuerySParameterList();
                setUp->SParameterSetsRead = read.SParameterSetCount >= 0;
            }
            node.Identity.SensorHandle = session;
            node.NotAnswering = false;
            node.Connected = true;
            plan.AddStep(index,
                         [setUp, known, opened](CChannelNode& live, CDeviceMergePlan::CApplyContext&)
                         {
                             // A start that reconnected the sensor meanwhile
                             // gave it a session of its own; the merge's goes.
                             if (live.GetVisaSession() != known)
                             {
                                 VisaSession own = setUp->GetNode().GetVisaSession();
                                 if (opened)
                                     VisaLibrary::GetInstance()->Close(own);
                                 return;
                             }
                             live.RunState.NotAnswering = false;
                             setUp->CopyInto(live);
                         });
            plan.Accept(resource);
        }
        else
        {
            plan.Refuse(resource, LegacyModeMessage(record.ResourceName), false);
            if (opened)
                visa->Close(session);
            else
                plan.AddStep(index, [session](CChannelNode& live, CDeviceMergePlan::CApplyContext&)
                             { CloseVisaSessionOf(live, session); });
            node.Identity.SensorHandle = 0;
            plan.SetNotPresent(index);
        }
    }
    else if (opened)
    {
        visa->Close(session);
    }
    if (exchange.owns_lock())
        exchange.unlock();
    if (node.IsConnected())
        plan.NameChannel(index);
}

void CLLChannelManagerDeviceMergerThread::DropVanishedVisaSensors(
    const std::vector<CSensorIdentification>& found)
{
    CDeviceMergePlan& plan = *m_plan;
    for (size_t index = 0; index < plan.GetNodeCount(); ++index)
    {
        SMergedNode& node = plan.Node(index);
        if (!node.IsConnected() || !node.IsVisa())
            continue;
        bool listed = false;
        for (const CSensorIdentification& record : found)
            listed = listed || IsSameSensorIdentity(record, node.Identity);
        const VisaSession session = node.Identity.GetVisaSession();
        if (listed || IsDeferred(session))
            continue;
        // A configured sensor without a session that still does not answer
        // keeps its channel; another sensor found at its resource takes the
        // place.
        if (session == 0 && IsConfigured(node.Identity.ResourceName) &&
            !IsFound(found, node.Identity.ResourceName))
            continue;
        if (session != 0)
        {
            std::lock_guard<std::recursive_mutex> exchange(GetVisaSessionLock(session));
            // A zeroing begun since discovery keeps its session.
            if (IsVisaZeroingRunning(session))
                continue;
        }
        node.Identity.SensorHandle = 0;
        // As the channel list's ClearPresentByIdentity: the first node of
        // the sensor loses its presence.
        for (size_t other = 0; other < plan.GetNodeCount(); ++other)
        {
            if (IsSameSensorIdentity(plan.Node(other).Identity, node.Identity))
            {
                plan.Node(other).Present = false;
                plan.Node(other).Connected = false;
                break;
            }
        }
        plan.AddStep(index,
                     [session](CChannelNode& live, CDeviceMergePlan::CApplyContext& context)
                     {
                         if (session != 0)
                         {
                             std::lock_guard<std::recursive_mutex> exchange(GetVisaSessionLock(session));
                             // A zeroing begun since the merge decided keeps
                             // its session and its channel.
                             if (IsVisaZeroingRunning(session))
                                 return;
                             CloseVisaSessionOf(live, session);
                         }
                         context.Channels.ClearPresentByIdentity(live);
                     });
    }
}

void CLLChannelManagerDeviceMergerThread::KeepUnreachableVisaSensors(
    const std::vector<CSensorIdentification>& found, const wxArrayString& locked)
{
    CDeviceMergePlan& plan = *m_plan;
    const VisaSensorList* discovery = VisaSensorList::GetInstance();
    for (const wxString& resource : m_visaResources)
    {
        if (StopRequested())
            return;
        if (!IsVisaSensorResource(resource) || IsFound(found, ToVisaText(resource).c_str()) ||
            locked.Index(resource) != wxNOT_FOUND)
            continue;
        size_t index = FindVisaNodeOfResource(plan, resource);
        bool told = false;
        if (index != NO_NODE)
        {
            const SMergedNode& node = plan.Node(index);
            // Still open: its zeroing kept discovery away.
            if (node.IsConnected() && node.Identity.GetVisaSession() != 0)
                continue;
            told = node.IsConnected() && node.NotAnswering;
            plan.Node(index).Present = true;
            plan.AddStep(index,
                         [](CChannelNode& live, CDeviceMergePlan::CApplyContext&) { live.SetPresent(true); });
        }
        else
        {
            index = plan.AddOrMarkPresent(UnidentifiedVisaSensor(resource));
        }
        SMergedNode& node = plan.Node(index);
        node.NotAnswering = true;
        node.Connected = true;
        plan.AddStep(index,
                     [](CChannelNode& live, CDeviceMergePlan::CApplyContext&)
                     {
                         live.RunState.NotAnswering = true;
                         live.SetConnected(true);
                     });
        plan.NameChannel(index);
        plan.Refuse(resource, VisaSensorUnreachableMessage(resource, discovery->GetDiscoveryFailure(resource)),
                    false, told);
    }
}

void CLLChannelManagerDeviceMergerThread::RefuseLockedVisaSensor(const wxString& resource)
{
    CDeviceMergePlan& plan = *m_plan;
    plan.Refuse(resource, InUseMessage(resource), false);
    // Its channel is not present, as a driver sensor's in use; one that still
    // has a session of this program went with the sensors that vanished.
    for (size_t index = 0; index < plan.GetNodeCount(); ++index)
    {
        const SMergedNode& node = plan.Node(index);
        if (node.Present && node.IsVisa() && node.Identity.GetVisaSession() == 0 &&
            IsSameResource(node.Identity.ResourceName, resource))
            plan.SetNotPresent(index);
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
