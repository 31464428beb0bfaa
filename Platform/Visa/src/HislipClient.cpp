/*
 * Runs one HiSLIP session over two connections that share a session id. Open builds them in a
 * fixed order and may take the lock; Write splits a request into messages under one id, and Read
 * collects the response with that id in m_pending and hands it out in pieces. Clear is a small
 * state machine whose unfinished steps Write and Read complete first. Socket results become VISA
 * statuses in OpenFailure while opening and in Fail afterwards, where most failures end the
 * session through LoseConnection.
 */
#include "HislipClient.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace HvVisa
{
using HvHislip::Deadline;
using HvHislip::Header;
using HvHislip::IoResult;
using HvHislip::MessageType;

namespace
{
constexpr std::uint16_t kVendorId = ('H' << 8) | 'V';
// A release is awaited at most this long: should the instrument not answer,
// the lock still goes with the connection that closes next.
constexpr ViUInt32 kLockReleaseWaitMs = 2000;

// How long the instrument may wait for a lock: what is left of the open
// time-out, less a margin in which its refusal reaches us.
std::uint32_t LockWaitMs(const Deadline& deadline)
{
    if (!deadline)
        return VI_TMO_INFINITE;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - HvHislip::Clock::now()).count();
    if (left <= 0)
        return 0;
    // With 2000 ms left the margin is 200 and the instrument may wait 1800; with 400 left it is
    // 100, leaving 300. The cap below VI_TMO_INFINITE keeps a long finite wait from being read as
    // an endless one.
    const auto margin = std::min<long long>(left / 4, 200);
    return static_cast<std::uint32_t>(std::min<long long>(left - margin, VI_TMO_INFINITE - 1));
}

// While opening, a peer that hangs up or cannot be reached counts as a resource not found; Fail
// reports the same closed connection as lost once the session is in use.
ViStatus OpenFailure(IoResult result)
{
    switch (result)
    {
    case IoResult::Timeout:
        return VI_ERROR_TMO;
    case IoResult::Closed:
    case IoResult::Error:
        return VI_ERROR_RSRC_NFOUND;
    default:
        return VI_ERROR_IO;
    }
}
} // namespace

CHislipClient::CHislipClient() = default;

Deadline CHislipClient::IoDeadline() const
{
    // Loaded once, because SetTimeout may run at the same time: the value and the test for
    // infinity must come from the same reading.
    const ViUInt32 timeout = m_timeoutMs.load();
    return HvHislip::DeadlineAfter(timeout, timeout == VI_TMO_INFINITE);
}

IoResult CHislipClient::Exchange(HvHislip::CSocket& socket, HvHislip::CMessageReceiver& receiver,
                                 const std::vector<std::uint8_t>& message, MessageType wanted,
                                 const Deadline& deadline, Header& header, std::vector<std::uint8_t>& payload)
{
    const IoResult sent = HvHislip::SendAll(socket.Fd(), message, deadline);
    if (sent != IoResult::Ok)
        return sent;
    return Await(socket, receiver, wanted, deadline, header, payload);
}

IoResult CHislipClient::Await(HvHislip::CSocket& socket, HvHislip::CMessageReceiver& receiver, MessageType wanted,
                              const Deadline& deadline, Header& header, std::vector<std::uint8_t>& payload)
{
    for (;;)
    {
        const IoResult result = receiver.Receive(socket.Fd(), deadline, header, payload);
        if (result != IoResult::Ok)
            return result;
        if (header.type == wanted)
            return IoResult::Ok;
        // Reported as a closed connection, so that Fail drops both sockets and OpenFailure reports
        // the resource as not found.
        if (header.type == MessageType::FatalError)
            return IoResult::Closed;
        // A peer that keeps sending something else must not hold the caller
        // past its time-out: the socket is then always readable, so the wait
        // for the next message alone would never see the deadline.
        if (HvHislip::HasPassed(deadline))
            return IoResult::Timeout;
    }
}

