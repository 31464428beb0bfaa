// Measurements through the driver library as the program's acquisition
// thread reads them: a reader thread per sensor wakes on every data-available
// callback and takes one result by its type, while commands and closes come
// from the test's own thread.
#include "KylTestRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The type decides which fields hold data: the float cases of Read fill triple, a float array
// fills only first, and the auxiliary case fills first, second and third. Fields the type doesn't
// use keep their zeros or stay empty.
struct Result
{
    std::int32_t type = 0;
    std::int32_t group = 0;
    std::int32_t param = 0;
    float triple[3] = {0, 0, 0};
    std::vector<float> first;
    std::vector<float> second;
    std::vector<float> third;
};

// One reader per sensor, woken by the data-available callback like the
// program's acquisition thread.
class CReader
{
public:
    explicit CReader(std::int32_t handle) : m_handle(handle), m_thread([this] { Run(); }) {}
    ~CReader() { Stop(); }

    // Counts a signal under the lock, so a callback that arrives while the reader is busy inside
    // Read isn't lost: three posts during one read leave three more passes to make.
    void Post()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_signals;
        }
        m_wake.notify_one();
    }

    // Signals still pending are dropped, because Run checks m_stop before it reads. The joinable
    // check lets the destructor call this again after TearDown already has.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    std::vector<Result> Results()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_results;
    }

    // Checks the results already stored before it sleeps, and returns false after ten seconds of
    // real time. The condition runs with m_mutex held, so it must look only at its argument;
    // calling Results or Clear from it would deadlock.
    bool WaitFor(const std::function<bool(const std::vector<Result>&)>& condition)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return condition(m_results); });
    }

    // Pending signals stay counted, so a result that is being read or still waits for its pass is
    // appended after the clear.
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results.clear();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true)
        {
            m_wake.wait(lock, [this] { return m_stop || m_signals > 0; });
            if (m_stop)
                return;
            // One signal pays for one read, matching one result to one callback.
            --m_signals;
            // The driver calls run without the lock, so that Post, called from the library's
            // callback, never has to wait for a read to finish.
            lock.unlock();
            Result result;
            const bool got = Read(result);
            lock.lock();
            // A failed read uses up its signal but stores nothing and wakes no waiter, so in the
            // tests it shows up as a missing result.
            if (got)
            {
                m_results.push_back(std::move(result));
                m_changed.notify_all();
            }
        }
    }

    // Takes the result in two steps: KylGetData gives the type with its group and parameter, then
    // the getter for that type fetches the values. False means that a call failed or an array came
    // back shorter than its announced length.
    bool Read(Result& result)
    {
        if (KylGetData(m_handle, &result.type, &result.group, &result.param) != KYL_SUCCESS)
            return false;
        std::int32_t length = 0;
        std::int32_t read = 0;
        switch (result.type)
        {
        case KYL_RESULT_REAL_RANGE:
        case KYL_RESULT_REAL_VALUE:
        case KYL_RESULT_FLOAT_TRIPLE:
            return KylGetFloatResult(m_handle, &result.triple[0], &result.triple[1], &result.triple[2]) == KYL_SUCCESS;
        case KYL_RESULT_FLOAT_ARRAY:
            if (KylGetFloatArrayLength(m_handle, &length) != KYL_SUCCESS)
                return false;
            // The buffer must have its full size before the call, since the getter writes through
            // the raw pointer.
            result.first.resize(length);
            return KylGetFloatArray(m_handle, result.first.data(), length, &read) == KYL_SUCCESS && read == length;
        case KYL_RESULT_AUX_FLOAT_ARRAYS:
            if (KylGetAuxFloatArrayLength(m_handle, &length) != KYL_SUCCESS)
                return false;
            result.first.resize(length);
            result.second.resize(length);
            result.third.resize(length);
            return KylGetAuxFloatArray(m_handle, result.first.data(), result.second.data(), result.third.data(),
                                       length, &read) == KYL_SUCCESS &&
                   read == length;
        default:
            // The values are dropped, but the result still counts with its type, group and
            // parameter. Conditions that look only at the number of results rely on this.
            KylDiscardResult(m_handle);
            return true;
        }
    }

    const std::int32_t m_handle;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Kept apart from m_wake, so that the single notification of Post can't go to a test waiting
    // in WaitFor instead of the reader.
    std::condition_variable m_changed;
    int m_signals = 0;
    bool m_stop = false;
    std::vector<Result> m_results;
    // Must stay the last member: the thread starts in the constructor and uses the mutex,
    // conditions and counters at once, and members are initialised in the order of their
    // declaration.
    std::thread m_thread;
};

class KylMeasurementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(KylSimReset("seed=3\nKYL-18P:100001 pulse=0 duty=0.25 period=1e-3 noise=-60\n"
                              "KYL-18P:100002 pulse=-10 duty=0.5 period=2e-4 noise=-60\n"),
                  KYL_SUCCESS);
        ASSERT_EQ(KylSimSetSpeedUp(20.0), KYL_SUCCESS);
        ASSERT_EQ(KylOpenDriver(), KYL_SUCCESS);
        recorder.Install();
        // Has to follow Install, which registers the recorder's own data callback. From here on
        // data callbacks go to the readers, and the recorder is used for the other kinds.
        KylSetNotifyCallbackDataAvailable(&KylMeasurementTest::OnData, this);
    }

    void TearDown() override
    {
        KylCloseDriver();
        for (auto& reader : readers)
            reader.second->Stop();
        KylSimSetSpeedUp(1.0);
    }

    // A data callback that comes before the reader is in the map is ignored by OnData. If a handle
    // value comes back after a reopen, the assignment destroys the old reader, which joins its
    // thread.
    std::int32_t Open(const std::string& serial)
    {
        std::int32_t handle = 0;
        EXPECT_EQ(KylOpenSensor(("HVKYL::KYL-18P::" + serial).c_str(), &handle), KYL_SUCCESS);
        std::lock_guard<std::mutex> lock(readersMutex);
        readers[handle] = std::make_unique<CReader>(handle);
        return handle;
    }

    // The reference stays valid while other sensors are opened, since the map owns each reader
    // through a pointer. An unknown handle makes at() throw.
    CReader& ReaderOf(std::int32_t handle)
    {
        std::lock_guard<std::mutex> lock(readersMutex);
        return *readers.at(handle);
    }

    void SendAll(std::int32_t handle, const std::vector<std::string>& commands)
    {
        for (const auto& command : commands)
        {
            // Counted before sending, because the acceptance may arrive before the wait begins.
            // With 3 acceptances so far, the wait ends at the fourth. This holds only while no
            // other thread sends to the same handle.
            const std::size_t before = recorder.Count(KylTest::EventKind::Accepted, handle);
            ASSERT_EQ(KylSendCommand(handle, command.c_str(), 0), KYL_SUCCESS);
            ASSERT_TRUE(recorder.WaitForCount(KylTest::EventKind::Accepted, before + 1, handle)) << command;
        }
    }

    // Runs on the thread the library calls from, so it only posts and leaves the reading to the
    // reader. Holding readersMutex keeps Open from replacing the reader meanwhile.
    static void OnData(std::int32_t handle, std::int32_t, void* context)
    {
        auto* self = static_cast<KylMeasurementTest*>(context);
        std::lock_guard<std::mutex> lock(self->readersMutex);
        const auto found = self->readers.find(handle);
        if (found != self->readers.end())
            found->second->Post();
    }

    static std::size_t CountOf(const std::vector<Result>& results, std::int32_t type)
    {
        return static_cast<std::size_t>(
            std::count_if(results.begin(), results.end(), [&](const Result& r) { return r.type == type; }));
    }

    KylTest::CRecorder recorder;
    std::mutex readersMutex;
    std::map<std::int32_t, std::unique_ptr<CReader>> readers;
};
} // namespace

