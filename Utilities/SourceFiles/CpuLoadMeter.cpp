#include "CpuLoadMeter.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace
{
constexpr uint64_t kUnitsPerSecond = 10000000; // 100 ns units

uint64_t TimevalToUnits(const timeval& time)
{
    return static_cast<uint64_t>(time.tv_sec) * kUnitsPerSecond + static_cast<uint64_t>(time.tv_usec) * 10;
}
} // namespace

bool CSystemCpuTimeSource::ReadSystemTimes(uint64_t& kernel, uint64_t& user)
{
    FILE* stat = std::fopen("/proc/stat", "r");
    if (!stat)
        return false;
    // First line: "cpu" and the ticks of all processors in user, nice,
    // system, idle, iowait, irq, softirq and steal time.
    unsigned long long ticks[8] = {};
    const int read = std::fscanf(stat, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &ticks[0], &ticks[1],
                                 &ticks[2], &ticks[3], &ticks[4], &ticks[5], &ticks[6], &ticks[7]);
    std::fclose(stat);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (read < 4 || ticksPerSecond <= 0)
        return false;

    const uint64_t userTicks = ticks[0] + ticks[1];
    // As on the system this meter was made for, kernel time includes idle time.
    const uint64_t kernelTicks = ticks[2] + ticks[3] + ticks[4] + ticks[5] + ticks[6] + ticks[7];
    const uint64_t unitsPerTick = kUnitsPerSecond / static_cast<uint64_t>(ticksPerSecond);
    kernel = kernelTicks * unitsPerTick;
    user = userTicks * unitsPerTick;
    return true;
}

bool CSystemCpuTimeSource::ReadProcessTimes(uint64_t& kernel, uint64_t& user)
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return false;
    kernel = TimevalToUnits(usage.ru_stime);
    user = TimevalToUnits(usage.ru_utime);
    return true;
}

CCpuLoadMeter::CCpuLoadMeter() : m_source(m_systemSource)
{
}

CCpuLoadMeter::CCpuLoadMeter(ICpuTimeSource& source) : m_source(source)
{
}

int CCpuLoadMeter::GetLoad()
{
    uint64_t systemKernel = 0, systemUser = 0, processKernel = 0, processUser = 0;
    if (m_source.ReadSystemTimes(systemKernel, systemUser) &&
        m_source.ReadProcessTimes(processKernel, processUser))
    {
        const int64_t systemDelta = static_cast<int64_t>(systemKernel - m_prevSystemKernel) +
                                    static_cast<int64_t>(systemUser - m_prevSystemUser);
        if (systemDelta > 0)
        {
            const int64_t processDelta = static_cast<int64_t>(processKernel - m_prevProcessKernel) +
                                         static_cast<int64_t>(processUser - m_prevProcessUser);
            m_samples[m_nextSample] = static_cast<int32_t>(processDelta * 100 / systemDelta);
            m_nextSample = (m_nextSample + 1) % SAMPLE_COUNT;
        }
        m_prevSystemKernel = systemKernel;
        m_prevSystemUser = systemUser;
        m_prevProcessKernel = processKernel;
        m_prevProcessUser = processUser;
    }

    int64_t sum = 0;
    for (int32_t sample : m_samples)
        sum += sample;
    return static_cast<int>(static_cast<double>(sum) / 5.0);
}
