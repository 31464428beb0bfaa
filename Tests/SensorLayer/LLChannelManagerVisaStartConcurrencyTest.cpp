// A VISA channel's start and stop through the scripted VISA library: the
// channel wakes its own acquisition at once, the acquisition thread finds
// the channel's node, polls the sensor and its results reach the buffers.
#include "Buffers.h"
#include "CSRepository.h"
#include "ChannelManagerTestSupport.h"
#include "DataPathTestSupport.h"
#include "FakeVisaControl.h"
#include "GuiEvents.h"
#include "MeasurementStartConfig.h"
#include "TestDisplay.h"
#include "VisaQueryAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
const char* const Resource = "TCPIP0::127.0.0.2::hislip0::INSTR";

TEST(VisaChannelStartTest, VisaChannelAcquiresWithoutADriverStopAndEndsWithItsThreads)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    HvTest::CFakeVisa visa;
    visa.AddSensor(Resource, "Type: KYL4PN\nSerial: 200001\n");
    visa.SetReply(Resource, "STAT:OPER:MEAS:EVEN?", "2");
    visa.SetReply(Resource, "FETCH?", "0.001");
    visa.SetReply(Resource, "TRIG:LEV?", "0.0001");
    visa.SetReply(Resource, "SENS:AVER:COUN?", "4");
    ASSERT_TRUE(VisaLibrary::GetInstance()->IsInitialized());
    CVisaLibraryQueryAccess access;
    SetVisaQueryAccess(&access);
    VisaSession session = 0;
    ASSERT_TRUE(
        IsVisaSuccess(VisaLibrary::GetInstance()->Open(wxString::FromUTF8(Resource), 2000, &session)));

    HvTest::CRecordingSensorComm driver;
    HvTest::CTestChannelManagerHost host(&driver);
    CLLChannelManager manager(&host);
    manager.Initialize();
    // A driver channel whose handle has the same number as the session: the
    // acquisition thread must still get the VISA channel's node.
    HvTest::AddDriverChannel(manager, "100001", "D", static_cast<int32_t>(session));
    CChannelNode* node = HvTest::AddVisaChannel(manager, Resource, "V", session);
    ASSERT_TRUE(node->CheckResourceText());
    const HvTest::ThreadIds baselineThreads = HvTest::ProcessThreadIds();

    CMeasurementStartConfig start;
    HvTest::SChannelConsumer consumer;
    CBuffers* processed = manager.StartChannel("V", 2, &start, &consumer.Wake, &consumer.ProcessedLock,
                                               &consumer.NewData, &consumer.UnitMode, 1);
    ASSERT_NE(processed, nullptr);
    EXPECT_EQ(HvTest::ThreadsStartedSince(baselineThreads), 2);

    ASSERT_TRUE(HvTest::WaitUntil(
        [&] { return consumer.Count(processed) >= 1 && consumer.Count(node->VisualizationBuffer) >= 1; },
        10s));
    {
        CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, consumer.ProcessedLock, "VisaChannelStartTest", __LINE__);
        double value = 0.0;
        ASSERT_TRUE(processed->Read(&value, 1));
        EXPECT_FLOAT_EQ(static_cast<float>(value), 0.001f);
        ASSERT_TRUE(node->VisualizationBuffer->Read(&value, 1));
        EXPECT_FLOAT_EQ(static_cast<float>(value), 0.001f);
    }
    // Nothing of a VISA channel goes through the driver.
    EXPECT_TRUE(driver.Commands().empty());

    manager.StopChannel("V", true, 1);
    EXPECT_EQ(HvTest::ThreadsStartedSince(baselineThreads), 0);
    const std::vector<std::string> log = visa.Log();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& line) { return line.find("ABOR") != std::string::npos; }),
              log.end());
    manager.DeleteChannelList();
    VisaLibrary::GetInstance()->Close(session);
    SetVisaQueryAccess(nullptr);
}
} // namespace
