// Measures the share of the machine's processor time that this process uses,
// averaged over the last five measurements. The channel manager asks it
// periodically and adapts its work to the load. GUI thread only.
#pragma once

#include <cstdint>

// Where the meter reads its times; all times in units of 100 ns.
class ICpuTimeSource
{
public:
    virtual ~ICpuTimeSource() = default;
    // Times of all processors since the system started; kernel includes idle.
    // False when they cannot be read.
    virtual bool ReadSystemTimes(uint64_t& kernel, uint64_t& user) = 0;
    // Times of this process since it started. False when they cannot be read.
    virtual bool ReadProcessTimes(uint64_t& kernel, uint64_t& user) = 0;
};

// The machine's times from /proc/stat, the process's from getrusage.
class CSystemCpuTimeSource : public ICpuTimeSource
{
public:
    bool ReadSystemTimes(uint64_t& kernel, uint64_t& user) override;
    bool ReadProcessTimes(uint64_t& kernel, uint64_t& user) override;
};

class CCpuLoadMeter
{
public:
    static constexpr int SAMPLE_COUNT = 5;

    // Reads the machine's and the process's real times.
    CCpuLoadMeter();
    // Reads the given source, which must outlive the meter (tests).
    explicit CCpuLoadMeter(ICpuTimeSource& source);

    // The process's load in percent of the whole machine (all processors),
    // averaged over the last five samples; samples not yet taken count as 0.
    // A call within the same system-time tick adds no sample.
    int GetLoad();

private:
    CSystemCpuTimeSource m_systemSource;
    ICpuTimeSource& m_source;

    uint64_t m_prevSystemKernel = 0;
    uint64_t m_prevSystemUser = 0;
    uint64_t m_prevProcessKernel = 0;
    uint64_t m_prevProcessUser = 0;
    int32_t m_samples[SAMPLE_COUNT] = {};
    int m_nextSample = 0;
};
