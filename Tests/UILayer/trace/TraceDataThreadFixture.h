// The trace data thread on buffers a test fills as the processing thread
// does: two driver channels "A" and "B", a processed buffer per channel that
// traces are bound to, and the thread running on a trace display.
#pragma once

#include "TraceDisplayFixture.h"

#include "../../SensorLayer/ChannelManagerTestSupport.h"
#include "Buffers.h"
#include "ChannelNode.h"
#include "TraceDataVisManager.h"
#include "cxSemaphoreWorker.h"

#include <memory>
#include <vector>

namespace HvTest
{
class TraceDataThreadTest : public TraceDisplayTest
{
protected:
    void SetUp() override
    {
        TraceDisplayTest::SetUp();
        m_manager.Initialize();
        m_nodes[0] = AddDriverChannel(m_manager, "100001", "A", 1);
        m_nodes[1] = AddDriverChannel(m_manager, "100002", "B", 2);
        m_window->channelManager = &m_manager;
        for (int i = 0; i < 2; ++i)
        {
            m_processed[i] =
                std::make_unique<CBuffers>(CChannelNode::VisualizationBufferCapacity, "Processed");
            // A channel start hands out its node's buffer lock.
            m_locks[i] = m_nodes[i]->GetBufferLock();
        }
        m_thread = MakeDataThread();
        ASSERT_TRUE(cxStartThread(m_thread));
    }
    // The thread under test; built before it is started.
    virtual CUITraceDataVisManager* MakeDataThread()
    {
        return new CUITraceDataVisManager(&m_exit, &m_wake, m_window.get());
    }
    void TearDown() override
    {
        cxStopWorker(m_thread, &m_exit);
        m_manager.DeleteChannelList();
        TraceDisplayTest::TearDown();
    }

    static std::vector<double> Constant(int n, double value)
    {
        return std::vector<double>(static_cast<size_t>(n), value);
    }

    // Trace 0..3 reads the processed buffer of sensor 0 (A) or 1 (B).
    void BindBuffer(int trace, int sensor)
    {
        m_thread->SetProcDataBuffer(m_processed[sensor].get(), m_locks[sensor], trace);
    }

    // Appends values as the processing thread does: the processed values,
    // and the linear ones into the node's visualisation buffer (none for a
    // sensor without node).
    void Append(int sensor, const std::vector<double>& processed, const std::vector<double>& watts)
    {
        CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, m_locks[sensor], "TraceDataThreadTest::Append", __LINE__);
        ASSERT_TRUE(
            m_processed[sensor]->WriteWithLimit(processed.data(), static_cast<uint32_t>(processed.size())));
        if (!watts.empty())
        {
            ASSERT_TRUE(m_nodes[sensor]->VisualizationBuffer->WriteWithLimit(
                watts.data(), static_cast<uint32_t>(watts.size())));
        }
    }
    void Wake()
    {
        m_window->flags.NewData = 1;
        m_wake.Post();
    }
    bool WaitForIntake(int count)
    {
        return HvTest::WaitUntil([&] { return m_display->IntakeCount() >= count; });
    }
    // Values waiting in the processed buffer of sensor 0 or 1.
    uint32_t Pending(int sensor)
    {
        CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, m_locks[sensor], "TraceDataThreadTest::Pending", __LINE__);
        return m_processed[sensor]->GetCount();
    }
    // Returns once every pass posted before has ended: two empty wake-ups
    // are taken up (each pass asks for the flags first), so the first of
    // them, and everything before it, is over. Empty passes read nothing
    // while the new-data flag is clear or a drag holds the data.
    void SyncPasses()
    {
        for (int i = 0; i < 2; ++i)
        {
            const int before = m_window->flagRequests.load();
            m_wake.Post();
            ASSERT_TRUE(HvTest::WaitUntil([&] { return m_window->flagRequests.load() > before; }));
        }
    }

    HvTest::CRecordingSensorComm m_comm;
    HvTest::CTestChannelManagerHost m_host{&m_comm};
    CLLChannelManager m_manager{&m_host};
    CChannelNode* m_nodes[2] = {};
    std::unique_ptr<CBuffers> m_processed[2];
    wxCriticalSection* m_locks[2] = {};
    wxSemaphore m_wake{0};
    wxSemaphore m_exit{0};
    CUITraceDataVisManager* m_thread = nullptr;
};
} // namespace HvTest
