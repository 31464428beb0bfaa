#include "HislipServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace HvKylSim
{
using HvHislip::CSocket;
using HvHislip::Header;
using HvHislip::IoResult;
using HvHislip::MessageType;

namespace
{
constexpr std::uint16_t kServerVendorId = ('K' << 8) | 'Y';
// Largest request the server takes (one message and all Data parts of a request).
constexpr std::uint64_t kMaxRequest = 1024 * 1024;
constexpr std::size_t kMaxConnections = 32;
// The longest lock string a client may send, and what an asynchronous
// message carries besides it.
constexpr std::uint64_t kMaxAsyncPayload = 256;
// A lock release waits at most this long for the requests before it.
constexpr auto kReleaseWait = std::chrono::seconds(5);

const HvHislip::Deadline kNoDeadline;
} // namespace

bool IsLoopbackAddress(const std::string& host)
{
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

CHislipServer::CHislipServer(ISensorAnswerer& answerer, const ServerFaults& faults)
    : m_answerer(answerer), m_faults(faults)
{
}

CHislipServer::~CHislipServer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        for (auto& connection : m_connections)
            connection->socket->Shutdown();
    }
    m_stopped.notify_all();
    m_handled.notify_all();
    m_locks.Stop();
    for (auto& connection : m_connections)
    {
        if (connection->thread.joinable())
            connection->thread.join();
    }
    if (m_commandLog != nullptr)
        std::fclose(m_commandLog);
}

bool CHislipServer::Listen(const std::string& host, std::uint16_t port, std::string& error)
{
    if (!IsLoopbackAddress(host))
    {
        error = "only loopback addresses (127.0.0.0/8, ::1) are served: " + host;
        return false;
    }
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = AF_INET;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1)
    {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        length = sizeof *v4;
    }
    else
    {
        family = AF_INET6;
        ::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        length = sizeof *v6;
    }
    CSocket listener(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int one = 1;
    if (!listener.IsOpen() || ::setsockopt(listener.Fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        ::bind(listener.Fd(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener.Fd(), 16) != 0)
    {
        error = std::string("cannot listen on ") + host + ": " + std::strerror(errno);
        return false;
    }
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    ::getsockname(listener.Fd(), reinterpret_cast<sockaddr*>(&bound), &boundLength);
    m_port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                     : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    m_listener = std::move(listener);
    return true;
}

void CHislipServer::Run(int stopFd, const std::function<bool()>& keepRunning)
{
    for (;;)
    {
        pollfd entries[2] = {{m_listener.Fd(), POLLIN, 0}, {stopFd, POLLIN, 0}};
        const int ready = ::poll(entries, 2, 1000);
        if (ready < 0 && errno != EINTR)
            break;
        if (entries[1].revents != 0 || !keepRunning())
            break;
        ReapFinished();
        if (ready <= 0 || (entries[0].revents & POLLIN) == 0)
            continue;
        const int fd = ::accept4(m_listener.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_connections.size() >= kMaxConnections)
        {
            CSocket refused(fd);
            HvHislip::SendAll(
                refused.Fd(),
                HvHislip::BuildMessage(MessageType::FatalError,
                                       static_cast<std::uint8_t>(HvHislip::FatalErrorCode::TooManyClients), 0,
                                       std::string("Too many clients")),
                HvHislip::DeadlineAfter(100, false));
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->socket = std::make_shared<CSocket>(fd);
        Connection& entry = *connection;
        m_connections.push_back(std::move(connection));
        entry.thread = std::thread(
            [this, &entry]
            {
                Serve(entry);
                entry.done = true;
            });
    }
    m_listener.Close();
}

void CHislipServer::ReapFinished()
{
    std::list<std::unique_ptr<Connection>> finished;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_connections.begin(); it != m_connections.end();)
        {
            if ((*it)->done)
            {
                finished.push_back(std::move(*it));
                it = m_connections.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
    for (auto& connection : finished)
        connection->thread.join();
}

bool CHislipServer::Pause(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return !m_stopped.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stopping; });
}

bool CHislipServer::Send(CSocket& socket, const std::vector<std::uint8_t>& message)
{
    return HvHislip::SendAll(socket.Fd(), message, HvHislip::DeadlineAfter(10000, false)) == IoResult::Ok;
}

void CHislipServer::Serve(Connection& connection)
{
    CSocket& socket = *connection.socket;
    if (m_faults.silent)
    {
        ServeSilently(socket);
        return;
    }
    HvHislip::CMessageReceiver receiver(kMaxRequest);
    Header header;
    std::vector<std::uint8_t> payload;
    if (receiver.Receive(socket.Fd(), kNoDeadline, header, payload) != IoResult::Ok)
        return;

    if (header.type == MessageType::Initialize)
    {
        auto session = std::make_shared<Session>();
        session->sync = connection.socket;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            do
            {
                session->id = m_nextSessionId++;
            } while (session->id == 0 || m_sessions.count(session->id) != 0);
            m_sessions[session->id] = session;
        }
        // Control code 0: synchronized mode.
        const std::uint32_t parameter =
            (static_cast<std::uint32_t>(HvHislip::kProtocolVersion) << 16) | session->id;
        if (Send(socket, HvHislip::BuildMessage(MessageType::InitializeResponse, 0, parameter)))
            ServeSync(session);
        EndSession(*session);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sessions.erase(session->id);
        return;
    }
    if (header.type == MessageType::AsyncInitialize)
    {
        std::shared_ptr<Session> session;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_sessions.find(static_cast<std::uint16_t>(header.parameter & 0xFFFF));
            if (found != m_sessions.end() && !found->second->async)
            {
                session = found->second;
                session->async = connection.socket;
            }
        }
        if (session &&
            Send(socket, HvHislip::BuildMessage(MessageType::AsyncInitializeResponse, 0, kServerVendorId)))
        {
            ServeAsync(session);
            EndSession(*session);
            return;
        }
    }
    Send(socket,
         HvHislip::BuildMessage(MessageType::FatalError,
                                static_cast<std::uint8_t>(HvHislip::FatalErrorCode::InvalidInitialization), 0,
                                std::string("Invalid initialization sequence")));
}

