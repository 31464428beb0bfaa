// The channels' VISA sessions. A VISA sensor whose instrument restarted: the
// old session's connection is gone for good, so the next start opens a new
// session to the same resource. So does a sensor that has no session since a
// device merge found it silent; one that never answered is left to the
// merge, which has yet to read it. When the channel list goes, its sessions
// are closed, and with them the locks that keep the sensors for this program.
#include "LLChannelManager.h"

#include "ChannelList.h"
#include "ChannelNode.h"
#include "HVLog.h"
#include "SensorText.h"
#include "VisaLibrary.h"
#include "VisaSensorList.h"
#include "VisaSessionLock.h"
#include "VisaZeroingRegistry.h"

namespace
{
// A stop command is harmless to a sensor that stands still; only a session
// whose connection is gone refuses it at once (a silent sensor still takes
// it into its input queue).
bool ConnectionGone(VisaLibrary& visa, VisaSession session)
{
    std::lock_guard<std::recursive_mutex> lock(GetVisaSessionLock(session));
    return !IsVisaSuccess(visa.Write(session, wxT("ABOR")));
}
} // namespace

std::vector<std::pair<uint32_t, uint32_t>> CLLChannelManager::ReconnectLostVisaSensors()
{
    std::vector<std::pair<uint32_t, uint32_t>> replaced;
    VisaLibrary* visa = VisaLibrary::GetInstance();
    if (!visa || !m_channelList)
        return replaced;
    for (CChannelNode* node = m_channelList->GetFirstConnectedNode(); node; node = node->GetNextConnectedNode())
    {
        if (!node->IsVisaConnection() || node->RunState.Running || !node->RunState.NotAnswering)
            continue;
        if (node->SensorType[0] == '\0')
            continue;
        const VisaSession old = node->GetVisaSession();
        if (old != 0 && !ConnectionGone(*visa, old))
            continue;
        VisaSession fresh = 0;
        const wxString resource = SensorTextToString(node->ResourceName);
        const VisaStatus status = visa->Open(resource, VISA_OPEN_TIMEOUT_MS, &fresh);
        if (!IsVisaSuccess(status) || fresh == 0)
        {
            HVLog::Log(HVLOG_KIND_ERROR, VisaSensorUnreachableMessage(resource, status));
            continue;
        }
        visa->SetTimeout(fresh, VISA_IO_TIMEOUT_MS);
        {
            std::lock_guard<std::recursive_mutex> lock(GetVisaSessionLock(fresh));
            visa->Write(fresh, wxT("INIT:CONT OFF"));
            visa->Write(fresh, wxT("ABOR"));
        }
        node->SensorHandle = fresh;
        VisaSession closed = old;
        if (closed != 0)
            visa->Close(closed);
        replaced.emplace_back(old, fresh);
        HVLog::Info(wxT("VISA sensor %s reconnected"), resource);
    }
    return replaced;
}

void CLLChannelManager::CloseVisaSessions()
{
    VisaLibrary* visa = VisaLibrary::GetExistingInstance();
    if (!visa || !m_channelList)
        return;
    for (CChannelNode* node = m_channelList->GetFirstNode(); node; node = node->GetNext())
    {
        VisaSession session = node->IsVisaConnection() ? node->GetVisaSession() : 0;
        if (session == 0)
            continue;
        std::lock_guard<std::recursive_mutex> exchange(GetVisaSessionLock(session));
        if (IsVisaZeroingRunning(session))
            continue;
        visa->Close(session);
        node->SensorHandle = 0;
    }
}
