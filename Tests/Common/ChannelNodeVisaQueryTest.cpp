// The queries a channel node asks of a sensor it reaches through VISA, with a
// session double that answers per command.
#include "ChannelNode.h"

#include "FakeVisaQueryAccess.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Gives each test a node that counts as an open network VISA sensor, so its queries go out, and a
// VISA double to answer them. The double is declared before the node, so it exists first and is
// destroyed after it.
class ChannelNodeVisaQueryTest : public ::testing::Test
{
protected:
    ChannelNodeVisaQueryTest()
    {
        CSensorIdentification::SetText(m_node.ResourceName, "TCPIP::127.0.0.2::hislip0::INSTR");
        CSensorIdentification::SetText(m_node.SensorType, "KYL-18P");
        m_node.ConnectionType = CONNECTION_TYPE_VISA_NETWORK;
        m_node.SensorHandle = 42;
    }

    // Fixed replies by command; a command without one fails.
    void Answer(std::map<wxString, wxString> replies)
    {
        // The replies are captured by value because the responder is called long after this
        // function has returned. A further call puts a new set of replies in place of the old one.
        m_visa.SetResponder([replies](const wxString& command, wxString& reply) {
            const auto found = replies.find(command);
            if (found == replies.end())
                return false;
            reply = found->second;
            return true;
        });
    }

    HvTest::CFakeVisaQueryAccess m_visa;
    CChannelNode m_node;
};
} // namespace

TEST_F(ChannelNodeVisaQueryTest, AveragingLimitsAreStoredWithFallbacksForUnreadableReplies)
{
    // The table is filled first so that the result shows which limits the replies changed: the
    // minimum goes from 1 to 2 and the default from 4 to 16.
    m_node.ParamTable.SetNumericRange(3, 1, SENSOR_PARAM_INT_RANGE, 4.0f, 65536.0f, 1.0f);
    Answer({{wxT("SENS:AVER:COUN? MIN\n"), wxT("2\n")},
            {wxT("SENS:AVER:COUN? MAX\n"), wxT("junk\n")},
            {wxT("SENS:AVER:COUN? DEF\n"), wxT("16\n")}});
    EXPECT_TRUE(m_node.QueryAveragingLimits());
    const CSensorParamEntry entry = m_node.ParamTable.GetEntry(3, 1);
    EXPECT_DOUBLE_EQ(entry.m_minimum, 2.0);
    // The reply "junk" has no number, yet the query as a whole succeeds, and the maximum reads
    // 65536, as it did before.
    EXPECT_DOUBLE_EQ(entry.m_maximum, 65536.0);
    EXPECT_DOUBLE_EQ(entry.m_default, 16.0);
    EXPECT_EQ(entry.m_kind, SENSOR_PARAM_INT_RANGE);
    ASSERT_EQ(m_visa.Asked().size(), 3u);
    // The sensor handle of the node is used as the VISA session.
    EXPECT_EQ(m_visa.Sessions()[0], 42u);
}

TEST_F(ChannelNodeVisaQueryTest, AFailingLimitQueryStoresNothing)
{
    m_node.ParamTable.SetNumericRange(3, 9, SENSOR_PARAM_REAL_RANGE, 1e9f, 1.8e10f, 1e6f);
    // Only the minimum has an answer. The query for the maximum fails and ends the sequence, so
    // two commands are asked and the default is not. The minimum already read, 5e5, must not be
    // stored on its own, so the table keeps 1e6.
    Answer({{wxT("SENS:FREQ? MIN\n"), wxT("5e5\n")}});
    EXPECT_FALSE(m_node.QueryFrequencyLimits());
    EXPECT_EQ(m_visa.Asked().size(), 2u);
    EXPECT_DOUBLE_EQ(m_node.ParamTable.GetEntry(3, 9).m_minimum, 1e6);

    Answer({{wxT("SENS:FREQ? MIN\n"), wxT("5e5\n")},
            {wxT("SENS:FREQ? MAX\n"), wxT("4.0E10\r\n")},
            {wxT("SENS:FREQ? DEF\n"), wxT("")}});
    // An empty reply is not a failed query. The limits are stored, and the default becomes 5e7
    // rather than the 1e9 the table held before.
    EXPECT_TRUE(m_node.QueryFrequencyLimits());
    const CSensorParamEntry entry = m_node.ParamTable.GetEntry(3, 9);
    EXPECT_DOUBLE_EQ(entry.m_minimum, 5e5);
    EXPECT_FLOAT_EQ(static_cast<float>(entry.m_maximum), 4.0e10f);
    EXPECT_FLOAT_EQ(static_cast<float>(entry.m_default), 5e7f);
}

TEST_F(ChannelNodeVisaQueryTest, DriverAndOldUsbSensorsAreNotAsked)
{
    // With no replies at all, any command sent would fail, so the true results below mean that
    // nothing was asked.
    Answer({});
    m_node.ConnectionType = CONNECTION_TYPE_DRIVER;
    EXPECT_TRUE(m_node.QueryAveragingLimits());
    EXPECT_TRUE(m_node.QueryErrorAndMode());
    EXPECT_TRUE(m_node.QueryParameterDescription().empty());

    m_node.ConnectionType = CONNECTION_TYPE_VISA_USB;
    // Product id 0xE1 is just below the first one accepted for VISA queries, 0xE2.
    CSensorIdentification::SetText(m_node.ResourceName, "USB0::0x0b7e::0x00E1::1::INSTR");
    EXPECT_TRUE(m_node.QueryFrequencyLimits());
    m_node.QuerySParameterList();
    EXPECT_TRUE(m_visa.Asked().empty());
}

