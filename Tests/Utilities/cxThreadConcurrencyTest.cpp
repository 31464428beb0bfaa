// The worker protocol end to end on real toolkit threads: start, wake, stop,
// the owner's wait, self-deletion, and starts that fail.
#include "cxSemaphoreWorker.h"

#include "GuiEvents.h"
#include "ProcessThreads.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kThreadPatienceMs = 5000;

// What the test keeps of a worker: it outlives the worker object.
struct CWorkerProbe
{
    std::atomic<int> unitsDone{0};
    std::atomic<bool> entered{false};
    wxSemaphore unitStarted;
    wxSemaphore mayFinishUnit; // only waited on when holdUnits is set
    bool holdUnits = false;
    bool unitRunsUntilStopped = false;
    wxSemaphore destroyed;
};

class CProbeWorker : public cxSemaphoreWorker
{
public:
    CProbeWorker(CWorkerProbe& probe, wxSemaphore* exitSignal, wxSemaphore* wakeSignal = nullptr)
        : cxSemaphoreWorker(exitSignal, wakeSignal), m_probe(probe)
    {
    }
    ~CProbeWorker() override { m_probe.destroyed.Post(); }

protected:
    ExitCode Entry() override
    {
        m_probe.entered = true;
        return cxSemaphoreWorker::Entry();
    }

    void DoUnitOfWork() override
    {
        m_probe.unitStarted.Post();
        if (m_probe.holdUnits)
            m_probe.mayFinishUnit.Wait();
        while (m_probe.unitRunsUntilStopped && !IsStopRequested())
            std::this_thread::yield();
        ++m_probe.unitsDone;
    }

private:
    CWorkerProbe& m_probe;
};

// Stands in for the toolkit's create or run so that either can fail.
class CUnstartableWorker : public CProbeWorker
{
public:
    enum EFailure
    {
        FAIL_CREATE,
        FAIL_RUN
    };

    CUnstartableWorker(EFailure failure, CWorkerProbe& probe, wxSemaphore* exitSignal)
        : CProbeWorker(probe, exitSignal), m_failure(failure)
    {
    }

    wxThreadError Create()
    {
        return m_failure == FAIL_CREATE ? wxTHREAD_NO_RESOURCE : CProbeWorker::Create();
    }
    wxThreadError Run() { return m_failure == FAIL_RUN ? wxTHREAD_NO_RESOURCE : CProbeWorker::Run(); }

private:
    EFailure m_failure;
};

bool WaitFor(wxSemaphore& semaphore)
{
    return semaphore.WaitTimeout(kThreadPatienceMs) == wxSEMA_NO_ERROR;
}

bool IsPosted(wxSemaphore& semaphore)
{
    return semaphore.TryWait() == wxSEMA_NO_ERROR;
}

// Both places a wake signal can live: in the worker, or with the owner.
class WorkerProtocolTest : public testing::TestWithParam<bool>
{
protected:
    void StartWorker()
    {
        m_worker = new CProbeWorker(m_probe, &m_exitSignal, GetParam() ? &m_ownerWakeSignal : nullptr);
        ASSERT_TRUE(cxStartThread(m_worker));
        ASSERT_NE(m_worker, nullptr);
    }

    // The owner's stop, then proof that the worker is gone and signalled its
    // end exactly once.
    void StopWorkerAndExpectItGone()
    {
        cxStopWorker(m_worker, &m_exitSignal);
        EXPECT_EQ(m_worker, nullptr);
        EXPECT_TRUE(WaitFor(m_probe.destroyed)) << "a detached worker deletes itself";
        EXPECT_FALSE(IsPosted(m_exitSignal)) << "the exit signal is posted once";
        EXPECT_FALSE(IsPosted(m_probe.destroyed));
    }

    CWorkerProbe m_probe;
    wxSemaphore m_exitSignal;
    wxSemaphore m_ownerWakeSignal;
    CProbeWorker* m_worker = nullptr;
};

INSTANTIATE_TEST_SUITE_P(WakeSignal, WorkerProtocolTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "OwnersWakeSignal" : "OwnWakeSignal"; });
} // namespace

TEST_P(WorkerProtocolTest, EachWakePostRunsOneUnitOfWork)
{
    StartWorker();
    for (int i = 0; i < 3; ++i)
        m_worker->PostWake();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(WaitFor(m_probe.unitStarted));
    StopWorkerAndExpectItGone();
    EXPECT_EQ(m_probe.unitsDone, 3);
}

TEST_P(WorkerProtocolTest, StopWhileIdleEndsWithoutWork)
{
    const HvTest::ThreadIds before = HvTest::ProcessThreadIds();
    StartWorker();
    const std::string thread = HvTest::ThreadStartedSince(before);
    ASSERT_FALSE(thread.empty());
    // The worker has reached its wait.
    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_probe.entered && HvTest::IsThreadAsleep(thread); }));
    StopWorkerAndExpectItGone();
    EXPECT_TRUE(m_probe.entered);
    EXPECT_EQ(m_probe.unitsDone, 0);
}

TEST_P(WorkerProtocolTest, StopBeforeTheLoopBeginsEndsWithoutWork)
{
    StartWorker();
    StopWorkerAndExpectItGone();
    EXPECT_EQ(m_probe.unitsDone, 0);
}