ViStatus CHislipClient::Open(const std::string& host, std::uint16_t port, const std::string& subAddress,
                             ViUInt32 openTimeoutMs, bool exclusiveLock)
{
    // One deadline spans both connections, every exchange and the wait for the lock, so the steps
    // together keep to the open time-out.
    const Deadline deadline = HvHislip::DeadlineAfter(openTimeoutMs, openTimeoutMs == VI_TMO_INFINITE);
    IoResult result = HvHislip::Connect(host, port, deadline, m_sync);
    if (result != IoResult::Ok)
        return OpenFailure(result);

    // The upper 16 bits carry the protocol version and the lower 16 the vendor id.
    const std::uint32_t version = (static_cast<std::uint32_t>(HvHislip::kProtocolVersion) << 16) | kVendorId;
    Header header;
    std::vector<std::uint8_t> payload;
    result = Exchange(m_sync, m_syncReceiver,
                      HvHislip::BuildMessage(MessageType::Initialize, 0, version, subAddress),
                      MessageType::InitializeResponse, deadline, header, payload);
    if (result != IoResult::Ok)
    {
        Close();
        return OpenFailure(result);
    }
    // The asynchronous connection presents this id to join the same session, so the synchronous
    // exchange has to come first.
    m_sessionId = static_cast<std::uint16_t>(header.parameter & 0xFFFF);

    result = HvHislip::Connect(host, port, deadline, m_async);
    if (result == IoResult::Ok)
        result = Exchange(m_async, m_asyncReceiver,
                          HvHislip::BuildMessage(MessageType::AsyncInitialize, 0, m_sessionId),
                          MessageType::AsyncInitializeResponse, deadline, header, payload);
    // Tell the server how much we take in one message and learn its limit.
    std::uint8_t size[8];
    // Most significant byte first: 16 MiB is 0x01000000, so size[4] is 1 and the other bytes are
    // 0.
    for (int i = 0; i < 8; ++i)
        size[i] = static_cast<std::uint8_t>(kMaxPayload >> (56 - 8 * i));
    if (result == IoResult::Ok)
        result =
            Exchange(m_async, m_asyncReceiver,
                     HvHislip::BuildMessage(MessageType::AsyncMaximumMessageSize, 0, 0, size, sizeof size),
                     MessageType::AsyncMaximumMessageSizeResponse, deadline, header, payload);
    if (result != IoResult::Ok)
    {
        Close();
        return OpenFailure(result);
    }
    // An answer of another length is ignored and m_maxMessageSize keeps its value, 1 MiB by
    // default.
    if (payload.size() == 8)
    {
        std::uint64_t announced = 0;
        for (std::uint8_t byte : payload)
            announced = (announced << 8) | byte;
        // Room for the header; never less than a useful chunk.
        if (announced > HvHislip::kHeaderSize + 64)
            m_maxMessageSize = std::min<std::uint64_t>(announced - HvHislip::kHeaderSize, kMaxPayload);
    }
    if (exclusiveLock)
    {
        const ViStatus status = TakeExclusiveLock(deadline);
        if (status < VI_SUCCESS)
        {
            // m_locked is still false here, so Close shuts the sockets without sending a release.
            Close();
            return status;
        }
    }
    return VI_SUCCESS;
}

ViStatus CHislipClient::TakeExclusiveLock(const Deadline& deadline)
{
    // An empty lock string asks for the exclusive lock.
    Header header;
    std::vector<std::uint8_t> payload;
    // The instrument is given less time than our own deadline, so that a refusal arrives as
    // VI_ERROR_RSRC_LOCKED and is not lost in a local time-out.
    const IoResult result =
        Exchange(m_async, m_asyncReceiver,
                 HvHislip::BuildMessage(MessageType::AsyncLock,
                                        static_cast<std::uint8_t>(HvHislip::LockAction::Request),
                                        LockWaitMs(deadline)),
                 MessageType::AsyncLockResponse, deadline, header, payload);
    if (result != IoResult::Ok)
        return OpenFailure(result);
    if (header.control != static_cast<std::uint8_t>(HvHislip::LockResponse::Success))
        return VI_ERROR_RSRC_LOCKED;
    m_locked = true;
    return VI_SUCCESS;
}

