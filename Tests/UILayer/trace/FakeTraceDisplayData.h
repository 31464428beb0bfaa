// A trace display's data as the model's computations see it, set up by a
// test: eight sample rows, their flags, the time span, the Y unit and the
// math operations.
#pragma once

#include "TraceDisplayData.h"
#include "UITraceDiagDlgEntity.h"

#include <array>
#include <vector>

namespace HvTest
{
class CFakeTraceDisplayData : public ITraceDisplayData
{
public:
    CFakeTraceDisplayData()
    {
        for (auto& row : m_samples)
            row.assign(TraceMaxPoints, 0.0);
        m_viewed.fill(false);
        m_selected.fill(false);
        m_hasData.fill(false);
        m_operations.fill(-1);
    }

    // Stores the samples of a trace, sets the point count to their number
    // and marks the trace viewed, selected and holding data.
    void SetTrace(int trace, const std::vector<double>& samples)
    {
        std::copy(samples.begin(), samples.end(), m_samples[trace].begin());
        m_points = static_cast<int>(samples.size());
        m_viewed[trace] = true;
        m_selected[trace] = true;
        m_hasData[trace] = true;
    }
    void SetSpan(double start, double stop)
    {
        m_start = start;
        m_stop = stop;
    }

    int GetPointCount() const override { return m_points; }
    // A trace index outside 0..7 is counted, not read.
    const double* GetSamples(int trace) const override
    {
        if (trace < 0 || trace >= TraceDisplayTraceCount)
        {
            ++m_badReads;
            return nullptr;
        }
        return m_samples[trace].data();
    }
    bool HasData(int trace) const override { return m_hasData[trace]; }
    double GetTimeStart() const override { return m_start; }
    double GetTimeStop() const override { return m_stop; }
    const wxString& GetYUnit() const override { return m_yUnit; }
    bool IsTraceViewed(int trace) const override { return m_viewed[trace]; }
    bool IsTraceSelected(int trace) const override { return m_selected[trace]; }
    int GetMathOperation(int math) const override { return m_operations[math]; }

    int m_points = 0;
    double m_start = 0.0;
    double m_stop = 1.0;
    wxString m_yUnit = DiagramUnitWatt;
    std::array<std::vector<double>, TraceDisplayTraceCount> m_samples;
    std::array<bool, TraceDisplayTraceCount> m_viewed;
    std::array<bool, TraceDisplayTraceCount> m_selected;
    std::array<bool, TraceDisplayTraceCount> m_hasData;
    std::array<int, 4> m_operations;
    mutable int m_badReads = 0;
};
} // namespace HvTest
