/*
 * Keeps count, mean, extremes and first time per bin, and halves a table's resolution by merging
 * neighbouring bins into one of twice the width.
 */
#include "TimeBinTable.h"

void SRecorderBin::Add(double time, double value)
{
    if (Count == 0)
        FirstTime = time;
    // Needs the old count: 2 samples of mean 3 plus the value 6 give (2 * 3 + 6) / 3 = 4.
    Mean = (Count * Mean + value) / (Count + 1.0);
    ++Count;
    if (value < Minimum)
        Minimum = value;
    if (value > Maximum)
        Maximum = value;
}

void SRecorderBin::Merge(const SRecorderBin& other)
{
    if (other.IsEmpty())
        return;
    if (IsEmpty())
    {
        *this = other;
        return;
    }
    if (other.FirstTime < FirstTime)
        FirstTime = other.FirstTime;
    const double total = static_cast<double>(Count) + other.Count;
    Mean = (other.Count * other.Mean + Count * Mean) / total;
    Count += other.Count;
    if (other.Minimum < Minimum)
        Minimum = other.Minimum;
    if (other.Maximum > Maximum)
        Maximum = other.Maximum;
}

void CTimeBinTable::Reset(double width)
{
    m_width = width;
    m_lastUsedBin = 0;
    for (auto& bin : m_bins)
        bin.Clear();
    m_overflow.Clear();
}

void CTimeBinTable::FoldFrom(const CTimeBinTable& source)
{
    // The source must be another table, since this clears the target first. Bins 6 and 7 become
    // bin 3, and the upper half stays empty.
    Reset(2.0 * source.m_width);
    for (uint32_t k = 0; k < BIN_COUNT / 2; ++k)
    {
        SRecorderBin merged = source.m_bins[2 * k];
        merged.Merge(source.m_bins[2 * k + 1]);
        m_bins[k] = merged;
    }
}
