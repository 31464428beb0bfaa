/*
 * Maps the steady wall clock to sensor time along a straight line, sensor = m_sensorBase + (wall -
 * m_wallBase) * m_speedUp; Now reads the line, WallAt inverts it, and m_mutex keeps its three
 * values consistent.
 */
#include "SimClock.h"

#include <cmath>

namespace KylSim
{
CSimClock& CSimClock::Instance()
{
    static CSimClock clock;
    return clock;
}

CSimClock::CSimClock() : m_wallBase(std::chrono::steady_clock::now()) {}

double CSimClock::NowLocked(WallTime wall) const
{
    return m_sensorBase + std::chrono::duration<double>(wall - m_wallBase).count() * m_speedUp;
}

double CSimClock::Now()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return NowLocked(std::chrono::steady_clock::now());
}

CSimClock::WallTime CSimClock::WallAt(double sensorTime)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const double seconds = (sensorTime - m_sensorBase) / m_speedUp;
    // An infinite result, or one over an hour past the base, becomes one hour from now.
    if (!std::isfinite(seconds) || seconds > 3600.0)
        return m_wallBase + std::chrono::hours(1) + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::steady_clock::now() - m_wallBase);
    return m_wallBase +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

void CSimClock::SetSpeedUp(double factor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const WallTime wall = std::chrono::steady_clock::now();
    // Moves the base to this moment under the old factor, before the new one is set, so that
    // sensor time does not jump.
    m_sensorBase = NowLocked(wall);
    m_wallBase = wall;
    m_speedUp = factor;
}

double CSimClock::SpeedUp()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_speedUp;
}
} // namespace KylSim