// Must run while the asynchronous socket is still open. The result of the exchange is ignored, as
// Close shuts the connection either way; an infinite I/O time-out is cut to kLockReleaseWaitMs, so
// closing cannot hang here.
void CHislipClient::ReleaseLock()
{
    m_locked = false;
    // The instrument lets the lock go once it has handled our last message.
    const Deadline deadline =
        HvHislip::DeadlineAfter(std::min(m_timeoutMs.load(), kLockReleaseWaitMs), false);
    // Message ids advance by two, so this is the id of the latest request. The unsigned
    // subtraction wraps as the ids do: a next id of 0 gives 0xFFFFFFFE.
    const std::uint32_t lastMessageId = m_nextMessageId - 2u;
    Header header;
    std::vector<std::uint8_t> payload;
    Exchange(m_async, m_asyncReceiver,
             HvHislip::BuildMessage(MessageType::AsyncLock,
                                    static_cast<std::uint8_t>(HvHislip::LockAction::Release), lastMessageId),
             MessageType::AsyncLockResponse, deadline, header, payload);
}

// A last courtesy before the connection is dropped: it must precede LoseConnection, which closes
// the socket, and waits 100 ms at most. A failed send changes nothing for the caller.
void CHislipClient::SendFatalError(HvHislip::FatalErrorCode code, const std::string& text)
{
    if (m_sync.IsOpen())
        HvHislip::SendAll(
            m_sync.Fd(),
            HvHislip::BuildMessage(MessageType::FatalError, static_cast<std::uint8_t>(code), 0, text),
            HvHislip::DeadlineAfter(100, false));
}

// Ends the session for good: m_broken is not set back, so Write, Read and Clear return
// VI_ERROR_CONN_LOST from then on, and Close skips the lock release. The status is passed through
// so that callers can return the call directly.
ViStatus CHislipClient::LoseConnection(ViStatus status)
{
    m_broken = true;
    m_sync.Close();
    m_async.Close();
    return status;
}

// Only a time-out leaves the session usable. After a bad header or a refused message the start of
// the next message in the stream is unknown, so the peer is told why and both sockets are closed.
ViStatus CHislipClient::Fail(IoResult result)
{
    switch (result)
    {
    case IoResult::Timeout:
        return VI_ERROR_TMO;
    case IoResult::BadHeader:
        SendFatalError(HvHislip::FatalErrorCode::PoorlyFormedHeader, "Poorly formed message header");
        return LoseConnection(VI_ERROR_IO);
    case IoResult::TooLarge:
        SendFatalError(HvHislip::FatalErrorCode::Unidentified, "Message too large");
        return LoseConnection(VI_ERROR_IO);
    case IoResult::Closed:
        return LoseConnection(VI_ERROR_CONN_LOST);
    default:
        return LoseConnection(VI_ERROR_IO);
    }
}

