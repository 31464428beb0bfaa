// A HiSLIP server in synchronized mode on one loopback address: it accepts
// the two channels of each client session, hands every complete request
// (a DataEnd) to the sensor answerer and returns its reply with the
// request's message id. Fault switches make it slow, silent or drop
// connections, as a sick instrument would. It keeps the instrument's locks
// as HiSLIP has them (HislipLocks.h) on the asynchronous channel.
#pragma once

#include "HislipLocks.h"
#include "HislipMessage.h"
#include "SensorAnswerer.h"
#include "SocketIo.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <cstdio>
#include <thread>

namespace HvKylSim
{
struct ServerFaults
{
    int delayMs = 0;     // every reply waits this long
    bool silent = false; // connections are accepted, nothing is ever answered
    int dropAfter = -1;  // the connection of the n-th request (from 1) is closed instead of answered
    int splitBytes = 0;  // replies go out in Data parts of at most this many bytes, 10 ms apart
};

// Only 127.0.0.0/8 and ::1 are accepted.
bool IsLoopbackAddress(const std::string& host);

class CHislipServer
{
public:
    CHislipServer(ISensorAnswerer& answerer, const ServerFaults& faults);
    ~CHislipServer();

    // Binds and listens; port 0 lets the system choose. False with a reason.
    bool Listen(const std::string& host, std::uint16_t port, std::string& error);
    std::uint16_t Port() const { return m_port; }
    // Accepts connections until stopFd becomes readable or keepRunning (asked
    // about once a second) says no, then ends every connection and returns.
    void Run(int stopFd, const std::function<bool()>& keepRunning);
    // Appends every command received (one a line, as sent) and every device
    // clear ("<device clear>") to the file; false when it cannot be opened.
    bool SetCommandLog(const std::string& path);

private:
    struct Session
    {
        std::uint16_t id = 0;
        std::shared_ptr<HvHislip::CSocket> sync;
        std::shared_ptr<HvHislip::CSocket> async;
        std::atomic<bool> clearing{false};
        std::atomic<bool> gone{false}; // a channel of the session has ended
        // The id of the last request handled (m_mutex).
        std::uint32_t handledId = HvHislip::kNoMessageId;
    };
    struct Connection
    {
        std::shared_ptr<HvHislip::CSocket> socket;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void Serve(Connection& connection);
    void ServeSync(const std::shared_ptr<Session>& session);
    void ServeAsync(const std::shared_ptr<Session>& session);
    void ServeSilently(HvHislip::CSocket& socket);
    void HandleRequest(Session& session, std::uint32_t messageId, const std::string& request);
    bool Send(HvHislip::CSocket& socket, const std::vector<std::uint8_t>& message);
    // False when the server is stopping.
    bool Pause(int milliseconds);
    void ReapFinished();
    void Drop(Session& session);
    // A channel of the session ended: its locks go.
    void EndSession(Session& session);
    void MarkHandled(Session& session, std::uint32_t messageId);
    // Waits until the session's requests up to the message are handled.
    void AwaitHandled(Session& session, std::uint32_t messageId);
    std::vector<std::uint8_t> AnswerLock(Session& session, const HvHislip::Header& header,
                                         const std::vector<std::uint8_t>& payload);
    // Called with m_answerMutex held.
    void LogCommand(const std::string& command);
    bool SendReply(Session& session, std::uint32_t messageId, const std::string& reply);

    ISensorAnswerer& m_answerer;
    ServerFaults m_faults;
    HvHislip::CSocket m_listener;
    std::uint16_t m_port = 0;

    std::mutex m_answerMutex; // one request at a time reaches the sensor
    std::mutex m_mutex;       // sessions, connections, the stop flag
    std::condition_variable m_stopped;
    std::condition_variable m_handled; // a session handled a request or ended
    CHislipLocks m_locks;
    bool m_stopping = false;
    std::map<std::uint16_t, std::shared_ptr<Session>> m_sessions;
    std::uint16_t m_nextSessionId = 1;
    std::list<std::unique_ptr<Connection>> m_connections;
    std::atomic<int> m_requests{0};
    std::FILE* m_commandLog = nullptr;
};
} // namespace HvKylSim
