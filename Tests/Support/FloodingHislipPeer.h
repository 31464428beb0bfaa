// A HiSLIP peer that misbehaves in one way: it opens sessions like an
// instrument, but at one chosen step it answers with an endless stream of
// messages a client must skip (responses with a stale message id and
// messages of another type) instead of the answer awaited. A client that
// does not look at its time-out between messages never returns from it.
//
// The flood lasts at most the given limit: a client that ignores its
// time-out then returns late and the test fails on the time instead of
// hanging. Everything else is answered as a sensor would: queries get "0\n",
// device clears are acknowledged, locks are granted.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace HvTest
{
class CFloodingHislipPeer
{
public:
    enum class EFloodAt
    {
        Initialize, // instead of the InitializeResponse
        Query,      // from the first query (a request with "?") on, instead of every reply
        DeviceClear // instead of the AsyncDeviceClearAcknowledge
    };

    // Listens on the loopback host with a port of the system's choosing.
    explicit CFloodingHislipPeer(EFloodAt floodAt, const std::string& host = "127.0.0.2",
                                 std::chrono::milliseconds floodLimit = std::chrono::seconds(6));
    // Stops flooding, closes every connection and joins its threads.
    ~CFloodingHislipPeer();

    CFloodingHislipPeer(const CFloodingHislipPeer&) = delete;
    CFloodingHislipPeer& operator=(const CFloodingHislipPeer&) = delete;

    bool IsListening() const { return m_listener >= 0; }
    // "TCPIP0::<host>::hislip0,<port>::INSTR"
    std::string Resource() const;
    // Messages of the flood sent so far, on all connections.
    std::uint64_t FloodedMessages() const { return m_flooded.load(); }

private:
    void AcceptConnections();
    void Serve(int connection);
    // Sends the flood until the limit, the stop or the client's close; what
    // the client sends meanwhile is read and dropped.
    void Flood(int connection, std::uint32_t staleId);

    const EFloodAt m_floodAt;
    const std::string m_host;
    const std::chrono::milliseconds m_floodLimit;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_flooded{0};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<int> m_connections;
    std::vector<std::thread> m_servers;
};
} // namespace HvTest
