// The trace data thread allocates nothing once it runs. The count replaces
// the global operator new and delete, which is why this case is an
// executable of its own: every other suite keeps the sanitizer's allocator
// with its checks of new and delete pairs.
#include "TraceDataThreadFixture.h"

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

class TraceDataThreadAllocationsTest : public HvTest::TraceDataThreadTest
{
protected:
    CUITraceDataVisManager* MakeDataThread() override
    {
        return new CMarkedDataThread(&m_exit, &m_wake, m_window.get());
    }
};
} // namespace

TEST_F(TraceDataThreadAllocationsTest, TheThreadAllocatesNothingOnceItRuns)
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
    m_window->writer.gateRows[0] =
        ComposeGateRowLabel(GateRowBaseLabel(m_window->traces[2]), GATE_KIND_AVERAGE);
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
