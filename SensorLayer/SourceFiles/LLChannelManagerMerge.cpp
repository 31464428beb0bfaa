// The device merge on the GUI thread: counting new and removed devices,
// closing driver sensors that left, starting the merger thread that opens
// the new ones, and writing what it found into the channel list when it has
// ended.
#include "LLChannelManager.h"

#include "ChannelList.h"
#include "ChannelManagerHost.h"
#include "DLSensorComm.h"
#include "DeviceMergePlan.h"
#include "DeviceMergerThread.h"
#include "VisaSensorList.h"

#include <chrono>

namespace
{
// The node of the list whose sensor description equals the node's, or null.
CChannelNode* FindByDescription(const CChannelList* list, const CChannelNode& node)
{
    if (!list)
        return nullptr;
    const wxString description = node.GetSensorDescription(false);
    for (CChannelNode* other = list->GetFirstNode(); other; other = other->GetNext())
    {
        if (other->GetSensorDescription(false) == description)
            return other;
    }
    return nullptr;
}

CChannelNode* FirstPresentNode(const CChannelList* list)
{
    CChannelNode* node = list ? list->GetFirstNode() : nullptr;
    while (node && !node->IsPresent())
        node = node->GetNext();
    return node;
}
} // namespace

int CLLChannelManager::CountRemovedDevices(const CChannelList* newList)
{
    int count = 0;
    for (CChannelNode* node = FirstPresentNode(m_channelList); node; node = node->FindNextPresentNode())
    {
        const CChannelNode* match = FindByDescription(newList, *node);
        if (!match || (!node->IsConnected() && !node->CheckResourceText()))
            ++count;
    }
    return count;
}

int CLLChannelManager::CountNewDevices(const CChannelList* newList)
{
    if (!newList)
        return 0;
    int count = 0;
    for (CChannelNode* device = newList->GetFirstNode(); device; device = device->GetNext())
    {
        bool known = false;
        for (CChannelNode* node = FirstPresentNode(m_channelList); node && !known;
             node = node->FindNextPresentNode())
            known = node->GetSensorDescription(false) == device->GetSensorDescription(false);
        if (!known)
            ++count;
    }
    return count;
}

void CLLChannelManager::ResetMergedNode(CChannelNode* node)
{
    // The node keeps its own name, so that the sensor gets it back when it
    // returns; only the name its settings are addressed by goes. Refilling
    // the stored configurations from the open windows comes with the
    // measurement windows.
    for (int position = 0; position < MeasWindowPositionCount; ++position)
        node->GetMeasConfig(position).SetValid(false);
    node->RunState.Running = false;
    node->RunState.MeasurementMode = 0;
    node->Settings.ChannelName.Clear();
}

void CLLChannelManager::MergeDeviceList(CChannelList* newList)
{
    // While a merger runs it opens sensors for nodes whose changes are yet
    // to be applied; closing sensors here at the same time would race with
    // it. The list is dropped untouched instead: the window counts the
    // notification and scans again once the merge has ended, which closes
    // what left.
    // Without a list (the scan could not allocate one) nothing is known to
    // have left.
    if (!newList)
        return;
    if (!m_host || !m_channelList || m_host->IsClosing() || m_host->GetMergerThread())
    {
        delete newList;
        return;
    }

    CDLSensorComm* comm = m_host->GetSensorComm();
    for (CChannelNode* node = FirstPresentNode(m_channelList); node; node = node->FindNextPresentNode())
    {
        if (node->CheckResourceText())
            continue;
        const CChannelNode* match = FindByDescription(newList, *node);
        if (!match)
        {
            m_channelList->ClearPresentByIdentity(*node);
            if (comm && node->GetDriverHandle() != 0)
                comm->CloseSensor(node->GetDriverHandle());
            node->SensorHandle = 0;
            ResetMergedNode(node);
        }
        else if (!node->IsConnected())
        {
            ResetMergedNode(node);
        }
    }

    StartMergerThread(newList);
}

