// The processor time the simulated sensors take while they measure, as the
// program runs them: four sensors in a gated (one time slot), statistics
// (a result of every capture, and of 2,048 as the program's window has
// them), burst average or continuous window, each capture 1 ms apart,
// results at the program's shortest result update time, every result read
// on its data-available callback. Prints the process's CPU time per sensor
// and for all four in per cent of one core, the wake-ups per sensor, the
// results each sensor delivered per second and the longest gap between two
// of them; the last line gives the worst figures.
// Usage: bench_simulated_sensors [seconds]
#include "KylSimControl.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int kSensors = 4;
constexpr double kResultUpdateTime = 0.1; // s, the shortest the program sets

struct Usage
{
    double cpuSeconds = 0.0;
    long sleeps = 0; // voluntary context switches: each wake-up of a sleeping thread
};

Usage ProcessUsage()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return Usage{seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw};
}

struct SensorRecord
{
    std::int32_t handle = 0;
    long results = 0;
    Clock::time_point last;
    double longestGap = 0.0;
};

struct Bench
{
    std::mutex mutex;
    std::vector<SensorRecord> sensors;
    std::atomic<long> accepted{0};
    bool counting = false;
};
Bench g_bench;

// Reads every result on its callback, as the acquisition thread does, and
// notes when the measurement results came.
void OnData(std::int32_t handle, std::int32_t, void*)
{
    std::int32_t type = 0, group = 0, param = 0;
    if (KylGetData(handle, &type, &group, &param) != KYL_SUCCESS)
        return;
    std::int32_t length = 0;
    if (type == KYL_RESULT_FLOAT_ARRAY || type == KYL_RESULT_AUX_FLOAT_ARRAYS)
    {
        KylGetFloatArrayLength(handle, &length);
        std::vector<float> values(static_cast<std::size_t>(std::max(length, 0)));
        KylGetFloatArray(handle, values.data(), length, &length);
    }
    else
    {
        float a = 0, b = 0, c = 0;
        KylGetFloatResult(handle, &a, &b, &c);
    }
    // Each result of every window brings one triple (a distribution comes
    // after its average power).
    if (type != KYL_RESULT_FLOAT_TRIPLE)
        return;
    std::lock_guard<std::mutex> lock(g_bench.mutex);
    for (SensorRecord& sensor : g_bench.sensors)
    {
        if (sensor.handle != handle)
            continue;
        const Clock::time_point now = Clock::now();
        if (g_bench.counting)
        {
            if (sensor.results > 0)
                sensor.longestGap =
                    std::max(sensor.longestGap, std::chrono::duration<double>(now - sensor.last).count());
            ++sensor.results;
        }
        sensor.last = now;
    }
}

void OnAccepted(std::int32_t, KylStatus, void*)
{
    ++g_bench.accepted;
}

struct Scenario
{
    const char* name;
    std::vector<std::string> commands;
    // Its results come at the pace of their averaging, not of the update
    // time: its rate and gaps stay out of the worst figures.
    bool pacedByAveraging = false;
};

struct Figures
{
    double cpuPerSensor = 0.0;   // % of one core
    double wakesPerSecond = 0.0; // per sensor, the reader's included
    double resultsPerSecond = 0.0;
    double longestGap = 0.0; // s
};

