// Where a time falls among a trace's samples.
//
// A time reaches the window as whatever double its text gave: "50 us" reads
// as 50 x 1e-6, a hair below 5e-5, and the arithmetic from a time to a
// position adds roundings of its own. An edge meant to lie on a sample then
// lands a tiny fraction before or after it, and a search or an average
// that cuts at the position takes in a sliver (or half) of the neighbouring
// sample. Every edge the window places on its samples (gates, time slots,
// the pulse search window, markers) goes through SampleEdgePosition, so
// that a time typed in any unit gives the same samples as the exact value.
#pragma once

// How near a whole sample a position must be to count as that sample: a
// millionth of a sample interval, far above the roundings of a time and
// far below any edge a user can place.
constexpr double SampleEdgeTolerance = 1e-6;

// The position snapped to the whole sample it lies within the tolerance of;
// any other position (NaN and infinities too) as it is.
double SnapToSample(double position);

// The position of time on a trace whose sample positions 0..intervals span
// the times start..stop: (time - start) * intervals / (stop - start),
// snapped to a whole sample.
double SampleEdgePosition(double time, double start, double stop, int intervals);