ViStatus CHislipClient::Write(const unsigned char* buffer, ViUInt32 count, ViUInt32* written)
{
    if (written)
        *written = 0;
    if (m_broken || !m_sync.IsOpen())
        return VI_ERROR_CONN_LOST;
    if (m_clear != EClear::Done)
    {
        const ViStatus cleared = FinishClearWithoutWaiting();
        if (cleared < VI_SUCCESS)
            return cleared;
    }
    const Deadline deadline = IoDeadline();

    // A new request: what is left of the previous response is dropped, and
    // its late parts are filtered out by their message id.
    m_pending.clear();
    m_pendingStart = 0;
    m_responseEnded = false;
    // All messages of this request carry the same id, and Read compares it with the id of the
    // incoming data.
    const std::uint32_t messageId = m_nextMessageId;
    m_nextMessageId = HvHislip::NextMessageId(m_nextMessageId);
    m_awaiting = true;
    m_awaitedId = messageId;

    // Tells the instrument, once, that the previous response was read to its end; control is
    // zeroed after the first message, so later chunks do not repeat it.
    std::uint8_t control = m_rmtDelivered ? HvHislip::kRmtDelivered : 0;
    m_rmtDelivered = false;
    std::size_t offset = 0;
    // With a limit of 1048576, a count of 2500000 goes out as two Data messages of 1048576 bytes
    // and a DataEnd of 402848. The test stands at the end so that a count of 0 still sends one
    // empty DataEnd.
    do
    {
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(count - offset, m_maxMessageSize));
        const bool last = offset + chunk == count;
        HvHislip::Header header;
        header.type = last ? MessageType::DataEnd : MessageType::Data;
        header.control = control;
        header.parameter = messageId;
        header.payloadLength = chunk;
        std::uint8_t raw[HvHislip::kHeaderSize];
        HvHislip::EncodeHeader(header, raw);
        IoResult result = HvHislip::SendAll(m_sync.Fd(), raw, sizeof raw, deadline);
        if (result == IoResult::Ok && chunk > 0)
            result = HvHislip::SendAll(m_sync.Fd(), buffer + offset, chunk, deadline);
        if (result != IoResult::Ok)
        {
            // Part of a message may be on the wire and cannot be taken back.
            return result == IoResult::Timeout ? LoseConnection(VI_ERROR_TMO) : Fail(result);
        }
        offset += chunk;
        control = 0;
        // Updated after each complete message, so after a failure the caller sees how many bytes
        // went out in full messages.
        if (written)
            *written = static_cast<ViUInt32>(offset);
    } while (offset < count);
    return VI_SUCCESS;
}

ViStatus CHislipClient::Read(unsigned char* buffer, ViUInt32 count, ViUInt32* read)
{
    if (read)
        *read = 0;
    if (m_broken || !m_sync.IsOpen())
        return VI_ERROR_CONN_LOST;

    if (m_clear != EClear::Done)
    {
        const ViStatus cleared = FinishClearWithoutWaiting();
        if (cleared < VI_SUCCESS)
            return cleared;
    }
    const Deadline deadline = IoDeadline();
    // Receives until the caller's count is covered or the response has ended. Bytes left by an
    // earlier read count too, so a call may need no receive at all. m_pendingStart never passes
    // the size of m_pending, which keeps the subtraction from wrapping.
    while (m_pending.size() - m_pendingStart < count && !m_responseEnded)
    {
        Header header;
        std::vector<std::uint8_t> payload;
        const IoResult result = m_syncReceiver.Receive(m_sync.Fd(), deadline, header, payload);
        // A time-out returns with m_pending untouched, so the next Read goes on from the bytes
        // already received.
        if (result != IoResult::Ok)
            return Fail(result);
        switch (header.type)
        {
        case MessageType::Data:
        case MessageType::DataEnd:
            // Before the first request and after a device clear m_awaiting is false, and data with
            // any id is taken.
            if (m_awaiting && header.parameter != m_awaitedId)
                break; // the rest of an older response
            // Drops the bytes already handed out before appending, so a long response read in
            // small pieces does not pile up in memory.
            if (m_pendingStart > 0)
            {
                m_pending.erase(m_pending.begin(),
                                m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingStart));
                m_pendingStart = 0;
            }
            m_pending.insert(m_pending.end(), payload.begin(), payload.end());
            m_responseEnded = header.type == MessageType::DataEnd;
            break;
        case MessageType::Error:
            // The instrument reported an error but the connection stays open: the partial response
            // is discarded and the session can go on.
            m_pending.clear();
            m_pendingStart = 0;
            return VI_ERROR_IO;
        case MessageType::FatalError:
            return LoseConnection(VI_ERROR_CONN_LOST);
        default:
            break; // nothing else concerns a reader in synchronized mode
        }
        // Skipped messages (stale ids, other types) do not extend the read;
        // what arrived of the awaited response stays for the next read.
        if (HvHislip::HasPassed(deadline) && m_pending.size() - m_pendingStart < count && !m_responseEnded)
            return VI_ERROR_TMO;
    }

    const std::size_t available = m_pending.size() - m_pendingStart;
    const std::size_t taken = std::min<std::size_t>(available, count);
    if (taken > 0)
        std::memcpy(buffer, m_pending.data() + m_pendingStart, taken);
    m_pendingStart += taken;
    if (read)
        *read = static_cast<ViUInt32>(taken);
    // A 10-byte response read 4 bytes at a time returns 4 and 4 with VI_SUCCESS_MAX_CNT, then 2
    // with VI_SUCCESS_TERM_CHAR. Both conditions are needed: an emptied buffer alone may just mean
    // that the DataEnd has not arrived yet.
    if (m_pendingStart == m_pending.size() && m_responseEnded)
    {
        m_pending.clear();
        m_pendingStart = 0;
        m_responseEnded = false;
        m_rmtDelivered = true;
        return VI_SUCCESS_TERM_CHAR;
    }
    return VI_SUCCESS_MAX_CNT;
}