TEST_P(WorkerProtocolTest, StopWhileBusyEndsAfterTheCurrentUnitAndServesNoLaterPost)
{
    m_probe.holdUnits = true;
    StartWorker();
    m_worker->PostWake();
    ASSERT_TRUE(WaitFor(m_probe.unitStarted));
    m_worker->PostWake(); // pending when the stop comes
    // The stop request must return at once although the unit is still held.
    CProbeWorker* worker = m_worker;
    m_worker = nullptr;
    worker->RequestStop();
    m_probe.mayFinishUnit.Post();
    ASSERT_EQ(m_exitSignal.WaitTimeout(kThreadPatienceMs), wxSEMA_NO_ERROR);
    EXPECT_TRUE(WaitFor(m_probe.destroyed));
    EXPECT_EQ(m_probe.unitsDone, 1);
    EXPECT_FALSE(IsPosted(m_probe.unitStarted));
    EXPECT_FALSE(IsPosted(m_exitSignal));
}

TEST_P(WorkerProtocolTest, PostsFromManyProducersAreEachServedOnce)
{
    StartWorker();
    constexpr int kProducers = 4;
    constexpr int kPostsEach = 250;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back(
            [this]
            {
                for (int i = 0; i < kPostsEach; ++i)
                    m_worker->PostWake();
            });
    for (std::thread& producer : producers)
        producer.join();
    for (int i = 0; i < kProducers * kPostsEach; ++i)
        ASSERT_TRUE(WaitFor(m_probe.unitStarted));
    StopWorkerAndExpectItGone();
    EXPECT_EQ(m_probe.unitsDone, kProducers * kPostsEach);
}

// A worker that ends the moment it sees the stop flag races the rest of the
// stop request; the request must never post into a worker that is gone.
TEST_P(WorkerProtocolTest, StopRequestNeverOutlivesTheWorker)
{
    for (int round = 0; round < 200; ++round)
    {
        CWorkerProbe probe;
        probe.unitRunsUntilStopped = true;
        wxSemaphore ownerWakeSignal;
        CProbeWorker* worker =
            new CProbeWorker(probe, &m_exitSignal, GetParam() ? &ownerWakeSignal : nullptr);
        ASSERT_TRUE(cxStartThread(worker));
        worker->PostWake();
        ASSERT_TRUE(WaitFor(probe.unitStarted));
        cxStopWorker(worker, &m_exitSignal);
        ASSERT_TRUE(WaitFor(probe.destroyed));
        ASSERT_EQ(probe.unitsDone, 1);
    }
    EXPECT_FALSE(IsPosted(m_exitSignal));
}

TEST(WorkerStartTest, FailedCreateOrRunIsReportedAndNeverWaitedFor)
{
    for (CUnstartableWorker::EFailure failure :
         {CUnstartableWorker::FAIL_CREATE, CUnstartableWorker::FAIL_RUN})
    {
        SCOPED_TRACE(failure == CUnstartableWorker::FAIL_CREATE ? "create fails" : "run fails");
        CWorkerProbe probe;
        wxSemaphore exitSignal;
        CUnstartableWorker* worker = new CUnstartableWorker(failure, probe, &exitSignal);
        EXPECT_FALSE(cxStartThread(worker));
        EXPECT_EQ(worker, nullptr);
        EXPECT_TRUE(WaitFor(probe.destroyed)) << "the worker that never ran is disposed of";
        // The owner's stop finds nothing to stop and does not wait on a
        // signal nobody will post.
        cxStopWorker(worker, &exitSignal);
        EXPECT_FALSE(probe.entered);
        EXPECT_FALSE(IsPosted(exitSignal));
    }
}

TEST(cxThreadTest, JoinableThreadRunsEntryAndReturnsZero)
{
    struct CJoinable : cxThread
    {
        CJoinable() : cxThread(wxTHREAD_JOINABLE) {}
        ExitCode Entry() override
        {
            ran = true;
            return 0;
        }
        std::atomic<bool> ran{false};
    } thread;
    EXPECT_FALSE(thread.IsDetached());
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    EXPECT_EQ(thread.Wait(), nullptr);
    EXPECT_TRUE(thread.ran);
}

// The wait before the toolkit's end: it ends once the last worker's thread
// has, and gives up at its limit while a worker still runs.
TEST(cxThreadTest, WaitingForAllThreadsEndsWithTheLastWorkerAndNotBefore)
{
    CWorkerProbe probe;
    wxSemaphore exitSignal;
    CProbeWorker* worker = new CProbeWorker(probe, &exitSignal);
    ASSERT_TRUE(cxStartThread(worker));
    EXPECT_FALSE(cxThread::WaitUntilAllThreadsEnded(std::chrono::milliseconds(50)));
    cxStopWorker(worker, &exitSignal);
    EXPECT_TRUE(cxThread::WaitUntilAllThreadsEnded(std::chrono::milliseconds(kThreadPatienceMs)));
}

// The toolkit keeps thread-specific data that the C library frees after the
// worker's own end; a process that ended while that runs would see the data
// leaked. A key destructor that takes its time stands in for it.
std::atomic<bool> g_slowKeyDestructorDone{false};

TEST(cxThreadTest, WaitingForAllThreadsOutlastsTheThreadsKeyDestructors)
{
    pthread_key_t key;
    ASSERT_EQ(pthread_key_create(&key,
                                 [](void*) {
                                     std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                     g_slowKeyDestructorDone = true;
                                 }),
              0);
    struct CKeyHolder : cxThread
    {
        explicit CKeyHolder(pthread_key_t key) : cxThread(wxTHREAD_DETACHED), m_key(key) {}
        ExitCode Entry() override
        {
            pthread_setspecific(m_key, this);
            return 0;
        }
        pthread_key_t m_key;
    };
    CKeyHolder* worker = new CKeyHolder(key);
    ASSERT_TRUE(cxStartThread(worker));
    EXPECT_TRUE(cxThread::WaitUntilAllThreadsEnded(std::chrono::milliseconds(kThreadPatienceMs)));
    EXPECT_TRUE(g_slowKeyDestructorDone);
    pthread_key_delete(key);
}
