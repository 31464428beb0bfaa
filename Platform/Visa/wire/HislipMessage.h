// HiSLIP message layout: a 16-byte big-endian header ("HS", message type,
// control code, 32-bit message parameter, 64-bit payload length) followed by
// the payload. Shared by our VISA library and the simulated LAN sensor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace HvHislip
{
enum class MessageType : std::uint8_t
{
    Initialize = 0,
    InitializeResponse = 1,
    FatalError = 2,
    Error = 3,
    AsyncLock = 4,
    AsyncLockResponse = 5,
    Data = 6,
    DataEnd = 7,
    DeviceClearComplete = 8,
    DeviceClearAcknowledge = 9,
    AsyncRemoteLocalControl = 10,
    AsyncRemoteLocalResponse = 11,
    Trigger = 12,
    Interrupted = 13,
    AsyncInterrupted = 14,
    AsyncMaximumMessageSize = 15,
    AsyncMaximumMessageSizeResponse = 16,
    AsyncInitialize = 17,
    AsyncInitializeResponse = 18,
    AsyncDeviceClear = 19,
    AsyncServiceRequest = 20,
    AsyncStatusQuery = 21,
    AsyncStatusResponse = 22,
    AsyncDeviceClearAcknowledge = 23,
    AsyncLockInfo = 24,
    AsyncLockInfoResponse = 25
};

// Control codes of FatalError and Error.
enum class FatalErrorCode : std::uint8_t
{
    Unidentified = 0,
    PoorlyFormedHeader = 1,
    NoBothChannels = 2,
    InvalidInitialization = 3,
    TooManyClients = 4
};
enum class ErrorCode : std::uint8_t
{
    Unidentified = 0,
    UnrecognizedMessageType = 1,
    UnrecognizedControlCode = 2,
    UnrecognizedVendorMessage = 3,
    MessageTooLarge = 4
};

// AsyncLock control codes: release or request. A request's parameter is how
// long the server may wait for the lock (ms), its payload the lock string
// (empty: the exclusive lock, else the shared lock of that string); a
// release's parameter is the id of the client's last message, which the
// server handles before it lets the lock go.
enum class LockAction : std::uint8_t
{
    Release = 0,
    Request = 1
};
// AsyncLockResponse control codes.
enum class LockResponse : std::uint8_t
{
    Failure = 0,       // not granted within the time-out
    Success = 1,       // granted; or the exclusive lock released
    SuccessShared = 2, // the shared lock released
    Error = 3          // a request for a lock held already, a release of none
};

constexpr std::size_t kHeaderSize = 16;
constexpr std::uint16_t kDefaultPort = 4880;
constexpr std::uint16_t kProtocolVersion = 0x0100; // 1.0
constexpr std::uint32_t kFirstMessageId = 0xFFFFFF00u;
constexpr std::uint8_t kRmtDelivered = 0x01; // control code bit of a client Data/DataEnd

struct Header
{
    MessageType type = MessageType::Initialize;
    std::uint8_t control = 0;
    std::uint32_t parameter = 0;
    std::uint64_t payloadLength = 0;
};

void EncodeHeader(const Header& header, std::uint8_t out[kHeaderSize]);
// False when the bytes do not begin with "HS".
bool DecodeHeader(const std::uint8_t in[kHeaderSize], Header& header);

std::vector<std::uint8_t> BuildMessage(MessageType type, std::uint8_t control, std::uint32_t parameter,
                                       const void* payload = nullptr, std::size_t payloadLength = 0);
std::vector<std::uint8_t> BuildMessage(MessageType type, std::uint8_t control, std::uint32_t parameter,
                                       const std::string& payload);

// Message ids of a client grow by 2 and wrap.
inline std::uint32_t NextMessageId(std::uint32_t id)
{
    return id + 2u;
}
// The id before the first: what a lock release names when no message was
// sent since the session began or was cleared.
constexpr std::uint32_t kNoMessageId = kFirstMessageId - 2u;
} // namespace HvHislip
