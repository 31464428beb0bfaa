#include "SocketIo.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace HvHislip
{
namespace
{
// Milliseconds to pass to poll: -1 without a deadline, 0 once it has passed.
int PollTimeout(const Deadline& deadline)
{
    if (!deadline)
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    if (left <= 0)
        return 0;
    return left > 60000 ? 60000 : static_cast<int>(left);
}

// Waits until fd is ready for the given events; Ok, Timeout or Error.
IoResult WaitFor(int fd, short events, const Deadline& deadline)
{
    for (;;)
    {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, PollTimeout(deadline));
        if (ready > 0)
            return IoResult::Ok;
        if (ready < 0 && errno != EINTR)
            return IoResult::Error;
        if (ready == 0 && HasPassed(deadline))
            return IoResult::Timeout;
    }
}

// One recv of at most length bytes once the socket is readable; adds what
// arrived to counter.
IoResult ReceiveSome(int fd, std::uint8_t* data, std::size_t length, const Deadline& deadline,
                     std::size_t& counter)
{
    for (;;)
    {
        const IoResult ready = WaitFor(fd, POLLIN, deadline);
        if (ready != IoResult::Ok)
            return ready;
        const ssize_t received = ::recv(fd, data, length, MSG_DONTWAIT);
        if (received == 0)
            return IoResult::Closed;
        if (received < 0)
        {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return errno == ECONNRESET ? IoResult::Closed : IoResult::Error;
        }
        counter += static_cast<std::size_t>(received);
        return IoResult::Ok;
    }
}
} // namespace

Deadline DeadlineAfter(std::uint32_t milliseconds, bool infinite)
{
    if (infinite)
        return std::nullopt;
    return Clock::now() + std::chrono::milliseconds(milliseconds);
}

bool HasPassed(const Deadline& deadline)
{
    return deadline && Clock::now() >= *deadline;
}

CSocket& CSocket::operator=(CSocket&& other) noexcept
{
    if (this != &other)
    {
        Close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void CSocket::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void CSocket::Shutdown()
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

IoResult Connect(const std::string& host, std::uint16_t port, const Deadline& deadline, CSocket& socket)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found)
        return IoResult::Error;

    IoResult result = IoResult::Error;
    for (addrinfo* candidate = found; candidate; candidate = candidate->ai_next)
    {
        CSocket attempt(::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                                 candidate->ai_protocol));
        if (!attempt.IsOpen())
            continue;
        if (::connect(attempt.Fd(), candidate->ai_addr, candidate->ai_addrlen) != 0)
        {
            if (errno != EINPROGRESS)
            {
                result = IoResult::Closed;
                continue;
            }
            result = WaitFor(attempt.Fd(), POLLOUT, deadline);
            if (result != IoResult::Ok)
                continue;
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(attempt.Fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            {
                result = IoResult::Closed;
                continue;
            }
        }
        const int flags = ::fcntl(attempt.Fd(), F_GETFL);
        ::fcntl(attempt.Fd(), F_SETFL, flags & ~O_NONBLOCK);
        const int one = 1;
        ::setsockopt(attempt.Fd(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        socket = std::move(attempt);
        result = IoResult::Ok;
        break;
    }
    ::freeaddrinfo(found);
    return result;
}

IoResult SendAll(int fd, const void* data, std::size_t length, const Deadline& deadline)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (length > 0)
    {
        const IoResult ready = WaitFor(fd, POLLOUT, deadline);
        if (ready != IoResult::Ok)
            return ready;
        const ssize_t sent = ::send(fd, bytes, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0)
        {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return (errno == EPIPE || errno == ECONNRESET) ? IoResult::Closed : IoResult::Error;
        }
        bytes += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return IoResult::Ok;
}

IoResult SendAll(int fd, const std::vector<std::uint8_t>& data, const Deadline& deadline)
{
    return SendAll(fd, data.data(), data.size(), deadline);
}

IoResult ReceiveAll(int fd, void* data, std::size_t length, const Deadline& deadline)
{
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::size_t received = 0;
    while (received < length)
    {
        const IoResult result = ReceiveSome(fd, bytes + received, length - received, deadline, received);
        if (result != IoResult::Ok)
            return result;
    }
    return IoResult::Ok;
}

IoResult CMessageReceiver::Receive(int fd, const Deadline& deadline, Header& header,
                                   std::vector<std::uint8_t>& payload)
{
    std::uint8_t sink[4096];
    while (m_skipBytes > 0)
    {
        const std::size_t chunk =
            m_skipBytes < sizeof sink ? static_cast<std::size_t>(m_skipBytes) : sizeof sink;
        const IoResult result = ReceiveAll(fd, sink, chunk, deadline);
        if (result != IoResult::Ok)
            return result;
        m_skipBytes -= chunk;
    }
    while (m_headerBytes < kHeaderSize)
    {
        const IoResult result = ReceiveSome(fd, m_rawHeader + m_headerBytes, kHeaderSize - m_headerBytes,
                                            deadline, m_headerBytes);
        if (result != IoResult::Ok)
            return result;
        if (m_headerBytes == kHeaderSize)
        {
            if (!DecodeHeader(m_rawHeader, m_header))
            {
                m_headerBytes = 0;
                return IoResult::BadHeader;
            }
            if (m_header.payloadLength > m_maxPayload)
            {
                header = m_header;
                payload.clear();
                m_skipBytes = m_header.payloadLength;
                m_headerBytes = 0;
                return IoResult::TooLarge;
            }
            m_payload.assign(static_cast<std::size_t>(m_header.payloadLength), 0);
            m_payloadBytes = 0;
        }
    }
    while (m_payloadBytes < m_payload.size())
    {
        const IoResult result = ReceiveSome(fd, m_payload.data() + m_payloadBytes,
                                            m_payload.size() - m_payloadBytes, deadline, m_payloadBytes);
        if (result != IoResult::Ok)
            return result;
    }
    header = m_header;
    payload.swap(m_payload);
    m_payload.clear();
    m_headerBytes = 0;
    m_payloadBytes = 0;
    return IoResult::Ok;
}

void CMessageReceiver::Reset()
{
    m_headerBytes = 0;
    m_payload.clear();
    m_payloadBytes = 0;
    m_skipBytes = 0;
}
} // namespace HvHislip