TEST_F(ChannelNodeVisaQueryTest, DataSetListKeepsNamesOfSetsAbove1000)
{
    // The reply mixes line ends, quotes and stray spaces. Entry 7 is left out because its number
    // is not above 1000, and the two names left move together at indexes 0 and 1, trimmed of their
    // spaces.
    Answer({{wxT("SENS:CORR:SPD:LIST?\n"), wxT(" \"1001:Adapter A\r\n7:Internal\n1002: Cable \n\" \n")}});
    m_node.QuerySParameterList();
    EXPECT_EQ(m_node.SParameterSetCount, 2);
    EXPECT_EQ(m_node.SParameterSetNames[0], wxString(wxT("Adapter A")));
    EXPECT_EQ(m_node.SParameterSetNames[1], wxString(wxT("Cable")));
}

TEST_F(ChannelNodeVisaQueryTest, DataSetListStoresAtMost100Names)
{
    wxString list;
    // Sets 1001 to 1150 are offered. The first 100 are kept, so the last index, 99, holds set 1100
    // with the name "Set 99".
    for (int i = 0; i < 150; ++i)
        list << (1001 + i) << wxT(":Set ") << i << wxT("\n");
    Answer({{wxT("SENS:CORR:SPD:LIST?\n"), list}});
    m_node.QuerySParameterList();
    EXPECT_EQ(m_node.SParameterSetCount, 100);
    EXPECT_EQ(m_node.SParameterSetNames[99], wxString(wxT("Set 99")));
}

TEST_F(ChannelNodeVisaQueryTest, ErrorQueueIsReadUntilNoErrorAndReportsLegacyMode)
{
    int reads = 0;
    m_visa.SetResponder([&](const wxString&, wxString& reply) {
        ++reads;
        reply = reads == 1 ? wxT("-221,\"Settings conflict; legacy mode active\"\n") : wxT("0,\"No error\"\n");
        return true;
    });
    // False stands for legacy mode found in an error text. The loop does not stop at that entry:
    // the second read takes the "no error" reply, which leaves the queue empty.
    EXPECT_FALSE(m_node.QueryErrorAndMode());
    EXPECT_EQ(reads, 2);

    reads = 0;
    m_visa.SetResponder([&](const wxString&, wxString& reply) {
        reply = ++reads < 3 ? wxT("-113,\"Undefined header\"") : wxT("0,\"No error\"");
        return true;
    });
    // Two ordinary errors are read and passed over, the third read ends the queue, and the result
    // is true because none of them spoke of legacy mode.
    EXPECT_TRUE(m_node.QueryErrorAndMode());
    EXPECT_EQ(reads, 3);
}

TEST_F(ChannelNodeVisaQueryTest, AnEndlessErrorQueueOrAFailingReadEndsTheLoop)
{
    int reads = 0;
    m_visa.SetResponder([&](const wxString&, wxString& reply) {
        ++reads;
        reply = wxT("-200,\"Execution error\"");
        return true;
    });
    EXPECT_TRUE(m_node.QueryErrorAndMode());
    // A sensor that never reports an empty queue is given up after 32 reads, so the call cannot
    // hang.
    EXPECT_EQ(reads, 32);

    reads = 0;
    m_visa.SetResponder([&](const wxString&, wxString& reply) {
        ++reads;
        reply = wxT("-200,\"Execution error\"");
        // The third read fails, although it fills in a text. The loop ends there, and the result
        // is still true because no legacy mode was seen.
        return reads < 3;
    });
    EXPECT_TRUE(m_node.QueryErrorAndMode());
    EXPECT_EQ(reads, 3);
}

TEST_F(ChannelNodeVisaQueryTest, ParameterDescriptionIsTheXmlOfItsReply)
{
    // The header list must contain the parameter command before it is sent. The reply starts with
    // a block header, "#3123", which is dropped: the result begins at "<?xml" and runs to the end
    // of the text, whatever length the header gives.
    Answer({{wxT("SYST:HELP:HEAD?\n"), wxT("SYSTem:INFO?\nSYSTem:PARameters?\n")},
            {wxT("SYST:PAR?\n"), wxT("#3123<?xml version=\"1.0\"?><commands/>")}});
    EXPECT_EQ(m_node.QueryParameterDescription(), wxString(wxT("<?xml version=\"1.0\"?><commands/>")));

    // The parameter command would answer with XML here, but the header list does not name it, so
    // the result is empty.
    Answer({{wxT("SYST:HELP:HEAD?\n"), wxT("SYSTem:INFO?\n")}, {wxT("SYST:PAR?\n"), wxT("<?xml?>")}});
    EXPECT_TRUE(m_node.QueryParameterDescription().empty());

    // The command is listed this time, but its reply has no XML start to cut from, so the text is
    // not passed on.
    Answer({{wxT("SYST:HELP:HEAD?\n"), wxT("SYSTem:PARameters?")}, {wxT("SYST:PAR?\n"), wxT("no xml")}});
    EXPECT_TRUE(m_node.QueryParameterDescription().empty());
}
