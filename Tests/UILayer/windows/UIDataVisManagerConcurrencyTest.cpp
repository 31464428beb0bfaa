// The data-visualisation thread over real result rings, with a scripted
// client: whole blocks only and oldest first, dependent rows, block-size
// changes, the alarm switch, and the stop.
#include "UIDataVisManager.h"

#include "Buffers.h"
#include "NumericalDataClient.h"

#include <gtest/gtest.h>
#include <wx/thread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace
{
using namespace std::chrono_literals;

// One UpdateMeasurementData call. The values are copied out of the caller's array, so a test can
// compare them after the call has returned.
struct SDelivery
{
    int Measurement;
    std::vector<double> Values;
};

// The manager's thread calls the interface methods while the test thread waits and inspects.
// m_mutex guards the deliveries, the cycle count and the hold flag. One condition variable serves
// waits for different conditions, so each change wakes all waiters and each waiter checks its own
// predicate.
class CScriptedClient : public INumericalDataClient
{
public:
    void UpdateMeasurementData(const double* values, int count, int measurement, int) override
    {
        // The delivery is recorded and announced before the hold takes effect, so WaitDeliveries
        // succeeds while the thread is still inside this call. Waiting releases the mutex, which
        // lets the test read the list and lift the hold.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_deliveries.push_back({measurement, std::vector<double>(values, values + count)});
        m_changed.notify_all();
        // A test may hold the thread inside a delivery.
        m_changed.wait(lock, [this] { return !m_holdDeliveries; });
    }
    void UpdateExtraData(const double*, int, int, int) override {}
    bool IsMathOperand(int measurement) override { return measurement == MathOperand; }
    // Measurements from 4 up read as disabled without touching the four-element array.
    bool IsMeasurementEnabled(int measurement) override { return measurement < 4 && Enabled[measurement]; }
    bool IsUpdatePending() override { return true; }
    // The tests count this call as the end of a cycle; Cycle() depends on it.
    void ClearUpdatePending() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_cycles;
        m_changed.notify_all();
    }
    // -1 means no dependent. With DependentOfRow1 = 2, measurement 0 row 1 gives 2, while row 0 or
    // any other measurement gives -1.
    int GetDependentChannelIndex(int measurement, int row) override
    {
        return measurement == 0 && row == 1 ? DependentOfRow1 : -1;
    }
    bool HasDependentChannel(int measurement) override { return measurement == 0 && DependentOfRow1 >= 0; }
    int GetMeasurandType(int) override { return 0; }
    bool IsMeasurandSupported(int, int row) override { return row <= 1; }
    bool IsAuxMeasurandSupported(int measurement) override { return measurement == 0 && AuxRows; }

    int Cycles()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_cycles;
    }
    // Waits until the cycles that ended reach the target.
    bool WaitCycles(int target)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is tested before sleeping, so a cycle that ended earlier still counts.
        // After five seconds the result is false, and the test fails instead of hanging.
        return m_changed.wait_for(lock, 5s, [&] { return m_cycles >= target; });
    }
    bool WaitDeliveries(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 5s, [&] { return m_deliveries.size() >= count; });
    }
    // Returns a copy, so the caller can look through it while the thread appends further
    // deliveries.
    std::vector<SDelivery> Deliveries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_deliveries;
    }
    void HoldDeliveries(bool hold)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdDeliveries = hold;
        // A held delivery waits without a timeout; without this wake-up it would not notice that
        // the hold is over.
        m_changed.notify_all();
    }

    // Set before the thread runs.
    bool Enabled[4] = {true, true, true, true};
    // This and the other settings are read without the mutex. Starting the thread makes earlier
    // writes visible to it; a write while it runs would be a data race.
    bool AuxRows = false;
    int DependentOfRow1 = -1;
    int MathOperand = -1;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SDelivery> m_deliveries;
    int m_cycles = 0;
    bool m_holdDeliveries = false;
};

// Records the hooks a window's subclass gets.
class CHookedDataVisManager : public CUIDataVisManager
{
public:
    using CUIDataVisManager::CUIDataVisManager;
    // The lists are static, so they can be read without a pointer to the thread object. They have
    // no lock: tests read them after Cycle(), whose wait on the client's mutex orders the finished
    // cycle's writes before the read.
    static std::vector<int>& CreatedSizes()
    {
        static std::vector<int> sizes;
        return sizes;
    }
    static std::vector<int>& ProcessedMeasurements()
    {
        static std::vector<int> measurements;
        return measurements;
    }

protected:
    // Records the requested size instead of allocating: rows times block size, so 3 rows of 4
    // values give 12.
    void CreateProcessingBuffers(int count) override { CreatedSizes().push_back(count); }
    void ProcessMeasurement(int measurement, const double*, int) override
    {
        ProcessedMeasurements().push_back(measurement);
    }
};

class DataVisManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The static lists outlive each test and would otherwise carry entries into the next one.
        CHookedDataVisManager::CreatedSizes().clear();
        CHookedDataVisManager::ProcessedMeasurements().clear();
    }
    // The thread works with pointers to the fixture's semaphores, client and rings, so it has to
    // end before these members are destroyed.
    void TearDown() override { Stop(); }

    void Start(int valuesPerBlock, int blockSize)
    {
        m_thread = new CHookedDataVisManager(&m_exit, &m_wake, &m_client, valuesPerBlock, blockSize,
                                             [this](bool on) {
                                                 std::lock_guard<std::mutex> lock(m_alarmMutex);
                                                 m_alarmCalls.push_back(on);
                                                 m_alarmCalled.notify_all();
                                             });
        ASSERT_TRUE(cxStartThread(m_thread));
    }
    void Stop()
    {
        if (m_thread)
            cxStopWorker(m_thread, &m_exit);
    }
    // Appends values to a ring under its lock, as the processing thread does.
    void Write(CBuffers& buffer, std::initializer_list<double> values)
    {
        std::vector<double> copy(values);
        wxCriticalSectionLocker locker(m_bufferLock);
        ASSERT_TRUE(buffer.WriteWithLimit(copy.data(), static_cast<uint32_t>(copy.size())));
    }
    uint32_t Stored(CBuffers& buffer)
    {
        wxCriticalSectionLocker locker(m_bufferLock);
        return buffer.GetCount();
    }
    bool WaitAlarmCalls(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_alarmMutex);
        return m_alarmCalled.wait_for(lock, 5s, [&] { return m_alarmCalls.size() >= count; });
    }
    // One wake-up, and its cycle.
    void Cycle()
    {
        // The count is taken before the wake-up. Read afterwards, it could already include the new
        // cycle, and the wait would then be for one that nobody triggers.
        const int before = m_client.Cycles();
        m_wake.Post();
        ASSERT_TRUE(m_client.WaitCycles(before + 1));
    }

    // A maximum of 0 means no upper limit in wxWidgets, so a second post would raise the count and
    // be noticed.
    wxSemaphore m_exit{0, 0};
    wxSemaphore m_wake{0, 0};
    wxCriticalSection m_bufferLock;
    CBuffers m_ring{100, "ring"};
    CBuffers m_otherRing{100, "other"};
    CScriptedClient m_client;
    // Null before Start() and once a test has requested the stop itself; Stop() then does nothing.
    CUIDataVisManager* m_thread = nullptr;
    std::mutex m_alarmMutex;
    std::condition_variable m_alarmCalled;
    std::vector<bool> m_alarmCalls;
};
} // namespace

TEST_F(DataVisManagerTest, WholeBlocksAreDeliveredOldestFirstAndAPartialBlockStays)
{
    Start(3, 2);
    m_thread->SetBuffers(0, nullptr, &m_ring, &m_bufferLock);
    // Two and a half blocks of one row each.
    Write(m_ring, {1, 2, 3, 4, 5});
    Cycle();
    const std::vector<SDelivery> deliveries = m_client.Deliveries();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].Measurement, 0);
    EXPECT_EQ(deliveries[0].Values, (std::vector<double>{1, 2}));
    EXPECT_EQ(deliveries[1].Values, (std::vector<double>{3, 4}));
    // Two blocks of two values leave one of the five in the ring.
    EXPECT_EQ(Stored(m_ring), 1u);
    EXPECT_EQ(m_thread->GetCurrentBlockSize(), 2);

    // The rest of the block arrives: it is delivered whole.
    Write(m_ring, {6});
    Cycle();
    ASSERT_EQ(m_client.Deliveries().size(), 3u);
    EXPECT_EQ(m_client.Deliveries()[2].Values, (std::vector<double>{5, 6}));
}

TEST_F(DataVisManagerTest, ASlotReadOnlyForADependentDeliversOnlyTheDependentRow)
{
    // With the auxiliary rows a block of this slot has three rows, here of one value each.
    // Measurement 0 is disabled, so only row 1, which belongs to measurement 2, has a receiver.
    m_client.AuxRows = true;
    m_client.Enabled[0] = false;
    m_client.DependentOfRow1 = 2;
    m_client.MathOperand = 2;
    Start(3, 1);
    m_thread->SetBuffers(0, nullptr, &m_ring, &m_bufferLock);
    // One block: the rows "Average", "Random", "Peak".
    Write(m_ring, {10, 20, 30});
    Cycle();
    const std::vector<SDelivery> deliveries = m_client.Deliveries();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].Measurement, 2);
    EXPECT_EQ(deliveries[0].Values, (std::vector<double>{20}));
    // The hook gets the dependent's number, not that of the slot read. The whole block leaves the
    // ring, including the values 10 and 30 that nobody receives.
    EXPECT_EQ(CHookedDataVisManager::ProcessedMeasurements(), (std::vector<int>{2}));
    EXPECT_EQ(Stored(m_ring), 0u);
}

