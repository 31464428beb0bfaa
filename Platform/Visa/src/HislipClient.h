// One HiSLIP client session in synchronized mode: the synchronous channel
// carries requests and responses, the asynchronous one the device clear and
// the instrument's lock.
// Not thread-safe: the caller serialises the calls of one session (the
// time-out excepted, which may be read and set at any time).
#pragma once

#include "HislipMessage.h"
#include "HvVisa.h"
#include "SocketIo.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace HvVisa
{
// A peer may announce at most this much payload in one message; more is
// refused before anything is allocated.
constexpr std::uint64_t kMaxPayload = 16u * 1024u * 1024u;

class CHislipClient
{
public:
    CHislipClient();

    // With exclusiveLock the session takes the instrument's exclusive lock
    // before it is used, waiting for it within the open time-out
    // (VI_ERROR_RSRC_LOCKED when another session keeps it); Close lets it go.
    ViStatus Open(const std::string& host, std::uint16_t port, const std::string& subAddress,
                  ViUInt32 openTimeoutMs, bool exclusiveLock = false);
    ViStatus Write(const unsigned char* buffer, ViUInt32 count, ViUInt32* written);
    ViStatus Read(unsigned char* buffer, ViUInt32 count, ViUInt32* read);
    ViStatus Clear();
    void Close();

    ViUInt32 Timeout() const { return m_timeoutMs.load(); }
    void SetTimeout(ViUInt32 milliseconds) { m_timeoutMs.store(milliseconds); }

private:
    HvHislip::Deadline IoDeadline() const;
    ViStatus Fail(HvHislip::IoResult result);
    ViStatus LoseConnection(ViStatus status);
    void SendFatalError(HvHislip::FatalErrorCode code, const std::string& text);
    ViStatus TakeExclusiveLock(const HvHislip::Deadline& deadline);
    void ReleaseLock();
    // Sends the message on one channel, then receives on it until a message
    // of the wanted type arrives; responses and other traffic on the way are
    // dropped. Ends at the deadline however much other traffic keeps
    // arriving.
    HvHislip::IoResult Exchange(HvHislip::CSocket& socket, HvHislip::CMessageReceiver& receiver,
                                const std::vector<std::uint8_t>& message, HvHislip::MessageType wanted,
                                const HvHislip::Deadline& deadline, HvHislip::Header& header,
                                std::vector<std::uint8_t>& payload);
    // The receiving half of Exchange.
    HvHislip::IoResult Await(HvHislip::CSocket& socket, HvHislip::CMessageReceiver& receiver,
                             HvHislip::MessageType wanted, const HvHislip::Deadline& deadline,
                             HvHislip::Header& header, std::vector<std::uint8_t>& payload);
    // Carries a device clear on from where it stands to its end.
    ViStatus FinishClear(const HvHislip::Deadline& deadline);
    // The same with what has arrived, waiting for nothing: before a write or
    // read, VI_ERROR_TMO while the clear is still unfinished.
    ViStatus FinishClearWithoutWaiting();

    std::atomic<ViUInt32> m_timeoutMs{2000};
    HvHislip::CSocket m_sync;
    HvHislip::CSocket m_async;
    HvHislip::CMessageReceiver m_syncReceiver{kMaxPayload};
    HvHislip::CMessageReceiver m_asyncReceiver{kMaxPayload};
    bool m_broken = false;
    // Where a device clear stands. The instrument drops every request from
    // the clear's start until it is told that the clear is complete: a clear
    // cut short by a time-out (an instrument that does not answer for a
    // while) is finished before the next request, so the session does not
    // stay silent once the instrument answers again.
    enum class EClear
    {
        Done,
        AwaitingAcknowledge, // the asynchronous channel's acknowledgement
        AwaitingCompletion   // the synchronous channel's, after our "complete"
    };
    EClear m_clear = EClear::Done;
    bool m_locked = false; // the session holds the instrument's exclusive lock
    std::uint16_t m_sessionId = 0;
    std::uint64_t m_maxMessageSize = 1024 * 1024; // what the server accepts in one message

    std::uint32_t m_nextMessageId = HvHislip::kFirstMessageId;
    bool m_awaiting = false; // a request was sent whose response is still wanted
    std::uint32_t m_awaitedId = 0;
    std::vector<std::uint8_t> m_pending; // received, not yet read
    std::size_t m_pendingStart = 0;
    bool m_responseEnded = false; // the DataEnd of the awaited response has arrived
    bool m_rmtDelivered = false;  // the last response was read to its end
};
} // namespace HvVisa
