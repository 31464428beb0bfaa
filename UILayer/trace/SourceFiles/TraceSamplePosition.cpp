#include "TraceSamplePosition.h"

#include <cmath>

double SnapToSample(double position)
{
    const double sample = std::round(position);
    return std::fabs(position - sample) < SampleEdgeTolerance ? sample : position;
}

double SampleEdgePosition(double time, double start, double stop, int intervals)
{
    return SnapToSample((time - start) * intervals / (stop - start));
}
