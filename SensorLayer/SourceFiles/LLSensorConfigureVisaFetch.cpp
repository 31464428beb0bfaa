// The VISA measurement wait and the result fetchers: a VISA sensor does not
// call back when a result is ready, so the acquisition thread asks it.
#include "LLSensorConfigure.h"

#include "ChannelNode.h"
#include "SensorConfigureHost.h"
#include "VisaLibrary.h"
#include "VisaReplyReader.h"
#include "VisaSessionLock.h"
#include "VisaTraceBlock.h"

#include <wx/thread.h>

#include <chrono>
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

// Drained of a reply that does not end at most this much; then the session
// is cleared instead.
constexpr std::size_t MAX_DRAIN_BYTES = 16 * 1024 * 1024;

// Where a reply stands after a read.
enum class EReplyState
{
    Ended, // read to its end
    More,  // more of it is waiting
    Failed // a read failed: what is left of it may still come
};

// Reads exactly size bytes, joining the parts a reply may arrive in; false
// when the sensor stops delivering before that.
bool ReadExactly(VisaLibrary& visa, VisaSession session, unsigned char* buffer, std::size_t size,
                 EReplyState& state)
{
    std::size_t total = 0;
    int idleReads = 0;
    while (total < size)
    {
        std::uint32_t read = 0;
        const VisaStatus status =
            visa.ReadBinary(session, buffer + total, static_cast<std::uint32_t>(size - total), &read);
        total += read;
        state = !IsVisaSuccess(status)           ? EReplyState::Failed
                : status == VISA_SUCCESS_MAX_CNT ? EReplyState::More
                                                 : EReplyState::Ended;
        if (state != EReplyState::More && total < size)
            return false;
        if (read == 0 && ++idleReads >= MAX_IDLE_READS)
            return false;
        if (read > 0)
            idleReads = 0;
    }
    return true;
}

// Reads and drops the rest of a reply. Our library drops it on the next
// write, but a system VISA may hand it to whoever reads next: the answer to
// the next query would begin with it.
void DrainReply(VisaLibrary& visa, VisaSession session)
{
    unsigned char sink[4096];
    for (std::size_t drained = 0; drained < MAX_DRAIN_BYTES;)
    {
        std::uint32_t read = 0;
        const VisaStatus status = visa.ReadBinary(session, sink, sizeof sink, &read);
        if (!IsVisaSuccess(status))
            break; // what is left may still come: cleared below
        if (status != VISA_SUCCESS_MAX_CNT)
            return;
        drained += read;
    }
    // A reply without end, or one cut by a failed read: the device clear
    // drops what the session still holds of it.
    visa.Clear(session);
}

// What a "TRAC:DATA?" reply turned out to be.
enum class ETraceReply
{
    Taken,      // a block whose records were read into the values
    Empty,      // a block of no data: the sensor has no result (yet)
    Unreadable, // an answer that is no block, or one whose records do not fill it
    NotRead     // a read failed midway (the sensor stopped answering), or no room for it
};

bool AreAllZeros(const unsigned char* digits, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (digits[i] != '0')
            return false;
    return count > 0;
}

// A reply that ended before the bytes it announced is unreadable; a failed
// read is a sensor that no longer answers.
ETraceReply CutShort(EReplyState state)
{
    return state == EReplyState::Failed ? ETraceReply::NotRead : ETraceReply::Unreadable;
}

// The values of a "TRAC:DATA?" block (values empty unless Taken): a reply
// that is no block, a block larger than accepted or one whose records do not
// fill it is Unreadable. state tells where the reply stands after what was
// read.
ETraceReply ReadTraceBlock(VisaLibrary& visa, VisaSession session, std::vector<float>& values,
                           EReplyState& state)
{
    unsigned char header[9];
    std::size_t digitCount = 0;
    if (!ReadExactly(visa, session, header, 2, state))
        return CutShort(state);
    if (!ParseVisaBlockLead(header, digitCount))
        return ETraceReply::Unreadable;
    std::size_t byteCount = 0;
    if (!ReadExactly(visa, session, header, digitCount, state))
        return CutShort(state);
    if (!ParseVisaBlockByteCount(header, digitCount, VISA_TRACE_MAX_BLOCK_BYTES, byteCount))
        return AreAllZeros(header, digitCount) ? ETraceReply::Empty : ETraceReply::Unreadable;
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[byteCount + 10]());
    if (!data)
        return ETraceReply::NotRead;
    if (!ReadExactly(visa, session, data.get(), byteCount, state))
        return CutShort(state);
    return ParseVisaTraceRecords(data.get(), byteCount, values) ? ETraceReply::Taken
                                                                : ETraceReply::Unreadable;
}

// A fault of a VISA sensor that its node keeps as a flag while it lasts,
// and the host's report of each change.
struct SVisaFault
{
    CSharedValue<bool> CChannelRunState::*Flag;
    void (ISensorConfigureHost::*Report)(CChannelNode&, bool);
};
// A failed event query means a time-out or a lost connection: the register
// never reads -999999.
constexpr SVisaFault NOT_ANSWERING{&CChannelRunState::NotAnswering, &ISensorConfigureHost::ReportSensorAnswering};
constexpr SVisaFault DATA_UNREADABLE{&CChannelRunState::DataUnreadable,
                                     &ISensorConfigureHost::ReportSensorDataReadable};

// Keeps the node's flag of the fault and tells the host of each change;
// `well` is the sensor's state without the fault.
void NoteFault(const SVisaFault& fault, ISensorConfigureHost* host, CChannelNode& node, bool well)
{
    CSharedValue<bool>& flag = node.RunState.*fault.Flag;
    if (flag.Get() != well)
        return;
    flag = !well;
    if (host != nullptr)
        (host->*fault.Report)(node, well);
}

// One write under the session's lock, so that it never falls between
// another thread's query and its read.
void WriteText(VisaSession session, const wxString& command)
{
    std::lock_guard<std::recursive_mutex> lock(GetVisaSessionLock(session));
    VisaLibrary::GetInstance()->Write(session, command);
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
    WriteText(session, wxT("STAT:OPER:MEAS:NTR 2"));
    if (!measuring())
        return false;
    WriteText(session, wxT("STAT:OPER:MEAS:PTR 0"));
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
        const bool userBusy =
            host != nullptr && (host->IsLeftMouseButtonDown() || host->IsTriggerDialogOpen());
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
        NoteFault(NOT_ANSWERING, host, *node, events != FAILED_EVENT_QUERY);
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
    // The sensor writes "." whatever the user's locale.
    *value = ReadVisaScalarReply(reply);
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
    ReadVisaValueListReply(reply, values);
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
    // Whether the block was taken or refused, the reply is read to its end
    // (the block's closing newline, or the rest of a refused block).
    EReplyState state = EReplyState::Failed;
    const ETraceReply reply = ReadTraceBlock(visa, session, values, state);
    if (state == EReplyState::More)
        DrainReply(visa, session);
    else if (state == EReplyState::Failed)
        visa.Clear(session);
    // A sensor that measured but sends a trace that cannot be read is in
    // error until a trace is read again; the next fetch waits for the next
    // measurement as any other does. No result yet, or a sensor lost midway
    // (the wait notes that), says nothing about its data.
    if (reply == ETraceReply::Taken || reply == ETraceReply::Unreadable)
        NoteFault(DATA_UNREADABLE, m_host, *node, reply == ETraceReply::Taken);
}
