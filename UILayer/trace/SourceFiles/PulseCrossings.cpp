#include "PulseCrossings.h"

#include "PulseParams.h"
#include "TraceDisplayData.h"
#include "TraceEntities.h"
#include "TraceSamplePosition.h"
#include "UITraceDiagDlgEntity.h"
#include "UnitConversion.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int PulseStartTime = 16;
constexpr int PulseDuration = 9;

// p = k + (level - v[k]) / (v[k + 1] - v[k]), limited to 0..n-1.
bool Interpolate(const double* v, int n, int k, double level, double& position)
{
    const double p = k + (level - v[k]) / (v[k + 1] - v[k]);
    if (!std::isfinite(p))
        return false;
    position = p < 0.0 ? 0.0 : (p >= n ? n - 1 : p);
    return true;
}

// Moves from start in the direction while the sample lies beyond the level
// (above it when seekBelow, else below it); -1 when the data ends first.
int MoveToLevel(const double* v, int n, int start, int step, bool seekBelow, double level)
{
    int j = start;
    while (j >= 0 && j < n && (seekBelow ? !(v[j] <= level) : !(v[j] >= level)))
        j += step;
    return j >= 0 && j < n ? j : -1;
}

bool Search(const double* v, int n, int start, double level, bool rising, double& position)
{
    if (!v || start < 0 || start >= n)
        return false;
    if (std::fabs(level - v[start]) < 1e-32)
    {
        position = start;
        return true;
    }
    // Level above the start sample: rising moves right, falling left.
    const bool above = level > v[start];
    const int step = above == rising ? 1 : -1;
    const int j = MoveToLevel(v, n, start, step, !above, level);
    if (j < 0)
    {
        position = 0.0;
        return true;
    }
    return Interpolate(v, n, step > 0 ? j - 1 : j, level, position);
}

// Start and end sample of the pulse, the level in the display's unit; false
// when there is nothing to search.
bool PreparePulseSearch(const ITraceDisplayData& data, int trace, const CUITraceConfigDlgEntity& record,
                        const CPulseParamEntity& pulse, double triggerDelay, double& levelInUnit,
                        int& startIndex, int& endIndex)
{
    if (trace < 0 || trace >= TraceFeedCount || !record.IsSelected || !record.Pulse)
        return false;
    const int n = std::min(data.GetPointCount(), TraceMaxPoints);
    const double t0 = data.GetTimeStart();
    const double t1 = data.GetTimeStop();
    if (n < 2 || !std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0))
        return false;
    double pulseStart = pulse.GetValue(PulseStartTime) - triggerDelay;
    if (!std::isfinite(pulseStart))
        pulseStart = 0.0;
    const double duration = pulse.GetValue(PulseDuration);
    const double start = std::ceil(PointSamplePosition(pulseStart, t0, t1, n));
    const double end = std::ceil(PointSamplePosition(pulseStart + duration, t0, t1, n));
    if (!std::isfinite(start) || !std::isfinite(end))
        return false;
    startIndex = static_cast<int>(std::min(std::max(start, 0.0), n - 1.0));
    endIndex = static_cast<int>(std::min(std::max(end, 0.0), n - 1.0));
    const wxString& unit = data.GetYUnit();
    if (unit == DiagramUnitDbm)
        levelInUnit = ConvertWattToDbm(levelInUnit);
    else if (unit == DiagramUnitDbuv)
        levelInUnit = ConvertWattToDbuv(levelInUnit);
    return true;
}

double TimeOfPosition(const ITraceDisplayData& data, double position)
{
    const int n = std::min(data.GetPointCount(), TraceMaxPoints);
    return TimeOfPointSamplePosition(position, data.GetTimeStart(), data.GetTimeStop(), n);
}

int FirstSampleAtOrAbove(const double* v, int n, int start, double level)
{
    for (int j = start; j < n; ++j)
        if (v[j] >= level)
            return j;
    return 0;
}

// Prepares the search, has find give the two sample positions from the pulse
// start and end and turns them into times.
template <typename Find>
bool FindPulsePositions(const ITraceDisplayData& data, int trace, const CUITraceConfigDlgEntity& record,
                        const CPulseParamEntity& pulse, double triggerDelay, double levelWatt, double& first,
                        double& second, Find find)
{
    double level = levelWatt;
    int startIndex = 0;
    int endIndex = 0;
    if (!PreparePulseSearch(data, trace, record, pulse, triggerDelay, level, startIndex, endIndex))
        return false;
    const int n = std::min(data.GetPointCount(), TraceMaxPoints);
    double atStart = 0.0;
    double atEnd = 0.0;
    if (!find(data.GetSamples(trace), n, startIndex, endIndex, level, atStart, atEnd))
        return false;
    first = TimeOfPosition(data, atStart);
    second = TimeOfPosition(data, atEnd);
    return true;
}
} // namespace

bool SearchRisingCrossing(const double* samples, int n, int start, double level, double& position)
{
    return Search(samples, n, start, level, true, position);
}

bool SearchFallingCrossing(const double* samples, int n, int start, double level, double& position)
{
    return Search(samples, n, start, level, false, position);
}

bool FindPulseCrossings(const ITraceDisplayData& data, int trace, const CUITraceConfigDlgEntity& record,
                        const CPulseParamEntity& pulse, double triggerDelay, double levelWatt, double& first,
                        double& second)
{
    return FindPulsePositions(data, trace, record, pulse, triggerDelay, levelWatt, first, second,
                              [](const double* v, int n, int startIndex, int endIndex, double level,
                                 double& rising, double& falling)
                              {
                                  return SearchRisingCrossing(v, n, startIndex, level, rising) &&
                                         SearchFallingCrossing(v, n, endIndex, level, falling);
                              });
}

bool FindPulseLevelIndices(const ITraceDisplayData& data, int trace, const CUITraceConfigDlgEntity& record,
                           const CPulseParamEntity& pulse, double triggerDelay, double levelWatt,
                           double& first, double& second)
{
    return FindPulsePositions(
        data, trace, record, pulse, triggerDelay, levelWatt, first, second,
        [](const double* v, int n, int startIndex, int endIndex, double level, double& atStart, double& atEnd)
        {
            atStart = FirstSampleAtOrAbove(v, n, startIndex, level);
            atEnd = FirstSampleAtOrAbove(v, n, endIndex, level);
            return true;
        });
}
