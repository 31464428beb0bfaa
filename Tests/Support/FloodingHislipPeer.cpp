#include "FloodingHislipPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace HvTest
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kHeaderSize = 16;
constexpr std::uint64_t kMaxRequest = 1024 * 1024;
constexpr int kPollMs = 20;

enum : std::uint8_t
{
    Initialize = 0,
    InitializeResponse = 1,
    Data = 6,
    DataEnd = 7,
    DeviceClearComplete = 8,
    DeviceClearAcknowledge = 9,
    AsyncLock = 4,
    AsyncLockResponse = 5,
    Interrupted = 13,
    AsyncMaximumMessageSize = 15,
    AsyncMaximumMessageSizeResponse = 16,
    AsyncInitialize = 17,
    AsyncInitializeResponse = 18,
    AsyncDeviceClear = 19,
    AsyncDeviceClearAcknowledge = 23
};

void AppendMessage(Bytes& out, std::uint8_t type, std::uint8_t control, std::uint32_t parameter,
                   const std::string& payload = std::string())
{
    const std::uint64_t length = payload.size();
    out.push_back('H');
    out.push_back('S');
    out.push_back(type);
    out.push_back(control);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(parameter >> shift));
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(length >> shift));
    out.insert(out.end(), payload.begin(), payload.end());
}

std::uint32_t ReadBigEndian(const std::uint8_t* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Receives exactly length bytes; false on close, error or stop.
bool ReceiveExactly(int fd, std::uint8_t* data, std::size_t length, const std::atomic<bool>& stop)
{
    std::size_t received = 0;
    while (received < length)
    {
        if (stop)
            return false;
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, kPollMs);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        const ssize_t got = ::recv(fd, data + received, length - received, MSG_DONTWAIT);
        if (got == 0)
            return false;
        if (got < 0)
        {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return false;
        }
        received += static_cast<std::size_t>(got);
    }
    return true;
}

bool SendAll(int fd, const Bytes& bytes, const std::atomic<bool>& stop)
{
    std::size_t sent = 0;
    while (sent < bytes.size())
    {
        if (stop)
            return false;
        pollfd entry{fd, POLLOUT, 0};
        const int ready = ::poll(&entry, 1, kPollMs);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        const ssize_t done =
            ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (done < 0)
        {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return false;
        }
        sent += static_cast<std::size_t>(done);
    }
    return true;
}
} // namespace

CFloodingHislipPeer::CFloodingHislipPeer(EFloodAt floodAt, const std::string& host,
                                         std::chrono::milliseconds floodLimit)
    : m_floodAt(floodAt), m_host(host), m_floodLimit(floodLimit)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { AcceptConnections(); });
}

CFloodingHislipPeer::~CFloodingHislipPeer()
{
    m_stop = true;
    if (m_acceptor.joinable())
        m_acceptor.join();
    std::vector<std::thread> servers;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        servers.swap(m_servers);
    }
    for (std::thread& server : servers)
        server.join();
    for (int connection : m_connections)
        ::close(connection);
    if (m_listener >= 0)
        ::close(m_listener);
}

std::string CFloodingHislipPeer::Resource() const
{
    return "TCPIP0::" + m_host + "::hislip0," + std::to_string(m_port) + "::INSTR";
}

void CFloodingHislipPeer::AcceptConnections()
{
    while (!m_stop)
    {
        pollfd entry{m_listener, POLLIN, 0};
        if (::poll(&entry, 1, kPollMs) <= 0)
            continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        const int one = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard<std::mutex> guard(m_mutex);
        m_connections.push_back(connection);
        m_servers.emplace_back([this, connection] { Serve(connection); });
    }
}

void CFloodingHislipPeer::Serve(int connection)
{
    std::string request;
    while (!m_stop)
    {
        std::uint8_t header[kHeaderSize];
        if (!ReceiveExactly(connection, header, sizeof header, m_stop) || header[0] != 'H' ||
            header[1] != 'S')
            return;
        const std::uint8_t type = header[2];
        const std::uint32_t parameter = ReadBigEndian(header + 4, 4);
        const std::uint64_t length =
            (static_cast<std::uint64_t>(ReadBigEndian(header + 8, 4)) << 32) | ReadBigEndian(header + 12, 4);
        if (length > kMaxRequest)
            return;
        std::string payload(static_cast<std::size_t>(length), '\0');
        if (length > 0 &&
            !ReceiveExactly(connection, reinterpret_cast<std::uint8_t*>(&payload[0]), payload.size(), m_stop))
            return;

        Bytes answer;
        switch (type)
        {
        case Initialize:
            if (m_floodAt == EFloodAt::Initialize)
                return Flood(connection, 0xFFFFFEFEu);
            AppendMessage(answer, InitializeResponse, 0, (0x0100u << 16) | 1u);
            break;
        case AsyncInitialize:
            AppendMessage(answer, AsyncInitializeResponse, 0, ('P' << 8) | 'K');
            break;
        case AsyncLock:
            // Every lock is granted and every release accepted: one client
            // at a time comes here.
            AppendMessage(answer, AsyncLockResponse, 1, 0);
            break;
        case AsyncMaximumMessageSize:
            AppendMessage(answer, AsyncMaximumMessageSizeResponse, 0, 0,
                          std::string("\0\0\0\0\0\x10\0\0", 8)); // 1 MiB
            break;
        case AsyncDeviceClear:
            if (m_floodAt == EFloodAt::DeviceClear)
                return Flood(connection, 0xFFFFFEFEu);
            AppendMessage(answer, AsyncDeviceClearAcknowledge, 0, 0);
            break;
        case DeviceClearComplete:
            AppendMessage(answer, DeviceClearAcknowledge, 0, 0);
            break;
        case Data:
            request += payload;
            break;
        case DataEnd:
            request += payload;
            if (request.find('?') != std::string::npos)
            {
                // The id of the request before: a response to it is stale.
                if (m_floodAt == EFloodAt::Query)
                    return Flood(connection, parameter - 2u);
                AppendMessage(answer, DataEnd, 0, parameter, "0\n");
            }
            request.clear();
            break;
        default:
            break;
        }
        if (!answer.empty() && !SendAll(connection, answer, m_stop))
            return;
    }
}

void CFloodingHislipPeer::Flood(int connection, std::uint32_t staleId)
{
    Bytes batch;
    for (int i = 0; i < 64; ++i)
    {
        AppendMessage(batch, DataEnd, 0, staleId, "9\n");
        AppendMessage(batch, Interrupted, 0, staleId);
    }
    const auto end = std::chrono::steady_clock::now() + m_floodLimit;
    std::size_t offset = 0;
    std::uint8_t sink[4096];
    while (!m_stop)
    {
        const bool flooding = std::chrono::steady_clock::now() < end;
        pollfd entry{connection, static_cast<short>(POLLIN | (flooding ? POLLOUT : 0)), 0};
        const int ready = ::poll(&entry, 1, kPollMs);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready <= 0)
            continue;
        if (entry.revents & (POLLIN | POLLHUP | POLLERR))
        {
            const ssize_t got = ::recv(connection, sink, sizeof sink, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
                return; // the client has gone
        }
        if (flooding && (entry.revents & POLLOUT))
        {
            const ssize_t sent =
                ::send(connection, batch.data() + offset, batch.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
                return;
            if (sent > 0)
            {
                offset += static_cast<std::size_t>(sent);
                if (offset == batch.size())
                {
                    offset = 0;
                    m_flooded += 128;
                }
            }
        }
    }
}
} // namespace HvTest
