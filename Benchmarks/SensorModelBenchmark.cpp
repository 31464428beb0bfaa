// What a polled sensor (the LAN sensor) spends per query: bringing the
// measurement up to date after a pause, making the values of its newest
// result (8192-point traces with peaks, statistics over 8192 points), and
// the crossing odds its level trigger computes when a setting changes.
// The LAN sensor must answer well within 0.5 s; these are the parts of it.
#include "SensorModel/LevelTrigger.h"
#include "SensorModel/SensorModel.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
HvSim::CSensorModel MakeSensor(const std::vector<std::string>& commands)
{
    HvSim::SensorIdentity identity;
    identity.type = "KYL-18P";
    identity.serial = "100001";
    HvSim::CSensorModel model(identity, HvSim::SignalSettings(), 1);
    for (const std::string& command : commands)
        model.Execute(command, 0.0);
    model.Execute("INIT:CONT ON", 0.0);
    return model;
}

// One poll after a pause of the given length: catch up, then make the values.
void Poll(benchmark::State& state, const std::vector<std::string>& commands, double pause)
{
    HvSim::CSensorModel model = MakeSensor(commands);
    double now = 0.0;
    std::vector<HvSim::SensorAnswer> values;
    for (auto _ : state)
    {
        now += pause;
        model.AdvanceToNewest(now);
        values.clear();
        model.ProduceNewest(values);
        benchmark::DoNotOptimize(values.data());
    }
}

void BM_PollTrace8192WithPeaks(benchmark::State& state)
{
    Poll(state, {"SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:POIN 8192", "SENS:TRAC:TIME 0.0001", "SENS:AUX RNDMAX"},
         0.05);
}
BENCHMARK(BM_PollTrace8192WithPeaks)->Unit(benchmark::kMillisecond);

void BM_PollStatistics8192Points(benchmark::State& state)
{
    Poll(state, {"SENS:FUNC \"XPOW:CCDF\"", "SENS:STAT:TIME 0.001", "SENS:STAT:SCAL:X:POIN 8192"}, 0.05);
}
BENCHMARK(BM_PollStatistics8192Points)->Unit(benchmark::kMillisecond);

// Ten seconds without a query at a million captures a second.
void BM_CatchUpAfterTenSeconds(benchmark::State& state)
{
    HvSim::CSensorModel model = MakeSensor({"SENS:FUNC \"XPOW:CCDF\"", "SENS:STAT:TIME 1e-6"});
    double now = 0.0;
    for (auto _ : state)
    {
        now += 10.0;
        benchmark::DoNotOptimize(model.AdvanceToNewest(now));
    }
}
BENCHMARK(BM_CatchUpAfterTenSeconds)->Unit(benchmark::kMillisecond);

void BM_TriggerOddsOfACarrierInNoise(benchmark::State& state)
{
    HvSim::SignalSettings signal;
    signal.pulsePowerW = 1e-3;
    signal.noisePowerW = 1e-7;
    HvSim::TriggerSettings trigger;
    trigger.levelW = 0.99e-3;
    trigger.hysteresisDb = 0.5;
    for (auto _ : state)
        benchmark::DoNotOptimize(HvSim::CLevelTrigger(signal, trigger));
}
BENCHMARK(BM_TriggerOddsOfACarrierInNoise)->Unit(benchmark::kMillisecond);
} // namespace