void CHislipServer::ServeSilently(CSocket& socket)
{
    std::uint8_t sink[4096];
    while (::recv(socket.Fd(), sink, sizeof sink, 0) > 0)
    {
    }
}

void CHislipServer::ServeSync(const std::shared_ptr<Session>& session)
{
    CSocket& socket = *session->sync;
    HvHislip::CMessageReceiver receiver(kMaxRequest);
    std::string request;
    bool requestTooLarge = false;
    for (;;)
    {
        Header header;
        std::vector<std::uint8_t> payload;
        const IoResult result = receiver.Receive(socket.Fd(), kNoDeadline, header, payload);
        if (result == IoResult::TooLarge)
        {
            Send(socket,
                 HvHislip::BuildMessage(MessageType::Error,
                                        static_cast<std::uint8_t>(HvHislip::ErrorCode::MessageTooLarge), 0,
                                        std::string("Message too large")));
            requestTooLarge = true;
            continue;
        }
        if (result == IoResult::BadHeader)
        {
            Send(socket, HvHislip::BuildMessage(
                             MessageType::FatalError,
                             static_cast<std::uint8_t>(HvHislip::FatalErrorCode::PoorlyFormedHeader), 0,
                             std::string("Poorly formed message header")));
            return;
        }
        if (result != IoResult::Ok)
            return;

        switch (header.type)
        {
        case MessageType::Data:
        case MessageType::DataEnd:
            if (request.size() + payload.size() > kMaxRequest)
            {
                requestTooLarge = true;
                request.clear();
            }
            else
            {
                request.append(payload.begin(), payload.end());
            }
            if (header.type == MessageType::DataEnd)
            {
                if (requestTooLarge)
                    Send(socket, HvHislip::BuildMessage(
                                     MessageType::Error,
                                     static_cast<std::uint8_t>(HvHislip::ErrorCode::MessageTooLarge), 0,
                                     std::string("Message too large")));
                else if (!session->clearing)
                    HandleRequest(*session, header.parameter, request);
                MarkHandled(*session, header.parameter);
                request.clear();
                requestTooLarge = false;
                if (!socket.IsOpen())
                    return;
            }
            break;
        case MessageType::DeviceClearComplete:
        {
            std::lock_guard<std::mutex> lock(m_answerMutex);
            LogCommand("<device clear>");
            m_answerer.Clear();
        }
            request.clear();
            requestTooLarge = false;
            session->clearing = false;
            MarkHandled(*session, HvHislip::kNoMessageId);
            if (!Send(socket, HvHislip::BuildMessage(MessageType::DeviceClearAcknowledge, 0, 0)))
                return;
            break;
        case MessageType::Trigger:
            break;
        case MessageType::FatalError:
            return;
        default:
            Send(socket, HvHislip::BuildMessage(
                             MessageType::Error,
                             static_cast<std::uint8_t>(HvHislip::ErrorCode::UnrecognizedMessageType), 0,
                             std::string("Unrecognized message type")));
            break;
        }
    }
}

