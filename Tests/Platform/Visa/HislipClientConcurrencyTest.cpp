// Our library's HiSLIP client against a scripted peer that speaks fixed byte
// sequences (a thread of the test), against a peer that floods messages the
// client must skip, and sessions used from several threads.
#include "FloodingHislipPeer.h"
#include "GuiEvents.h"
#include "HislipMessage.h"
#include "HvKylSimProcess.h"
#include "ProcessThreads.h"
#include "SocketIo.h"
#include "TempFolder.h"
#include "VisaTestHelpers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

using namespace HvHislip;
using VisaTest::CResourceList;
using VisaTest::CSession;
using VisaTest::SecondsSince;
using Clock = std::chrono::steady_clock;

namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes Concat(Bytes head, const std::string& payload)
{
    head.insert(head.end(), payload.begin(), payload.end());
    return head;
}

// A listening socket on 127.0.0.2 with a port of the system's choosing.
class CScriptedPeer
{
public:
    CScriptedPeer()
    {
        m_listener = CSocket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.2", &address.sin_addr);
        ::bind(m_listener.Fd(), reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener.Fd(), 4);
        socklen_t length = sizeof address;
        ::getsockname(m_listener.Fd(), reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    std::string Resource() const
    {
        return "TCPIP0::127.0.0.2::hislip0," + std::to_string(m_port) + "::INSTR";
    }

    CSocket Accept() { return CSocket(::accept4(m_listener.Fd(), nullptr, nullptr, SOCK_CLOEXEC)); }
    // Reads as many bytes as expected and compares them.
    static void Expect(CSocket& socket, const Bytes& expected, const char* what)
    {
        Bytes received(expected.size());
        ASSERT_EQ(IoResult::Ok,
                  ReceiveAll(socket.Fd(), received.data(), received.size(), DeadlineAfter(3000, false)))
            << what;
        EXPECT_EQ(expected, received) << what;
    }
    static void Send(CSocket& socket, const Bytes& bytes)
    {
        ASSERT_EQ(IoResult::Ok, SendAll(socket.Fd(), bytes, DeadlineAfter(3000, false)));
    }

private:
    CSocket m_listener;
    std::uint16_t m_port = 0;
};

const Bytes kMaximumSizeFromClient = {'H', 'S', 15, 0, 0, 0, 0, 0, 0,    0, 0, 0,
                                      0,   0,   0,  8, 0, 0, 0, 0, 0x01, 0, 0, 0}; // 16 MiB
} // namespace

TEST(HislipClientConcurrencyTest, ClientSpeaksTheFixedMessageLayout)
{
    CScriptedPeer peer;
    std::thread script(
        [&peer]
        {
            CSocket sync = peer.Accept();
            CScriptedPeer::Expect(
                sync, Concat({'H', 'S', 0, 0, 0x01, 0x00, 'H', 'V', 0, 0, 0, 0, 0, 0, 0, 7}, "hislip0"),
                "Initialize");
            CScriptedPeer::Send(sync, {'H', 'S', 1, 0, 0x01, 0x00, 0x00, 0x2A, 0, 0, 0, 0, 0, 0, 0, 0});
            CSocket async = peer.Accept();
            CScriptedPeer::Expect(async, {'H', 'S', 17, 0, 0, 0, 0x00, 0x2A, 0, 0, 0, 0, 0, 0, 0, 0},
                                  "AsyncInitialize");
            CScriptedPeer::Send(async, {'H', 'S', 18, 0, 0, 0, 'K', 'Y', 0, 0, 0, 0, 0, 0, 0, 0});
            CScriptedPeer::Expect(async, kMaximumSizeFromClient, "AsyncMaximumMessageSize");
            CScriptedPeer::Send(
                async, {'H', 'S', 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0x10, 0, 0});

            // First request: id 0xFFFFFF00. A stale response is dropped, Data and
            // DataEnd make one reply.
            CScriptedPeer::Expect(
                sync, Concat({'H', 'S', 7, 0, 0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0, 0, 0, 0, 0, 6}, "*IDN?\n"),
                "first request");
            CScriptedPeer::Send(
                sync, Concat({'H', 'S', 7, 0, 0xFF, 0xFF, 0xFE, 0xFE, 0, 0, 0, 0, 0, 0, 0, 4}, "OLD\n"));
            CScriptedPeer::Send(
                sync, Concat({'H', 'S', 6, 0, 0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0, 0, 0, 0, 0, 2}, "AB"));
            CScriptedPeer::Send(
                sync, Concat({'H', 'S', 7, 0, 0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0, 0, 0, 0, 0, 2}, "C\n"));

            // Second request: id + 2, "RMT delivered" since the reply was read to its end.
            CScriptedPeer::Expect(
                sync, Concat({'H', 'S', 7, 1, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 5}, "*RST\n"),
                "second request");

            // Device clear over both channels.
            CScriptedPeer::Expect(async, {'H', 'S', 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                  "AsyncDeviceClear");
            CScriptedPeer::Send(async, {'H', 'S', 23, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            CScriptedPeer::Expect(sync, {'H', 'S', 8, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                  "DeviceClearComplete");
            CScriptedPeer::Send(sync, {'H', 'S', 9, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});

            // After the clear the ids start again; a reply announcing 1 TiB is refused.
            CScriptedPeer::Expect(
                sync, Concat({'H', 'S', 7, 0, 0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0, 0, 0, 0, 0, 6}, "FETCH?"),
                "request after clear");
            CScriptedPeer::Send(sync, {'H', 'S', 7, 0, 0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0x01, 0, 0, 0, 0, 0});
            Bytes fatal(16);
            ASSERT_EQ(IoResult::Ok,
                      ReceiveAll(sync.Fd(), fatal.data(), fatal.size(), DeadlineAfter(3000, false)));
            EXPECT_EQ('H', fatal[0]);
            EXPECT_EQ(static_cast<std::uint8_t>(MessageType::FatalError), fatal[2]);
        });

    CSession client;
    ASSERT_EQ(VI_SUCCESS, client.Open(peer.Resource(), 2000));
    viSetAttribute(client.Session(), VI_ATTR_TMO_VALUE, 3000);
    std::string reply;
    EXPECT_EQ(VI_SUCCESS_TERM_CHAR, client.Query("*IDN?\n", reply));
    EXPECT_EQ("ABC\n", reply);
    EXPECT_EQ(VI_SUCCESS, client.Write("*RST\n"));
    EXPECT_EQ(VI_SUCCESS, viClear(client.Session()));
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(VI_ERROR_IO, client.Query("FETCH?", reply));
    EXPECT_LT(SecondsSince(start), 1.5); // refused at once, not at the time-out
    EXPECT_EQ(VI_ERROR_CONN_LOST, client.Query("FETCH?", reply));
    script.join();
}

TEST(HislipClientConcurrencyTest, WriteToAPeerThatStopsReadingTimesOut)
{
    CScriptedPeer peer;
    std::atomic<bool> done{false};
    std::thread script(
        [&peer, &done]
        {
            CSocket sync = peer.Accept();
            Bytes initialize(16 + 7);
            ReceiveAll(sync.Fd(), initialize.data(), initialize.size(), DeadlineAfter(3000, false));
            CScriptedPeer::Send(sync, {'H', 'S', 1, 0, 0x01, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0});
            CSocket async = peer.Accept();
            Bytes asyncInitialize(16);
            ReceiveAll(async.Fd(), asyncInitialize.data(), asyncInitialize.size(),
                       DeadlineAfter(3000, false));
            CScriptedPeer::Send(async, {'H', 'S', 18, 0, 0, 0, 'K', 'Y', 0, 0, 0, 0, 0, 0, 0, 0});
            CScriptedPeer::Expect(async, kMaximumSizeFromClient, "AsyncMaximumMessageSize");
            CScriptedPeer::Send(
                async, {'H', 'S', 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0x10, 0, 0, 0});
            // From here on nothing is read: the client's send buffer fills up.
            while (!done)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });

    CSession client;
    ASSERT_EQ(VI_SUCCESS, client.Open(peer.Resource(), 2000));
    ASSERT_EQ(VI_SUCCESS, viSetAttribute(client.Session(), VI_ATTR_TMO_VALUE, 300));
    const std::string large(32u * 1024u * 1024u, 'x');
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(VI_ERROR_TMO, client.Write(large));
    EXPECT_GE(SecondsSince(start), 0.25);
    EXPECT_LT(SecondsSince(start), 2.0);
    // Part of a message went out: the session cannot be used any more.
    EXPECT_EQ(VI_ERROR_CONN_LOST, client.Write("*RST\n"));
    done = true;
    script.join();
}

TEST(HislipClientConcurrencyTest, CallsOnOneSessionFromSeveralThreadsStayWhole)
{
    HvTest::CHvKylSimProcess sensor;
    ASSERT_TRUE(sensor.Start("127.0.0.2"));
    CSession shared;
    ASSERT_EQ(VI_SUCCESS, shared.Open(sensor.Resource()));
    ASSERT_EQ(VI_SUCCESS, viSetAttribute(shared.Session(), VI_ATTR_TMO_VALUE, 50));

    // Calls are serialised, pairs are not: a reader may find the reply that
    // another thread's request replaced already taken. Every reply read is
    // whole, or the read times out.
    std::atomic<int> whole{0};
    std::atomic<int> broken{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 15; ++i)
                {
                    std::string reply;
                    const ViStatus status = shared.Query("SENS:AVER:COUN? MIN\n", reply);
                    if (status == VI_SUCCESS_TERM_CHAR && reply == "1\n")
                        ++whole;
                    else if (status != VI_ERROR_TMO)
                        ++broken;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, broken.load());
    EXPECT_GT(whole.load(), 0);
    viSetAttribute(shared.Session(), VI_ATTR_TMO_VALUE, 2000);
    EXPECT_EQ("4\n", shared.Ask("SENS:AVER:COUN? DEF\n"));
    EXPECT_EQ(0, sensor.Stop());
}

TEST(HislipClientConcurrencyTest, TwoSensorsAnswerInParallel)
{
    HvTest::CHvKylSimProcess first;
    HvTest::CHvKylSimProcess second;
    ASSERT_TRUE(first.Start("127.0.0.2", {"--serial", "111"}));
    ASSERT_TRUE(second.Start("127.0.0.3", {"--serial", "222"}));
    std::atomic<int> wrong{0};
    auto poll = [&wrong](const std::string& resource, const std::string& expected)
    {
        CSession session;
        if (session.Open(resource) != VI_SUCCESS)
        {
            ++wrong;
            return;
        }
        for (int i = 0; i < 40; ++i)
        {
            if (session.Ask("*IDN?\n") != expected)
                ++wrong;
        }
    };
    std::thread a(poll, first.Resource(), "KYL,KYL4PN,111,15.12.0\n");
    std::thread b(poll, second.Resource(), "KYL,KYL4PN,222,15.12.0\n");
    a.join();
    b.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(0, first.Stop());
    EXPECT_EQ(0, second.Stop());
}

TEST(HislipClientConcurrencyTest, CloseWhileAnotherThreadReadsEndsCleanly)
{
    const HvTest::CTempFolder folder;
    const std::string commandLog = folder.File("commands.log");
    HvTest::CHvKylSimProcess sensor;
    ASSERT_TRUE(sensor.Start("127.0.0.2", {"--delay-ms", "400", "--command-log", commandLog}));
    CSession owner;
    ASSERT_EQ(VI_SUCCESS, owner.Open(sensor.Resource()));
    const ViSession session = owner.Session();

    std::atomic<ViStatus> readStatus{VI_SUCCESS};
    const HvTest::ThreadIds before = HvTest::ProcessThreadIds();
    std::thread reader(
        [&]
        {
            std::string reply;
            readStatus = owner.Query("*IDN?\n", reply);
        });
    // The query has reached the sensor, and the reader waits for the reply.
    const std::string readerThread = HvTest::ThreadStartedSince(before);
    ASSERT_FALSE(readerThread.empty());
    ASSERT_TRUE(HvTest::WaitUntil(
        [&]
        {
            std::ifstream log(commandLog);
            const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
            return logged.find("*IDN?") != std::string::npos && HvTest::IsThreadAsleep(readerThread);
        }));
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(VI_SUCCESS, viClose(session));
    EXPECT_LT(SecondsSince(start), 2.5);
    reader.join();
    EXPECT_TRUE(readStatus == VI_SUCCESS_TERM_CHAR || readStatus < VI_SUCCESS);
    ViUInt32 count = 0;
    unsigned char byte = 0;
    EXPECT_EQ(VI_ERROR_INV_OBJECT, viRead(session, &byte, 1, &count));
    EXPECT_EQ(VI_ERROR_INV_OBJECT, viClose(session));
    EXPECT_EQ(0, sensor.Stop());
}

TEST(HislipClientConcurrencyTest, APeerFloodingMessagesToSkipCannotHoldACallPastItsTimeOut)
{
    using EFloodAt = HvTest::CFloodingHislipPeer::EFloodAt;
    struct
    {
        EFloodAt floodAt;
        const char* call;
    } cases[] = {
        {EFloodAt::Initialize, "viOpen"}, {EFloodAt::Query, "viRead"}, {EFloodAt::DeviceClear, "viClear"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        HvTest::CFloodingHislipPeer peer(c.floodAt);
        ASSERT_TRUE(peer.IsListening());
        CSession client;
        Clock::time_point start = Clock::now();
        ViStatus status = VI_SUCCESS;
        if (c.floodAt == EFloodAt::Initialize)
        {
            status = client.Open(peer.Resource(), 500);
        }
        else
        {
            ASSERT_EQ(VI_SUCCESS, client.Open(peer.Resource(), 2000));
            ASSERT_EQ(VI_SUCCESS, viSetAttribute(client.Session(), VI_ATTR_TMO_VALUE, 500));
            start = Clock::now();
            if (c.floodAt == EFloodAt::Query)
            {
                std::string reply;
                status = client.Query("*IDN?\n", reply);
                EXPECT_EQ("", reply);
            }
            else
            {
                status = viClear(client.Session());
            }
        }
        const double seconds = SecondsSince(start);
        EXPECT_EQ(VI_ERROR_TMO, status);
        EXPECT_GE(seconds, 0.45);
        EXPECT_LT(seconds, 1.5);
        EXPECT_GT(peer.FloodedMessages(), 0u);

        if (c.floodAt == EFloodAt::Query)
        {
            // The flood goes on: every later read ends at its time-out as well.
            start = Clock::now();
            std::string reply;
            EXPECT_EQ(VI_ERROR_TMO, client.Query("SYST:ERR?\n", reply));
            EXPECT_LT(SecondsSince(start), 1.5);
        }
    }
}
