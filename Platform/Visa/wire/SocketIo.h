// Blocking TCP I/O bounded by a deadline (poll before every step), and the
// reading of one whole HiSLIP message with its payload length capped before
// anything is allocated.
#pragma once

#include "HislipMessage.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace HvHislip
{
using Clock = std::chrono::steady_clock;
// No value: wait without limit.
using Deadline = std::optional<Clock::time_point>;

Deadline DeadlineAfter(std::uint32_t milliseconds, bool infinite);
// True once a finite deadline has passed.
bool HasPassed(const Deadline& deadline);

enum class IoResult
{
    Ok,
    Timeout,
    Closed,    // the peer closed the connection (or it was reset)
    Error,     // any other socket failure
    BadHeader, // the bytes read do not start a HiSLIP message
    TooLarge   // the announced payload exceeds the cap; the payload was not read
};

// An owned socket; closed when destroyed.
class CSocket
{
public:
    CSocket() = default;
    explicit CSocket(int fd) : m_fd(fd) {}
    ~CSocket() { Close(); }
    CSocket(CSocket&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    CSocket& operator=(CSocket&& other) noexcept;
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    int Fd() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    void Close();
    // Wakes a thread blocked on this socket without freeing the descriptor.
    void Shutdown();

private:
    int m_fd = -1;
};

// Resolves the host (IPv4 or IPv6) and connects within the deadline.
// Refused connections give Closed; an unanswered one Timeout.
IoResult Connect(const std::string& host, std::uint16_t port, const Deadline& deadline, CSocket& socket);

IoResult SendAll(int fd, const void* data, std::size_t length, const Deadline& deadline);
IoResult SendAll(int fd, const std::vector<std::uint8_t>& data, const Deadline& deadline);
IoResult ReceiveAll(int fd, void* data, std::size_t length, const Deadline& deadline);

// Reads whole messages from one socket. A time-out may strike in the middle
// of a message; the bytes read so far are kept, so the next call resumes
// where this one stopped and the stream stays in step.
class CMessageReceiver
{
public:
    explicit CMessageReceiver(std::uint64_t maxPayload) : m_maxPayload(maxPayload) {}

    // Ok with a complete message in header and payload. A payload longer
    // than the cap is not read: the result is TooLarge (header tells what
    // the peer announced) and the next call skips that payload first.
    IoResult Receive(int fd, const Deadline& deadline, Header& header, std::vector<std::uint8_t>& payload);
    void Reset();

private:
    std::uint64_t m_maxPayload;
    std::uint8_t m_rawHeader[kHeaderSize] = {};
    std::size_t m_headerBytes = 0;
    Header m_header;
    std::vector<std::uint8_t> m_payload;
    std::size_t m_payloadBytes = 0;
    std::uint64_t m_skipBytes = 0;
};
} // namespace HvHislip