bool CLLChannelManager::StartMergerThread(CChannelList* newList)
{
    {
        std::lock_guard<std::mutex> guard(m_mergerMutex);
        ++m_mergersAlive;
    }
    m_mergerStopRequested = false;
    // Taken here, on the GUI thread: the merger touches neither the store
    // nor the window nor the channel list's nodes.
    CLLChannelManagerDeviceMergerThread::SInput input;
    input.NewList = newList;
    input.Comm = m_host->GetSensorComm();
    ReadEnabledVisaResources(input.VisaResources);
    input.Measuring = m_host->IsMeasuring();
    input.Plan = std::make_unique<CDeviceMergePlan>(*m_channelList, m_refusals);
    auto* thread = new CLLChannelManagerDeviceMergerThread(this, std::move(input));
    m_host->SetMergerThread(thread);
    if (cxStartThread(thread))
        return true;
    // Never ran: its destructor has deleted the list; no end event follows.
    m_host->SetMergerThread(nullptr);
    NotifyMergerEnded();
    return false;
}

void CLLChannelManager::OnMergerFinished(wxCommandEvent& event)
{
    std::vector<std::unique_ptr<CDeviceMergePlan>> ended;
    {
        std::lock_guard<std::mutex> guard(m_mergerMutex);
        ended.swap(m_endedMerges);
    }
    for (std::unique_ptr<CDeviceMergePlan>& plan : ended)
        ApplyMergePlan(*plan);
    if (!m_host || !m_host->GetHostEventHandler())
        return;
    wxCommandEvent rebuilt(event);
    rebuilt.SetId(NOTIFY_CHANNEL_LIST_REBUILT);
    rebuilt.SetEventObject(nullptr);
    m_host->GetHostEventHandler()->AddPendingEvent(rebuilt);
}

void CLLChannelManager::ApplyMergePlan(CDeviceMergePlan& plan)
{
    // A plan for a list that is gone is dropped.
    if (!m_host || !m_channelList || plan.GetChannelList() != m_channelList)
        return;
    plan.Apply(*m_host);
    m_refusals = plan.GetRefusals();
    wxEvtHandler* window = m_host->GetHostEventHandler();
    if (!window)
        return;
    // One event per message, ahead of NOTIFY_CHANNEL_LIST_REBUILT.
    for (const wxString& message : plan.GetMessages())
    {
        wxCommandEvent event(wxEVT_BUTTON, NOTIFY_MERGER_MESSAGES);
        event.SetString(message);
        window->AddPendingEvent(event);
    }
}

bool CLLChannelManager::IsMergerRunning() const
{
    std::lock_guard<std::mutex> guard(m_mergerMutex);
    return m_mergersAlive > 0;
}

void CLLChannelManager::RequestMergerStop()
{
    m_mergerStopRequested = true;
}

bool CLLChannelManager::WaitForMergerEnd(int timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_mergerMutex);
    if (timeoutMs < 0)
    {
        m_mergerEnded.wait(guard, [this] { return m_mergersAlive == 0; });
        return true;
    }
    return m_mergerEnded.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                  [this] { return m_mergersAlive == 0; });
}

void CLLChannelManager::OnMergerThreadEnded(std::unique_ptr<CDeviceMergePlan> plan)
{
    if (plan)
    {
        std::lock_guard<std::mutex> guard(m_mergerMutex);
        m_endedMerges.push_back(std::move(plan));
    }
    // Qualified: no look-up through the object's table of virtual
    // functions, which the destructor rewrites while it waits for us.
    wxEvtHandler::QueueEvent(new wxCommandEvent(wxEVT_BUTTON, NOTIFY_MERGER_FINISHED));
    NotifyMergerEnded();
}

void CLLChannelManager::NotifyMergerEnded()
{
    std::lock_guard<std::mutex> guard(m_mergerMutex);
    if (m_mergersAlive > 0)
        --m_mergersAlive;
    m_mergerEnded.notify_all();
}
