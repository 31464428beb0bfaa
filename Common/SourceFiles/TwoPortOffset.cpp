#include "TwoPortOffset.h"

#include <algorithm>
#include <cmath>

namespace
{
// A transmission of 0 would ask for an infinite offset; far beyond any
// sensor's offset range, the range limits it.
constexpr double kSmallestTransmission = 1e-20;
} // namespace

double CTwoPortOffset::RowOffset(const CSxPFileData& row)
{
    return -20.0 * std::log10(std::max(row.m[1], kSmallestTransmission));
}

double CTwoPortOffset::InterpolateAt(double frequency) const
{
    return m_file->InterpolateValueAt(frequency, &RowOffset);
}
