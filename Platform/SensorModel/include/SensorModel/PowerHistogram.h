// The power samples of one statistics result, counted by level. The x axis
// of a distribution has points at the reference level plus whole steps; a
// sample counts for the CCDF at every point below it and for the PDF at the
// point nearest to it. Both follow from one count per cell between the
// thresholds at every half step, from half a step below the first point to
// half a step below the last: the CCDF sums the cells above a point, the
// PDF the two cells around it.
//
// The thresholds are powers in watts, so a sample is placed by comparisons
// instead of a logarithm: the bits of the sample (exponent and leading
// mantissa bits, which rise with the value) index a table of the cell
// their lowest value falls in, and at most a few thresholds decide the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace HvSim
{
class CPowerHistogram
{
public:
    // Points at referenceDbm + i * stepDb for i < points. The tables are
    // built again only when the scale changes.
    void SetScale(double referenceDbm, double stepDb, int points);
    // Forgets the samples counted so far.
    void Clear();

    void Count(double power) { ++m_counts[CellOf(power)]; }

    // Samples above point j (above the level of the point, to be exact).
    std::size_t Above(int point) const { return m_above[static_cast<std::size_t>(point)]; }
    // Samples nearest to point j (within half a step of it).
    std::size_t Near(int point) const
    {
        return m_counts[2 * static_cast<std::size_t>(point) + 1] +
               m_counts[2 * static_cast<std::size_t>(point) + 2];
    }
    // Sums the cells for Above; call once after the last Count.
    void Finish();

    // The number of thresholds at or below power.
    std::size_t CellOf(double power) const
    {
        if (!(power >= m_thresholds.front())) // also zero and not a number
            return 0;
        if (power >= m_thresholds.back())
            return m_thresholds.size();
        // A key spans at most one threshold.
        std::size_t cell = m_cellAtKey[KeyOf(power) - m_firstKey];
        cell += m_thresholds[cell] <= power ? 1 : 0;
        while (m_thresholds[cell] <= power) // never, unless the rounding of a threshold said otherwise
            ++cell;
        return cell;
    }

private:
    // The bits of a positive power, which rise with it, without the
    // mantissa's trailing ones.
    std::uint64_t KeyOf(double power) const
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &power, sizeof bits);
        return bits >> m_keyShift;
    }

    double m_referenceDbm = 0.0;
    double m_stepDb = 0.0;
    int m_points = 0;

    std::vector<double> m_thresholds; // rising, 2 * points + 1 of them
    unsigned m_keyShift = 0;
    std::uint64_t m_firstKey = 0;
    std::vector<std::uint32_t> m_cellAtKey;

    std::vector<std::size_t> m_counts; // per cell
    std::vector<std::size_t> m_above;  // per point
};
} // namespace HvSim
