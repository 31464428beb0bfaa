// A channel manager over two simulated driver sensors, opened as channels A
// and B the way the device merge opens them, and started through the real
// driver wrapper: what the channel-start and result-hold suites share.
#pragma once

#include "ChannelManagerTestSupport.h"
#include "DataPathTestSupport.h"
#include "GuiEvents.h"
#include "MeasurementStartConfig.h"
#include "SensorCommTestSupport.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <memory>

namespace HvTest
{
class CDriverChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HvTest::HasDisplay());
        ASSERT_EQ(KylSimReset("KYL-18P:100001\nKYL-18P:100002\nspeedup=5\n"), KYL_SUCCESS);
        m_comm.OpenComm(&m_events);
        m_manager.Initialize();
        m_trace = OpenChannel(0, "A");
        m_second = OpenChannel(1, "B");
        KylSimClearCommandLog("100001");
        m_baselineThreads = HvTest::ProcessThreadIds();
    }
    void TearDown() override
    {
        m_manager.DeleteChannelList();
        HvTest::DispatchPendingEvents();
        m_comm.CloseComm();
    }

    // Opens the index-th sensor of the bench as the channel of the name, as
    // the device merge does.
    CChannelNode* OpenChannel(int index, const char* name)
    {
        std::unique_ptr<CChannelList> devices(m_comm.GetDeviceList());
        CChannelNode* device = devices ? devices->GetFirstNode() : nullptr;
        for (int i = 0; device && i < index; ++i)
            device = device->GetNext();
        EXPECT_NE(device, nullptr);
        if (!device)
            return nullptr;
        CChannelList* list = m_manager.GetChannelList();
        CChannelNode* node = list->AddOrMarkPresent(*device);
        int32_t handle = 0;
        EXPECT_EQ(m_comm.OpenSensor(&handle, node->ResourceName), 0u);
        node->SensorHandle = static_cast<uint32_t>(handle);
        HvTest::RunOnWorker(
            [&]
            {
                list->StopAllMeasurements(m_comm, handle);
                list->InitSensorParameters(m_comm, handle);
            });
        node->SetConnected(true);
        node->Settings.ChannelName.Set(name);
        return node;
    }

    CBuffers* Start(const char* name, int mode, SChannelConsumer& consumer, intptr_t key)
    {
        return m_manager.StartChannel(name, mode, &m_start, &consumer.Wake, &consumer.ProcessedLock,
                                      &consumer.NewData, &consumer.UnitMode, key);
    }

    HvTest::CRecordingSensorEventHandler m_events;
    CDLSensorComm m_comm;
    HvTest::CTestChannelManagerHost m_host{&m_comm};
    CLLChannelManager m_manager{&m_host};
    CMeasurementStartConfig m_start;
    CChannelNode* m_trace = nullptr;
    CChannelNode* m_second = nullptr;
    HvTest::ThreadIds m_baselineThreads;
};
} // namespace HvTest