Figures Run(const Scenario& scenario, double seconds)
{
    std::string configuration;
    for (int i = 0; i < kSensors; ++i)
        configuration +=
            "KYL-18P:10000" + std::to_string(i + 1) + " pulse=0 off=-60 noise=-70 period=1e-3 duty=0.1\n";
    KylSimReset(configuration.c_str());
    KylOpenDriver();
    KylSetNotifyCallbackDataAvailable(&OnData, nullptr);
    KylSetNotifyCallbackCommandAccepted(&OnAccepted, nullptr);
    g_bench.sensors.assign(kSensors, SensorRecord());
    g_bench.accepted = 0;
    long sent = 0;
    for (int i = 0; i < kSensors; ++i)
    {
        const std::string name = "HVKYL::KYL-18P::10000" + std::to_string(i + 1);
        std::int32_t handle = 0;
        KylOpenSensor(name.c_str(), &handle);
        {
            std::lock_guard<std::mutex> lock(g_bench.mutex);
            g_bench.sensors[i].handle = handle;
        }
        for (const std::string& command : scenario.commands)
        {
            KylSendCommand(handle, command.c_str(), 0);
            ++sent;
        }
    }
    while (g_bench.accepted < sent)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Settle, then count.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    {
        std::lock_guard<std::mutex> lock(g_bench.mutex);
        g_bench.counting = true;
    }
    const Usage before = ProcessUsage();
    const Clock::time_point wallBefore = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const Usage after = ProcessUsage();
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    Figures figures;
    {
        std::lock_guard<std::mutex> lock(g_bench.mutex);
        g_bench.counting = false;
        long fewest = -1;
        for (const SensorRecord& sensor : g_bench.sensors)
        {
            fewest = fewest < 0 ? sensor.results : std::min(fewest, sensor.results);
            figures.longestGap = std::max(figures.longestGap, sensor.longestGap);
        }
        figures.resultsPerSecond = static_cast<double>(fewest) / wall;
    }
    KylCloseDriver();
    figures.cpuPerSensor = 100.0 * (after.cpuSeconds - before.cpuSeconds) / wall / kSensors;
    figures.wakesPerSecond = static_cast<double>(after.sleeps - before.sleeps) / wall / kSensors;
    return figures;
}
} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 5.0;
    const std::string rut = "SYST:RUT " + std::to_string(kResultUpdateTime);
    const Scenario scenarios[] = {
        {"gated",
         {"*RST", "SENS:FUNC \"POW:TSL:AVG\"", "SYST:SUT 0.3", rut, "TRIG:SOUR INT", "TRIG:SLOP POS",
          "TRIG:LEV 0.0001", "TRIG:HOLD 1e-06", "SENS:POW:TSL:AVG:COUN 1", "SENS:POW:TSL:AVG:WIDT 1e-05",
          "SENS:AUX RNDMAX", "SENS:AVER:STAT ON", "SENS:AVER:COUN 4", "SENS:AVER:TCON MOV", "INIT:CONT ON"}},
        {"statistics",
         {"*RST", "SENS:FUNC \"XPOW:CCDF\"", "SYST:SUT 0.3", rut, "SENS:STAT:TIME 0.001",
          "SENS:STAT:OFFS:TIME 0", "SENS:TRAC:AVER:STAT ON", "SENS:TRAC:AVER:TCON MOV",
          "SENS:TRAC:AVER:COUN 1", "TRIG:SOUR IMM", "SENS:STAT:SCAL:X:RLEV -20", "SENS:STAT:SCAL:X:RANG 40",
          "SENS:STAT:SCAL:X:POIN 1000", "INIT:CONT ON"}},
        // As the program's statistics window measures: each result averaged
        // over 2,048 captures.
        {"stat. 2048",
         {"*RST", "SENS:FUNC \"XPOW:CCDF\"", "SYST:SUT 0.3", rut, "SENS:STAT:TIME 0.001",
          "SENS:STAT:OFFS:TIME 0", "SENS:TRAC:AVER:STAT ON", "SENS:TRAC:AVER:TCON MOV",
          "SENS:TRAC:AVER:COUN 2048", "TRIG:SOUR IMM", "SENS:STAT:SCAL:X:RLEV -25",
          "SENS:STAT:SCAL:X:RANG 50", "SENS:STAT:SCAL:X:POIN 200", "INIT:CONT ON"},
         true},
        {"burst",
         {"*RST", "SENS:FUNC \"POW:BURS:AVG\"", "SYST:SUT 0.3", rut, "TRIG:SOUR INT", "TRIG:SLOP POS",
          "TRIG:LEV 0.0001", "SENS:AUX RNDMAX", "SENS:AVER:STAT ON", "SENS:AVER:COUN 4", "SENS:AVER:TCON MOV",
          "INIT:CONT ON"}},
        {"continuous",
         {"*RST", "SENS:FUNC \"POW:AVG\"", "SYST:SUT 0.3", rut, "SENS:POW:AVG:APER 0.001", "TRIG:SOUR IMM",
          "SENS:AUX RNDMAX", "SENS:AVER:STAT ON", "SENS:AVER:COUN 4", "SENS:AVER:TCON MOV", "INIT:CONT ON"}},
    };
    std::printf("%-12s %14s %12s %14s %12s %16s\n", "window", "CPU/sensor %", "CPU all %", "wakes/sensor/s",
                "results/s", "longest gap ms");
    Figures worst;
    for (const Scenario& scenario : scenarios)
    {
        const Figures f = Run(scenario, seconds);
        std::printf("%-12s %14.2f %12.2f %14.1f %12.2f %16.1f\n", scenario.name, f.cpuPerSensor,
                    kSensors * f.cpuPerSensor, f.wakesPerSecond, f.resultsPerSecond, 1e3 * f.longestGap);
        worst.cpuPerSensor = std::max(worst.cpuPerSensor, f.cpuPerSensor);
        worst.wakesPerSecond = std::max(worst.wakesPerSecond, f.wakesPerSecond);
        if (scenario.pacedByAveraging)
            continue;
        worst.resultsPerSecond = worst.resultsPerSecond > 0.0
                                     ? std::min(worst.resultsPerSecond, f.resultsPerSecond)
                                     : f.resultsPerSecond;
        worst.longestGap = std::max(worst.longestGap, f.longestGap);
    }
    std::printf("%-12s %14.2f %12.2f %14.1f %12.2f %16.1f\n", "worst", worst.cpuPerSensor,
                kSensors * worst.cpuPerSensor, worst.wakesPerSecond, worst.resultsPerSecond,
                1e3 * worst.longestGap);
    return 0;
}
