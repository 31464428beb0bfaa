// The offset a two-port file ("s2p") gives: the offset that compensates the
// path's transmission, -20 lg |S21| dB, whatever the file's number format.
// An attenuator of 3 dB (S21 = -3 dB) gives +3 dB, which the sensor adds to
// what it measures.
#pragma once

#include "CorrectionFiles.h"
#include "SxPFile.h"

#include <memory>

class CTwoPortOffset : public ICorrectionFileData
{
public:
    // Values a two-port file is read with for its offset: S11 and S21, each
    // as magnitude and angle.
    static constexpr int ValuesPerRow = 4;

    // file: loaded with ValuesPerRow values per row.
    explicit CTwoPortOffset(std::shared_ptr<const CSxPFile> file) : m_file(std::move(file)) {}

    // Each row's offset in dB, interpolated as the file's rows are.
    double InterpolateAt(double frequency) const override;
    // S11 as magnitude and angle.
    void InterpolatePairAt(double frequency, double& magnitude, double& phase) const override
    {
        m_file->InterpolatePairAt(frequency, magnitude, phase);
    }
    bool CoversFrequency(double frequency) const override { return m_file->CoversFrequency(frequency); }

    // The offset in dB of one row.
    static double RowOffset(const CSxPFileData& row);

private:
    std::shared_ptr<const CSxPFile> m_file;
};
