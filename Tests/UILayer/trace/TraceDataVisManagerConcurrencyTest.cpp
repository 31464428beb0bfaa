// The trace data thread on buffers the test fills as the processing thread
// does: whole acquisitions only, result kinds, math in the display's unit,
// drags that hold the data, a sensor that went away, stopping, and no
// allocation on the thread once it runs.
#include "TraceDisplayFixture.h"

#include "../../SensorLayer/ChannelManagerTestSupport.h"
#include "Buffers.h"
#include "ChannelNode.h"
#include "TraceDataVisManager.h"
#include "UnitConversion.h"
#include "cxSemaphoreWorker.h"

#include <cmath>
#include <cstdlib>
#include <new>

// Counts the allocations the data thread makes in its passes (waiting on
// the toolkit's semaphore is not part of a pass) while counting is on.
namespace
{
std::atomic<bool> g_countAllocations{false};
std::atomic<int> g_dataThreadAllocations{0};
thread_local bool t_inPass = false;

void* CountedAllocation(std::size_t size)
{
    if (t_inPass && g_countAllocations.load(std::memory_order_relaxed))
        g_dataThreadAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return CountedAllocation(size);
}
void* operator new[](std::size_t size)
{
    return CountedAllocation(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return CountedAllocation(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return CountedAllocation(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace
{
using HvTest::AddDriverChannel;
using HvTest::Support;

// The data thread with its passes marked for the allocation count.
class CMarkedDataThread : public CUITraceDataVisManager
{
public:
    using CUITraceDataVisManager::CUITraceDataVisManager;

protected:
    void DoUnitOfWork() override
    {
        t_inPass = true;
        CUITraceDataVisManager::DoUnitOfWork();
        t_inPass = false;
    }
};

class TraceDataThreadTest : public HvTest::TraceDisplayTest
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
            m_processed[i] = std::make_unique<CBuffers>(CChannelNode::VisualizationBufferCapacity, "Processed");
            // A channel start hands out its node's buffer lock.
            m_locks[i] = m_nodes[i]->GetBufferLock();
        }
        m_thread = new CMarkedDataThread(&m_exit, &m_wake, m_window.get());
        ASSERT_TRUE(cxStartThread(m_thread));
    }
    void TearDown() override
    {
        cxStopWorker(m_thread, &m_exit);
        m_manager.DeleteChannelList();
        TraceDisplayTest::TearDown();
    }

    // Trace 0..3 reads the processed buffer of sensor 0 (A) or 1 (B).
    void BindBuffer(int trace, int sensor) { m_thread->SetProcDataBuffer(m_processed[sensor].get(), m_locks[sensor], trace); }

    // Appends values as the processing thread does: the processed values,
    // and the linear ones into the node's visualisation buffer (none for a
    // sensor without node).
    void Append(int sensor, const std::vector<double>& processed, const std::vector<double>& watts)
    {
        CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, m_locks[sensor], "TraceDataThreadTest::Append", __LINE__);
        ASSERT_TRUE(m_processed[sensor]->WriteWithLimit(processed.data(), static_cast<uint32_t>(processed.size())));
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

std::vector<double> Constant(int n, double value)
{
    return std::vector<double>(static_cast<size_t>(n), value);
}
} // namespace

TEST_F(TraceDataThreadTest, WholeAcquisitionsAreHandedOnAndAHalfOneWaits)
{
    m_window->Bind(0, wxS("A"));
    ASSERT_TRUE(m_window->diagram.SetHorResolution(4));
    BindBuffer(0, 0);
    ASSERT_FALSE(IsMultiResultTraceSensor(*m_nodes[0]));
    std::vector<double> values(10);
    for (int i = 0; i < 10; ++i)
        values[i] = -i;
    Append(0, values, values);
    Wake();
    ASSERT_TRUE(WaitForIntake(2));
    const auto intake = m_display->Intake();
    ASSERT_EQ(intake.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(intake[i].trace, 0);
        EXPECT_EQ(intake[i].subTrace, -1);
        EXPECT_TRUE(intake[i].fromSensorA);
        EXPECT_EQ(intake[i].first, -4.0 * i);
        EXPECT_EQ(intake[i].n, 4);
    }
    EXPECT_EQ(Pending(0), 2u);
    EXPECT_EQ(Stored(0, 4), (std::vector<double>{-4, -5, -6, -7}));

    // The rest completes the third acquisition.
    Append(0, {-10.0, -11.0}, {-10.0, -11.0});
    Wake();
    ASSERT_TRUE(WaitForIntake(3));
    EXPECT_EQ(m_display->Intake()[2].first, -8.0);
    EXPECT_EQ(Pending(0), 0u);
}

TEST_F(TraceDataThreadTest, AMultiResultSensorsKindsGoToTheTracesThatShowThem)
{
    Support(*m_nodes[0], {{3, 30}});
    ASSERT_TRUE(IsMultiResultTraceSensor(*m_nodes[0]));
    m_window->Bind(0, wxS("A"), PeakText);
    m_window->Bind(1, wxS("A"), AverageText);
    m_window->diagram.SetHorResolution(4);
    BindBuffer(0, 0);
    std::vector<double> acquisition = Constant(4, -10.0); // Average
    for (double v : Constant(4, -20.0))                   // Random
        acquisition.push_back(v);
    for (double v : Constant(4, -5.0)) // Peak
        acquisition.push_back(v);
    Append(0, acquisition, Constant(12, 1e-3));
    Wake();
    ASSERT_TRUE(WaitForIntake(3));
    const auto intake = m_display->Intake();
    ASSERT_EQ(intake.size(), 3u);
    EXPECT_EQ(intake[0].trace, 1);
    EXPECT_EQ(intake[0].subTrace, 0);
    EXPECT_EQ(intake[0].first, -10.0);
    EXPECT_EQ(intake[1].trace, -1);
    EXPECT_EQ(intake[1].subTrace, 1);
    EXPECT_EQ(intake[1].first, -20.0);
    EXPECT_EQ(intake[2].trace, 0);
    EXPECT_EQ(intake[2].subTrace, 2);
    EXPECT_EQ(intake[2].first, -5.0);
    EXPECT_EQ(Stored(1, 4), Constant(4, -10.0));
    EXPECT_EQ(Stored(0, 4), Constant(4, -5.0));
    EXPECT_EQ(Pending(0), 0u);
}

TEST_F(TraceDataThreadTest, ASingleResultSensorsBlockIsAverageAndFeedsNoPeakTrace)
{
    m_window->Bind(2, wxS("B"), PeakText);
    m_window->diagram.SetHorResolution(4);
    BindBuffer(2, 1);
    Append(1, Constant(4, -7.0), Constant(4, 2e-4));
    Wake();
    ASSERT_TRUE(WaitForIntake(1));
    const auto intake = m_display->Intake();
    EXPECT_EQ(intake[0].trace, -1);
    EXPECT_EQ(intake[0].subTrace, -1);
    EXPECT_FALSE(m_display->IsTraceValid(2));
}

TEST_F(TraceDataThreadTest, MathChannelsAreComputedInTheUnitTheyAreShownIn)
{
    m_window->Bind(0, wxS("A"));
    m_window->Bind(1, wxS("B"));
    m_window->diagram.SetHorResolution(4);
    BindBuffer(0, 0);
    BindBuffer(1, 1);
    // M1 waits for a feed "None"; M2 = Trace 1 / Trace 2; M3 = Trace 1 -
    // Trace 2; M4 = Trace 1 / 1 mW.
    const struct
    {
        const char* feed2;
        const char* feed2Value;
        int operation;
    } channels[4] = {{"None", "None", 0}, {"Trace 2", "B av", 0}, {"Trace 2", "B av", 1}, {"0.001", "0.001", 0}};
    for (int b = 0; b < 4; ++b)
    {
        CUITraceMathDlgEntity& math = m_window->maths[b];
        math.Feed1 = wxS("Trace 1");
        math.Feed2 = channels[b].feed2;
        math.OperationCode = channels[b].operation;
        math.View = true;
        m_window->feedValues[b][0] = wxS("A av");
        m_window->feedValues[b][1] = channels[b].feed2Value;
    }
    m_window->flags.MathUseCount[0] = 3;
    m_window->flags.MathUseCount[1] = 2;

    // 3 mW on A, 1 mW on B.
    const double ratioDb = 10.0 * std::log10(3.0);
    const double diffDbm = 10.0 * std::log10(2e-3) + 30.0;
    const struct
    {
        int unitMode;
        double ratio;
        double diff;
    } cases[] = {
        {2, ratioDb, diffDbm},                       // dBm: ratios in dB, the difference in dBm
        {3, ratioDb, diffDbm + DBM_TO_DBUV_OFFSET}, // dBuV: the difference in dBuV
        {0, 3.0, 2e-3},                              // W: linear
    };
    int expectedIntake = 0;
    for (const auto& c : cases)
    {
        m_window->flags.UnitMode = c.unitMode;
        Append(1, Constant(4, -30.0), Constant(4, 1e-3));
        Append(0, Constant(4, -25.0), Constant(4, 3e-3));
        Wake();
        // Trace 1 with three math channels, trace 2 with two.
        expectedIntake += 7;
        ASSERT_TRUE(WaitForIntake(expectedIntake)) << c.unitMode;
        EXPECT_NEAR(Stored(5, 1)[0], c.ratio, 1e-9) << c.unitMode;
        EXPECT_NEAR(Stored(6, 1)[0], c.diff, 1e-9) << c.unitMode;
        EXPECT_NEAR(Stored(7, 1)[0], c.ratio, 1e-9) << c.unitMode;
        EXPECT_FALSE(m_display->IsTraceValid(4));
    }
    for (const auto& intake : m_display->Intake())
        EXPECT_NE(intake.trace, 4);
}

TEST_F(TraceDataThreadTest, ABlockOfASensorThatWentAwayIsHandedOnFreshWithoutMath)
{
    // The trace's sensor has no node any more, its buffer is still bound.
    m_window->Bind(0, wxS("Gone"));
    m_window->diagram.SetHorResolution(4);
    BindBuffer(0, 0);
    m_window->maths[0].Feed1 = wxS("Trace 1");
    m_window->maths[0].Feed2 = wxS("0.001");
    m_window->maths[0].OperationCode = 0;
    m_window->feedValues[0][1] = wxS("0.001");
    m_window->flags.MathUseCount[0] = 1;
    Append(0, {1.0, 2.0, 3.0, 4.0}, {});
    Wake();
    ASSERT_TRUE(WaitForIntake(1));
    EXPECT_EQ(Stored(0, 4), (std::vector<double>{1, 2, 3, 4}));
    Append(0, {5.0, 6.0, 7.0, 8.0}, {});
    Wake();
    ASSERT_TRUE(WaitForIntake(2));
    EXPECT_EQ(Stored(0, 4), (std::vector<double>{5, 6, 7, 8}));
    EXPECT_EQ(Pending(0), 0u);
    EXPECT_EQ(m_display->IntakeCount(), 2);
}

TEST_F(TraceDataThreadTest, DraggedTriggerMarksHoldTheirDataUntilReleased)
{
    m_window->Bind(0, wxS("A"));
    m_window->diagram.SetHorResolution(4);
    BindBuffer(0, 0);

    // The trigger point: no trace is read, the new-data flag stays.
    m_display->GetTriggerTimeMark().m_dragging = true;
    Append(0, Constant(4, -1.0), Constant(4, 1e-3));
    Wake();
    SyncPasses();
    EXPECT_EQ(m_display->IntakeCount(), 0);
    EXPECT_EQ(m_window->flags.NewData.load(), 1);
    EXPECT_EQ(Pending(0), 4u);
    m_display->GetTriggerTimeMark().m_dragging = false;
    m_wake.Post();
    ASSERT_TRUE(WaitForIntake(1));

    // A delay mark of the trace's sensor: that sensor's data waits.
    m_display->GetTriggerDelayMark(0).m_dragging = true;
    Append(0, Constant(4, -2.0), Constant(4, 1e-3));
    Wake();
    SyncPasses();
    EXPECT_EQ(m_display->IntakeCount(), 1);
    EXPECT_EQ(Pending(0), 4u);
    m_display->GetTriggerDelayMark(0).m_dragging = false;
    Wake();
    ASSERT_TRUE(WaitForIntake(2));
    EXPECT_EQ(m_display->Intake()[1].first, -2.0);
}

TEST_F(TraceDataThreadTest, ARefreshRequestOnlyMarksTheDisplayForTheTimer)
{
    const int repaints = m_window->tableRepaints;
    m_window->flags.RefreshRequest = true;
    m_window->flags.NewData = 1;
    m_wake.Post();
    ASSERT_TRUE(HvTest::WaitUntil(
        [&] {
            return !m_window->flags.RefreshRequest.load() &&
                   (m_display->IsRedrawPending() || m_window->tableRepaints > repaints);
        }));
    EXPECT_EQ(m_window->flags.NewData.load(), 1);
    EXPECT_EQ(m_display->IntakeCount(), 0);
}

TEST_F(TraceDataThreadTest, StopEndsAWaitingThreadAtOnce)
{
    cxStopWorker(m_thread, &m_exit);
    EXPECT_EQ(m_thread, nullptr);
    // A wake-up after the end is never served.
    Wake();
    EXPECT_EQ(m_exit.TryWait(), wxSEMA_BUSY);
}

TEST_F(TraceDataThreadTest, TheThreadAllocatesNothingOnceItRuns)
{
    Support(*m_nodes[0], {{3, 30}});
    m_window->Bind(0, wxS("A"), PeakText);
    m_window->Bind(1, wxS("A"), AverageText);
    m_window->Bind(2, wxS("B"));
    m_window->traces[0].MaxHold = true;
    m_window->traces[0].TimeSlot = true;
    m_window->traces[2].GatedAvg = true;
    m_window->diagram.SetHorResolution(100);
    BindBuffer(0, 0);
    BindBuffer(2, 1);
    // M1 = Trace 1 / Trace 3 in dB, M2 = Trace 1 - 1 mW.
    m_window->maths[0].Feed1 = wxS("Trace 1");
    m_window->maths[0].Feed2 = wxS("Trace 3");
    m_window->maths[0].OperationCode = 0;
    m_window->maths[1].Feed1 = wxS("Trace 1");
    m_window->maths[1].Feed2 = wxS("0.001");
    m_window->maths[1].OperationCode = 1;
    m_window->feedValues[1][1] = wxS("0.001");
    m_window->flags.MathUseCount[0] = 2;
    m_window->flags.MathUseCount[2] = 1;
    // Gate and time-slot results are written too.
    const bool gates[TraceGateCount] = {true, true, false, false};
    const wxString mathLabels[4];
    m_window->plan.Build(m_window->traces, m_window->maths, mathLabels, gates, 2, false);
    m_window->writer.gateRows[0] = ComposeGateRowLabel(GateRowBaseLabel(m_window->traces[2]), GATE_KIND_AVERAGE);
    m_display->SetGate(0, STraceGateSpan{0.001, 0.004, 0.0, 0.0, false, false}, false);
    m_display->SetGate(1, STraceGateSpan{0.002, 0.004, 0.003, 0.001, true, false}, false);
    STraceTimeSlotSpan slots;
    slots.width = 0.002;
    m_display->SetTimeSlots(slots, 4, false);
    const int shown[] = {1, 2, 3, 4};
    m_display->SetSelectedTimeSlots(shown, 4);

    // Per round: A's three kinds (the peak with two math channels) and B's
    // trace with one.
    int expectedIntake = 0;
    const auto round = [&]
    {
        Append(0, Constant(300, -20.0), Constant(300, 1e-5));
        Append(1, Constant(100, -25.0), Constant(100, 3e-6));
        Wake();
        expectedIntake += 7;
        ASSERT_TRUE(WaitForIntake(expectedIntake));
    };
    round();
    round();
    g_dataThreadAllocations = 0;
    g_countAllocations = true;
    for (int i = 0; i < 20; ++i)
        round();
    g_countAllocations = false;
    EXPECT_EQ(g_dataThreadAllocations.load(), 0);
    EXPECT_FALSE(m_window->writer.Gates().empty());
    EXPECT_FALSE(m_window->writer.Slots().empty());
    EXPECT_TRUE(m_display->IsTraceValid(4));
    EXPECT_TRUE(m_display->IsTraceValid(5));
}
