#include "LLVisaSensorConfigure.h"

#include "SensorConfigureHost.h"
#include "SensorZeroingEvent.h"
#include "VisaLibrary.h"
#include "VisaSensorZeroCalExecutor.h"
#include "VisaSessionLock.h"

CLLVisaSensorConfigure::CLLVisaSensorConfigure(ISensorConfigureHost* host) : m_host(host)
{
}

void CLLVisaSensorConfigure::ClearSession(uint32_t session)
{
    VisaLibrary::GetInstance()->Clear(session);
}

void CLLVisaSensorConfigure::SendCommand(uint32_t session, const std::string& command,
                                         const wxEvent* completionEvent)
{
    VisaLibrary::GetInstance()->Write(session, wxString::FromAscii(command.c_str()));
    // Only a zeroing is followed up here; other events are not delivered on
    // this path.
    if (completionEvent != nullptr && completionEvent->GetEventType() == EVT_SENSOR_ZEROING)
        CVisaSensorZeroCalExecutor::Launch(*completionEvent, session,
                                           m_host != nullptr ? m_host->GetSensorErrorStore() : nullptr);
}

void CLLVisaSensorConfigure::SendQuery(uint32_t session, const std::string& command,
                                       const wxEvent* completionEvent, wxString* reply)
{
    std::lock_guard<std::recursive_mutex> lock(GetVisaSessionLock(session));
    SendCommand(session, command, completionEvent);
    if (reply == nullptr)
        return;
    reply->clear();
    if (!IsVisaSuccess(VisaLibrary::GetInstance()->Read(session, *reply)))
        reply->clear();
}

void CLLVisaSensorConfigure::QueryTriggerLevel(uint32_t session, float* level)
{
    wxString reply;
    SendQuery(session, "TRIG:LEV?", nullptr, &reply);
    reply.Trim(true);
    double value = 0.0;
    if (level != nullptr && !reply.empty() && reply.ToCDouble(&value))
        *level = static_cast<float>(value);
}