TEST_F(DataVisManagerTest, ABlockSizeChangeTakesEffectBeforeTheNextRead)
{
    Start(3, 1);
    m_thread->SetBuffers(1, nullptr, &m_otherRing, &m_bufferLock);
    Write(m_otherRing, {7});
    Cycle();
    ASSERT_EQ(CHookedDataVisManager::CreatedSizes(), (std::vector<int>{3}));

    m_thread->SetDataBlockSize(4);
    // The repeated request must not cause a second rebuild; the sizes checked at the end would
    // show it.
    m_thread->SetDataBlockSize(4);
    EXPECT_EQ(m_thread->GetRequestedBlockSize(), 4);
    Write(m_otherRing, {1, 2, 3, 4});
    Cycle();
    const std::vector<SDelivery> deliveries = m_client.Deliveries();
    // One delivery is the earlier 7, the other the new block. At the old size, the four values
    // would have come as four deliveries.
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1].Measurement, 1);
    EXPECT_EQ(deliveries[1].Values, (std::vector<double>{1, 2, 3, 4}));
    // Rebuilt once, for 3 rows of 4 values.
    EXPECT_EQ(CHookedDataVisManager::CreatedSizes(), (std::vector<int>{3, 12}));
}

TEST_F(DataVisManagerTest, EntriesAndAlarmFlagsOutsideTheirRangesAreIgnored)
{
    Start(3, 1);
    // Starts as a non-null marker: an ignored read leaves it alone, whereas reading an empty slot
    // sets it to null.
    CBuffers* read = &m_otherRing;
    m_thread->SetBuffers(4, nullptr, &m_ring, &m_bufferLock);
    m_thread->SetBuffers(-1, nullptr, &m_ring, &m_bufferLock);
    m_thread->GetBuffers(4, nullptr, &read, nullptr);
    EXPECT_EQ(read, &m_otherRing);
    // Null in every valid slot shows that neither rejected call stored its ring somewhere else.
    for (int slot = 0; slot < CUIDataVisManager::SLOT_COUNT; ++slot)
    {
        m_thread->GetBuffers(slot, nullptr, &read, nullptr);
        EXPECT_EQ(read, nullptr) << slot;
    }

    m_client.SetAlarmFlag(8, true);
    m_client.SetAlarmFlag(-1, true);
    EXPECT_FALSE(m_client.IsAnyAlarmSet());
    // The switch follows the end of each cycle.
    Cycle();
    // The alarm callback comes after the call that Cycle() waits for, so it needs its own wait.
    // The first cycle reports false although no flag was ever set.
    ASSERT_TRUE(WaitAlarmCalls(1));
    // 7 is accepted where 8 was ignored, so the next cycle reports true.
    m_client.SetAlarmFlag(7, true);
    Cycle();
    ASSERT_TRUE(WaitAlarmCalls(2));
    std::lock_guard<std::mutex> lock(m_alarmMutex);
    EXPECT_EQ(m_alarmCalls, (std::vector<bool>{false, true}));
}

TEST_F(DataVisManagerTest, AStopEndsTheThreadAfterTheRunningCycleAndPostsTheExitOnce)
{
    Start(3, 1);
    m_thread->SetBuffers(0, nullptr, &m_ring, &m_bufferLock);
    m_thread->SetBuffers(1, nullptr, &m_otherRing, &m_bufferLock);
    Write(m_ring, {1});
    Write(m_otherRing, {2});
    // Set before the wake-up, so the first delivery is certain to block. Waiting for that delivery
    // then ensures that the stop arrives in the middle of the cycle, not before it.
    m_client.HoldDeliveries(true);
    m_wake.Post();
    ASSERT_TRUE(m_client.WaitDeliveries(1));

    // The stop comes while slot 0 is being delivered: slot 1 is not read.
    m_thread->RequestStop();
    // Keeps TearDown from stopping the thread a second time through a pointer that may no longer
    // be valid.
    m_thread = nullptr;
    // Released only after the stop request, so the thread finds the request when it returns from
    // slot 0.
    m_client.HoldDeliveries(false);
    ASSERT_EQ(m_exit.WaitTimeout(5000), wxSEMA_NO_ERROR);
    // Busy means the count is back at zero: the wait above took the only post.
    EXPECT_EQ(m_exit.TryWait(), wxSEMA_BUSY);
    EXPECT_EQ(m_client.Deliveries().size(), 1u);
    EXPECT_EQ(Stored(m_otherRing), 1u);
}
