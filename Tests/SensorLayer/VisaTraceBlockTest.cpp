// The trace block parser with blocks a faulty or hostile peer could send, and
// the trace fetch over a VISA library that, like a system VISA, keeps what is
// left of a reply for the next read: the fetch must read every reply to its
// end, taken or refused, or the next query's answer begins with its rest.
#include "VisaTraceBlock.h"

#include "ChannelNode.h"
#include "FakeVisaControl.h"
#include "LLSensorConfigure.h"
#include "RecordingMessageBoxes.h"
#include "StartSequenceGoldens.h"
#include "VisaReplyReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Builds one record: "HEAD", the number of digits in the count, the count, then the raw floats.
// The claimed count is separate from the values so that a record can lie: Record({1, 2}, 1002)
// gives "HEAD41002" followed by only 8 bytes.
std::string Record(const std::vector<float>& values, std::size_t claimed)
{
    const std::string count = std::to_string(claimed);
    std::string record = "HEAD" + std::to_string(count.size()) + count;
    for (float value : values)
    {
        char bytes[4];
        std::memcpy(bytes, &value, 4); // little-endian machine
        record.append(bytes, 4);
    }
    return record;
}

const char* const TraceBlockResource = "TCPIP::127.0.0.2::hislip0::INSTR";

// Passes the size along because the data is binary: the float 1.0 alone contains zero bytes, which
// would end a C string early.
bool Parse(const std::string& data, std::vector<float>& values)
{
    return ParseVisaTraceRecords(reinterpret_cast<const unsigned char*>(data.data()), data.size(), values);
}
} // namespace

TEST(VisaTraceBlockTest, RecordsAreJoinedInOrder)
{
    std::vector<float> values;
    ASSERT_TRUE(Parse(Record({1, 2, 3}, 3) + Record({4, 5}, 2), values));
    EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 4, 5}));
}

TEST(VisaTraceBlockTest, FaultyRecordsGiveNoValues)
{
    // In the second and third rows a good record comes first. The whole block is still refused, so
    // values already read from it must not be kept.
    const std::string cases[] = {
        Record({1, 2}, 1002),         // claims more than the block holds
        Record({1, 2}, 2) + "XY",     // bytes left that make no record
        Record({1}, 1) + "HEAD0",     // digit count 0
        Record({}, 24577),            // over the processing limit
        "HEAD3" + std::string("1x2"), // count that is no number
    };
    for (const std::string& data : cases)
    {
        // Starts with a value in it, so that the check for empty proves the parser clears the
        // output on failure and does not merely leave it alone.
        std::vector<float> values{9.0f};
        EXPECT_FALSE(Parse(data, values)) << data.size();
        EXPECT_TRUE(values.empty());
    }
}

TEST(VisaTraceBlockTest, AWholeReplyIsReadAsTheFetchReadsItFromTheSession)
{
    const std::string records = Record({1, 2}, 2) + Record({3}, 1);
    // The records take 14 + 10 = 24 bytes, so the block begins with "#224". The fixed "#2" is
    // right only while the total has two digits; adding records may make it wrong.
    const std::string block = "#2" + std::to_string(records.size()) + records;
    struct Case
    {
        std::string reply;
        bool taken;
    };
    // Dropping the digit count leaves "#24HEAD...": the 2 is then taken as the digit count and
    // "4H" as the byte count, which is no number. The cut reply has 23 of its 24 announced bytes.
    const Case cases[] = {
        {block, true},
        {block + "\n", true},                  // the line end after the block is not looked at
        {block.substr(0, block.size() - 1), false}, // cut short
        {"#" + block.substr(2), false},          // no digit count
        {"#0" + records, false},                 // digit count 0
        {"X2" + block.substr(2), false},         // no block lead
        {"#9", false},                           // count digits missing
        {"", false},
    };
    for (const Case& test : cases)
    {
        std::vector<float> values{9.0f};
        EXPECT_EQ(ParseVisaTraceBlock(reinterpret_cast<const unsigned char*>(test.reply.data()), test.reply.size(),
                                      values),
                  test.taken)
            << test.reply;
        EXPECT_EQ(values, test.taken ? (std::vector<float>{1, 2, 3}) : std::vector<float>{}) << test.reply;
    }
}

TEST(VisaTraceBlockTest, AValueListReplyKeepsItsPlacesAndItsBound)
{
    struct Case
    {
        const char* reply;
        std::vector<float> values;
    };
    // An empty or unreadable piece becomes 1e-15, so later values keep their index in the trace.
    // The comma at the end of the second row does not add a fifth value.
    const Case cases[] = {
        {" 1e-3,2.5E+1,-4\n", {1e-3f, 25.0f, -4.0f}},
        {"1,,x,2,", {1.0f, 1e-15f, 1e-15f, 2.0f}}, // unreadable pieces keep their place
        {"", {}},
        {"\r\n", {}},
    };
    for (const Case& test : cases)
    {
        std::vector<float> values{7.0f};
        ReadVisaValueListReply(wxString::FromAscii(test.reply), values);
        EXPECT_EQ(values, test.values) << test.reply;
    }
    std::string many;
    // Ten values more than the bound; the surplus is dropped and the values up to the bound are
    // kept.
    for (std::size_t i = 0; i < VISA_TRACE_MAX_VALUES + 10; ++i)
        many += "1,";
    std::vector<float> values;
    ReadVisaValueListReply(wxString::FromAscii(many.c_str()), values);
    EXPECT_EQ(values.size(), VISA_TRACE_MAX_VALUES);
}

