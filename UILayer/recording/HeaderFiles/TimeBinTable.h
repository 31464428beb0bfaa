// A fixed table of time bins that a recording track folds its samples into:
// each bin keeps the first sample time, count, minimum, mean and maximum of
// the samples that fell into its time span. Memory stays fixed however long
// a recording runs: the track merges neighbouring bins and doubles the
// width when time outgrows the table (see RecordingTrack.h).
#pragma once

#include <cstdint>
#include <vector>

struct SRecorderBin
{
    // Seconds; 0 marks an empty bin.
    double FirstTime = 0.0;
    uint32_t Count = 0;
    double Minimum = EMPTY_MINIMUM;
    double Mean = 0.0;
    double Maximum = EMPTY_MAXIMUM;

    // The largest single-precision float.
    static constexpr double EMPTY_MINIMUM = 3.4028234663852886e38;
    static constexpr double EMPTY_MAXIMUM = -3.4028234663852886e38;

    bool IsEmpty() const { return Count == 0; }
    void Clear() { *this = SRecorderBin(); }
    // Folds one sample in.
    void Add(double time, double value);
    // Folds another bin's samples in (the earlier first time stays).
    void Merge(const SRecorderBin& other);
};

class CTimeBinTable
{
public:
    static constexpr uint32_t BIN_COUNT = 2000;

    CTimeBinTable() : m_bins(BIN_COUNT) {}

    // Empties every bin and the overflow bin and sets the width.
    void Reset(double width);

    double GetWidth() const { return m_width; }
    uint32_t GetBinCount() const { return BIN_COUNT; }
    uint32_t GetLastUsedBin() const { return m_lastUsedBin; }
    void SetLastUsedBin(uint32_t index) { m_lastUsedBin = index; }
    // The time the table covers: bin count × width.
    double GetSpan() const { return BIN_COUNT * m_width; }

    // Bin i, or the overflow bin (never plotted) for i ≥ the bin count.
    SRecorderBin& BinFor(uint32_t index) { return index < BIN_COUNT ? m_bins[index] : m_overflow; }
    const SRecorderBin& GetBin(uint32_t index) const { return m_bins[index]; }

    // Fills this table (emptied, width twice the source's) with the source's
    // bins merged in pairs: bin k holds source bins 2k and 2k+1.
    void FoldFrom(const CTimeBinTable& source);

private:
    double m_width = 0.001;
    uint32_t m_lastUsedBin = 0;
    std::vector<SRecorderBin> m_bins;
    SRecorderBin m_overflow;
};
