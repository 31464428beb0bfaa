// The instrument's lock between sessions of our VISA library and raw HiSLIP
// peers against one simulated LAN sensor (hvkylsim): an exclusive lock taken
// at open refuses every other session until it is let go, by a close or with
// the connection, and the sensor keeps HiSLIP's shared locks and answers
// lock queries.
#include "HislipMessage.h"
#include "HvKylSimProcess.h"
#include "SocketIo.h"
#include "TempFolder.h"
#include "VisaTestHelpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

using HvTest::CHvKylSimProcess;
using VisaTest::CResourceList;
using VisaTest::CSession;
using VisaTest::SecondsSince;
using Clock = std::chrono::steady_clock;

namespace
{
// A HiSLIP client spoken by hand: it takes and lets go of locks and, unlike
// our library, may vanish without a word.
class CLockingPeer
{
public:
    bool Connect(const std::string& host, std::uint16_t port)
    {
        using namespace HvHislip;
        Header header;
        std::vector<std::uint8_t> payload;
        if (HvHislip::Connect(host, port, Soon(), m_sync) != IoResult::Ok ||
            SendAll(m_sync.Fd(), BuildMessage(MessageType::Initialize, 0, 0x01004856, std::string("hislip0")),
                    Soon()) != IoResult::Ok ||
            m_syncReceiver.Receive(m_sync.Fd(), Soon(), header, payload) != IoResult::Ok ||
            header.type != MessageType::InitializeResponse)
            return false;
        const std::uint32_t session = header.parameter & 0xFFFF;
        return HvHislip::Connect(host, port, Soon(), m_async) == IoResult::Ok &&
               SendAll(m_async.Fd(), BuildMessage(MessageType::AsyncInitialize, 0, session), Soon()) ==
                   IoResult::Ok &&
               m_asyncReceiver.Receive(m_async.Fd(), Soon(), header, payload) == IoResult::Ok &&
               header.type == MessageType::AsyncInitializeResponse;
    }
    // The response's control code; -1 without one. An empty key asks for the
    // exclusive lock.
    int Lock(const std::string& key, std::uint32_t timeoutMs)
    {
        return Ask(HvHislip::BuildMessage(HvHislip::MessageType::AsyncLock,
                                          static_cast<std::uint8_t>(HvHislip::LockAction::Request), timeoutMs,
                                          key),
                   HvHislip::MessageType::AsyncLockResponse)
            .control;
    }
    int Release()
    {
        return Ask(HvHislip::BuildMessage(HvHislip::MessageType::AsyncLock,
                                          static_cast<std::uint8_t>(HvHislip::LockAction::Release),
                                          HvHislip::kNoMessageId),
                   HvHislip::MessageType::AsyncLockResponse)
            .control;
    }
    // "<exclusive held>/<holders>"
    std::string Info()
    {
        const Answer answer = Ask(HvHislip::BuildMessage(HvHislip::MessageType::AsyncLockInfo, 0, 0),
                                  HvHislip::MessageType::AsyncLockInfoResponse);
        return std::to_string(answer.control) + "/" + std::to_string(answer.parameter);
    }
    // Both connections end at once, as when the client's process dies.
    void Vanish()
    {
        m_sync.Close();
        m_async.Close();
    }

private:
    struct Answer
    {
        int control = -1;
        std::uint32_t parameter = 0;
    };
    static HvHislip::Deadline Soon() { return HvHislip::DeadlineAfter(5000, false); }
    Answer Ask(const std::vector<std::uint8_t>& message, HvHislip::MessageType expected)
    {
        HvHislip::Header header;
        std::vector<std::uint8_t> payload;
        if (HvHislip::SendAll(m_async.Fd(), message, Soon()) != HvHislip::IoResult::Ok ||
            m_asyncReceiver.Receive(m_async.Fd(), Soon(), header, payload) != HvHislip::IoResult::Ok ||
            header.type != expected)
            return Answer();
        return Answer{header.control, header.parameter};
    }

