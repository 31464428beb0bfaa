#include "LLVisaSensorConfigure.h"

#include "SensorConfigureHost.h"
#include "SensorZeroingEvent.h"
#include "VisaLibrary.h"
#include "VisaSensorZeroCalExecutor.h"
#include "VisaSessionLock.h"
#include "VisaZeroingRegistry.h"

#include <memory>

CLLVisaSensorConfigure::CLLVisaSensorConfigure(ISensorConfigureHost* host) : m_host(host)
{
}

// Writes and clears take the session's lock too: a text that arrives
// between another thread's query and its read would cost that query its
// reply.
void CLLVisaSensorConfigure::ClearSession(uint32_t session)
{
    std::lock_guard<std::recursive_mutex> lock(GetVisaSessionLock(session));
    VisaLibrary::GetInstance()->Clear(session);
}

void CLLVisaSensorConfigure::SendCommand(uint32_t session, const std::string& command,
                                         const wxEvent* completionEvent)
{
    // Only a zeroing is followed up here; other events are not delivered on
    // this path.
    const bool zeroing = completionEvent != nullptr && completionEvent->GetEventType() == EVT_SENSOR_ZEROING;
    std::unique_ptr<CVisaZeroingMark> zeroingMark;
    {
        std::lock_guard<std::recursive_mutex> lock(GetVisaSessionLock(session));
        // Marked with the command, under the lock: whoever holds the lock
        // later knows that the sensor is zeroing.
        if (zeroing)
            zeroingMark = std::make_unique<CVisaZeroingMark>(session);
        VisaLibrary::GetInstance()->Write(session, wxString::FromAscii(command.c_str()));
    }
    if (zeroing)
        CVisaSensorZeroCalExecutor::Launch(*completionEvent, session,
                                           m_host != nullptr ? m_host->GetSensorErrorStore() : nullptr,
                                           std::move(zeroingMark));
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
