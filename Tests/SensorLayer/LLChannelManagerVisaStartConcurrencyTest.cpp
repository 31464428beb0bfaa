// A VISA channel's start and stop through the scripted VISA library: the
// channel wakes its own acquisition at once, the acquisition thread finds
// the channel's node, polls the sensor and its results reach the buffers;
// a driver channel whose handle is the same number is another sensor.
#include "Buffers.h"
#include "CSRepository.h"
#include "ChannelManagerTestSupport.h"
#include "DataPathTestSupport.h"
#include "FakeVisaControl.h"
#include "GuiEvents.h"
#include "MeasurementStartConfig.h"
#include "StatisticEntities.h"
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
const char* const StartResource = "TCPIP0::127.0.0.2::hislip0::INSTR";

// A LAN sensor of the scripted VISA library that answers a measurement, its
// open session, and a channel manager whose driver records what is sent.
class VisaChannelStartTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HvTest::HasDisplay());
        m_visa.AddSensor(StartResource, "Type: KYL4PN\nSerial: 200001\n");
        m_visa.SetReply(StartResource, "STAT:OPER:MEAS:EVEN?", "2");
        m_visa.SetReply(StartResource, "FETCH?", "0.001");
        m_visa.SetReply(StartResource, "TRIG:LEV?", "0.0001");
        m_visa.SetReply(StartResource, "SENS:AVER:COUN?", "4");
        ASSERT_TRUE(VisaLibrary::GetInstance()->IsInitialized());
        SetVisaQueryAccess(&m_access);
        ASSERT_TRUE(IsVisaSuccess(
            VisaLibrary::GetInstance()->Open(wxString::FromUTF8(StartResource), 2000, &m_session)));
        m_manager.Initialize();
    }
    void TearDown() override
    {
        m_manager.DeleteChannelList();
        if (m_session != 0)
            VisaLibrary::GetInstance()->Close(m_session);
        SetVisaQueryAccess(nullptr);
    }

    HvTest::CFakeVisa m_visa;
    CVisaLibraryQueryAccess m_access;
    VisaSession m_session = 0;
    HvTest::CRecordingSensorComm m_driver;
    HvTest::CTestChannelManagerHost m_host{&m_driver};
    CLLChannelManager m_manager{&m_host};
};

TEST_F(VisaChannelStartTest, VisaChannelAcquiresWithoutADriverStopAndEndsWithItsThreads)
{
    // A driver channel whose handle has the same number as the session: the
    // acquisition thread must still get the VISA channel's node.
    HvTest::AddDriverChannel(m_manager, "100001", "D", static_cast<int32_t>(m_session));
    CChannelNode* node = HvTest::AddVisaChannel(m_manager, StartResource, "V", m_session);
    ASSERT_TRUE(node->CheckResourceText());
    const HvTest::ThreadIds baselineThreads = HvTest::ProcessThreadIds();

    CMeasurementStartConfig start;
    HvTest::SChannelConsumer consumer;
    CBuffers* processed = consumer.StartOn(m_manager, "V", 2, start, 1);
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
    EXPECT_TRUE(m_driver.Commands().empty());

    m_manager.StopChannel("V", true, 1);
    EXPECT_EQ(HvTest::ThreadsStartedSince(baselineThreads), 0);
    const std::vector<std::string> log = m_visa.Log();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& line) { return line.find("ABOR") != std::string::npos; }),
              log.end());
}

// The VISA channel V and the driver channel D, whose handle is the session's
// number, measured by one window: the driver channel starts after the VISA
// channel's wake was queued, and before it is handled.
class VisaAndDriverChannelTest : public VisaChannelStartTest
{
protected:
    void SetUp() override
    {
        VisaChannelStartTest::SetUp();
        HvTest::AddVisaChannel(m_manager, StartResource, "V", m_session);
        HvTest::AddDriverChannel(m_manager, "100001", "D", static_cast<int32_t>(m_session));
        m_processed = m_visaConsumer.StartOn(m_manager, "V", 2, m_start, 1);
        ASSERT_NE(m_processed, nullptr);
        ASSERT_NE(m_driverConsumer.StartOn(m_manager, "D", 2, m_start, 1), nullptr);
    }

    CMeasurementStartConfig m_start;
    HvTest::SChannelConsumer m_visaConsumer;
    HvTest::SChannelConsumer m_driverConsumer;
    CBuffers* m_processed = nullptr;
};

TEST_F(VisaAndDriverChannelTest, TheDriverChannelNeitherTakesTheWakeNorTheStopOfTheVisaChannel)
{
    EXPECT_TRUE(HvTest::WaitUntil([&] { return m_visaConsumer.Count(m_processed) >= 1; }, 10s));

    // Stopping the VISA channel ends its data channel, not the driver's.
    m_manager.StopChannel("V", true, 1);
    EXPECT_EQ(m_manager.ResetChannelBuffers("V"), nullptr);
    EXPECT_NE(m_manager.ResetChannelBuffers("D"), nullptr);
}

TEST_F(VisaAndDriverChannelTest, AnEndingWindowRemovesTheDataChannelOfEachSensorByItsSensorId)
{
    m_manager.RemoveDataChannel(VisaSensorId(m_session), 1);
    EXPECT_EQ(m_manager.ResetChannelBuffers("V"), nullptr);
    EXPECT_NE(m_manager.ResetChannelBuffers("D"), nullptr);
    m_manager.RemoveDataChannel(DriverSensorId(static_cast<int32_t>(m_session)), 1);
    EXPECT_EQ(m_manager.ResetChannelBuffers("D"), nullptr);
}

TEST_F(VisaChannelStartTest, TheDataChannelsOfOneSensorWriteAndEmptyItsBufferUnderOneLock)
{
    // A trace window measures V; a statistics window takes it over. Each
    // acquisition thread polls the sensor itself, so the trace window's data
    // channel goes on being fed: its processing thread and the statistics
    // acquisition both write V's visualisation buffer, while the statistics
    // window's range holds empty it.
    CChannelNode* node = HvTest::AddVisaChannel(m_manager, StartResource, "V", m_session);
    CMeasurementStartConfig start;
    HvTest::SChannelConsumer trace, statistics;
    ASSERT_NE(trace.StartOn(m_manager, "V", 1, start, 1), nullptr);
    // Its wake reaches the trace channel before the next start.
    HvTest::DispatchPendingEvents();
    CUIStatisticMeasEntityContainer entity;
    start.Statistics = &entity;
    EXPECT_EQ(statistics.StartOn(m_manager, "V", 6, start, 2), nullptr);
    EXPECT_EQ(statistics.ProcessedLock, trace.ProcessedLock);
    EXPECT_EQ(statistics.ProcessedLock, node->GetBufferLock());

    int traceBlocks = 0;
    int curves = 0;
    const auto countBoth = [&]
    {
        while (trace.Wake.TryWait() == wxSEMA_NO_ERROR)
            ++traceBlocks;
        while (statistics.Wake.TryWait() == wxSEMA_NO_ERROR)
            ++curves;
    };
    for (int hold = 0; hold < 5; ++hold)
    {
        m_manager.SetStatisticsScaleRange("V", -65.0, 40.0, -1);
        countBoth();
        const int tracesBefore = traceBlocks;
        const int curvesBefore = curves;
        ASSERT_TRUE(HvTest::WaitUntil(
            [&]
            {
                countBoth();
                return traceBlocks > tracesBefore && curves > curvesBefore;
            },
            10s))
            << "hold " << hold;
    }
    m_manager.StopChannel("V", true, 2);
    m_manager.RemoveDataChannel(VisaSensorId(m_session), 1);
}
} // namespace