    HvHislip::CSocket m_sync;
    HvHislip::CSocket m_async;
    HvHislip::CMessageReceiver m_syncReceiver{1 << 20};
    HvHislip::CMessageReceiver m_asyncReceiver{1 << 20};
};

constexpr int LOCK_FAILURE = 0;
constexpr int LOCK_SUCCESS = 1;
constexpr int LOCK_SUCCESS_SHARED = 2;
constexpr int LOCK_ERROR = 3;

class HvKylSimLockTest : public ::testing::Test
{
protected:
    void StartSensor(std::vector<std::string> options = {})
    {
        ASSERT_TRUE(m_folder.IsValid());
        options.insert(options.end(), {"--command-log", m_folder.File("commands.log")});
        ASSERT_TRUE(m_sensor.Start("127.0.0.2", options));
        m_resources = std::make_unique<CResourceList>(m_sensor.Resource());
    }
    void TearDown() override
    {
        if (m_sensor.IsRunning())
        {
            EXPECT_EQ(0, m_sensor.Stop());
        }
    }
    // What the sensor received, one command a line.
    std::string Commands() const
    {
        std::ifstream file(m_folder.File("commands.log"));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Opens the session with the exclusive lock; the seconds it took.
    double OpenLocked(CSession& session, ViUInt32 timeoutMs, ViStatus expected)
    {
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(expected, session.Open(m_sensor.Resource(), timeoutMs, VI_EXCLUSIVE_LOCK));
        return SecondsSince(start);
    }

    HvTest::CTempFolder m_folder;
    CHvKylSimProcess m_sensor;
    std::unique_ptr<CResourceList> m_resources;
};
} // namespace

TEST_F(HvKylSimLockTest, AnExclusiveLockRefusesASecondSessionUntilItsHolderCloses)
{
    StartSensor();
    CSession first;
    OpenLocked(first, 2000, VI_SUCCESS);
    EXPECT_EQ("KYL,KYL4PN,100001,15.12.0\n", first.Ask("*IDN?\n"));

    // The second waits for the lock up to its open time-out, then is refused
    // without a session and without a word to the sensor.
    CSession second;
    const double waited = OpenLocked(second, 400, VI_ERROR_RSRC_LOCKED);
    EXPECT_EQ(0u, second.Session());
    EXPECT_GE(waited, 0.2);
    EXPECT_LT(waited, 2.0);
    EXPECT_EQ("*IDN?\n", Commands());
    // The holder goes on undisturbed.
    EXPECT_EQ("KYL,KYL4PN,100001,15.12.0\n", first.Ask("*IDN?\n"));

    // Its close lets the lock go: the next one gets it at once.
    EXPECT_EQ(VI_SUCCESS, first.Close());
    EXPECT_LT(OpenLocked(second, 2000, VI_SUCCESS), 1.0);
    EXPECT_EQ(VI_SUCCESS, second.Write("*RST\n"));
    EXPECT_EQ("KYL,KYL4PN,100001,15.12.0\n", second.Ask("*IDN?\n"));
    EXPECT_EQ("*IDN?\n*IDN?\n*RST\n*IDN?\n", Commands());
    // A shared lock is not taken with the open.
    CSession third;
    EXPECT_EQ(VI_ERROR_INV_ACC_MODE, third.Open(m_sensor.Resource(), 400, VI_SHARED_LOCK));
}

TEST_F(HvKylSimLockTest, AnOpenThatWaitsGetsTheLockOnceTheHoldersRequestsAreHandled)
{
    // Every reply waits 500 ms: the holder's last query is still being
    // answered when it closes.
    StartSensor({"--delay-ms", "500"});
    CSession first;
    OpenLocked(first, 2000, VI_SUCCESS);
    CSession second;
    double waited = 0;
    std::thread opener([&] { waited = OpenLocked(second, 5000, VI_SUCCESS); });
    const Clock::time_point sent = Clock::now();
    ASSERT_EQ(VI_SUCCESS, first.Write("*IDN?\n"));
    EXPECT_EQ(VI_SUCCESS, first.Close());
    opener.join();
    EXPECT_GE(SecondsSince(sent), 0.45);
    EXPECT_LT(waited, 5.0);
    EXPECT_NE(0u, second.Session());
}

TEST_F(HvKylSimLockTest, ALostConnectionLetsTheLockGo)
{
    const struct
    {
        const char* name;
        std::vector<std::string> options;
        bool peerVanishes; // else the instrument drops the connection
    } cases[] = {
        {"the holder's process ends without a close", {}, true},
        {"the instrument drops the holder's connection", {"--drop-after", "1"}, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        StartSensor(test.options);
        CLockingPeer peer;
        CSession holder;
        if (test.peerVanishes)
        {
            ASSERT_TRUE(peer.Connect(m_sensor.Host(), m_sensor.Port()));
            ASSERT_EQ(LOCK_SUCCESS, peer.Lock("", 1000));
        }
        else
        {
            OpenLocked(holder, 2000, VI_SUCCESS);
        }
        CSession other;
        OpenLocked(other, 300, VI_ERROR_RSRC_LOCKED);

        if (test.peerVanishes)
        {
            peer.Vanish();
        }
        else
        {
            std::string reply;
            EXPECT_EQ(VI_ERROR_CONN_LOST, holder.Query("*IDN?\n", reply));
        }
        OpenLocked(other, 5000, VI_SUCCESS);
        EXPECT_EQ(0, m_sensor.Stop());
    }
}

TEST_F(HvKylSimLockTest, SharedLocksAndLockInfoFollowHislip)
{
    StartSensor();
    CLockingPeer first;
    CLockingPeer second;
    ASSERT_TRUE(first.Connect(m_sensor.Host(), m_sensor.Port()));
    ASSERT_TRUE(second.Connect(m_sensor.Host(), m_sensor.Port()));
    EXPECT_EQ("0/0", first.Info());

    // Sessions asking with the same lock string share the lock; the
    // exclusive lock and another string wait for it in vain.
    EXPECT_EQ(LOCK_SUCCESS, first.Lock("bench", 0));
    EXPECT_EQ(LOCK_SUCCESS, second.Lock("bench", 0));
    EXPECT_EQ("0/2", first.Info());
    EXPECT_EQ(LOCK_ERROR, first.Lock("bench", 0));
    CSession exclusive;
    OpenLocked(exclusive, 300, VI_ERROR_RSRC_LOCKED);
    CLockingPeer third;
    ASSERT_TRUE(third.Connect(m_sensor.Host(), m_sensor.Port()));
    EXPECT_EQ(LOCK_FAILURE, third.Lock("other", 100));

    // A holder of the shared lock takes the exclusive one once it is the
    // only holder.
    EXPECT_EQ(LOCK_SUCCESS_SHARED, second.Release());
    EXPECT_EQ(LOCK_ERROR, second.Release());
    EXPECT_EQ(LOCK_SUCCESS, first.Lock("", 0));
    EXPECT_EQ("1/1", second.Info());
    EXPECT_EQ(LOCK_FAILURE, second.Lock("bench", 100));
    EXPECT_EQ(LOCK_SUCCESS, first.Release());
    EXPECT_EQ(LOCK_SUCCESS_SHARED, first.Release());
    EXPECT_EQ("0/0", third.Info());
    OpenLocked(exclusive, 2000, VI_SUCCESS);
    EXPECT_EQ("1/1", third.Info());
}
