#include "TraceSamplePosition.h"

#include <cmath>

double SnapToSample(double position)
{
    const double sample = std::round(position);
    return std::fabs(position - sample) < SampleEdgeTolerance ? sample : position;
}

namespace
{
double SnappedPosition(double time, double start, double stop, int intervals)
{
    return SnapToSample((time - start) * intervals / (stop - start));
}
} // namespace

double IntervalSamplePosition(double time, double start, double stop, int sampleCount)
{
    return SnappedPosition(time, start, stop, sampleCount);
}

double PointSamplePosition(double time, double start, double stop, int sampleCount)
{
    return SnappedPosition(time, start, stop, sampleCount - 1);
}

double TimeOfPointSamplePosition(double position, double start, double stop, int sampleCount)
{
    return start + position * (stop - start) / (sampleCount - 1);
}
