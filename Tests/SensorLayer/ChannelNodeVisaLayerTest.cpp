// The channel node's VISA queries through the real VISA access layer, which
// loads the scripted VISA library.
#include "ChannelNode.h"
#include "FakeVisaControl.h"
#include "RecordingMessageBoxes.h"
#include "VisaQueryAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
const char* const NodeResource = "TCPIP::127.0.0.2::hislip0::INSTR";

class ChannelNodeVisaLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_fake.AddDevice(NodeResource);
        SetVisaQueryAccess(&m_access);
        VisaLibrary* visa = VisaLibrary::GetInstance();
        ASSERT_TRUE(visa->IsInitialized());
        VisaSession session = 0;
        ASSERT_EQ(visa->Open(wxString(NodeResource), 2000, &session), VISA_SUCCESS);
        CSensorIdentification::CopyText(m_node.ResourceName, NodeResource);
        m_node.ConnectionType = SENSOR_CONNECTION_VISA_LAN;
        m_node.SensorHandle = session;
    }
    void TearDown() override { SetVisaQueryAccess(nullptr); }

    int Count(const std::string& prefix)
    {
        const std::vector<std::string> log = m_fake.Log();
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                              [&](const std::string& line)
                                              { return line.find(prefix) != std::string::npos; }));
    }

    HvTest::CRecordingMessageBoxes m_boxes;
    HvTest::CFakeVisa m_fake;
    CVisaLibraryQueryAccess m_access;
    CChannelNode m_node;
};
} // namespace

TEST_F(ChannelNodeVisaLayerTest, LimitsAndDataSetsComeFromTheSensor)
{
    m_fake.SetReply(NodeResource, "SENS:AVER:COUN? MIN", "1\n");
    m_fake.SetReply(NodeResource, "SENS:AVER:COUN? MAX", "1048576\n");
    m_fake.SetReply(NodeResource, "SENS:AVER:COUN? DEF", "8\n");
    m_fake.SetReply(NodeResource, "SENS:CORR:SPD:LIST?", "\"1001:Adapter A\n1002:Cable\"\n");

    EXPECT_TRUE(m_node.QueryAveragingLimits());
    const CSensorParamEntry entry = m_node.ParamTable.GetEntry(3, 1);
    EXPECT_DOUBLE_EQ(entry.m_maximum, 1048576.0);
    EXPECT_DOUBLE_EQ(entry.m_default, 8.0);
    m_node.QuerySParameterList();
    ASSERT_EQ(m_node.SParameterSetCount, 2);
    EXPECT_EQ(m_node.SParameterSetNames[1], wxString(wxT("Cable")));
}

TEST_F(ChannelNodeVisaLayerTest, AnErrorQueueThatNeverEmptiesIsReadABoundedNumberOfTimes)
{
    m_fake.SetReply(NodeResource, "SYST:ERR?", "-200,\"Execution error\"\n");
    EXPECT_TRUE(m_node.QueryErrorAndMode());
    EXPECT_EQ(Count("SYST:ERR?"), 32);
}
