// Result throughput of one simulated sensor with its pace raised: scalar
// averages and 8192-point traces, read the way the program's acquisition
// thread reads them (one wake-up per data-available callback).
#include "KylSimControl.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// Turns the driver's callbacks into counts that the benchmark thread can wait on. Both counts
// share one mutex and one condition variable; notify_one is enough because only the benchmark's
// thread waits, for one count at a time. The object is the callbacks' context, so it must outlive
// the open driver.
class CWakeCounter
{
public:
    static void OnData(std::int32_t, std::int32_t, void* context)
    {
        auto* self = static_cast<CWakeCounter*>(context);
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            // A count, not a flag: callbacks that arrive while the reader is busy are each kept as
            // a wake-up.
            ++self->m_pending;
        }
        self->m_wake.notify_one();
    }
    static void OnAccepted(std::int32_t, KylStatus, void* context)
    {
        auto* self = static_cast<CWakeCounter*>(context);
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            // Acceptances are counted whatever their status.
            ++self->m_accepted;
        }
        self->m_wake.notify_one();
    }
    void WaitForData()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_pending > 0; });
        // Each return uses up one callback, unlike WaitForAcceptances, whose count only grows.
        --m_pending;
    }
    void WaitForAcceptances(long count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [&] { return m_accepted >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    long m_pending = 0;
    long m_accepted = 0;
};

// Returns once every command has been answered. The callbacks are registered before the first
// command is sent, so no acceptance is missed; with the seven commands of ScalarResults it waits
// for a count of 7.
std::int32_t StartSensor(CWakeCounter& counter, const std::vector<std::string>& commands)
{
    KylSimReset("KYL-18P:100001 pulse=0 duty=0.25 period=1e-4 noise=-50");
    // A trace of 0.001 s of sensor time nominally takes 0.1 µs at this factor, so the pace should
    // not be what limits throughput.
    KylSimSetSpeedUp(1e4);
    KylOpenDriver();
    KylSetNotifyCallbackDataAvailable(&CWakeCounter::OnData, &counter);
    KylSetNotifyCallbackCommandAccepted(&CWakeCounter::OnAccepted, &counter);
    std::int32_t handle = 0;
    KylOpenSensor("HVKYL::KYL-18P::100001", &handle);
    for (const auto& command : commands)
        KylSendCommand(handle, command.c_str(), 0);
    counter.WaitForAcceptances(static_cast<long>(commands.size()));
    return handle;
}

void ScalarResults(benchmark::State& state)
{
    CWakeCounter counter;
    // INIT:CONT ON comes last, so measuring starts with the other settings in force.
    const std::int32_t handle =
        StartSensor(counter, {"*RST", "SENS:FUNC \"POW:AVG\"", "SENS:POW:AVG:APER 1e-5",
                              "SENS:POW:AVG:CHOP:STAT OFF", "SENS:AUX RNDMAX", "SYST:RUT 0", "INIT:CONT ON"});
    // Results gathered during set-up are dropped before timing starts. Their wake-ups stay
    // counted, so the loop below must cope with a wake-up that finds no result.
    KylEmptyAllBuffers(handle);
    std::int64_t results = 0;
    for (auto _ : state)
    {
        std::int32_t type = 0, group = 0, param = 0;
        // A wake-up without a result, or with one of another type, is passed over and the next
        // awaited; only a triple ends the wait.
        do
            counter.WaitForData();
        while (KylGetData(handle, &type, &group, &param) != KYL_SUCCESS || type != KYL_RESULT_FLOAT_TRIPLE);
        float a = 0, b = 0, c = 0;
        KylGetFloatResult(handle, &a, &b, &c);
        benchmark::DoNotOptimize(a);
        ++results;
    }
    state.SetItemsProcessed(results);
    KylCloseDriver();
}
// The reader spends time asleep waiting for callbacks, so the rate is taken over wall time, not
// CPU time.
BENCHMARK(ScalarResults)->UseRealTime()->MinTime(1.0);

void Traces8192(benchmark::State& state)
{
    CWakeCounter counter;
    const std::int32_t handle =
        StartSensor(counter, {"*RST", "SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:POIN 8192", "SENS:TRAC:TIME 0.001",
                              "SENS:AUX RNDMAX", "TRIG:SOUR IMM", "SYST:RUT 0", "INIT:CONT ON"});
    KylEmptyAllBuffers(handle);
    // Allocated once outside the loop, so the timing covers the reading alone.
    std::vector<float> average(8192), random(8192), peak(8192);
    std::int64_t traces = 0;
    for (auto _ : state)
    {
        std::int32_t type = 0, group = 0, param = 0;
        do
            counter.WaitForData();
        // The type is checked before the arrays are fetched, as in ScalarResults.
        while (KylGetData(handle, &type, &group, &param) != KYL_SUCCESS ||
               type != KYL_RESULT_AUX_FLOAT_ARRAYS);
        std::int32_t read = 0;
        KylGetAuxFloatArray(handle, average.data(), random.data(), peak.data(), 8192, &read);
        benchmark::DoNotOptimize(read);
        ++traces;
    }
    // An item is a whole trace, not a point: 100 items stand for up to 819,200 points in each
    // array.
    state.SetItemsProcessed(traces);
    KylCloseDriver();
}
BENCHMARK(Traces8192)->UseRealTime()->MinTime(1.0);
} // namespace
