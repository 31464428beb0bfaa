// What the statistics settings of a window mean for one channel's sensor:
// the capture times, the trace averaging count and the allowed range of the
// total sample count.
#pragma once

#include "MeasConfigChannel.h"
#include "StatisticEntities.h"

// The statistics times for the container's gate: without a gate the
// channel's aperture as time (offset and exclusion values keep what the
// caller set); with gate 1..4 its length as time, its start as offset, its
// fence start as exclusion offset and its fence length as exclusion time.
// False for another gate number (or an unreadable gate): nothing is sent.
bool GetStatisticsTimes(const IMeasConfigChannel& node, const CUIStatisticMeasEntityContainer& container,
                        double& time, double& offset, double& exclusionTime, double& exclusionOffset);

// The trace averaging count that collects the total samples over the time
// at the channel's sample period: 1 for a time of (nearly) 0 or fewer than
// one sample per capture, else the next power of two of the samples per
// capture, kept inside the sensor's averaging-count range (entry (3,1)).
int StatisticsAveragingCount(const IMeasConfigChannel& node, const CUIStatisticMeasEntityContainer& container,
                             double time);

// The lowest and highest total sample count the sensor can collect over the
// capture time of the sensor parameters' gate (entry (7,6) gives the range
// of samples per capture); a gate number outside 0..4 uses time -1.
void StatisticsSampleRange(const IMeasConfigChannel& node, const CStatisticsSensorParams& sensorParams,
                           double& lowest, double& highest);
