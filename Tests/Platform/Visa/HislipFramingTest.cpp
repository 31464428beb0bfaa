// HiSLIP framing against fixed byte sequences of the message layout, and the
// simulated sensor's handling of raw, hostile byte streams.
#include "HislipMessage.h"
#include "HvKylSimProcess.h"
#include "SocketIo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace HvHislip;

namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes Appended(Bytes head, const std::string& payload)
{
    head.insert(head.end(), payload.begin(), payload.end());
    return head;
}

Deadline Soon()
{
    return DeadlineAfter(2000, false);
}
} // namespace

TEST(HislipFramingTest, MessagesEncodeToTheFixedLayout)
{
    struct Case
    {
        const char* what;
        Bytes built;
        Bytes expected;
    };
    const Case cases[] = {
        {"Initialize, version 1.0, vendor HV, sub-address hislip0",
         BuildMessage(MessageType::Initialize, 0, 0x01004856, std::string("hislip0")),
         Appended({'H', 'S', 0, 0, 0x01, 0x00, 'H', 'V', 0, 0, 0, 0, 0, 0, 0, 7}, "hislip0")},
        {"DataEnd with the first client message id and RMT delivered",
         BuildMessage(MessageType::DataEnd, kRmtDelivered, kFirstMessageId, std::string("*IDN?\n")),
         Appended({'H', 'S', 7, 1, 0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0, 0, 0, 0, 0, 6}, "*IDN?\n")},
        {"AsyncInitialize for session 0x1234",
         BuildMessage(MessageType::AsyncInitialize, 0, 0x1234),
         {'H', 'S', 17, 0, 0, 0, 0x12, 0x34, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"DeviceClearComplete with feature bits",
         BuildMessage(MessageType::DeviceClearComplete, 1, 0),
         {'H', 'S', 8, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"FatalError, poorly formed header",
         BuildMessage(MessageType::FatalError, 1, 0, std::string("x")),
         {'H', 'S', 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'x'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.built) << c.what;
}

TEST(HislipFramingTest, HeadersDecodeBigEndianAndRejectOtherMagic)
{
    const std::uint8_t raw[kHeaderSize] = {'H',  'S',  6,    0,    0xFF, 0xFF, 0xFF, 0x02,
                                           0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    Header header;
    ASSERT_TRUE(DecodeHeader(raw, header));
    EXPECT_EQ(MessageType::Data, header.type);
    EXPECT_EQ(0, header.control);
    EXPECT_EQ(0xFFFFFF02u, header.parameter);
    EXPECT_EQ(0x0102030405060708ull, header.payloadLength);

    const std::uint8_t wrong[kHeaderSize] = {'H', 'X', 6};
    EXPECT_FALSE(DecodeHeader(wrong, header));
    EXPECT_EQ(0xFFFFFF00u + 2u, NextMessageId(kFirstMessageId));
    EXPECT_EQ(0x00000000u, NextMessageId(0xFFFFFFFEu)); // ids wrap
}

class HislipRawPeerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_sensor.Start("127.0.0.2")); }
    void TearDown() override { EXPECT_EQ(0, m_sensor.Stop()); }

    CSocket Connect()
    {
        CSocket socket;
        EXPECT_EQ(IoResult::Ok, HvHislip::Connect("127.0.0.2", m_sensor.Port(), Soon(), socket));
        return socket;
    }
    Header Receive(CSocket& socket, Bytes& payload)
    {
        CMessageReceiver receiver(1 << 20);
        Header header;
        EXPECT_EQ(IoResult::Ok, receiver.Receive(socket.Fd(), Soon(), header, payload));
        return header;
    }

    HvTest::CHvKylSimProcess m_sensor;
};

TEST_F(HislipRawPeerTest, FixedByteSessionGetsItsReplyWithTheRequestId)
{
    CSocket sync = Connect();
    const Bytes initialize =
        Appended({'H', 'S', 0, 0, 0x01, 0x00, 'H', 'V', 0, 0, 0, 0, 0, 0, 0, 7}, "hislip0");
    ASSERT_EQ(IoResult::Ok, SendAll(sync.Fd(), initialize, Soon()));
    Bytes payload;
    const Header response = Receive(sync, payload);
    ASSERT_EQ(MessageType::InitializeResponse, response.type);
    EXPECT_EQ(0, response.control & 1); // synchronized mode
    EXPECT_EQ(0x0100u, response.parameter >> 16);
    const std::uint16_t sessionId = response.parameter & 0xFFFF;

    CSocket async = Connect();
    const Bytes asyncInitialize = {'H',
                                   'S',
                                   17,
                                   0,
                                   0,
                                   0,
                                   static_cast<std::uint8_t>(sessionId >> 8),
                                   static_cast<std::uint8_t>(sessionId),
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0};
    ASSERT_EQ(IoResult::Ok, SendAll(async.Fd(), asyncInitialize, Soon()));
    EXPECT_EQ(MessageType::AsyncInitializeResponse, Receive(async, payload).type);

    // A request in two parts: Data then DataEnd, both with id 0xFFFFFF00.
    ASSERT_EQ(IoResult::Ok,
              SendAll(sync.Fd(),
                      Appended({'H', 'S', 6, 0, 0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0, 0, 0, 0, 0, 3}, "*ID"),
                      Soon()));
    ASSERT_EQ(IoResult::Ok,
              SendAll(sync.Fd(),
                      Appended({'H', 'S', 7, 0, 0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0, 0, 0, 0, 0, 3}, "N?\n"),
                      Soon()));
    const Header reply = Receive(sync, payload);
    EXPECT_EQ(MessageType::DataEnd, reply.type);
    EXPECT_EQ(0xFFFFFF00u, reply.parameter);
    EXPECT_EQ("KYL,KYL4PN,100001,15.12.0\n", std::string(payload.begin(), payload.end()));
}

TEST_F(HislipRawPeerTest, HostileBytesGetErrorsAndCapsNotAllocations)
{
    // A data channel that never initialised the session may not be used.
    CSocket stray = Connect();
    ASSERT_EQ(IoResult::Ok,
              SendAll(stray.Fd(), BuildMessage(MessageType::DataEnd, 0, 0, std::string("*RST\n")), Soon()));
    Bytes payload;
    Header header = Receive(stray, payload);
    EXPECT_EQ(MessageType::FatalError, header.type);
    EXPECT_EQ(static_cast<std::uint8_t>(FatalErrorCode::InvalidInitialization), header.control);

    CSocket sync = Connect();
    ASSERT_EQ(IoResult::Ok,
              SendAll(sync.Fd(), BuildMessage(MessageType::Initialize, 0, 0x01004856, std::string("hislip0")),
                      Soon()));
    ASSERT_EQ(MessageType::InitializeResponse, Receive(sync, payload).type);

    // An announced payload of 1 TiB is refused with "message too large" before anything is
    // allocated for it.
    const Bytes huge = {'H', 'S', 7, 0, 0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0x01, 0, 0, 0, 0, 0};
    ASSERT_EQ(IoResult::Ok, SendAll(sync.Fd(), huge, Soon()));
    header = Receive(sync, payload);
    EXPECT_EQ(MessageType::Error, header.type);
    EXPECT_EQ(static_cast<std::uint8_t>(ErrorCode::MessageTooLarge), header.control);

    // A header without "HS" ends the connection with a fatal error.
    CSocket other = Connect();
    ASSERT_EQ(IoResult::Ok,
              SendAll(other.Fd(),
                      BuildMessage(MessageType::Initialize, 0, 0x01004856, std::string("hislip0")), Soon()));
    ASSERT_EQ(MessageType::InitializeResponse, Receive(other, payload).type);
    const Bytes garbage = {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '/', '1', '.', '1', '\r', '\n'};
    ASSERT_EQ(IoResult::Ok, SendAll(other.Fd(), garbage, Soon()));
    header = Receive(other, payload);
    EXPECT_EQ(MessageType::FatalError, header.type);
    EXPECT_EQ(static_cast<std::uint8_t>(FatalErrorCode::PoorlyFormedHeader), header.control);
}