TEST_F(KylMeasurementTest, ContinuousAverageTraceAndStatisticsReachTheReader)
{
    const std::int32_t handle = Open("100001");
    SendAll(handle, {"*RST", "SENS:FUNC \"POW:AVG\"", "SENS:POW:AVG:APER 0.002", "SENS:AUX RNDMAX", "INIT:CONT ON"});
    CReader& reader = ReaderOf(handle);
    ASSERT_TRUE(reader.WaitFor([](const auto& r) { return CountOf(r, KYL_RESULT_FLOAT_TRIPLE) >= 5; }));
    for (const Result& result : reader.Results())
    {
        if (result.type != KYL_RESULT_FLOAT_TRIPLE)
            continue;
        EXPECT_NEAR(result.triple[0], 0.25e-3, 0.01e-3); // a quarter of the 1 mW pulse
        EXPECT_GE(result.triple[2], result.triple[0]);
    }

    // A trace start: the new trace length comes with the ranges it allows, then traces.
    SendAll(handle, {"INIT:CONT OFF", "ABOR", "SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:POIN 2000", "SENS:TRAC:TIME 0.004",
                     "TRIG:SOUR INT", "TRIG:LEV 1e-4", "INIT:CONT ON"});
    ASSERT_TRUE(reader.WaitFor([](const auto& r) { return CountOf(r, KYL_RESULT_AUX_FLOAT_ARRAYS) >= 3; }));
    // The results are not cleared between the phases, so ranges that arrived while the commands
    // were still being sent are found too.
    bool offsetRange = false;
    bool delayRange = false;
    for (const Result& result : reader.Results())
    {
        offsetRange = offsetRange || (result.type == KYL_RESULT_REAL_RANGE && result.group == 7 && result.param == 2);
        delayRange = delayRange || (result.type == KYL_RESULT_REAL_RANGE && result.group == 9 && result.param == 8);
        if (result.type == KYL_RESULT_AUX_FLOAT_ARRAYS)
        {
            ASSERT_EQ(result.first.size(), 2000u);
            // 2000 points over 4 ms are 2 µs each, so index 100 lies at 0.2 ms, within the 0.25 ms
            // that a duty of 0.25 gives in a 1 ms period.
            EXPECT_GT(result.first[100], 0.5e-3f); // the trace starts on the pulse
            EXPECT_LT(result.first[700], 0.5e-6f); // and the gap after it (1.4 ms: off)
        }
    }
    EXPECT_TRUE(offsetRange);
    EXPECT_TRUE(delayRange);

    SendAll(handle, {"INIT:CONT OFF", "ABOR", "SENS:FUNC \"XPOW:CCDF\"", "SENS:STAT:SCAL:X:RLEV -40",
                     "SENS:STAT:SCAL:X:RANG 50", "SENS:STAT:SCAL:X:POIN 300", "INIT:CONT ON"});
    reader.Clear();
    ASSERT_TRUE(reader.WaitFor([](const auto& r) { return CountOf(r, KYL_RESULT_FLOAT_ARRAY) >= 2; }));
    const auto results = reader.Results();
    for (std::size_t i = 0; i < results.size(); ++i)
    {
        if (results[i].type != KYL_RESULT_FLOAT_ARRAY)
            continue;
        EXPECT_EQ(results[i].first.size(), 300u);
        // Each distribution follows its average power.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(results[i - 1].type, KYL_RESULT_FLOAT_TRIPLE);
        EXPECT_NEAR(results[i - 1].triple[0], 0.25e-3, 0.02e-3);
    }
}

