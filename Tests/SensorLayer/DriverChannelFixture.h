// A channel manager over two simulated driver sensors, opened as channels A
// and B the way the device merge opens them, and started through the real
// driver wrapper: what the channel-start and result-hold suites share.
#pragma once

#include "DataPathTestSupport.h"
#include "MeasurementStartConfig.h"
#include "SimulatedDriverChannels.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

namespace HvTest
{
class CDriverChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HvTest::HasDisplay());
        ASSERT_EQ(KylSimReset("KYL-18P:100001\nKYL-18P:100002\nspeedup=5\n"), KYL_SUCCESS);
        m_sensors.Open();
        m_trace = m_sensors.OpenChannel(0, "A");
        m_second = m_sensors.OpenChannel(1, "B");
        KylSimClearCommandLog("100001");
        m_baselineThreads = HvTest::ProcessThreadIds();
    }
    void TearDown() override { m_sensors.Close(); }

    CBuffers* Start(const char* name, int mode, SChannelConsumer& consumer, intptr_t key)
    {
        return consumer.StartOn(m_manager, name, mode, m_start, key);
    }

    CSimulatedDriverChannels m_sensors;
    CDLSensorComm& m_comm = m_sensors.Comm;
    CTestChannelManagerHost& m_host = m_sensors.Host;
    CLLChannelManager& m_manager = m_sensors.Manager;
    CMeasurementStartConfig m_start;
    CChannelNode* m_trace = nullptr;
    CChannelNode* m_second = nullptr;
    HvTest::ThreadIds m_baselineThreads;
};
} // namespace HvTest
