#include "SensorModel/PowerHistogram.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace HvSim
{
namespace
{
double DbmToWatt(double dbm)
{
    return std::pow(10.0, (dbm - 30.0) / 10.0);
}

// The bits a key drops of a power: as many as keep a key narrower than the
// gap between neighbouring thresholds, whose powers differ by ratio, so that
// it spans at most one of them, and the table holds a few keys per cell.
unsigned KeyShift(double ratio)
{
    // A key spans 2^(shift - 52) of its binary order of magnitude: at most
    // that share of its value.
    const double bits = std::floor(std::log2(ratio - 1.0));
    return static_cast<unsigned>(std::clamp(52.0 + bits, 0.0, 52.0));
}
} // namespace

void CPowerHistogram::SetScale(double referenceDbm, double stepDb, int points)
{
    points = std::max(points, 1);
    if (!m_thresholds.empty() && referenceDbm == m_referenceDbm && stepDb == m_stepDb && points == m_points)
        return;
    m_referenceDbm = referenceDbm;
    m_stepDb = stepDb;
    m_points = points;

    const std::size_t count = 2 * static_cast<std::size_t>(points) + 1;
    m_thresholds.resize(count);
    for (std::size_t j = 0; j < count; ++j)
        m_thresholds[j] = DbmToWatt(referenceDbm + (static_cast<double>(j) - 1.0) * 0.5 * stepDb);
    // Thresholds too close to tell apart in watts keep their order.
    for (std::size_t j = 1; j < count; ++j)
        m_thresholds[j] = std::max(m_thresholds[j], m_thresholds[j - 1]);

    m_keyShift = KeyShift(DbmToWatt(0.5 * stepDb) / DbmToWatt(0.0));
    m_firstKey = KeyOf(m_thresholds.front());
    const std::uint64_t lastKey = KeyOf(m_thresholds.back());
    m_cellAtKey.resize(static_cast<std::size_t>(lastKey - m_firstKey + 1));
    std::size_t cell = 0;
    for (std::uint64_t key = m_firstKey; key <= lastKey; ++key)
    {
        // The lowest power with this key.
        const std::uint64_t bits = key << m_keyShift;
        double lowest = 0.0;
        std::memcpy(&lowest, &bits, sizeof lowest);
        while (cell < count && m_thresholds[cell] <= lowest)
            ++cell;
        m_cellAtKey[static_cast<std::size_t>(key - m_firstKey)] = static_cast<std::uint32_t>(cell);
    }
    m_counts.assign(count + 1, 0);
    m_above.assign(static_cast<std::size_t>(points), 0);
    Clear();
}

void CPowerHistogram::Clear()
{
    std::fill(m_counts.begin(), m_counts.end(), 0);
    std::fill(m_above.begin(), m_above.end(), 0);
}

void CPowerHistogram::Finish()
{
    // Point j lies at threshold 2j + 1: above it are the cells from 2j + 2.
    std::size_t above = 0;
    std::size_t cell = m_counts.size();
    for (int j = m_points - 1; j >= 0; --j)
    {
        const std::size_t first = 2 * static_cast<std::size_t>(j) + 2;
        while (cell > first)
            above += m_counts[--cell];
        m_above[static_cast<std::size_t>(j)] = above;
    }
}
} // namespace HvSim
