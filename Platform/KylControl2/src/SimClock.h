// The bench's clock: sensor time in seconds, running speed-up times faster
// than the wall clock. All simulated sensors share it.
#pragma once

#include <chrono>
#include <mutex>

namespace KylSim
{
class CSimClock
{
public:
    using WallTime = std::chrono::steady_clock::time_point;

    static CSimClock& Instance();

    double Now();
    // Wall time at which the sensor time reaches the given value.
    WallTime WallAt(double sensorTime);
    void SetSpeedUp(double factor);
    double SpeedUp();

private:
    CSimClock();
    double NowLocked(WallTime wall) const;

    std::mutex m_mutex;
    WallTime m_wallBase;
    double m_sensorBase = 0.0;
    double m_speedUp = 1.0;
};
} // namespace KylSim