TEST(VisaTraceBlockTest, ByteCountsBeyondTheLargestTraceAreRefused)
{
    // The lengths passed below leave out the terminating zero of each array. A count of zero is
    // refused just like one that is too large or not a number.
    std::size_t count = 0;
    const unsigned char fits[] = "98346";
    const unsigned char huge[] = "999999999";
    const unsigned char zero[] = "0000";
    const unsigned char text[] = "12a";
    EXPECT_TRUE(ParseVisaBlockByteCount(fits, 5, VISA_TRACE_MAX_BLOCK_BYTES, count));
    EXPECT_EQ(count, 98346u);
    EXPECT_FALSE(ParseVisaBlockByteCount(huge, 9, VISA_TRACE_MAX_BLOCK_BYTES, count));
    EXPECT_FALSE(ParseVisaBlockByteCount(zero, 4, VISA_TRACE_MAX_BLOCK_BYTES, count));
    EXPECT_FALSE(ParseVisaBlockByteCount(text, 3, VISA_TRACE_MAX_BLOCK_BYTES, count));
}

namespace
{
// Wraps data as a definite length block with a correct byte count. Block(Record({5e-3f}, 1)) holds
// 6 + 4 = 10 bytes and so begins with "#210".
std::string Block(const std::string& data)
{
    const std::string count = std::to_string(data.size());
    return "#" + std::to_string(count.size()) + count + data;
}

class VisaTraceFetchTest : public ::testing::Test
{
protected:
    // The device and its replies are scripted before the session is opened and handed to the node.
    // A failed ASSERT here keeps the test body from running without a session.
    void SetUp() override
    {
        m_fake.AddDevice(TraceBlockResource);
        // The whole test rests on this setting: an unread rest stays queued and would be returned
        // by the next read, as the test below checks.
        m_fake.SetKeepUnreadReplies(true);
        m_fake.SetReply(TraceBlockResource, "STAT:OPER:MEAS:EVEN?", "2\n");
        m_fake.SetReply(TraceBlockResource, "TRIG:LEV?", "0.0001\n");
        m_fake.SetReply(TraceBlockResource, "SENS:AVER:COUN?", "4\n");
        m_fake.SetReply(TraceBlockResource, "SYST:ERR?", "0,\"No error\"\n");
        VisaLibrary* visa = VisaLibrary::GetInstance();
        ASSERT_TRUE(visa->IsInitialized());
        ASSERT_EQ(visa->Open(wxString(TraceBlockResource), 2000, &m_session), VISA_SUCCESS);
        HvTest::SetUpGoldenNode(m_node, SENSOR_CONNECTION_VISA_LAN, m_session, 1);
        m_configure.SetHost(&m_host);
    }

    // Members are destroyed in reverse order, so m_configure goes before the host it points to,
    // and both before the fake library.
    HvTest::CRecordingMessageBoxes m_boxes;
    HvTest::CFakeVisa m_fake;
    HvTest::CTestSensorConfigureHost m_host;
    CLLSensorConfigure m_configure;
    CChannelNode m_node;
    VisaSession m_session = 0;
};
} // namespace

TEST_F(VisaTraceFetchTest, EveryReplyIsReadToItsEndSoTheNextQueryGetsItsOwnAnswer)
{
    // The second row announces nine digits, 999999999 bytes, but sends about 5000, so the fetch
    // must drain what really arrives and not what is announced. In the fourth row the block length
    // is right while its record claims three values and holds two.
    const struct
    {
        const char* name;
        std::string reply;
        std::vector<float> values;
    } cases[] = {
        {"a block and its newline", Block(Record({1e-3f, 2e-3f}, 2)) + "\n", {1e-3f, 2e-3f}},
        {"a block larger than accepted", "#9999999999" + std::string(5000, 'x') + "\n", {}},
        {"no block at all", "9.91E37\n", {}},
        {"records that do not fill the block", Block(Record({1e-3f, 2e-3f}, 3)) + "\n", {}},
        {"a block without a newline", Block(Record({5e-3f}, 1)), {5e-3f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_fake.SetBinaryReply(TraceBlockResource, "TRAC:DATA?", c.reply);
        std::atomic<bool> stop{false};
        // The start value shows that a refused reply empties the result, so an old trace cannot
        // pass for a new one.
        std::vector<float> values{42.0f};

        m_configure.FetchTrace(&m_node, stop, values);

        EXPECT_EQ(values, c.values);
        // Checked for refused replies as well: giving up on the data must not mean giving up on
        // reading the reply to its end.
        EXPECT_EQ(m_fake.UnreadBytes(TraceBlockResource), 0u);
        // Query takes the command and returns the answer in the same string. A rest of the trace
        // reply would show up here in front of the sensor's own answer.
        wxString reply = wxT("SYST:ERR?");
        EXPECT_EQ(VisaLibrary::GetInstance()->Query(m_session, reply), VISA_SUCCESS);
        EXPECT_EQ(reply, wxT("0,\"No error\"\n"));
    }
}
