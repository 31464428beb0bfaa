// Pulse analysis of one trace, as a peak sensor does it once a trace is
// complete: the pulse's levels, the times of its edges and the power figures
// of the whole trace, reported as the real values of parameter group 16.
// README.md beside this folder describes the model.
#pragma once

#include "SensorModel/SensorAnswer.h"
#include "SensorModel/SensorSettings.h"
#include "SensorModel/SignalModel.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace HvSim
{
// Result numbers within group 16.
enum PulseResultNumber
{
    kPulseDutyCycle = 8,      // %
    kPulseDuration = 9,       // s
    kPulsePeriod = 10,        // s
    kPulseFallTime = 12,      // s
    kPulseStopTime = 13,      // s from the trigger
    kPulseFallOvershoot = 14, // % of the pulse amplitude
    kPulseRiseTime = 15,      // s
    kPulseStartTime = 16,     // s from the trigger
    kPulseRiseOvershoot = 17, // % of the pulse amplitude
    kPulseMinimumPower = 18,  // W
    kPulsePeakPower = 19,     // W
    kPulseAveragePower = 20,  // W
    kPulseTopPower = 21,      // W
    kPulseBasePower = 22,     // W
    kPulseMesialPower = 23,   // W
    kPulseProximalPower = 24, // W
    kPulseDistalPower = 25,   // W
    kPulseSamplingPeriod = 26 // s
};
constexpr int kPulseResultGroup = 16;

enum class PulseAlgorithm
{
    Histogram = 1,
    Integration = 2
};

struct PulseSettings
{
    PulseAlgorithm algorithm = PulseAlgorithm::Histogram;
    // Reference levels in per cent of the pulse amplitude in power, from
    // the base (0) to the top (100).
    double lowPercent = 10.0;  // proximal
    double midPercent = 50.0;  // mesial: the duration reference
    double highPercent = 90.0; // distal
};

// count samples of spacing seconds each, the first one's interval beginning
// at from (seconds from the trigger).
using PulseSampler = std::function<std::vector<float>(double from, double spacing, int count)>;

// One trace: the average samples (W), optionally the minimum or the peak of
// each sample interval, and where the samples lie in time.
struct PulseTrace
{
    const std::vector<float>* average = nullptr;
    const std::vector<float>* minimum = nullptr; // may be null
    const std::vector<float>* peak = nullptr;    // may be null
    double start = 0.0;                          // where sample 0's interval begins, seconds from the trigger
    double sampleSpacing = 0.0;                  // seconds
    // Equivalent-time sampling of the edges: when set and finer than the
    // trace, each edge is measured on samples of this spacing.
    PulseSampler edgeSampler;
    double edgeSpacing = 0.0;
};

struct PulseValue
{
    int number = 0;
    double value = 0.0;
};

// The results that the trace allows, in ascending number with the distal
// power (25) last; results the trace holds nothing for are left out.
std::vector<PulseValue> MeasurePulse(const PulseTrace& trace, const PulseSettings& settings);

// Where a trace result was taken, for the samples of its edges.
struct PulseCapture
{
    const CSignalModel* signal = nullptr;
    double trigger = 0.0;      // sensor time of the trigger
    double traceStart = 0.0;   // sensor time at which the trace begins
    double samplePeriod = 0.0; // the detector's real-time sample period
    double averages = 1.0;     // captures averaged into the trace
    double factor = 1.0;       // power correction applied to the trace
    std::uint64_t seed = 0;
};

// The pulse results of a trace result (its arrays as the sensor delivers
// them) under the sensor's settings, as real values of group 16 to queue
// after it.
std::vector<SensorAnswer> PulseResultAnswers(const SensorSettings& settings, const SensorAnswer& trace,
                                             const PulseCapture& capture);
} // namespace HvSim