void CHislipServer::HandleRequest(Session& session, std::uint32_t messageId, const std::string& request)
{
    std::string reply;
    bool answered = false;
    std::size_t start = 0;
    while (start < request.size())
    {
        std::size_t end = request.find('\n', start);
        if (end == std::string::npos)
            end = request.size();
        std::string command = request.substr(start, end - start);
        start = end + 1;
        if (!command.empty() && command.back() == '\r')
            command.pop_back();
        if (command.find_first_not_of(" \t") == std::string::npos)
            continue;
        std::string answer;
        bool answers = false;
        {
            std::lock_guard<std::mutex> lock(m_answerMutex);
            LogCommand(command);
            answers = m_answerer.Answer(command, answer);
        }
        if (!answers)
            continue;
        if (m_faults.dropAfter > 0 && ++m_requests == m_faults.dropAfter)
        {
            Drop(session);
            return;
        }
        // Several queries in one request answer in one reply, separated by ";".
        if (answered && !reply.empty() && reply.back() == '\n')
            reply.back() = ';';
        reply += answer;
        answered = true;
    }
    if (!answered)
        return;
    if (m_faults.delayMs > 0 && !Pause(m_faults.delayMs))
        return;
    SendReply(session, messageId, reply);
}

bool CHislipServer::SendReply(Session& session, std::uint32_t messageId, const std::string& reply)
{
    std::size_t start = 0;
    if (m_faults.splitBytes > 0)
    {
        const std::size_t part = static_cast<std::size_t>(m_faults.splitBytes);
        for (; reply.size() - start > part; start += part)
        {
            if (!Send(*session.sync,
                      HvHislip::BuildMessage(MessageType::Data, 0, messageId, reply.substr(start, part))) ||
                !Pause(10))
                return false;
        }
    }
    return Send(*session.sync, HvHislip::BuildMessage(MessageType::DataEnd, 0, messageId, reply.substr(start)));
}

bool CHislipServer::SetCommandLog(const std::string& path)
{
    if (m_commandLog != nullptr)
        std::fclose(m_commandLog);
    m_commandLog = std::fopen(path.c_str(), "ae");
    return m_commandLog != nullptr;
}

void CHislipServer::LogCommand(const std::string& command)
{
    if (m_commandLog == nullptr)
        return;
    std::fputs(command.c_str(), m_commandLog);
    std::fputc('\n', m_commandLog);
    std::fflush(m_commandLog);
}

void CHislipServer::Drop(Session& session)
{
    session.sync->Shutdown();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (session.async)
        session.async->Shutdown();
}