ViStatus CHislipClient::Clear()
{
    if (m_broken || !m_sync.IsOpen())
        return VI_ERROR_CONN_LOST;
    const Deadline deadline = IoDeadline();
    // A clear still unfinished is carried on rather than begun again.
    if (m_clear == EClear::Done)
    {
        const IoResult sent =
            HvHislip::SendAll(m_async.Fd(), HvHislip::BuildMessage(MessageType::AsyncDeviceClear, 0, 0), deadline);
        if (sent != IoResult::Ok)
            return sent == IoResult::Timeout ? VI_ERROR_TMO : Fail(sent);
        // From here on the clear is under way, and Write and Read must finish it before they do
        // their own work.
        m_clear = EClear::AwaitingAcknowledge;
    }
    return FinishClear(deadline);
}

ViStatus CHislipClient::FinishClearWithoutWaiting()
{
    // The instrument drops a request until the clear is complete: one that
    // cannot be sent yet fails at once, not after the time-out, so that a
    // silent instrument costs each call no wait.
    return FinishClear(HvHislip::DeadlineAfter(0, false));
}

// Each stage is recorded as soon as it succeeds, so a call after a time-out resumes at the step
// that was still waiting. The two tests are not exclusive: one call can pass through both stages.
// Callers enter with a clear under way.
ViStatus CHislipClient::FinishClear(const Deadline& deadline)
{
    Header header;
    std::vector<std::uint8_t> payload;
    if (m_clear == EClear::AwaitingAcknowledge)
    {
        IoResult result =
            Await(m_async, m_asyncReceiver, MessageType::AsyncDeviceClearAcknowledge, deadline, header, payload);
        // The control byte of the acknowledgement is handed back in DeviceClearComplete.
        if (result == IoResult::Ok)
            result = HvHislip::SendAll(
                m_sync.Fd(), HvHislip::BuildMessage(MessageType::DeviceClearComplete, header.control, 0), deadline);
        if (result != IoResult::Ok)
            return result == IoResult::Timeout ? VI_ERROR_TMO : Fail(result);
        m_clear = EClear::AwaitingCompletion;
    }
    if (m_clear == EClear::AwaitingCompletion)
    {
        // Await drops other message types, so response data still in the synchronous stream from
        // before the clear is thrown away here.
        const IoResult result =
            Await(m_sync, m_syncReceiver, MessageType::DeviceClearAcknowledge, deadline, header, payload);
        if (result != IoResult::Ok)
            return result == IoResult::Timeout ? VI_ERROR_TMO : Fail(result);
        m_clear = EClear::Done;
    }
    // Message numbering starts over after a clear, and nothing of the old exchange may survive:
    // neither buffered bytes, nor the awaited id, nor the delivered flag.
    m_nextMessageId = HvHislip::kFirstMessageId;
    m_awaiting = false;
    m_pending.clear();
    m_pendingStart = 0;
    m_responseEnded = false;
    m_rmtDelivered = false;
    return VI_SUCCESS;
}

// The release needs the asynchronous socket, so it comes before the sockets are closed. A second
// call finds m_locked false and sends nothing.
void CHislipClient::Close()
{
    if (m_locked && !m_broken && m_async.IsOpen())
        ReleaseLock();
    m_locked = false;
    m_clear = EClear::Done;
    m_sync.Close();
    m_async.Close();
    m_syncReceiver.Reset();
    m_asyncReceiver.Reset();
}
} // namespace HvVisa
