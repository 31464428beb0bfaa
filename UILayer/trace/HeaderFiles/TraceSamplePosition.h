// Where a time falls among a trace's samples.
//
// A time reaches the window as whatever double its text gave: "50 us" reads
// as 50 x 1e-6, a hair below 5e-5, and the arithmetic from a time to a
// position adds roundings of its own. An edge meant to lie on a sample then
// lands a tiny fraction before or after it, and a search or an average
// that cuts at the position takes in a sliver (or half) of the neighbouring
// sample. Every edge the window places on its samples (gates, time slots,
// the pulse search window, markers) goes through the positions below, so
// that a time typed in any unit gives the same samples as the exact value.
#pragma once

// How near a whole sample a position must be to count as that sample: a
// millionth of a sample interval, far above the roundings of a time and
// far below any edge a user can place.
constexpr double SampleEdgeTolerance = 1e-6;

// The position snapped to the whole sample it lies within the tolerance of;
// any other position (NaN and infinities too) as it is.
double SnapToSample(double position);

// A trace of n samples over the times start..stop is read two ways, and
// each reader keeps to its own:
//
// - Gates and time slots average power over a stretch of time: each sample
//   stands for the interval it opens, so the n samples fill the span as n
//   equal intervals and sample i covers positions i..i+1 (the last one ends
//   at stop). An edge cuts a sample's interval by the fraction it covers.
// - Markers and pulse edges read the level at a sample: the samples are
//   points, the first at start and the last at stop, n - 1 intervals apart.
//
// Both give (time - start) * intervals / (stop - start), snapped to a whole
// sample; they differ in the intervals (n or n - 1).

// Where time falls for an average over the samples (gates, time slots).
double IntervalSamplePosition(double time, double start, double stop, int sampleCount);
// Where time falls among the samples as points (markers, pulse edges).
double PointSamplePosition(double time, double start, double stop, int sampleCount);
// The time of a position among the samples as points: the way back of
// PointSamplePosition (not snapped).
double TimeOfPointSamplePosition(double position, double start, double stop, int sampleCount);