void CHislipServer::ServeAsync(const std::shared_ptr<Session>& session)
{
    CSocket& socket = *session->async;
    HvHislip::CMessageReceiver receiver(kMaxAsyncPayload);
    for (;;)
    {
        Header header;
        std::vector<std::uint8_t> payload;
        const IoResult result = receiver.Receive(socket.Fd(), kNoDeadline, header, payload);
        if (result == IoResult::TooLarge)
        {
            Send(socket,
                 HvHislip::BuildMessage(MessageType::Error,
                                        static_cast<std::uint8_t>(HvHislip::ErrorCode::MessageTooLarge), 0,
                                        std::string("Message too large")));
            continue;
        }
        if (result != IoResult::Ok)
            return;
        bool sent = true;
        switch (header.type)
        {
        case MessageType::AsyncDeviceClear:
            session->clearing = true;
            sent = Send(socket, HvHislip::BuildMessage(MessageType::AsyncDeviceClearAcknowledge, 0, 0));
            break;
        case MessageType::AsyncMaximumMessageSize:
        {
            std::uint8_t size[8];
            for (int i = 0; i < 8; ++i)
                size[i] = static_cast<std::uint8_t>(kMaxRequest >> (56 - 8 * i));
            sent = Send(socket, HvHislip::BuildMessage(MessageType::AsyncMaximumMessageSizeResponse, 0, 0,
                                                       size, sizeof size));
        }
        break;
        case MessageType::AsyncLock:
            sent = Send(socket, AnswerLock(*session, header, payload));
            break;
        case MessageType::AsyncLockInfo:
        {
            const CHislipLocks::Info info = m_locks.Query();
            sent = Send(socket, HvHislip::BuildMessage(MessageType::AsyncLockInfoResponse,
                                                       info.exclusive ? 1 : 0, info.holders));
        }
        break;
        case MessageType::AsyncRemoteLocalControl:
            sent = Send(socket, HvHislip::BuildMessage(MessageType::AsyncRemoteLocalResponse, 0, 0));
            break;
        case MessageType::AsyncStatusQuery:
            sent = Send(socket, HvHislip::BuildMessage(MessageType::AsyncStatusResponse, 0, 0));
            break;
        case MessageType::FatalError:
            return;
        default:
            sent = Send(socket, HvHislip::BuildMessage(
                                    MessageType::Error,
                                    static_cast<std::uint8_t>(HvHislip::ErrorCode::UnrecognizedMessageType),
                                    0, std::string("Unrecognized message type")));
            break;
        }
        if (!sent)
            return;
    }
}

std::vector<std::uint8_t> CHislipServer::AnswerLock(Session& session, const Header& header,
                                                    const std::vector<std::uint8_t>& payload)
{
    HvHislip::LockResponse response;
    if (header.control == static_cast<std::uint8_t>(HvHislip::LockAction::Request))
    {
        response = m_locks.Request(session.id, std::string(payload.begin(), payload.end()), header.parameter,
                                   session.gone);
    }
    else if (header.control == static_cast<std::uint8_t>(HvHislip::LockAction::Release))
    {
        // What the client sent before it let the lock go is still its own.
        AwaitHandled(session, header.parameter);
        response = m_locks.Release(session.id);
    }
    else
    {
        return HvHislip::BuildMessage(MessageType::Error,
                                      static_cast<std::uint8_t>(HvHislip::ErrorCode::UnrecognizedControlCode),
                                      0, std::string("Unrecognized control code"));
    }
    return HvHislip::BuildMessage(MessageType::AsyncLockResponse, static_cast<std::uint8_t>(response), 0);
}

void CHislipServer::EndSession(Session& session)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        session.gone = true;
    }
    m_locks.Forget(session.id);
    m_handled.notify_all();
}

void CHislipServer::MarkHandled(Session& session, std::uint32_t messageId)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        session.handledId = messageId;
    }
    m_handled.notify_all();
}

void CHislipServer::AwaitHandled(Session& session, std::uint32_t messageId)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_handled.wait_for(lock, kReleaseWait,
                       [&] { return m_stopping || session.gone || session.handledId == messageId; });
}
} // namespace HvKylSim