TEST_F(KylMeasurementTest, SameSeedGivesTheSameResultsThroughTheDriver)
{
    auto firstTraces = [this]
    {
        const std::int32_t handle = Open("100002");
        SendAll(handle, {"*RST", "SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:POIN 256", "SENS:TRAC:TIME 0.0005",
                         "TRIG:SOUR INT", "TRIG:LEV 1e-5", "SENS:AUX RNDMAX"});
        CReader& reader = ReaderOf(handle);
        // Drops what the settings produced, so that the traces collected start with INIT:CONT ON.
        reader.Clear();
        SendAll(handle, {"INIT:CONT ON"});
        EXPECT_TRUE(reader.WaitFor([](const auto& r) { return CountOf(r, KYL_RESULT_AUX_FLOAT_ARRAYS) >= 4; }));
        std::vector<std::vector<float>> traces;
        // More than four traces may have arrived, depending on timing; cutting at four makes the
        // two runs comparable.
        for (const Result& result : reader.Results())
            if (result.type == KYL_RESULT_AUX_FLOAT_ARRAYS && traces.size() < 4)
                traces.push_back(result.second); // the random samples vary most
        SendAll(handle, {"INIT:CONT OFF", "ABOR"});
        KylCloseSensor(handle);
        return traces;
    };
    const auto first = firstTraces();
    // Resetting with the same seed restarts the simulation, after which the driver is opened and
    // the callbacks are registered again, as in SetUp.
    ASSERT_EQ(KylSimReset("seed=3\nKYL-18P:100001\nKYL-18P:100002 pulse=-10 duty=0.5 period=2e-4 noise=-60\n"),
              KYL_SUCCESS);
    ASSERT_EQ(KylOpenDriver(), KYL_SUCCESS);
    recorder.Install();
    KylSetNotifyCallbackDataAvailable(&KylMeasurementTest::OnData, this);
    const auto second = firstTraces();
    // Without this check two runs that both delivered nothing would compare as equal.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first, second);
}

TEST_F(KylMeasurementTest, CommandsAndClosesWhileResultsStreamOnTwoSensors)
{
    const std::int32_t first = Open("100001");
    const std::int32_t second = Open("100002");
    for (std::int32_t handle : {first, second})
        SendAll(handle, {"SENS:FUNC \"POW:AVG\"", "SENS:POW:AVG:APER 0.0001", "SENS:AUX RNDMAX", "INIT:CONT ON"});

    // A second thread sends commands without waiting while results stream.
    std::atomic<bool> stop{false};
    std::thread sender(
        [&]
        {
            for (int i = 0; !stop && i < 200; ++i)
            {
                // The statuses are ignored on purpose: the first sensor may be closed while this
                // loop is still sending to it.
                KylSendCommand(second, i % 2 ? "SENS:AVER:COUN 2" : "SENS:AVER:COUN?", 0);
                KylSendCommand(first, "TRIG:LEV?", 0);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    ASSERT_TRUE(ReaderOf(first).WaitFor([](const auto& r) { return r.size() >= 200; }));
    ASSERT_TRUE(ReaderOf(second).WaitFor([](const auto& r) { return r.size() >= 200; }));
    // Closes one sensor while the other keeps streaming and the sender may still be using both
    // handles.
    EXPECT_EQ(KylCloseSensor(first), KYL_SUCCESS);
    stop = true;
    // Joined before the second close and before the log is read, so that no further command can
    // change either count.
    sender.join();
    EXPECT_EQ(KylCloseSensor(second), KYL_SUCCESS);
    // Every command the second sensor took was accepted once.
    char log[1 << 16];
    const std::int32_t length = KylSimGetCommandLog("100002", log, sizeof log);
    // Keeps the count below within the buffer.
    ASSERT_LT(length, static_cast<std::int32_t>(sizeof log));
    const std::size_t sent = static_cast<std::size_t>(std::count(log, log + length, '\n'));
    EXPECT_EQ(recorder.Count(KylTest::EventKind::Accepted, second), sent);
}

TEST_F(KylMeasurementTest, EndlessErrorQueueAnswersWithErrorsForever)
{
    const std::int32_t handle = Open("100001");
    ASSERT_EQ(KylSimSetEndlessErrors("100001", 1), KYL_SUCCESS);
    CReader& reader = ReaderOf(handle);
    // SendAll waits for each acceptance, so the queries go out one at a time, and the 20 of them
    // must bring at least 20 results of whatever type.
    for (int i = 0; i < 20; ++i)
        SendAll(handle, {"SYST:ERR?"});
    ASSERT_TRUE(reader.WaitFor([](const auto& r) { return r.size() >= 20; }));
    ASSERT_EQ(KylSimSetEndlessErrors("100001", 0), KYL_SUCCESS);
}
