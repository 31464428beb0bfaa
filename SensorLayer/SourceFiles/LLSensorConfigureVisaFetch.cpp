// The VISA measurement wait and the result fetchers: a VISA sensor does not
// call back when a result is ready, so the acquisition thread asks it.
#include "LLSensorConfigure.h"

#include "ChannelNode.h"
#include "SensorConfigureHost.h"
#include "VisaLibrary.h"
#include "VisaSessionLock.h"
#include "VisaTraceBlock.h"

#include <wx/thread.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace
{
constexpr long FAILED_EVENT_QUERY = -999999;
constexpr long MEASURING_BIT = 2;
// Reads without progress before a block read gives up.
constexpr int MAX_IDLE_READS = 3;

void PauseOffGuiThread(int milliseconds)
{
    if (!wxThread::IsMain())
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Reads exactly size bytes, joining the parts a reply may arrive in; false
// when the sensor stops delivering before that.
bool ReadExactly(VisaLibrary& visa, VisaSession session, unsigned char* buffer, std::size_t size)
{
    std::size_t total = 0;
    int idleReads = 0;
    while (total < size)
    {
        std::uint32_t read = 0;
        const VisaStatus status =
            visa.ReadBinary(session, buffer + total, static_cast<std::uint32_t>(size - total), &read);
        total += read;
        if (read == 0 && (!IsVisaSuccess(status) || ++idleReads >= MAX_IDLE_READS))
            return false;
        if (read > 0)
            idleReads = 0;
    }
    return true;
}

// One text query under the session's lock; false when it failed.
bool QueryText(VisaSession session, const wxString& command, wxString& reply)
{
    std::lock_guard<std::recursive_mutex> lock(GetVisaSessionLock(session));
    reply = command;
    if (!IsVisaSuccess(VisaLibrary::GetInstance()->Query(session, reply)))
    {
        reply.clear();
        return false;
    }
    return true;
}
} // namespace

bool CLLSensorConfigure::WaitForVisaMeasurement(CChannelNode* node, const std::atomic<bool>& stopFlag)
{
    if (node == nullptr)
        return false;
    if (node->IsDriverConnection())
        return true;
    if (!node->IsVisaConnection())
        return false;
    ISensorConfigureHost* host = m_host;
    auto measuring = [host] { return host == nullptr || host->IsMeasuring(); };
    VisaLibrary& visa = *VisaLibrary::GetInstance();
    const VisaSession session = node->GetVisaSession();

    if (!measuring())
        return false;
    visa.Write(session, wxT("STAT:OPER:MEAS:NTR 2"));
    if (!measuring())
        return false;
    visa.Write(session, wxT("STAT:OPER:MEAS:PTR 0"));
    if (!measuring())
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(GetVisaSessionLock(session));
        visa.QueryInt(session, wxT("STAT:OPER:MEAS:EVEN?"), FAILED_EVENT_QUERY);
    }
    while (!stopFlag)
    {
        if (!measuring())
            return false;
        const bool userBusy = host != nullptr && (host->IsLeftMouseButtonDown() || host->IsTriggerDialogOpen());
        if (!userBusy)
        {
            QueryTriggerLevel(node);
            if (stopFlag)
                return false;
        }
        if (!measuring())
            return false;
        QueryAverageCount(node);
        if (stopFlag)
            return false;
        if (!measuring())
            return false;
        PauseOffGuiThread(10);
        long events = FAILED_EVENT_QUERY;
        {
            std::lock_guard<std::recursive_mutex> lock(GetVisaSessionLock(session));
            events = visa.QueryInt(session, wxT("STAT:OPER:MEAS:EVEN?"), FAILED_EVENT_QUERY);
        }
        if ((events & MEASURING_BIT) != 0)
            return !stopFlag;
        PauseOffGuiThread(30);
    }
    return false;
}

void CLLSensorConfigure::FetchScalar(CChannelNode* node, const std::atomic<bool>& stopFlag, float* value)
{
    if (node == nullptr)
        return;
    if (node->IsDriverConnection())
    {
        if (value != nullptr)
            *value = 0.0f;
        return;
    }
    if (!node->IsVisaConnection() || !WaitForVisaMeasurement(node, stopFlag))
        return;
    wxString reply;
    if (!QueryText(node->GetVisaSession(), wxT("FETCH?"), reply) || value == nullptr)
        return;
    const std::string text = ToVisaText(reply);
    *value = static_cast<float>(std::strtod(text.c_str(), nullptr));
}

void CLLSensorConfigure::FetchStatistics(CChannelNode* node, const std::atomic<bool>& stopFlag,
                                         std::vector<float>& values)
{
    if (node == nullptr || !node->IsVisaConnection())
        return;
    values.clear();
    if (!WaitForVisaMeasurement(node, stopFlag))
        return;
    wxString reply;
    if (!QueryText(node->GetVisaSession(), wxT("FETCH?"), reply))
        return;
    reply.Trim(true).Trim(false);
    const std::string text = ToVisaText(reply);
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t comma = text.find(',', start);
        const bool last = comma == std::string::npos;
        if (last)
            comma = text.size();
        const std::string piece = text.substr(start, comma - start);
        char* end = nullptr;
        const double number = std::strtod(piece.c_str(), &end);
        const bool whole = !piece.empty() && end == piece.c_str() + piece.size();
        values.push_back(whole ? static_cast<float>(number) : 1e-15f);
        if (last || values.size() >= VISA_TRACE_MAX_VALUES)
            break;
        start = comma + 1;
    }
}

void CLLSensorConfigure::FetchTrace(CChannelNode* node, const std::atomic<bool>& stopFlag,
                                    std::vector<float>& values)
{
    if (node == nullptr || !node->IsVisaConnection())
        return;
    values.clear();
    if (!WaitForVisaMeasurement(node, stopFlag))
        return;
    VisaLibrary& visa = *VisaLibrary::GetInstance();
    const VisaSession session = node->GetVisaSession();
    std::lock_guard<std::recursive_mutex> lock(GetVisaSessionLock(session));
    visa.Write(session, wxT("TRAC:DATA?"));

    unsigned char header[9];
    if (!ReadExactly(visa, session, header, 2) || header[0] != '#' || header[1] < '1' || header[1] > '9')
        return;
    const std::size_t digitCount = header[1] - '0';
    std::size_t byteCount = 0;
    if (!ReadExactly(visa, session, header, digitCount) ||
        !ParseVisaBlockByteCount(header, digitCount, VISA_TRACE_MAX_BLOCK_BYTES, byteCount))
        return;
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[byteCount + 10]());
    if (!data || !ReadExactly(visa, session, data.get(), byteCount))
        return;
    ParseVisaTraceRecords(data.get(), byteCount, values);
}
