// One input of the correction file fuzzer: read as an S-parameter file of
// each extension and as an offset table, for each number of values per row
// the program reads. A load must end with one of its results; what it keeps
// must be rows in ascending order of finite numbers that every look-up can
// use. Shared by the libFuzzer target and the corpus replay test.
#pragma once

#include "SxPFile.h"
#include "TwoPortOffset.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The names a correction file is read under, and the values per row its
// users ask for (an offset, a reflection, a two-port file's S11 and S21).
inline const char* const kSxPFuzzNames[] = {"input.s1p", "input.S2P", "input.txt"};
inline const int kSxPFuzzValuesPerRow[] = {1, 2, CTwoPortOffset::ValuesPerRow};

inline bool IsSxPLoadResult(const CSxPFile& file, int code, size_t size)
{
    if (code == 0 || code == SXP_ERROR_NO_ENTRIES || code == SXP_ERROR_OPTION_LINE ||
        code == SXP_ERROR_MEMORY || code == SXP_ERROR_TOO_LARGE || code == SXP_ERROR_TOO_MANY_ROWS)
        return true;
    // A refused form names a line of the input, and why.
    if (code == SXP_ERROR_UNREAD_FORM)
        return file.GetRefusedLine() > 0 && static_cast<size_t>(file.GetRefusedLine()) <= size + 1 &&
               !file.GetRefusalReason().empty();
    // A syntax error names a line of the input.
    return code > SXP_ERROR_SYNTAX_BASE && static_cast<size_t>(code - SXP_ERROR_SYNTAX_BASE) <= size + 1;
}

inline void CheckLoadedSxPFile(const CSxPFile& file)
{
    const auto& rows = file.GetRows();
    if (rows.empty())
        std::abort();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (!std::isfinite(rows[i].frequency) || !std::isfinite(rows[i].m[0]) || !std::isfinite(rows[i].a[0]))
            std::abort();
        if (i > 0 && rows[i].frequency < rows[i - 1].frequency)
            std::abort();
    }
    const double probes[] = {rows.front().frequency - 1.0,
                             rows.front().frequency,
                             (rows.front().frequency + rows.back().frequency) / 2.0,
                             rows.back().frequency,
                             rows.back().frequency + 1.0,
                             std::nan("")};
    for (double frequency : probes)
    {
        const int row = file.FindRow(frequency);
        if (row < 0 || row >= file.GetRowCount())
            std::abort();
        file.InterpolateAt(frequency);
        double magnitude = 0;
        double angle = 0;
        file.InterpolatePairAt(frequency, magnitude, angle);
        if (std::isfinite(angle) && (angle < 0.0 || angle >= 360.0))
            std::abort();
    }
}

inline void RunSxPFileInput(const uint8_t* data, size_t size)
{
    for (const char* name : kSxPFuzzNames)
    {
        for (int valuesPerRow : kSxPFuzzValuesPerRow)
        {
            CSxPFile file(valuesPerRow, wxString::FromAscii(name));
            const int code = file.Load(reinterpret_cast<const char*>(data), size);
            if (!IsSxPLoadResult(file, code, size))
                std::abort();
            if (code == 0)
                CheckLoadedSxPFile(file);
            else if (file.GetRowCount() != 0)
                std::abort();
        }
    }
}
